#pragma once
// The canvas for screen readers: the viewport's accessible interface (a
// canvas) with one child, the element the keyboard is on (the designer's
// one selected element, node or line), whose name tells its kind, name,
// serial and station (CCanvasKeyNav::NameOf). The child has no object of
// its own; it always stands for whichever element is selected now.
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QPointer>

class CCanvasKeyNav;

class CCanvasAccessible : public QAccessibleWidget {
    Q_DECLARE_TR_FUNCTIONS(CCanvasAccessible)
public:
    CCanvasAccessible(QWidget* viewport, CCanvasKeyNav* nav);
    ~CCanvasAccessible() override;

    // Makes the viewport of the navigation's canvas answer with this interface.
    static void Install(CCanvasKeyNav& nav);
    // The selection changed: screen readers hear of the child's focus.
    static void FocusMoved(CCanvasKeyNav& nav);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    class Element;
    QPointer<CCanvasKeyNav> m_nav;
    Element* m_element = nullptr;  // owned by Qt's cache under m_elementId
    QAccessible::Id m_elementId = 0;
};

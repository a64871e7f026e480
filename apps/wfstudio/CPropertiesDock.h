#pragma once
// The properties of the one selected element: the node or line page of the
// library in the Qt property grid, with Apply (the page saves into the
// element) and Revert (the rows are read from the element again). Nothing
// is written into the element before Apply.
#include <QDockWidget>

#include <functional>
#include <list>
#include <memory>

#include "items/CWFItemObject.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class CDrawObject;
class CQtPropertyListWidget;
class CWFItemPropertyBase;

class CPropertiesDock : public QDockWidget {
    Q_OBJECT
public:
    // The item an element's page is built with (its station's, or a built-in one).
    using ItemFor = std::function<std::unique_ptr<CWFItemObject>(CDrawObject&)>;

    CPropertiesDock(ItemFor itemFor, QWidget* parent = nullptr);
    ~CPropertiesDock() override;

    // Shows the element's page; null shows none. The element must stay in
    // the container while shown: call Clear before it is freed.
    void ShowElement(CDrawObject* element);
    void Clear() { ShowElement(nullptr); }
    // One element's page, or for several how many there are of each kind.
    void ShowSelection(const std::list<CDrawObject*>& selection);
    CDrawObject* Element() const { return m_element; }
    CWFItemPropertyBase* Page() const { return m_page.get(); }
    CQtPropertyListWidget* Grid() const { return m_grid; }

    // How Apply saves the page (the designer's door); without one the page
    // saves itself. A code < 0 is the failure.
    using Saver = std::function<long(CWFItemPropertyBase& page)>;
    void SetSaver(Saver saver) { m_saver = std::move(saver); }
    // Read-only: 应用 is disabled and Apply saves nothing.
    void SetReadOnly(bool readOnly);

    // Empty on success, else the failure's message (the element unchanged).
    QString Apply();
    void Revert();

signals:
    // After Apply saved the page into the element.
    void applied(CDrawObject* element);
    void failed(const QString& message);

private:
    void EnableButtons();
    Saver m_saver;
    bool m_readOnly = false;

    ItemFor m_itemFor;
    CDrawObject* m_element = nullptr;
    std::unique_ptr<CWFItemObject> m_item;
    std::unique_ptr<CWFItemPropertyBase> m_page;
    CQtPropertyListWidget* m_grid = nullptr;
    QStackedWidget* m_stack;
    QLabel* m_none;
    QLabel* m_title;
    QPushButton* m_apply;
    QPushButton* m_revert;
};

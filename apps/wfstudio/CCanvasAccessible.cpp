/*
 * Puts the canvas into Qt's accessibility tree. A property on the viewport links it to its
 * navigation object, and the factory builds the canvas interface only for widgets that carry that
 * property. The one child stores no element pointer: each query asks the navigation for the
 * current element, so a changed selection needs no update here, only a focus event. Install has to
 * come before Qt first asks for the viewport's interface, because Qt caches the interface it gets.
 */
#include "CCanvasAccessible.h"

#include <QWidget>
#include <QWindow>

#include "CCanvasKeyNav.h"
#include "designer/CWfDesignerView.h"
#include "model/CDrawObject.h"

namespace {

const char kNavProperty[] = "wfCanvasKeyNav";

// A null result lets Qt go on to its other factories, so widgets without the property keep their
// usual interface.
QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* nav = qobject_cast<CCanvasKeyNav*>(object->property(kNavProperty).value<QObject*>());
    return nav ? new CCanvasAccessible(static_cast<QWidget*>(object), nav) : nullptr;
}

}  // namespace

// The selected element, read anew on every question.
class CCanvasAccessible::Element : public QAccessibleInterface {
public:
    explicit Element(CCanvasAccessible& canvas) : m_canvas(canvas) {}

    // The navigation is held by a QPointer, which turns null when that object is destroyed; the
    // child then answers as if nothing were selected.
    CDrawObject* Current() const { return m_canvas.m_nav ? m_canvas.m_nav->Current() : nullptr; }

    bool isValid() const override { return Current() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_canvas.window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return &m_canvas; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text t) const override {
        const CDrawObject* e = Current();
        if (!e) return {};
        if (t == QAccessible::Name) return m_canvas.m_nav->NameOf(*e);
        if (t == QAccessible::Description)
            return QString::fromStdU16String(e->GetDescription());
        return {};
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        const CDrawObject* e = Current();
        if (!e) {
            s.invalid = true;
            return s;
        }
        // Only the selected element is ever exposed, so selected is fixed here, while focused
        // follows the viewport's keyboard focus.
        s.focusable = true;
        s.selectable = true;
        s.selected = true;
        s.focused = m_canvas.widget()->hasFocus();
        return s;
    }

    // On the screen, as the view shows the element now.
    QRect rect() const override {
        const CDrawObject* e = Current();
        if (!e) return {};
        const CRect r = e->GetRect();
        CPoint corners[2] = {CPoint(r.left, r.top), CPoint(r.right, r.bottom)};
        // Both corners go through the view's zoom and scroll before the shift to the screen. With
        // device corners (10,20) and (110,60) and the viewport at screen (300,200), the result
        // runs from (310,220) to (410,260). Normalizing keeps width and height positive when the
        // corners come out swapped.
        m_canvas.m_nav->View().ViewLPtoDP(corners, 2);
        const QRect local = QRect(QPoint(corners[0].x, corners[0].y),
                                  QPoint(corners[1].x, corners[1].y))
                                .normalized();
        return local.translated(m_canvas.widget()->mapToGlobal(QPoint(0, 0)));
    }

private:
    CCanvasAccessible& m_canvas;
};

CCanvasAccessible::CCanvasAccessible(QWidget* viewport, CCanvasKeyNav* nav)
    : QAccessibleWidget(viewport, QAccessible::Canvas), m_nav(nav) {
    m_element = new Element(*this);
    // The child has no QObject for Qt to find it by, so it is registered by hand; events refer to
    // it through this id.
    m_elementId = QAccessible::registerAccessibleInterface(m_element);
}

// Deleting by id frees the child and drops its cache entry together; a plain delete would leave
// the id pointing at freed memory.
CCanvasAccessible::~CCanvasAccessible() { QAccessible::deleteAccessibleInterface(m_elementId); }

void CCanvasAccessible::Install(CCanvasKeyNav& nav) {
    // The static runs the installation once per process, while the property below is set for each
    // viewport.
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
    nav.Viewport()->setProperty(kNavProperty, QVariant::fromValue<QObject*>(&nav));
}

void CCanvasAccessible::FocusMoved(CCanvasKeyNav& nav) {
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(nav.Viewport());
    QAccessibleInterface* element = canvas ? canvas->child(0) : nullptr;
    // With nothing selected the canvas has no child, so no event is sent.
    if (!element) return;
    QAccessibleEvent focus(element, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

QString CCanvasAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) return tr("工艺路线画布");
    return QAccessibleWidget::text(t);
}

int CCanvasAccessible::childCount() const { return m_nav && m_nav->Current() ? 1 : 0; }

QAccessibleInterface* CCanvasAccessible::child(int index) const {
    return index == 0 && childCount() == 1 ? m_element : nullptr;
}

int CCanvasAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child == m_element && childCount() == 1 ? 0 : -1;
}

QAccessibleInterface* CCanvasAccessible::focusChild() const {
    return widget()->hasFocus() ? child(0) : nullptr;
}

QAccessibleInterface* CCanvasAccessible::childAt(int x, int y) const {
    QAccessibleInterface* e = child(0);
    // Both the child's rectangle and x, y are in screen coordinates, so no mapping is needed.
    return e && e->rect().contains(x, y) ? e : nullptr;
}

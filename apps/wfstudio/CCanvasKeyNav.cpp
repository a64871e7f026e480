/*
 * Turns Tab and Alt+arrow presses on the canvas into a selection of another work node. A press
 * goes from eventFilter to Key, which picks the target through a cached CRouteNavigator, and on to
 * Go, which selects, shows and frames it. The starting point is not kept here: it is read from the
 * designer's focus at each key, so a click and a key step continue from one another. The two
 * remembered IDs only serve to retrace the line followed last.
 */
#include "CCanvasKeyNav.h"

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include "CCanvasAccessible.h"
#include "CCanvasHost.h"
#include "CFocusFrame.h"
#include "CRouteNavigator.h"
#include "CSearchResults.h"
#include "designer/CWfDesignerView.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"

CCanvasKeyNav::CCanvasKeyNav(CCanvasHost& canvas,
                             std::function<CRouteSearchIndex::Captions()> captions,
                             QObject* parent)
    : QObject(parent), m_canvas(canvas), m_captions(std::move(captions)) {
    QWidget* viewport = Viewport();
    // Made before the filters go in, because eventFilter uses the frame without a null check.
    m_frame = new CFocusFrame(View(), viewport);
    // The keys reach the viewport from tests and the scroll area that holds
    // it from the window system; both are watched, before the canvas's own
    // handling of arrows and Qt's of Tab.
    viewport->installEventFilter(this);
    if (QWidget* area = viewport->parentWidget()) area->installEventFilter(this);
    CCanvasAccessible::Install(*this);
}

CCanvasKeyNav::~CCanvasKeyNav() = default;

// Needed above all for changes that keep the number of elements, such as a line attached to
// another node: the size check in Key cannot see those.
void CCanvasKeyNav::RouteChanged() { m_route.reset(); }

CWfDesignerView& CCanvasKeyNav::View() const { return *m_canvas.View(); }
QWidget* CCanvasKeyNav::Viewport() const { return m_canvas.Viewport(); }
CDrawObject* CCanvasKeyNav::Current() const { return View().GetFocusOne(); }

QString CCanvasKeyNav::NameOf(const CDrawObject& element) const {
    const CRouteSearchIndex::Kind kind = CRouteSearchIndex::KindOf(element);
    QStringList parts;
    const QString name = QString::fromStdU16String(element.GetName());
    parts << (name.isEmpty() ? CSearchResults::KindText(kind)
                             : QStringLiteral("%1 %2").arg(CSearchResults::KindText(kind), name));
    if (const CDrawLine* line = AsLine(&element)) {
        // A line with a loose end is named by its kind and name alone. Lines leave here, so serial
        // and station are given for other elements only.
        if (line->GetStartObj() && line->GetEndObj())
            parts << tr("从 %1 到 %2")
                         .arg(QString::fromStdU16String(line->GetStartObj()->GetName()),
                              QString::fromStdU16String(line->GetEndObj()->GetName()));
        return parts.join(tr("，"));
    }
    parts << tr("序号 %1").arg(element.GetLongValue(u"SerialNo"));
    const std::u16string station = element.GetRefStationID();
    if (!station.empty()) {
        // Asked for at each call, so nothing stale is kept. A station that the captions lack, or
        // whose caption is empty, is read out by its ID.
        const CRouteSearchIndex::Captions captions =
            m_captions ? m_captions() : CRouteSearchIndex::Captions();
        const auto it = captions.find(station);
        parts << tr("工位 %1").arg(QString::fromStdU16String(
                     it != captions.end() && !it->second.empty() ? it->second : station));
    }
    return parts.join(tr("，"));
}

void CCanvasKeyNav::SelectionChanged() {
    m_frame->update();
    CCanvasAccessible::FocusMoved(*this);
}

// A null node leaves the selection and the scroll position as they are, so Key can pass on a step
// that found no target.
bool CCanvasKeyNav::Go(CDrawWorkNode* node) {
    if (!node) return false;
    CWfDesignerView& view = View();
    view.SetFocusOne(node);
    // The designer tells its owner (the properties follow) and takes the keyboard.
    view.SelectionChanged(view.GetSelection());
    const CRect r = node->GetRect();
    CPoint corners[2] = {CPoint(r.left, r.top), CPoint(r.right, r.bottom)};
    view.ViewLPtoDP(corners, 2);
    const QRect shown = QRect(QPoint(corners[0].x, corners[0].y),
                              QPoint(corners[1].x, corners[1].y))
                            .normalized();
    // Both rectangles are in device units here. A node larger than the viewport is never contained
    // in it, so each step to such a node centres it.
    if (!Viewport()->rect().contains(shown)) view.CenterOnLogicalPoint(r.CenterPoint());
    m_frame->Follow(node->GetID());
    m_canvas.Redraw();
    return true;
}

bool CCanvasKeyNav::Key(int key, Qt::KeyboardModifiers modifiers) {
    // Arrows of the numeric pad carry KeypadModifier; with it left in, the exact comparisons below
    // would reject them.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    const bool tab = mods == Qt::NoModifier && key == Qt::Key_Tab;
    // Shift+Tab comes as Backtab, with Shift or (from some keyboards) without.
    const bool backtab = (key == Qt::Key_Backtab && (mods & ~Qt::ShiftModifier) == Qt::NoModifier) ||
                         (key == Qt::Key_Tab && mods == Qt::ShiftModifier);
    const bool along = mods == Qt::AltModifier &&
                       (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
                        key == Qt::Key_Down);
    if (!tab && !backtab && !along) return false;
    const CDrawProcess& process = *View().GetProcess();
    // The count is only a second guard: going from 20 elements to 21 rebuilds the order, but one
    // deleted and one added still gives 20 and relies on RouteChanged.
    if (!m_route || m_routeElements != process.GetAllElements().size()) {
        m_route = std::make_unique<CRouteNavigator>(process);
        m_routeElements = process.GetAllElements().size();
    }
    const CRouteNavigator& route = *m_route;
    CDrawObject* from = Current();
    if (tab || backtab) {
        Go(route.Step(from, backtab));
        return true;  // even on an empty route: the keyboard stays on the canvas
    }
    // With nothing selected there is no line to follow, so each of the four arrows, Alt+Left too,
    // enters the route as Tab does.
    if (!from) {
        Go(route.Step(nullptr, false));
        return true;
    }
    // Back along the line just followed, to the node it came from.
    const std::u16string here = from->GetID();
    // After Alt+Right from A to J the pair is A, J. On J, Alt+Left then passes A as the preferred
    // predecessor; on any other node the pair does not apply. IDs are kept instead of pointers, so
    // a node deleted in between leaves nothing dangling.
    CDrawObject* came =
        here == m_cameTo ? View().GetProcess()->FindObjByID(m_cameFrom) : nullptr;
    CDrawWorkNode* to = nullptr;
    switch (key) {
    case Qt::Key_Right: to = route.Successor(from, came); break;
    case Qt::Key_Left: to = route.Predecessor(from, came); break;
    case Qt::Key_Down: to = route.Sibling(from, +1); break;
    case Qt::Key_Up: to = route.Sibling(from, -1); break;
    default: break;
    }
    // A step among siblings, or one without a target, leaves the pair alone: after Alt+Down from J
    // and Alt+Up back to it, the way back to A is still known.
    if (Go(to) && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        m_cameFrom = here;
        m_cameTo = to->GetID();
    }
    // Taken even when there was no node to go to. The canvas host looks only at Shift when it
    // handles arrows, so an Alt+arrow passed on would reach it as a plain arrow and could move the
    // selection.
    return true;
}

bool CCanvasKeyNav::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (Key(key->key(), key->modifiers())) return true;
        break;
    }
    case QEvent::Resize:
        // The scroll area is watched too, but the frame lies over the viewport and takes its size
        // from there alone.
        if (watched == Viewport()) m_frame->resize(Viewport()->size());
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut: m_frame->update(); break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

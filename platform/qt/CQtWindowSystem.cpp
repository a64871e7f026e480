#include "platform/qt/CQtWindowSystem.h"

#include <QApplication>
#include <QGuiApplication>
#include <QEventLoop>
#include <QPixmap>

#include "platform/CCursor.h"
#include "platform/CScrollView.h"
#include "platform/CWnd.h"
#include "platform/qt/CQtWindowWidget.h"
#include "platform/qt/QtEventTranslation.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/QtWindowConvert.h"

namespace {

// In a scroll view the viewport is a separate widget, so children, repaints, mouse capture and
// cursors must go there and not to the area round it.
QWidget* ClientOf(QWidget* w) {
    if (auto* area = dynamic_cast<CQtScrollWidget*>(w)) return area->viewport();
    return w;
}

// Announces a resize made by the binding, so that OnResized does not take it for the user's. An
// unchanged size is skipped: Qt would send no resize event for it, and the leftover entry could
// later swallow a real one.
void ExpectSize(QWidget* w, QSize size) {
    if (w->size() == size) return;
    if (auto* a = dynamic_cast<CQtScrollWidget*>(w)) {
        a->ExpectSize(size);
    } else if (auto* p = dynamic_cast<CQtWindowWidget*>(w)) {
        p->ExpectSize(size);
    }
}

CPoint ClientOriginOnScreen(const CWnd& wnd) {
    CPoint o;
    wnd.ClientToScreen(&o);
    return o;
}

}  // namespace

bool CQtWindowSystem::EnsureApplication() {
    if (QCoreApplication::instance())
        return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    // With no platform chosen and no X11 or Wayland display, Qt would abort at start; the
    // offscreen platform lets the process run without a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY") &&
        !qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // QApplication keeps a reference to argc and the argv pointer, so both must live as long as it
    // does.
    static int argc = 1;
    static char name[] = "wfdesigner";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends, like the drawing contexts' application.
    new QApplication(argc, argv);
    return true;
}

CQtWindowSystem::CQtWindowSystem() { EnsureApplication(); }

// Deleting a parent widget deletes its children too. The guarded pointers turn null then, so
// reaching such a child later in the map deletes nothing twice.
CQtWindowSystem::~CQtWindowSystem() {
    for (auto& [hwnd, widget] : m_widgets) delete widget.data();
}

std::unique_ptr<CDC> CQtWindowSystem::CreateSurface(CSize size) {
    // Windows are shown on the screens of the application: their surfaces
    // have the pixels of the densest one, so that nothing is magnified.
    const double ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return MakeQtSurfaceAt(size, ratio);
}

// Null both for an unknown handle and for a widget Qt has already deleted.
QWidget* CQtWindowSystem::GetWidget(HWND hwnd) const {
    const auto it = m_widgets.find(hwnd);
    return it == m_widgets.end() ? nullptr : it->second.data();
}

QWidget* CQtWindowSystem::GetClientWidget(HWND hwnd) const {
    QWidget* w = GetWidget(hwnd);
    return w ? ClientOf(w) : nullptr;
}

void CQtWindowSystem::WindowCreated(CWnd& wnd) {
    // A window with WS_CHILD but no parent is treated as top-level. An owned pop-up gets no Qt
    // parent either, so its widget does not go away with the owner's.
    const bool child = (wnd.GetStyle() & WS_CHILD) && wnd.GetParent();
    QWidget* parent = child ? GetClientWidget(wnd.GetParent()->GetSafeHwnd()) : nullptr;
    QWidget* widget = nullptr;
    if (wnd.IsKindOf(RUNTIME_CLASS(CScrollView))) {
        widget = new CQtScrollWidget(wnd.GetSafeHwnd(), parent);
    } else {
        widget = new CQtWindowWidget(wnd.GetSafeHwnd(), parent);
    }
    // A pop-up without caption or border (an in-place editor) is a bare
    // box on the screen: the window manager draws nothing round it.
    constexpr DWORD kFrameStyles = WS_CAPTION | WS_BORDER | WS_DLGFRAME | WS_THICKFRAME;
    if (!child && (wnd.GetStyle() & WS_POPUP) && !(wnd.GetStyle() & kFrameStyles)) {
        // Done before Sync shows the widget, because changing the flags hides a widget that is
        // already visible.
        widget->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    }
    m_widgets[wnd.GetSafeHwnd()] = widget;
    Sync(wnd, widget);
}

// Takes the entry out of the map and detaches the widget before hiding it, so events sent by the
// hiding or before the deferred deletion no longer reach the window.
void CQtWindowSystem::WindowDestroyed(CWnd& wnd) {
    const auto it = m_widgets.find(wnd.GetSafeHwnd());
    if (it == m_widgets.end()) return;
    QWidget* w = it->second.data();
    m_widgets.erase(it);
    if (!w) return;
    if (auto* a = dynamic_cast<CQtScrollWidget*>(w)) a->Detach();
    if (auto* p = dynamic_cast<CQtWindowWidget*>(w)) p->Detach();
    w->hide();
    // The window may be going away inside one of its widget's own events.
    w->deleteLater();
}

void CQtWindowSystem::Sync(CWnd& wnd, QWidget* widget) {
    const DWORD style = wnd.GetStyle();
    CRect client;
    wnd.GetClientRect(&client);
    QSize size = wfqtwin::ToQt(client.Size());
    if (dynamic_cast<CQtScrollWidget*>(widget)) {
        if (style & WS_VSCROLL) size.rwidth() += SM_CXVSCROLL_PIXELS;
        if (style & WS_HSCROLL) size.rheight() += SM_CYHSCROLL_PIXELS;
    }
    CPoint origin = ClientOriginOnScreen(wnd);
    if (!widget->isWindow() && wnd.GetParent()) origin -= ClientOriginOnScreen(*wnd.GetParent());
    QPoint at = wfqtwin::ToQt(origin);
    // A pop-up owned by a window is placed where its owner really shows:
    // the owner's widget may sit inside a host's widgets, or be moved by the
    // window manager, so its layer screen position is not Qt's.
    if (widget->isWindow() && wnd.GetParent()) {
        if (QWidget* owner = GetClientWidget(wnd.GetParent()->GetSafeHwnd())) {
            CPoint client = origin;
            wnd.GetParent()->ScreenToClient(&client);
            at = owner->mapToGlobal(wfqtwin::ToQt(client));
        }
    }
    ExpectSize(widget, size);
    widget->setGeometry(QRect(at, size));
    if (widget->isWindow()) {
        widget->setWindowTitle(wfqtwin::ToQt(wnd.GetWindowText()));
        const CSize minimum = platform::GetMinTrackSize(wnd);
        const CSize frame = CWnd::CalcWindowSize(style & ~(WS_VSCROLL | WS_HSCROLL), CSize());
        widget->setMinimumSize(std::max(0, minimum.cx - frame.cx),
                               std::max(0, minimum.cy - frame.cy));
    }
    widget->setEnabled(!(style & WS_DISABLED));
    if (auto* area = dynamic_cast<CQtScrollWidget*>(widget)) area->SyncScrollBars(wnd);
    widget->setVisible((style & WS_VISIBLE) != 0);
}

void CQtWindowSystem::WindowChanged(CWnd& wnd) {
    if (QWidget* w = GetWidget(wnd.GetSafeHwnd())) Sync(wnd, w);
}

void CQtWindowSystem::WindowInvalidated(CWnd& wnd) {
    // Only the invalid part is asked for: the paint event then paints and
    // shows that part, and the rest of the widget keeps its pixels.
    CRect invalid;
    if (!wnd.GetUpdateRect(&invalid)) return;
    if (QWidget* w = GetClientWidget(wnd.GetSafeHwnd())) w->update(wfqtwin::ToQt(invalid));
}

void CQtWindowSystem::SurfaceChanged(CWnd& wnd, const CRect& client) {
    // Drawn from inside the window's own paint event: that event copies
    // the surface out, and another request would paint the frame twice.
    if (wnd.GetSafeHwnd() == wfqtwin::PaintingWindow()) return;
    if (QWidget* w = GetClientWidget(wnd.GetSafeHwnd())) w->update(wfqtwin::ToQt(client));
}

// The old grab is released first even when another window takes over; null just releases. Qt can
// grab the mouse only for a visible widget.
void CQtWindowSystem::CaptureChanged(CWnd* capture) {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    if (!capture) return;
    if (QWidget* w = GetClientWidget(capture->GetSafeHwnd()); w && w->isVisible()) w->grabMouse();
}

// Tries the system shapes first, then a registered picture, and falls back to the arrow.
QCursor CQtWindowSystem::ToQCursor(HCURSOR cursor) {
    switch (GetSystemCursorId(cursor)) {
    case IDC_CROSS: return QCursor(Qt::CrossCursor);
    case IDC_IBEAM: return QCursor(Qt::IBeamCursor);
    case IDC_WAIT: return QCursor(Qt::WaitCursor);
    case IDC_SIZEALL: return QCursor(Qt::SizeAllCursor);
    case IDC_HAND: return QCursor(Qt::PointingHandCursor);
    default: break;
    }
    CursorImage image;
    if (GetCursorImage(cursor, &image)) {
        return QCursor(QPixmap::fromImage(wfqtwin::ToQImage(image.image)), image.hotSpot.x,
                       image.hotSpot.y);
    }
    return QCursor(Qt::ArrowCursor);
}

void CQtWindowSystem::CursorChanged(HCURSOR cursor) {
    // The cursor shows over the window the pointer is in (or that has the mouse).
    CPoint screen;
    CWnd::GetCursorPos(&screen);
    CWnd* over = CWnd::GetCapture();
    if (!over) {
        // The walk follows handle order and does not stop at the first hit, so a later match
        // replaces an earlier one.
        for (const auto& [hwnd, widget] : m_widgets) {
            CWnd* wnd = CWnd::FromHandle(hwnd);
            if (!wnd || !widget || !widget->isVisible()) continue;
            CRect r;
            wnd->GetClientRect(&r);
            wnd->ClientToScreen(&r);
            // The innermost window wins: children come after their parents.
            if (r.PtInRect(screen)) over = wnd;
        }
    }
    if (QWidget* w = over ? GetClientWidget(over->GetSafeHwnd()) : nullptr)
        w->setCursor(ToQCursor(cursor));
}

// Focus runs both ways: focusInEvent tells the layer, which may report back here. The hasFocus
// test ends that circle. Null leaves Qt's focus where it is.
void CQtWindowSystem::FocusChanged(CWnd* focus) {
    if (QWidget* w = focus ? GetWidget(focus->GetSafeHwnd()) : nullptr) {
        if (!w->hasFocus()) w->setFocus(Qt::OtherFocusReason);
    }
}

void CQtWindowSystem::MessagePosted() {
    // One pump is due however many messages are posted before it runs; it
    // touches no state of this object, which may be gone by then.
    static bool scheduled = false;
    if (scheduled) return;
    scheduled = true;
    QMetaObject::invokeMethod(
        qApp,
        [] {
            // Cleared before pumping, so a message posted by a handler during the pump schedules
            // another one.
            scheduled = false;
            CWnd::PumpWaitingMessages();
        },
        Qt::QueuedConnection);
}

// The flag is a reference that handlers set while events are processed, so it is read anew on each
// turn. The handle is copied because the dialog may be destroyed inside the loop, which also ends
// it. Between events the loop sleeps.
void CQtWindowSystem::RunModalLoop(CWnd& dialog, const bool& ended) {
    const HWND hwnd = dialog.GetSafeHwnd();
    if (QWidget* w = GetWidget(hwnd)) w->raise();
    while (!ended && CWnd::IsWindow(hwnd)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

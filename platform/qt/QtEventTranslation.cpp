#include "platform/qt/QtEventTranslation.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

#include "platform/CWnd.h"
#include "platform/InputRouting.h"
#include "platform/KeyState.h"
#include "platform/qt/CQtDC.h"
#include "platform/qt/QtWindowConvert.h"

namespace wfqtwin {

UINT KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    UINT flags = 0;
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

UINT VirtualKey(int key) {
    // Qt numbers these keys by their ASCII codes, as the virtual keys do, so Key_A passes through
    // as 0x41.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<UINT>(key);
    // Both ranges are contiguous: Key_F5 is four past Key_F1 and gives VK_F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
    }
}

namespace {

// A result of 0 means the event type has no message, and TranslateMouse then drops it.
UINT MouseMessage(const QMouseEvent& e) {
    const bool right = e.button() == Qt::RightButton;
    switch (e.type()) {
    case QEvent::MouseButtonPress: return right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    case QEvent::MouseButtonRelease: return right ? WM_RBUTTONUP : WM_LBUTTONUP;
    case QEvent::MouseButtonDblClick: return right ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK;
    case QEvent::MouseMove: return WM_MOUSEMOVE;
    default: return 0;
    }
}

}  // namespace

void TranslateMouse(HWND hwnd, QMouseEvent* event) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    const UINT message = MouseMessage(*event);
    // Accepted even when nothing is routed, so Qt does not offer the event to the parent widget as
    // well.
    event->accept();
    if (!wnd || !message) return;
    if (event->button() == Qt::MiddleButton) return;  // the layer's handlers have no middle button
    CPoint screen = ToCPoint(event->position().toPoint());
    wnd->ClientToScreen(&screen);
    // The buttons are those held after the event: a press includes its own button, a release no
    // longer does.
    platform::RouteMouse(wnd, message, screen, KeyFlags(event->buttons(), event->modifiers()));
}

void TranslateWheel(HWND hwnd, QWheelEvent* event) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    event->accept();
    if (!wnd) return;
    CPoint screen = ToCPoint(event->position().toPoint());
    wnd->ClientToScreen(&screen);
    const UINT flags = KeyFlags(event->buttons(), event->modifiers());
    const QPoint delta = event->angleDelta();
    if (delta.y() != 0)
        platform::RouteMouse(wnd, WM_MOUSEWHEEL, screen, flags, static_cast<short>(delta.y()));
    // The vertical message may have destroyed the window, so the handle is asked before wnd is
    // used again. A delta of 120 goes out as -120.
    if (delta.x() != 0 && CWnd::IsWindow(hwnd)) {
        // Qt's positive x is a move to the left; the layer's tilt is positive to the right.
        platform::RouteMouse(wnd, WM_MOUSEHWHEEL, screen, flags, static_cast<short>(-delta.x()));
    }
}

void TranslateKey(HWND hwnd, QKeyEvent* event) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    event->accept();
    if (!wnd) return;
    CWnd* target = CWnd::GetFocus() ? CWnd::GetFocus() : wnd;
    const HWND targetHandle = target->GetSafeHwnd();
    const UINT vk = VirtualKey(event->key());
    constexpr UINT repeat = 1;  // Qt delivers each auto-repeat as its own event
    const bool press = event->type() == QEvent::KeyPress;
    // The modifiers held as the event says, also when their own presses
    // went to another program: a handler asking GetKeyState for a chord
    // sees what the user holds.
    const Qt::KeyboardModifiers held = event->modifiers();
    if (vk != VK_CONTROL) platform::RecordKey(VK_CONTROL, (held & Qt::ControlModifier) != 0);
    if (vk != VK_SHIFT) platform::RecordKey(VK_SHIFT, (held & Qt::ShiftModifier) != 0);
    if (vk != VK_MENU) platform::RecordKey(VK_MENU, (held & Qt::AltModifier) != 0);
    if (vk) platform::RouteKey(target, press ? WM_KEYDOWN : WM_KEYUP, vk, repeat);
    // With Ctrl or Alt held a key is a command, not text.
    const bool command = (held & (Qt::ControlModifier | Qt::AltModifier)) != 0;
    if (press && !command && CWnd::IsWindow(targetHandle)) {
        for (QChar c : event->text()) {
            if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
                platform::RouteKey(target, WM_CHAR, c.unicode(), repeat);
        }
    }
}

namespace {

HWND g_painting = nullptr;

}  // namespace

HWND PaintingWindow() { return g_painting; }

void PaintSurface(HWND hwnd, QWidget* target, QPaintEvent* event) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    QPainter painter(target);
    if (!wnd) {
        painter.fillRect(event->rect(), Qt::white);
        return;
    }
    {
        // The layer paints its invalid part into the backing surface now;
        // the surface's change is shown by this event, not by another.
        const HWND outer = g_painting;
        g_painting = hwnd;
        struct Restore {
            HWND was;
            ~Restore() { g_painting = was; }
        } restore{outer};
        wnd->UpdateWindow();
    }
    auto* surface = dynamic_cast<CQtDC*>(wnd->GetBackingSurface());
    if (!CWnd::IsWindow(hwnd) || !surface || !surface->IsValid()) {
        painter.fillRect(event->rect(), Qt::white);
        return;
    }
    // The event's rectangle is in units; the surface may hold more pixels
    // per unit (a high-density screen), and its own are copied one to one.
    const QRect units = event->rect();
    const double r = surface->GetRatio();
    painter.drawImage(QRectF(units), surface->GetImage(),
                      QRectF(units.x() * r, units.y() * r, units.width() * r, units.height() * r));
}

}  // namespace wfqtwin

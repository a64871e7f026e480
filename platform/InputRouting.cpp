/*
 * Delivers mouse, key and resize input to windows synchronously. The mouse path settles the cursor
 * position first, then picks a target, and without capture asks it about activation and the cursor
 * before dispatching the message itself. Handlers run inside these calls and may destroy the
 * target, so its handle is saved beforehand and checked after each of those sends.
 */
#include "platform/InputRouting.h"

#include <algorithm>

#include "platform/CWnd.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"

namespace platform {

namespace {

bool IsButtonDown(UINT m) {
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN ||
           m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK;
}

bool IsButtonUp(UINT m) { return m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_MBUTTONUP; }

// Climbs only through WS_CHILD windows, so a popup that has a parent is its own top level.
CWnd* TopLevel(CWnd* w) {
    while (w && w->GetParent() && (w->GetStyle() & WS_CHILD)) w = w->GetParent();
    return w;
}

}  // namespace

void RouteMouse(CWnd* under, UINT message, CPoint screen, UINT keyFlags, short wheelDelta) {
    CWnd::SetCursorPos(screen.x, screen.y);
    CPoint pt;
    // Read back because the position set may have been confined; the rest of the routing uses this
    // point.
    CWnd::GetCursorPos(&pt);
    if (IsButtonUp(message) && !(keyFlags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)))
        CWnd::ClipCursor(nullptr);

    CWnd* capture = CWnd::GetCapture();
    CWnd* target = capture ? capture : under;
    // A disabled capture window swallows the input; it does not fall through to the window under
    // the pointer.
    if (!target || !CWnd::IsWindow(target->GetSafeHwnd()) || !target->IsWindowEnabled()) return;
    const HWND hwnd = target->GetSafeHwnd();

    if (!capture) {
        if (IsButtonDown(message)) {
            const LRESULT activate = target->SendMessage(
                WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(TopLevel(target)->GetSafeHwnd()),
                MAKELPARAM(HTCLIENT, message));
            if (!CWnd::IsWindow(hwnd)) return;
            // A refused activation drops the press itself, and no WM_SETCURSOR is sent for it.
            if (activate == MA_NOACTIVATE) return;
        }
        target->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
                            MAKELPARAM(HTCLIENT, message));
        if (!CWnd::IsWindow(hwnd)) return;
    }

    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.pt = pt;
    if (message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL) {
        msg.wParam = MAKEWPARAM(static_cast<int>(keyFlags), wheelDelta);
        msg.lParam = MAKELPARAM(pt.x, pt.y);
    } else {
        CPoint client = pt;
        target->ScreenToClient(&client);
        msg.wParam = keyFlags;
        msg.lParam = MAKELPARAM(client.x, client.y);
    }
    CWnd::DispatchMessage(msg);
}

void RouteKey(CWnd* target, UINT message, UINT key, UINT repeat, UINT flags) {
    // Recorded before the target is checked, so a key released while no window can take it does
    // not stay held. WM_CHAR is left out because its key is a character, not a virtual key.
    if (message == WM_KEYDOWN || message == WM_KEYUP) RecordKey(key, message == WM_KEYDOWN);
    if (!target) target = CWnd::GetFocus();
    if (!target || !CWnd::IsWindow(target->GetSafeHwnd()) || !target->IsWindowEnabled()) return;
    MSG msg;
    msg.hwnd = target->GetSafeHwnd();
    msg.message = message;
    msg.wParam = key;
    msg.lParam = MAKELPARAM(static_cast<int>(repeat), static_cast<int>(flags));
    CWnd::GetCursorPos(&msg.pt);
    CWnd::DispatchMessage(msg);
}

CSize GetMinTrackSize(CWnd& wnd) {
    MINMAXINFO info;
    wnd.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return {std::max(0, info.ptMinTrackSize.x), std::max(0, info.ptMinTrackSize.y)};
}

// Each dimension is raised separately: 150 × 300 against a minimum of 200 × 100 becomes 200 × 300.
// The top-left corner stays put.
void RouteTrackSize(CWnd& wnd, CSize size) {
    const CSize minimum = GetMinTrackSize(wnd);
    const CRect r = wnd.GetWindowRectInParent();
    wnd.MoveWindow(r.left, r.top, std::max(size.cx, minimum.cx), std::max(size.cy, minimum.cy),
                   true);
}

}  // namespace platform

// Sending, posting and dispatching messages, the default handling of each
// message, and the handlers that fall back to it.
#include "platform/CWnd.h"

#include "platform/CCursor.h"
#include "platform/CDC.h"
#include "platform/CWindowDC.h"
#include "platform/IWindowSystem.h"
#include "platform/WindowState.h"

using wnd_detail::State;

namespace {

// Pops the message record of CWnd::Default when a send ends, also by an
// exception.
struct CurrentMessage {
    explicit CurrentMessage(const wnd_detail::WindowState::Current& c) {
        State().current.push_back(c);
    }
    ~CurrentMessage() { State().current.pop_back(); }
};

}  // namespace

// Delivers at once and returns the handler's result. The record pushed here is what Default reads
// further down the call: WindowProc picks a map entry or a virtual handler, the base handler calls
// Default, and that replays the recorded message into DefWindowProc. Sends may nest, so the
// records form a stack. Nothing of this window is touched after WindowProc returns, because the
// message may have destroyed it.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(m_hWnd)) return 0;
    CurrentMessage current({this, message, wParam, lParam});
    return WindowProc(message, wParam, lParam);
}

// Queues the message for PumpMessage and returns without running a handler. The cursor position is
// stored now, so the receiver sees where the cursor was at posting time. False means the window
// has no live handle and nothing was queued.
bool CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(m_hWnd)) return false;
    MSG msg;
    msg.hwnd = m_hWnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.pt = State().cursorPos;
    State().queue.push_back(msg);
    IWindowSystem::Current().MessagePosted();
    return true;
}

bool CWnd::PumpMessage() {
    auto& queue = State().queue;
    if (queue.empty()) return false;
    MSG msg = queue.front();
    // The message leaves the queue before it is dispatched, so a handler that pumps again goes on
    // with the next message instead of repeating this one.
    queue.pop_front();
    DispatchMessage(msg);
    return true;
}

int CWnd::PumpWaitingMessages() {
    int delivered = 0;
    while (PumpMessage()) ++delivered;
    // Painting comes after the queue, as a paint message would; each window
    // paints once per call even if painting invalidates it again.
    std::vector<std::uintptr_t> dirty;
    // Handles are collected first because painting runs handlers that may create or destroy
    // windows, which would upset a loop over the live table.
    for (const auto& [number, wnd] : State().handles) {
        if (!wnd->m_rcInvalid.IsRectEmpty()) dirty.push_back(number);
    }
    // Sorting makes the windows paint in ascending handle order, whatever order the table yields.
    std::sort(dirty.begin(), dirty.end());
    for (std::uintptr_t number : dirty) {
        // The handle is looked up again, since an earlier paint in this loop may have destroyed
        // the window.
        if (CWnd* wnd = FromHandle(reinterpret_cast<HWND>(number))) wnd->UpdateWindow();
    }
    return delivered;
}

// Offers the message to the target and then to each parent in turn; the first PreTranslateMessage
// that returns true consumes it. Otherwise it is sent to the original target, even if a
// PreTranslateMessage changed msg.hwnd, but with the message and parameters as they stand by then.
void CWnd::DispatchMessage(MSG& msg) {
    const HWND target = msg.hwnd;
    if (!IsWindow(target)) return;  // destroyed after it was posted: dropped
    HWND hwnd = target;
    while (CWnd* wnd = FromHandle(hwnd)) {
        // The parent's handle is read before the call, because PreTranslateMessage may destroy
        // wnd. If the parent goes too, FromHandle ends the walk.
        const HWND parent = wnd->m_parent ? wnd->m_parent->m_hWnd : nullptr;
        if (wnd->PreTranslateMessage(&msg)) return;
        hwnd = parent;
    }
    if (CWnd* wnd = FromHandle(target)) wnd->SendMessage(msg.message, msg.wParam, msg.lParam);
}

// Runs the default handling of the message this window is now receiving, with its original
// parameters. It returns 0 when no send is in progress or the innermost one belongs to another
// window, so a handler called directly does not trigger another window's default.
LRESULT CWnd::Default() {
    const auto& current = State().current;
    if (current.empty() || current.back().wnd != this) return 0;
    // A copy is taken because the default handling may send further messages, which push onto the
    // same stack and can move its elements.
    const auto c = current.back();
    return DefWindowProc(c.message, c.wParam, c.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        // The paint context's constructor and destructor do all the work of this case.
        CPaintDC dc(this);
        return 0;
    }
    case WM_ERASEBKGND: {
        // The class background is white.
        if (auto* dc = reinterpret_cast<CDC*>(wParam))
            dc->FillSolidRect(CRect(0, 0, m_client.cx, m_client.cy), RGB(255, 255, 255));
        return 1;
    }
    case WM_SETCURSOR:
        // The low word of lParam is the hit-test code. Only the client area uses the class cursor,
        // and 1 reports the cursor as set; elsewhere the arrow is set and 0 returned.
        if (LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT) {
            SetCursor(m_classCursor ? m_classCursor : LoadStandardCursor(IDC_ARROW));
            return 1;
        }
        SetCursor(LoadStandardCursor(IDC_ARROW));
        return 0;
    case WM_CLOSE: DestroyWindow(); return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_CONTEXTMENU:
        // Unhandled, they travel up to the parent.
        if ((m_style & WS_CHILD) && m_parent) return m_parent->SendMessage(message, wParam, lParam);
        return 0;
    case WM_MOUSEACTIVATE: return MA_ACTIVATE;
    default: return 0;
    }
}

bool CWnd::PreTranslateMessage(MSG*) { return false; }

bool CWnd::OnCommand(WPARAM wParam, LPARAM) {
    // Codes 0 (menus, buttons) and 1 (accelerators) are commands; higher
    // ones are notifications of the control named in the low word.
    if (HIWORD(wParam) > 1) return OnNotifyMsg(LOWORD(wParam), HIWORD(wParam));
    return OnCmdMsg(LOWORD(wParam), CN_COMMAND, nullptr);
}

// Turns a raw message into a typed handler call. A message map entry wins outright: the virtual
// handler below is then not called from here. Messages without a case go straight to
// DefWindowProc.
LRESULT CWnd::WindowProc(UINT message, WPARAM w, LPARAM l) {
    if (const CMsgMapEntry* e = FindMessageEntry(message)) return e->thunk(this, w, l);
    // Unpacked for every message but meaningful only where lParam holds a point. The macros
    // sign-extend, so a captured mouse left of the window gives a negative x instead of one near
    // 65535.
    const CPoint pt(GET_X_LPARAM(l), GET_Y_LPARAM(l));
    const UINT flags = LOWORD(w);
    switch (message) {
    case WM_CREATE: return OnCreate(reinterpret_cast<CREATESTRUCT*>(l));
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_NCDESTROY: OnNcDestroy(); return 0;
    case WM_CLOSE: OnClose(); return 0;
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return OnEraseBkgnd(reinterpret_cast<CDC*>(w)) ? 1 : 0;
    case WM_SIZE:
        OnSize(static_cast<UINT>(w), LOWORD(static_cast<std::uintptr_t>(l)),
               HIWORD(static_cast<std::uintptr_t>(l)));
        return 0;
    case WM_GETMINMAXINFO: OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(l)); return 0;
    case WM_SHOWWINDOW: OnShowWindow(w != 0, static_cast<UINT>(l)); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(flags, pt); return 0;
    case WM_LBUTTONUP: OnLButtonUp(flags, pt); return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(flags, pt); return 0;
    case WM_RBUTTONDOWN: OnRButtonDown(flags, pt); return 0;
    case WM_RBUTTONUP: OnRButtonUp(flags, pt); return 0;
    case WM_MOUSEMOVE: OnMouseMove(flags, pt); return 0;
    // The wheel distance is the signed high word: 0xFF88 must become -120, not 65416, hence the
    // cast to short.
    case WM_MOUSEWHEEL: return OnMouseWheel(flags, static_cast<short>(HIWORD(w)), pt) ? 1 : 0;
    case WM_MOUSEHWHEEL: OnMouseHWheel(flags, static_cast<short>(HIWORD(w)), pt); return 0;
    case WM_SETCURSOR:
        return OnSetCursor(FromHandle(reinterpret_cast<HWND>(w)),
                           LOWORD(static_cast<std::uintptr_t>(l)),
                           HIWORD(static_cast<std::uintptr_t>(l)))
                   ? 1
                   : 0;
    case WM_MOUSEACTIVATE:
        return OnMouseActivate(FromHandle(reinterpret_cast<HWND>(w)),
                               LOWORD(static_cast<std::uintptr_t>(l)),
                               HIWORD(static_cast<std::uintptr_t>(l)));
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(w), LOWORD(static_cast<std::uintptr_t>(l)),
                  HIWORD(static_cast<std::uintptr_t>(l)));
        return 0;
    case WM_KEYUP:
        OnKeyUp(static_cast<UINT>(w), LOWORD(static_cast<std::uintptr_t>(l)),
                HIWORD(static_cast<std::uintptr_t>(l)));
        return 0;
    case WM_CHAR:
        OnChar(static_cast<UINT>(w), LOWORD(static_cast<std::uintptr_t>(l)),
               HIWORD(static_cast<std::uintptr_t>(l)));
        return 0;
    // The position comes from the high word, so it is limited to 0 to 65535. The null scroll bar
    // is passed for every scroll message that arrives here.
    case WM_HSCROLL: OnHScroll(LOWORD(w), HIWORD(w), nullptr); return 0;
    case WM_VSCROLL: OnVScroll(LOWORD(w), HIWORD(w), nullptr); return 0;
    case WM_SETFOCUS: OnSetFocus(FromHandle(reinterpret_cast<HWND>(w))); return 0;
    case WM_KILLFOCUS: OnKillFocus(FromHandle(reinterpret_cast<HWND>(w))); return 0;
    case WM_CONTEXTMENU: OnContextMenu(FromHandle(reinterpret_cast<HWND>(w)), pt); return 0;
    case WM_CANCELMODE: OnCancelMode(); return 0;
    case WM_COMMAND: return OnCommand(w, l) ? 0 : DefWindowProc(message, w, l);
    default: return DefWindowProc(message, w, l);
    }
}

// The base handlers ignore their arguments and call Default, which takes the parameters from the
// recorded message. An override that passes changed arguments to its base therefore does not
// change the default handling.
int CWnd::OnCreate(CREATESTRUCT*) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
bool CWnd::OnEraseBkgnd(CDC*) { return Default() != 0; }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnShowWindow(bool, UINT) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
bool CWnd::OnMouseWheel(UINT, short, CPoint) { return Default() != 0; }
void CWnd::OnMouseHWheel(UINT, short, CPoint) { Default(); }
bool CWnd::OnSetCursor(CWnd*, UINT, UINT) { return Default() != 0; }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnCancelMode() { Default(); }

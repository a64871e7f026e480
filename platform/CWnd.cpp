/*
 * Implements windows as objects registered in one shared state, which holds the handle table,
 * message queue, focus, capture and cursor. A message comes directly through SendMessage or later
 * from the queue, and WindowProc gives it to a message map entry, a virtual handler or
 * DefWindowProc. Changes of geometry or style go through UpdateClientSize, which renews the
 * backing surface and can send WM_SIZE. Invalid areas gather in one rectangle until UpdateWindow
 * sends WM_PAINT. A handler may destroy its window, so Create, ShowWindow and SetFocus keep the
 * handle and look it up again after a send.
 */
#include "platform/CWnd.h"

#include <algorithm>
#include <cstdint>

#include "platform/CCursor.h"
#include "platform/CDC.h"
#include "platform/CWindowDC.h"
#include "platform/IMessageBox.h"
#include "platform/IWindowSystem.h"
#include "platform/WindowState.h"

using wnd_detail::State;

namespace wnd_detail {

// Built on first use, so a window made while other static objects are being set up finds it ready.
WindowState& State() {
    static WindowState state;
    return state;
}

}  // namespace wnd_detail

namespace {

// Rectangles that do not overlap would give crossed sides, such as left 20 and right 10. They are
// returned as CRect() so that callers can compare the result directly.
CRect Intersect(const CRect& a, const CRect& b) {
    CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom));
    return r.IsRectEmpty() ? CRect() : r;
}

// The result is the bounding box, which may cover area in neither input: (0,0,10,10) and
// (50,50,60,60) give (0,0,60,60). An empty input is skipped, or it would stretch the box to its
// own corner.
CRect Union(const CRect& a, const CRect& b) {
    if (a.IsRectEmpty()) return b;
    if (b.IsRectEmpty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Window sizes stay within what a surface and the 16-bit words of WM_SIZE hold.
int ClampExtent(int v) { return std::clamp(v, 0, CDC::kMaxSurfaceSide); }

std::uintptr_t HandleNumber(HWND hwnd) { return reinterpret_cast<std::uintptr_t>(hwnd); }

// Pops the message record of CWnd::Default when a send ends, also by an
// exception.
struct CurrentMessage {
    // The records form a stack because a handler may send further messages; Default looks at the
    // innermost one.
    explicit CurrentMessage(const wnd_detail::WindowState::Current& c) {
        State().current.push_back(c);
    }
    ~CurrentMessage() { State().current.pop_back(); }
};

}  // namespace

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

CWnd::CWnd() = default;

CWnd::~CWnd() {
    // Only the base part is left here, so no derived handler or
    // PostNcDestroy runs.
    if (m_hWnd) Teardown(false);
}

bool CWnd::IsWindow(HWND hwnd) { return hwnd && State().handles.count(HandleNumber(hwnd)) != 0; }

CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    const auto& handles = State().handles;
    const auto it = handles.find(HandleNumber(hwnd));
    return it == handles.end() ? nullptr : it->second;
}

bool CWnd::PreCreateWindow(CREATESTRUCT&) { return true; }

// Registers the window, builds its client, then sends WM_CREATE, WM_SIZE and, if asked for, shows
// it. It fails if the object already has a window, the parent is not a live window, a child has no
// parent, PreCreateWindow refuses, or the window is gone by the end.
bool CWnd::Create(const char16_t* /*className*/, const char16_t* windowName, DWORD style,
                  const CRect& rect, CWnd* parent, UINT id, DWORD exStyle) {
    if (m_hWnd) return false;
    if (parent && !IsWindow(parent->m_hWnd)) return false;
    if ((style & WS_CHILD) && !parent) return false;
    CREATESTRUCT cs;
    cs.dwExStyle = exStyle;
    cs.lpszName = windowName;
    cs.style = style;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.Width();
    cs.cy = rect.Height();
    cs.hwndParent = parent ? parent->m_hWnd : nullptr;
    cs.id = id;
    if (!PreCreateWindow(cs)) return false;
    // PreCreateWindow may have changed the parent or the style, so both are taken from cs and
    // checked again.
    CWnd* owner = FromHandle(cs.hwndParent);
    if ((cs.style & WS_CHILD) && !owner) return false;

    wnd_detail::WindowState& st = State();
    // Handle numbers count up and are not given back on destruction, so an old handle does not
    // come to name a newer window.
    m_hWnd = reinterpret_cast<HWND>(st.nextHandle++);
    st.handles[HandleNumber(m_hWnd)] = this;
    // WS_VISIBLE is held back until the end, where ShowWindow sets it. Otherwise ShowWindow would
    // find the window already shown and send no WM_SHOWWINDOW.
    m_style = cs.style & ~WS_VISIBLE;
    m_exStyle = cs.dwExStyle;
    m_id = cs.id;
    m_text = cs.lpszName ? CString(cs.lpszName) : CString();
    // The parent link is kept for windows without WS_CHILD too, so an owned window is destroyed
    // along with its owner.
    m_parent = owner;
    if (m_parent) m_parent->m_children.push_back(this);
    m_rcWindow = CRect(cs.x, cs.y, cs.x + ClampExtent(cs.cx), cs.y + ClampExtent(cs.cy));
    IWindowSystem::Current().WindowCreated(*this);
    // Makes the first surface without sending WM_SIZE, because WM_CREATE has to reach the window
    // first.
    UpdateClientSize(false);

    const HWND self = m_hWnd;
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        // A refused creation leaves the object to its caller: no PostNcDestroy.
        if (IsWindow(self)) Teardown(false);
        return false;
    }
    // A WM_CREATE handler may destroy the window and still return success.
    if (!IsWindow(self)) return false;
    // Sent even though the size was set earlier, so that OnSize runs after OnCreate has set up
    // what it may need.
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(m_client.cx, m_client.cy));
    if (IsWindow(self) && (cs.style & WS_VISIBLE)) ShowWindow(SW_SHOW);
    return IsWindow(self);
}

bool CWnd::DestroyWindow() {
    if (!m_hWnd) return false;
    Teardown(true);
    return true;
}

// With notifyObject the window hears WM_DESTROY before its children go, WM_NCDESTROY after them,
// and PostNcDestroy at the end. Without it, as from the destructor or a refused creation, this
// window gets none of these, but its children still go through a full DestroyWindow.
void CWnd::Teardown(bool notifyObject) {
    const HWND self = m_hWnd;
    if (notifyObject) SendMessage(WM_DESTROY);
    // Children go first; each removes itself from m_children.
    while (!m_children.empty()) {
        CWnd* child = m_children.back();
        // A child with a handle takes itself off the list in its own Teardown. An entry without
        // one would not, so it is popped here to let the loop end.
        if (child->m_hWnd) {
            child->DestroyWindow();
        } else {
            m_children.pop_back();
        }
    }
    wnd_detail::WindowState& st = State();
    IWindowSystem& system = IWindowSystem::Current();
    // Capture and focus are dropped before the window system hears of the destruction. No
    // WM_KILLFOCUS is sent, so cleanup tied to losing the focus must also happen in the destroy
    // handlers.
    if (st.capture == this) {
        st.capture = nullptr;
        system.CaptureChanged(nullptr);
    }
    if (st.focus == this) {
        st.focus = nullptr;
        system.FocusChanged(nullptr);
    }
    system.WindowDestroyed(*this);
    // Must come before the handle is erased, because SendMessage drops messages for an unknown
    // handle.
    if (notifyObject) SendMessage(WM_NCDESTROY);
    st.handles.erase(HandleNumber(self));
    // Destruction can happen inside one of this window's own handlers. Clearing the records keeps
    // Default from matching a pointer to an object that is gone.
    for (auto& c : st.current) {
        if (c.wnd == this) c.wnd = nullptr;
    }
    m_hWnd = nullptr;
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_parent = nullptr;
    }
    m_surface.reset();
    m_client = CSize();
    m_rcInvalid = CRect();
    m_erasePending = false;
    // Must stay last: an override may delete the object, so no member can be read afterwards.
    if (notifyObject) PostNcDestroy();
}

CWnd* CWnd::GetParent() const { return m_parent; }

// A null result means either a refused change or that there was no parent before. The window
// rectangle is not converted, so a child keeps the same coordinates relative to its new parent.
CWnd* CWnd::SetParent(CWnd* parent) {
    if (!m_hWnd || parent == this || (parent && !IsWindow(parent->m_hWnd))) return nullptr;
    // Walks up from the new parent. A cycle would make ClientOrigin recurse, and IsWindowVisible
    // loop, without end.
    for (CWnd* p = parent; p; p = p->m_parent) {
        if (p == this) return nullptr;  // a window cannot become its own descendant
    }
    CWnd* old = m_parent;
    if (old) {
        auto& siblings = old->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    Notify();
    return old;
}

UINT CWnd::SetDlgCtrlID(UINT id) {
    const UINT old = m_id;
    m_id = id;
    return old;
}

// Looks at direct children only and returns the first match in list order, so of two children with
// the same id the one attached earlier is found.
CWnd* CWnd::GetDlgItem(UINT id) const {
    for (CWnd* child : m_children) {
        if (child->m_id == id) return child;
    }
    return nullptr;
}

bool CWnd::ModifyStyle(DWORD remove, DWORD add, UINT /*swpFlags*/) {
    if (!m_hWnd) return false;
    // Visibility goes through ShowWindow because it needs a message and a repaint. It does not
    // count in the result: a call that changes only WS_VISIBLE returns false.
    if ((remove | add) & WS_VISIBLE) ShowWindow((add & WS_VISIBLE) ? SW_SHOW : SW_HIDE);
    const DWORD old = m_style;
    // Removal comes before adding, so a bit named in both ends up set.
    m_style = (old & ~(remove & ~WS_VISIBLE)) | (add & ~WS_VISIBLE);
    if (m_style == old) return false;
    // Frame, caption and scroll bar bits take room from the client, so a style change can replace
    // the surface and send WM_SIZE before this returns.
    UpdateClientSize(true);
    Notify();
    return true;
}

bool CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT /*swpFlags*/) {
    if (!m_hWnd) return false;
    const DWORD old = m_exStyle;
    m_exStyle = (old & ~remove) | add;
    if (m_exStyle != old) Notify();
    return m_exStyle != old;
}

void CWnd::SetWindowText(const CString& text) {
    m_text = text;
    if (m_hWnd) Notify();
}

void CWnd::GetClientRect(CRect* rect) const { *rect = CRect(0, 0, m_client.cx, m_client.cy); }

void CWnd::GetWindowRect(CRect* rect) const {
    *rect = m_rcWindow;
    // The stored rectangle of a child is relative to its parent's client; that of other windows is
    // already in screen coordinates.
    if (m_parent && (m_style & WS_CHILD)) {
        const CPoint o = m_parent->ClientOrigin();
        rect->OffsetRect(o.x, o.y);
    }
}

void CWnd::MoveWindow(int x, int y, int width, int height, bool repaint) {
    SetWindowGeometry(CRect(x, y, x + ClampExtent(width), y + ClampExtent(height)), repaint);
}

void CWnd::MoveWindow(const CRect& rect, bool repaint) {
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), repaint);
}

bool CWnd::SetWindowPos(const CWnd* /*insertAfter*/, int x, int y, int cx, int cy, UINT flags) {
    if (!m_hWnd) return false;
    CRect r = m_rcWindow;
    if (flags & SWP_NOMOVE) {
        x = r.left;
        y = r.top;
    }
    if (flags & SWP_NOSIZE) {
        cx = r.Width();
        cy = r.Height();
    }
    SetWindowGeometry(CRect(x, y, x + ClampExtent(cx), y + ClampExtent(cy)),
                      !(flags & SWP_NOREDRAW));
    if (flags & SWP_SHOWWINDOW) ShowWindow(SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
    return true;
}

void CWnd::SetWindowGeometry(const CRect& rect, bool /*repaint*/) {
    if (!m_hWnd) return;
    // An unchanged rectangle has no effect at all. A pure move goes on, but UpdateClientSize then
    // finds the same client size and sends no WM_SIZE, so only the window system hears of it.
    if (rect == m_rcWindow) return;
    m_rcWindow = rect;
    // A resized client is repainted whole either way: its backing surface
    // is new.
    UpdateClientSize(true);
    Notify();
}

CRect CWnd::NonClientInsets(DWORD style) {
    // Used as four edge widths rather than as a rectangle.
    CRect in;
    if (style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) {
        in = CRect(SM_CXFRAME_PIXELS, SM_CXFRAME_PIXELS, SM_CXFRAME_PIXELS, SM_CXFRAME_PIXELS);
    }
    // WS_CAPTION is made of the WS_BORDER and WS_DLGFRAME bits, so all of them must be present.
    // Testing for any bit would give a window with a plain border a title bar.
    if ((style & WS_CAPTION) == WS_CAPTION) in.top += SM_CYCAPTION_PIXELS;
    if (style & WS_VSCROLL) in.right += SM_CXVSCROLL_PIXELS;
    if (style & WS_HSCROLL) in.bottom += SM_CYHSCROLL_PIXELS;
    return in;
}

// The reverse of the calculation in UpdateClientSize: a window of the returned size with the same
// style gets the wanted client, as long as the size is within the surface limit.
CSize CWnd::CalcWindowSize(DWORD style, CSize client) {
    const CRect in = NonClientInsets(style);
    return {std::max(0, client.cx) + in.left + in.right,
            std::max(0, client.cy) + in.top + in.bottom};
}

// Returns whether the window was disabled before, so false means it was enabled. A call that would
// change nothing returns early and notifies nobody.
bool CWnd::EnableWindow(bool enable) {
    const bool wasDisabled = (m_style & WS_DISABLED) != 0;
    if (!m_hWnd || wasDisabled == !enable) return wasDisabled;
    m_style = enable ? (m_style & ~WS_DISABLED) : (m_style | WS_DISABLED);
    // ReleaseCapture lets go of whatever window holds the capture, hence the test that it is this
    // one.
    if (!enable && State().capture == this) ReleaseCapture();
    Notify();
    return wasDisabled;
}

bool CWnd::IsWindowEnabled() const {
    if (!m_hWnd) return false;
    // Climbs only through WS_CHILD windows. A dialog owned by a disabled window therefore still
    // counts as enabled, while a child of a disabled window does not.
    for (const CWnd* w = this; w; w = (w->m_style & WS_CHILD) ? w->m_parent : nullptr) {
        if (w->m_style & WS_DISABLED) return false;
    }
    return true;
}

int CWnd::MessageBox(const CString& text, const CString& caption, UINT type) {
    return IMessageBox::Current().ShowMessage(text, caption, type);
}

void CWnd::UpdateClientSize(bool sendSize) {
    const CRect in = NonClientInsets(m_style);
    const CSize client(std::max(0, m_rcWindow.Width() - in.left - in.right),
                       std::max(0, m_rcWindow.Height() - in.top - in.bottom));
    // With an unchanged size the surface and its pixels are kept. An empty client is accepted
    // without a surface, or each call would ask for one again.
    if (client == m_client && (m_surface || client.cx == 0 || client.cy == 0)) return;
    m_client = client;
    m_surface = IWindowSystem::Current().CreateSurface(client);
    // The old region refers to the old size, so it is dropped before the whole new client is
    // invalidated.
    m_rcInvalid = CRect();
    InvalidateRect(nullptr, true);
    // Sent last, when size, surface and invalid region already agree. The handler may change
    // styles and come back into this method.
    if (sendSize) SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.cx, client.cy));
}

// Adds up the way to the screen. With a 4-pixel frame and a 20-pixel caption on a parent at
// (100,100), a child without a frame at (10,10) has its origin at (114,134).
CPoint CWnd::ClientOrigin() const {
    const CRect in = NonClientInsets(m_style);
    CPoint o(m_rcWindow.left + in.left, m_rcWindow.top + in.top);
    if (m_parent && (m_style & WS_CHILD)) o += m_parent->ClientOrigin();
    return o;
}

CRect CWnd::GetClientRectInWindow() const {
    const CRect in = NonClientInsets(m_style);
    return CRect(in.left, in.top, in.left + m_client.cx, in.top + m_client.cy);
}

void CWnd::Notify() {
    if (m_hWnd) IWindowSystem::Current().WindowChanged(*this);
}

bool CWnd::ShowWindow(int cmd) {
    const bool was = (m_style & WS_VISIBLE) != 0;
    if (!m_hWnd) return was;
    const bool show = cmd != SW_HIDE;
    if (was == show) return was;
    // The bit is changed before WM_SHOWWINDOW goes out, so a handler that asks already sees the
    // new state.
    m_style = show ? (m_style | WS_VISIBLE) : (m_style & ~WS_VISIBLE);
    const HWND self = m_hWnd;
    SendMessage(WM_SHOWWINDOW, show ? 1 : 0, 0);
    if (!IsWindow(self)) return was;
    Notify();
    if (show) Invalidate(true);
    return was;
}

bool CWnd::IsWindowVisible() const {
    if (!m_hWnd) return false;
    // Climbs through every parent link, owners included, so a hidden owner makes its owned windows
    // count as not visible. IsWindowEnabled stops at the first window that is not a child.
    for (const CWnd* w = this; w; w = w->m_parent) {
        if (!(w->m_style & WS_VISIBLE)) return false;
    }
    return true;
}

void CWnd::Invalidate(bool erase) { InvalidateRect(nullptr, erase); }

void CWnd::InvalidateRect(const CRect* rect, bool erase) {
    if (!m_hWnd) return;
    const CRect client(0, 0, m_client.cx, m_client.cy);
    CRect r = rect ? *rect : client;
    // A rectangle dragged up or to the left has crossed sides and would look empty to the
    // intersection.
    r.NormalizeRect();
    r = Intersect(r, client);
    if (r.IsRectEmpty()) return;
    m_rcInvalid = Union(m_rcInvalid, r);
    // A pending erase sticks: a later call with erase false does not cancel it before the next
    // paint.
    m_erasePending = m_erasePending || erase;
    IWindowSystem::Current().WindowInvalidated(*this);
}

void CWnd::ValidateRect(const CRect* rect) {
    if (!rect) {
        m_rcInvalid = CRect();
        m_erasePending = false;
        return;
    }
    // The region is one rectangle: validating a part that covers it whole
    // clears it, a smaller part leaves it.
    if (Intersect(*rect, m_rcInvalid) == m_rcInvalid) {
        m_rcInvalid = CRect();
        m_erasePending = false;
    }
}

bool CWnd::GetUpdateRect(CRect* rect) const {
    if (rect) *rect = m_rcInvalid;
    return !m_rcInvalid.IsRectEmpty();
}

CRect CWnd::BeginPaintRegion(bool* erase) {
    const CRect r = m_rcInvalid;
    *erase = m_erasePending;
    m_rcInvalid = CRect();
    m_erasePending = false;
    return r;
}

// Paints at once, ahead of any queued messages, and does nothing when no area is invalid.
void CWnd::UpdateWindow() {
    if (m_hWnd && !m_rcInvalid.IsRectEmpty()) SendMessage(WM_PAINT);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(m_hWnd)) return 0;
    // The record must be in place before WindowProc runs, because the base handlers reach the
    // message through Default and not through their arguments.
    CurrentMessage current({this, message, wParam, lParam});
    return WindowProc(message, wParam, lParam);
}

bool CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(m_hWnd)) return false;
    MSG msg;
    msg.hwnd = m_hWnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    // Keeps the cursor position at the time of posting, which may differ from the one at delivery.
    msg.pt = State().cursorPos;
    State().queue.push_back(msg);
    IWindowSystem::Current().MessagePosted();
    return true;
}

bool CWnd::PumpMessage() {
    auto& queue = State().queue;
    if (queue.empty()) return false;
    // The message is copied and removed before dispatch, so a handler that posts or pumps messages
    // itself does not meet it again.
    MSG msg = queue.front();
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
    // Only the numbers are gathered, since painting may create or destroy windows and so change
    // the table during the walk.
    for (const auto& [number, wnd] : State().handles) {
        if (!wnd->m_rcInvalid.IsRectEmpty()) dirty.push_back(number);
    }
    // Handle numbers grow with each creation, so older windows paint first whatever the order of
    // the table.
    std::sort(dirty.begin(), dirty.end());
    for (std::uintptr_t number : dirty) {
        // A window destroyed by an earlier paint in this loop is no longer found and is skipped.
        if (CWnd* wnd = FromHandle(reinterpret_cast<HWND>(number))) wnd->UpdateWindow();
    }
    return delivered;
}

void CWnd::DispatchMessage(MSG& msg) {
    const HWND target = msg.hwnd;
    if (!IsWindow(target)) return;  // destroyed after it was posted: dropped
    HWND hwnd = target;
    while (CWnd* wnd = FromHandle(hwnd)) {
        // Read before the filter runs, because PreTranslateMessage may destroy the window. The
        // target sees the message first, then each parent in turn, and a true result consumes it.
        const HWND parent = wnd->m_parent ? wnd->m_parent->m_hWnd : nullptr;
        if (wnd->PreTranslateMessage(&msg)) return;
        hwnd = parent;
    }
    // The target is looked up again, as a filter may have destroyed it. Changes that filters made
    // to the message number and parameters take effect here.
    if (CWnd* wnd = FromHandle(target)) wnd->SendMessage(msg.message, msg.wParam, msg.lParam);
}

CWnd* CWnd::SetCapture() {
    auto& st = State();
    CWnd* old = st.capture;
    // An object without a window cannot take the capture; the present holder is returned and
    // stays.
    if (!m_hWnd) return old;
    st.capture = this;
    if (old != this) IWindowSystem::Current().CaptureChanged(this);
    return old;
}

bool CWnd::ReleaseCapture() {
    auto& st = State();
    if (st.capture) {
        st.capture = nullptr;
        IWindowSystem::Current().CaptureChanged(nullptr);
    }
    return true;
}

CWnd* CWnd::GetCapture() { return State().capture; }

CWnd* CWnd::SetFocus() {
    auto& st = State();
    CWnd* old = st.focus;
    if (!m_hWnd || old == this) return old;
    // Set before the old window is told, so GetFocus already names the new one in its handler, and
    // a focus change made there shows up in the test below.
    st.focus = this;
    // The losing window may destroy itself, or this window, while it hears
    // of the loss (an in-place editor ends then): only handles are kept.
    const HWND self = m_hWnd;
    const HWND oldHwnd = old ? old->m_hWnd : nullptr;
    if (oldHwnd) old->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(self));
    if (!IsWindow(self) || st.focus != this)
        return FromHandle(oldHwnd);  // the losing window moved focus itself
    IWindowSystem::Current().FocusChanged(this);
    SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(oldHwnd));
    return FromHandle(oldHwnd);
}

CWnd* CWnd::GetFocus() { return State().focus; }

void CWnd::ClientToScreen(CPoint* point) const { *point += ClientOrigin(); }

void CWnd::ClientToScreen(CRect* rect) const {
    const CPoint o = ClientOrigin();
    rect->OffsetRect(o.x, o.y);
}

void CWnd::ScreenToClient(CPoint* point) const { *point -= ClientOrigin(); }

void CWnd::ScreenToClient(CRect* rect) const {
    const CPoint o = ClientOrigin();
    rect->OffsetRect(-o.x, -o.y);
}

bool CWnd::GetCursorPos(CPoint* point) {
    *point = State().cursorPos;
    return true;
}

bool CWnd::SetCursorPos(int x, int y) {
    auto& st = State();
    CPoint p(x, y);
    if (st.clipping) {
        // The confinement keeps right and bottom out, as hit tests do.
        p.x = std::clamp(p.x, st.clip.left, std::max(st.clip.left, st.clip.right - 1));
        // The inner maximum keeps the bounds ordered for an empty area: with top and bottom both
        // 50 the upper bound would be 49, so the cursor is held at 50. An area from 0 to 100
        // allows 0 to 99.
        p.y = std::clamp(p.y, st.clip.top, std::max(st.clip.top, st.clip.bottom - 1));
    }
    st.cursorPos = p;
    return true;
}

bool CWnd::ClipCursor(const CRect* screenRect) {
    auto& st = State();
    IWindowSystem& system = IWindowSystem::Current();
    if (!screenRect) {
        const bool was = st.clipping;
        st.clipping = false;
        if (was) system.CursorClipChanged(nullptr);
        return true;
    }
    st.clip = *screenRect;
    st.clip.NormalizeRect();
    st.clipping = true;
    // Pulls the cursor into the new area at once instead of waiting for its next move.
    SetCursorPos(st.cursorPos.x, st.cursorPos.y);
    system.CursorClipChanged(&st.clip);
    return true;
}

bool CWnd::GetClipCursor(CRect* screenRect) {
    const auto& st = State();
    if (screenRect) *screenRect = st.clipping ? st.clip : CRect();
    return st.clipping;
}

HCURSOR CWnd::SetCursor(HCURSOR cursor) {
    auto& st = State();
    const HCURSOR old = st.cursor;
    st.cursor = cursor;
    // DefWindowProc sets the cursor on every WM_SETCURSOR it handles, so the window system is told
    // only of a real change.
    if (old != cursor) IWindowSystem::Current().CursorChanged(cursor);
    return old;
}

HCURSOR CWnd::GetCursor() { return State().cursor; }

HCURSOR CWnd::SetClassCursor(HCURSOR cursor) {
    const HCURSOR old = m_classCursor;
    m_classCursor = cursor;
    return old;
}

int CWnd::GetScrollPos(int bar) const {
    return (bar == SB_HORZ || bar == SB_VERT) ? m_bars[bar].nPos : 0;
}

// A range of 0 .. 399 with page 100 gives 399 - 99 = 300, the last position with a full page in
// view. Page 0 gives the maximum itself. The result is never below nMin, which the clamps in the
// setters rely on.
int CWnd::GetScrollLimit(int bar) const {
    if (bar != SB_HORZ && bar != SB_VERT) return 0;
    const SCROLLINFO& s = m_bars[bar];
    const long long page = s.nPage > 0 ? static_cast<long long>(s.nPage) - 1 : 0;
    return static_cast<int>(std::max<long long>(s.nMin, s.nMax - page));
}

// Returns the old position, not the new one, and stores the request clamped to the range; for a
// bar that does not exist it returns 0.
int CWnd::SetScrollPos(int bar, int pos, bool redraw) {
    if (bar != SB_HORZ && bar != SB_VERT) return 0;
    SCROLLINFO& s = m_bars[bar];
    const int old = s.nPos;
    s.nPos = std::clamp(pos, s.nMin, GetScrollLimit(bar));
    if (redraw && s.nPos != old) Notify();
    return old;
}

void CWnd::GetScrollRange(int bar, int* minPos, int* maxPos) const {
    const bool ok = bar == SB_HORZ || bar == SB_VERT;
    if (minPos) *minPos = ok ? m_bars[bar].nMin : 0;
    if (maxPos) *maxPos = ok ? m_bars[bar].nMax : 0;
}

void CWnd::SetScrollRange(int bar, int minPos, int maxPos, bool redraw) {
    SCROLLINFO info;
    // Only the range is marked as given, so the page and position stay, apart from the clamping
    // that SetScrollInfo does.
    info.fMask = SIF_RANGE;
    info.nMin = minPos;
    info.nMax = maxPos;
    SetScrollInfo(bar, info, redraw);
}

bool CWnd::GetScrollInfo(int bar, SCROLLINFO* info, UINT mask) const {
    if ((bar != SB_HORZ && bar != SB_VERT) || !info) return false;
    const SCROLLINFO& s = m_bars[bar];
    // Overwrites the mask of the caller's structure; fields not asked for keep what they held.
    info->fMask = mask;
    if (mask & SIF_RANGE) {
        info->nMin = s.nMin;
        info->nMax = s.nMax;
    }
    if (mask & SIF_PAGE) info->nPage = s.nPage;
    if (mask & SIF_POS) info->nPos = s.nPos;
    if (mask & SIF_TRACKPOS) info->nTrackPos = s.nTrackPos;
    return true;
}

// Range, page and position are applied in that order, since each is limited by the ones before it.
bool CWnd::SetScrollInfo(int bar, const SCROLLINFO& info, bool redraw) {
    if (bar != SB_HORZ && bar != SB_VERT) return false;
    SCROLLINFO& s = m_bars[bar];
    if (info.fMask & SIF_RANGE) {
        s.nMin = info.nMin;
        // A maximum below the minimum shrinks the range to the single position nMin.
        s.nMax = std::max(info.nMin, info.nMax);
    }
    if (info.fMask & SIF_PAGE) s.nPage = info.nPage;
    // A page never exceeds the range it pages through.
    const long long span = static_cast<long long>(s.nMax) - s.nMin + 1;
    // The range 0 .. 9 holds 10 positions, so a page of 25 is cut to 10 and the limit becomes 0.
    if (static_cast<long long>(s.nPage) > span) s.nPage = static_cast<UINT>(span);
    if (info.fMask & SIF_POS) s.nPos = info.nPos;
    if (info.fMask & SIF_TRACKPOS) s.nTrackPos = info.nTrackPos;
    // Done even when only the range or page was given, because a smaller range can leave the old
    // position outside it.
    s.nPos = std::clamp(s.nPos, s.nMin, GetScrollLimit(bar));
    s.nTrackPos = std::clamp(s.nTrackPos, s.nMin, GetScrollLimit(bar));
    if (redraw) Notify();
    return true;
}

void CWnd::ShowScrollBar(int bar, bool show) {
    DWORD bits = 0;
    if (bar == SB_HORZ || bar == SB_BOTH) bits |= WS_HSCROLL;
    if (bar == SB_VERT || bar == SB_BOTH) bits |= WS_VSCROLL;
    // If the style really changes, the client is resized and WM_SIZE sent before this returns;
    // CScrollView guards against that re-entry.
    ModifyStyle(show ? 0 : bits, show ? bits : 0);
}

COLORREF CWnd::GetClientPixel(CPoint client) const {
    if (!m_surface || !CRect(0, 0, m_client.cx, m_client.cy).PtInRect(client)) return CLR_INVALID;
    return m_surface->GetPixel(client);
}

// Runs the default action for the message this window is handling, with the parameters it was sent
// with. A derived handler that passes changed arguments to its base therefore does not alter the
// outcome. Outside a send, or when the innermost message belongs to another window, it returns 0.
LRESULT CWnd::Default() {
    const auto& current = State().current;
    if (current.empty() || current.back().wnd != this) return 0;
    // Copied because the default action may send messages, which changes the stack of records.
    const auto c = current.back();
    return DefWindowProc(c.message, c.wParam, c.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        // Making the context takes the invalid region and erases it if asked. Without this the
        // window would stay invalid and be sent WM_PAINT on each later pump.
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
        // The low word holds the hit-test code. Outside the client the arrow is set, but 0 is
        // returned.
        if (LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT) {
            SetCursor(m_classCursor ? m_classCursor : LoadStandardCursor(IDC_ARROW));
            return 1;
        }
        SetCursor(LoadStandardCursor(IDC_ARROW));
        return 0;
    // DestroyWindow may delete this object, so no member is read after it.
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

LRESULT CWnd::WindowProc(UINT message, WPARAM w, LPARAM l) {
    // A message map entry comes first, so the virtual handler for that message is not called from
    // here.
    if (const CMsgMapEntry* e = FindMessageEntry(message)) return e->thunk(this, w, l);
    // The words are read as signed, so points left of or above the client, common during capture,
    // stay negative. The value has meaning only for the messages below that carry a point.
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
    // The cast restores the sign of the wheel step: 0xFF88 becomes -120.
    case WM_MOUSEWHEEL: return OnMouseWheel(flags, static_cast<short>(HIWORD(w)), pt) ? 1 : 0;
    case WM_MOUSEHWHEEL: OnMouseHWheel(flags, static_cast<short>(HIWORD(w)), pt); return 0;
    case WM_SETCURSOR:
        // FromHandle gives null if the named window is gone, so handlers that receive a window
        // must allow for null.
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

// The base handlers hand over to Default, so an override that skips its base also drops the
// default action. Here the default result is 0, which lets Create go on.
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
// The result may come from a parent further up that scrolled, since an unhandled wheel message is
// passed on.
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

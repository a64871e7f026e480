// Creation and destruction of windows, the window tree, styles and
// geometry. The class's other concerns have files of their own: CWndPaint
// (invalid region), CWndMessages (sending, posting, default handling),
// CWndInput (capture, focus, cursor) and CWndScroll (scroll bars).
#include "platform/CWnd.h"

#include <algorithm>
#include <cstdint>

#include "platform/CDC.h"
#include "platform/CWindowDC.h"
#include "platform/IMessageBox.h"
#include "platform/IWindowSystem.h"
#include "platform/WindowState.h"

using wnd_detail::State;

namespace wnd_detail {

// The state is built on the first call and shared by all windows, so its use does not depend on
// the order in which static objects of different files are initialised.
WindowState& State() {
    static WindowState state;
    return state;
}

}  // namespace wnd_detail

namespace {

// Window sizes stay within what a surface and the 16-bit words of WM_SIZE hold.
int ClampExtent(int v) { return std::clamp(v, 0, CDC::kMaxSurfaceSide); }

// Handles are counter values cast to HWND, not addresses; this gives back the number that keys the
// handle map.
std::uintptr_t HandleNumber(HWND hwnd) { return reinterpret_cast<std::uintptr_t>(hwnd); }

}  // namespace

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

CWnd::CWnd() = default;

CWnd::~CWnd() {
    // Only the base part is left here, so no derived handler or
    // PostNcDestroy runs.
    if (m_hWnd) Teardown(false);
}

bool CWnd::IsWindow(HWND hwnd) { return hwnd && State().handles.count(HandleNumber(hwnd)) != 0; }

// Only the map is consulted, so a stale handle can be passed and simply gives null.
CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    const auto& handles = State().handles;
    const auto it = handles.find(HandleNumber(hwnd));
    return it == handles.end() ? nullptr : it->second;
}

bool CWnd::PreCreateWindow(CREATESTRUCT&) { return true; }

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
    // PreCreateWindow may rewrite cs, its parent included. That is why the owner is looked up
    // again from cs.hwndParent below and the WS_CHILD check is repeated.
    if (!PreCreateWindow(cs)) return false;
    CWnd* owner = FromHandle(cs.hwndParent);
    if ((cs.style & WS_CHILD) && !owner) return false;

    wnd_detail::WindowState& st = State();
    m_hWnd = reinterpret_cast<HWND>(st.nextHandle++);
    // Registered before any message is sent, so FromHandle already finds the window while
    // WM_CREATE is handled.
    st.handles[HandleNumber(m_hWnd)] = this;
    // WS_VISIBLE is held back for ShowWindow at the end; with the bit already set, ShowWindow
    // would see no change and send no WM_SHOWWINDOW.
    m_style = cs.style & ~WS_VISIBLE;
    m_exStyle = cs.dwExStyle;
    m_id = cs.id;
    m_text = cs.lpszName ? CString(cs.lpszName) : CString();
    m_parent = owner;
    if (m_parent) m_parent->m_children.push_back(this);
    m_rcWindow = CRect(cs.x, cs.y, cs.x + ClampExtent(cs.cx), cs.y + ClampExtent(cs.cy));
    IWindowSystem::Current().WindowCreated(*this);
    // Sizes the client and makes the surface without WM_SIZE, which has to follow WM_CREATE and is
    // sent below.
    UpdateClientSize(false);

    // A handler may destroy the window, and an object that deletes itself in PostNcDestroy is then
    // gone too. The copied handle can be tested with the static IsWindow without touching any
    // member.
    const HWND self = m_hWnd;
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        // A refused creation leaves the object to its caller: no PostNcDestroy.
        if (IsWindow(self)) Teardown(false);
        return false;
    }
    if (!IsWindow(self)) return false;
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(m_client.cx, m_client.cy));
    if (IsWindow(self) && (cs.style & WS_VISIBLE)) ShowWindow(SW_SHOW);
    return IsWindow(self);
}

bool CWnd::DestroyWindow() {
    if (!m_hWnd) return false;
    Teardown(true);
    return true;
}

// The order matters: WM_DESTROY goes out while the children still exist, and WM_NCDESTROY after
// they are gone but while this handle is still registered, since messages to an unknown handle are
// dropped. Only then are the handle, the parent link and the surface released.
void CWnd::Teardown(bool notifyObject) {
    const HWND self = m_hWnd;
    if (notifyObject) SendMessage(WM_DESTROY);
    // Children go first; each removes itself from m_children.
    while (!m_children.empty()) {
        CWnd* child = m_children.back();
        if (child->m_hWnd) {
            child->DestroyWindow();
        } else {
            // A child without a handle would not remove itself through DestroyWindow, so it is
            // taken off here; otherwise the loop would not end.
            m_children.pop_back();
        }
    }
    wnd_detail::WindowState& st = State();
    IWindowSystem& system = IWindowSystem::Current();
    if (st.capture == this) {
        st.capture = nullptr;
        system.CaptureChanged(nullptr);
    }
    if (st.focus == this) {
        st.focus = nullptr;
        system.FocusChanged(nullptr);
    }
    system.WindowDestroyed(*this);
    if (notifyObject) SendMessage(WM_NCDESTROY);
    st.handles.erase(HandleNumber(self));
    // Entries that still point at this object are blanked, so none is left dangling if the object
    // is deleted below.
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
    m_surfaceDue = false;
    // With no surface and a zero client size, a later Create on the same object starts afresh.
    m_client = CSize();
    m_rcInvalid = CRect();
    m_erasePending = false;
    // Must stay the last step, because the object may delete itself here; DestroyWindow touches no
    // member afterwards either.
    if (notifyObject) PostNcDestroy();
}

CWnd* CWnd::GetParent() const { return m_parent; }

// Null is returned for a refused call and also when there was no parent before. The window
// rectangle keeps its numbers, so a child lands at the same offset in its new parent, as the last
// of its children.
CWnd* CWnd::SetParent(CWnd* parent) {
    if (!m_hWnd || parent == this || (parent && !IsWindow(parent->m_hWnd))) return nullptr;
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

// Searches direct children only, not their descendants.
CWnd* CWnd::GetDlgItem(UINT id) const {
    for (CWnd* child : m_children) {
        if (child->m_id == id) return child;
    }
    return nullptr;
}

bool CWnd::ModifyStyle(DWORD remove, DWORD add, UINT /*swpFlags*/) {
    if (!m_hWnd) return false;
    // Visibility goes through ShowWindow, which sends the message and repaints, and is masked out
    // of the bits below. The old style is read afterwards so that it already holds the new visible
    // bit.
    if ((remove | add) & WS_VISIBLE) ShowWindow((add & WS_VISIBLE) ? SW_SHOW : SW_HIDE);
    const DWORD old = m_style;
    // Removal comes before addition, so a bit named in both ends up set.
    m_style = (old & ~(remove & ~WS_VISIBLE)) | (add & ~WS_VISIBLE);
    if (m_style == old) return false;
    UpdateClientSize(true);
    Notify();
    return true;
}

bool CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT /*swpFlags*/) {
    if (!m_hWnd) return false;
    const DWORD old = m_exStyle;
    m_exStyle = (old & ~remove) | add;
    // No client size is worked out again here, since the insets depend on m_style alone.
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
    // A child's rectangle is relative to its parent's client, so the parent's screen origin is
    // added; a popup with an owner already holds screen coordinates.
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
    // Showing comes after the geometry, so the window appears at its final place.
    if (flags & SWP_SHOWWINDOW) ShowWindow(SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
    return true;
}

void CWnd::SetWindowGeometry(const CRect& rect, bool /*repaint*/) {
    if (!m_hWnd) return;
    if (rect == m_rcWindow) return;
    m_rcWindow = rect;
    // A resized client is repainted whole either way: its backing surface
    // is new.
    UpdateClientSize(true);
    Notify();
}

// The CRect serves as four edge widths here, not as a rectangle.
CRect CWnd::NonClientInsets(DWORD style) {
    CRect in;
    if (style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) {
        in = CRect(SM_CXFRAME_PIXELS, SM_CXFRAME_PIXELS, SM_CXFRAME_PIXELS, SM_CXFRAME_PIXELS);
    }
    // WS_CAPTION is made of several bits, border among them, so all must be set; a window with
    // WS_BORDER alone gets a frame but no caption height.
    if ((style & WS_CAPTION) == WS_CAPTION) in.top += SM_CYCAPTION_PIXELS;
    if (style & WS_VSCROLL) in.right += SM_CXVSCROLL_PIXELS;
    if (style & WS_HSCROLL) in.bottom += SM_CYHSCROLL_PIXELS;
    return in;
}

// The reverse of the subtraction in UpdateClientSize; both use the same insets, so a window made
// at this size gets the client asked for. Negative client sizes count as zero.
CSize CWnd::CalcWindowSize(DWORD style, CSize client) {
    const CRect in = NonClientInsets(style);
    return {std::max(0, client.cx) + in.left + in.right,
            std::max(0, client.cy) + in.top + in.bottom};
}

bool CWnd::EnableWindow(bool enable) {
    const bool wasDisabled = (m_style & WS_DISABLED) != 0;
    // The second test means the window is already in the wanted state: enabling an enabled window
    // compares false with false and returns.
    if (!m_hWnd || wasDisabled == !enable) return wasDisabled;
    m_style = enable ? (m_style & ~WS_DISABLED) : (m_style | WS_DISABLED);
    // A disabled window gets no mouse input, so it must not go on holding the capture.
    if (!enable && State().capture == this) ReleaseCapture();
    Notify();
    return wasDisabled;
}

bool CWnd::IsWindowEnabled() const {
    if (!m_hWnd) return false;
    // The walk stops after the first window without WS_CHILD, so a popup stays enabled while its
    // owner is disabled, as a modal dialog needs.
    for (const CWnd* w = this; w; w = (w->m_style & WS_CHILD) ? w->m_parent : nullptr) {
        if (w->m_style & WS_DISABLED) return false;
    }
    return true;
}

int CWnd::MessageBox(const CString& text, const CString& caption, UINT type) {
    return IMessageBox::Current().ShowMessage(text, caption, type);
}

// With a window 100 wide and side insets adding up to 20, the client is 80 wide. An unchanged size
// returns early if a surface exists, is due, or is not needed because the client is empty.
void CWnd::UpdateClientSize(bool sendSize) {
    const CRect in = NonClientInsets(m_style);
    const CSize client(std::max(0, m_rcWindow.Width() - in.left - in.right),
                       std::max(0, m_rcWindow.Height() - in.top - in.bottom));
    if (client == m_client && (m_surface || m_surfaceDue || client.cx == 0 || client.cy == 0))
        return;
    m_client = client;
    // The first surface is made with the window; after that a new size waits
    // for the surface's next use, so the sizes a client passes through while
    // its bars settle make none (the whole client is invalid either way).
    if (m_surface) m_surfaceDue = true;
    else m_surface = IWindowSystem::Current().CreateSurface(client);
    // Raised even though the surface may be made later, so a painter comparing counts does not
    // take its last paint as still shown.
    ++m_surfaceWrites;
    // The old region belongs to the former client size, so it is dropped before the whole new
    // client is marked.
    m_rcInvalid = CRect();
    InvalidateRect(nullptr, true);
    if (sendSize) SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.cx, client.cy));
}

// Carries out the resize that UpdateClientSize put off. A client that went from 300 to 280 and
// back to 300 wide before this call keeps its surface and pixels.
CDC* CWnd::GetBackingSurface() const {
    if (m_surfaceDue) {
        m_surfaceDue = false;
        // A client back at the size of the surface it has keeps it.
        if (!m_surface || m_surface->GetSurfaceSize() != m_client) {
            m_surface.reset();  // the old pixels go before the new ones are made
            if (m_hWnd) m_surface = IWindowSystem::Current().CreateSurface(m_client);
            ++m_surfaceWrites;
        }
    }
    return m_surface.get();
}

// Adds up offsets through the chain of WS_CHILD parents: a frameless child at (10, 20) in a parent
// whose client origin is (100, 50) gives (110, 70).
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
    // The bit changes before the message goes out, so a WM_SHOWWINDOW handler already sees the new
    // state.
    m_style = show ? (m_style | WS_VISIBLE) : (m_style & ~WS_VISIBLE);
    const HWND self = m_hWnd;
    SendMessage(WM_SHOWWINDOW, show ? 1 : 0, 0);
    // The handler may have destroyed the window, so nothing of the object is touched until the
    // handle proves live.
    if (!IsWindow(self)) return was;
    Notify();
    if (show) Invalidate(true);
    return was;
}

bool CWnd::IsWindowVisible() const {
    if (!m_hWnd) return false;
    // A window's own bit may be set while a hidden parent further up still makes the answer false.
    for (const CWnd* w = this; w; w = w->m_parent) {
        if (!(w->m_style & WS_VISIBLE)) return false;
    }
    return true;
}

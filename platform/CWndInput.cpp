// Mouse capture, keyboard focus, screen coordinates and the cursor.
#include "platform/CWnd.h"

#include "platform/CCursor.h"
#include "platform/IWindowSystem.h"
#include "platform/WindowState.h"

using wnd_detail::State;

// Capture, focus, cursor position, confinement and cursor shape live in the shared State(), and
// the setters change it before they tell the window system, so a callback already reads the new
// value. Capture and focus requests from a window without a handle change nothing. Focus is the
// delicate path, because it sends messages to both windows and either may be gone afterwards.
// ClipCursor relies on SetCursorPos to pull the position inside a new confinement.
CWnd* CWnd::SetCapture() {
    auto& st = State();
    CWnd* old = st.capture;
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
    st.focus = this;
    // The losing window may destroy itself, or this window, while it hears
    // of the loss (an in-place editor ends then): only handles are kept.
    const HWND self = m_hWnd;
    const HWND oldHwnd = old ? old->m_hWnd : nullptr;
    if (oldHwnd) old->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(self));
    // The loss handler ran arbitrary code, so the focus is handed on only if this window still
    // exists and still holds it. Otherwise a nested SetFocus would be followed by a stale
    // WM_SETFOCUS here.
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
        p.y = std::clamp(p.y, st.clip.top, std::max(st.clip.top, st.clip.bottom - 1));
    }
    st.cursorPos = p;
    return true;
}

bool CWnd::ClipCursor(const CRect* screenRect) {
    auto& st = State();
    IWindowSystem& system = IWindowSystem::Current();
    if (!screenRect) {
        // Lifting a confinement that was not in force is not reported to the window system.
        const bool was = st.clipping;
        st.clipping = false;
        if (was) system.CursorClipChanged(nullptr);
        return true;
    }
    st.clip = *screenRect;
    st.clip.NormalizeRect();
    st.clipping = true;
    // This must follow clipping = true, or the current position would be stored again without
    // being confined.
    SetCursorPos(st.cursorPos.x, st.cursorPos.y);
    system.CursorClipChanged(&st.clip);
    return true;
}

bool CWnd::GetClipCursor(CRect* screenRect) {
    const auto& st = State();
    // Without a confinement the caller gets an empty rectangle and false, not the stale st.clip.
    if (screenRect) *screenRect = st.clipping ? st.clip : CRect();
    return st.clipping;
}

HCURSOR CWnd::SetCursor(HCURSOR cursor) {
    auto& st = State();
    const HCURSOR old = st.cursor;
    st.cursor = cursor;
    if (old != cursor) IWindowSystem::Current().CursorChanged(cursor);
    return old;
}

HCURSOR CWnd::GetCursor() { return State().cursor; }

HCURSOR CWnd::SetClassCursor(HCURSOR cursor) {
    const HCURSOR old = m_classCursor;
    m_classCursor = cursor;
    return old;
}

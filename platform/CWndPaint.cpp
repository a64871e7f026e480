// The window's invalid region and the paint it asks for.
#include "platform/CWnd.h"

#include <algorithm>

#include "platform/CDC.h"
#include "platform/IWindowSystem.h"
#include "platform/WindowState.h"

namespace {

CRect Intersect(const CRect& a, const CRect& b) {
    CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom));
    return r.IsRectEmpty() ? CRect() : r;
}

CRect Union(const CRect& a, const CRect& b) {
    if (a.IsRectEmpty()) return b;
    if (b.IsRectEmpty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

void CWnd::Invalidate(bool erase) { InvalidateRect(nullptr, erase); }

void CWnd::InvalidateRect(const CRect* rect, bool erase) {
    if (!m_hWnd) return;
    const CRect client(0, 0, m_client.cx, m_client.cy);
    CRect r = rect ? *rect : client;
    r.NormalizeRect();
    r = Intersect(r, client);
    if (r.IsRectEmpty()) return;
    m_rcInvalid = Union(m_rcInvalid, r);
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

void CWnd::UpdateWindow() {
    if (m_hWnd && !m_rcInvalid.IsRectEmpty()) SendMessage(WM_PAINT);
}

COLORREF CWnd::GetClientPixel(CPoint client) const {
    CDC* surface = GetBackingSurface();
    if (!surface || !CRect(0, 0, m_client.cx, m_client.cy).PtInRect(client)) return CLR_INVALID;
    return surface->GetPixel(client);
}

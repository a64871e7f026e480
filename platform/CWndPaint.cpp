// The window's invalid region and the paint it asks for.
#include "platform/CWnd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/CDC.h"
#include "platform/IWindowSystem.h"
#include "platform/WindowState.h"

namespace {

// Each window gathers its invalid area in one bounding rectangle with a pending erase flag, both
// in client coordinates. InvalidateRect clips and merges into it, UpdateWindow sends WM_PAINT
// while it is not empty, and BeginPaintRegion hands it to the painter and resets it. ScrollWindow
// moves existing pixels where it can and invalidates just the uncovered strips, falling back to
// the whole client area.
CRect Intersect(const CRect& a, const CRect& b) {
    CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom));
    // Rectangles that do not meet give crossed edges, such as left 20 and right 10; they are
    // turned into the one empty rectangle so that comparisons work.
    return r.IsRectEmpty() ? CRect() : r;
}

CRect Union(const CRect& a, const CRect& b) {
    // An empty side must be skipped: merging (0,0,0,0) with (50,50,60,60) by edges would give
    // (0,0,60,60).
    if (a.IsRectEmpty()) return b;
    if (b.IsRectEmpty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

void CWnd::Invalidate(bool erase) { InvalidateRect(nullptr, erase); }

// A null rect means the whole client area. The rectangle is normalized before clipping, since
// crossed edges would count as empty, and a part wholly outside the client area is ignored without
// notice to the window system.
void CWnd::InvalidateRect(const CRect* rect, bool erase) {
    if (!m_hWnd) return;
    const CRect client(0, 0, m_client.cx, m_client.cy);
    CRect r = rect ? *rect : client;
    r.NormalizeRect();
    r = Intersect(r, client);
    if (r.IsRectEmpty()) return;
    m_rcInvalid = Union(m_rcInvalid, r);
    // Once some caller has asked for an erase, a later call with erase false does not withdraw it.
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

// Takes the region and the erase flag and clears both before any drawing, so that an invalidation
// made while painting starts a new region instead of being lost. erase must not be null.
CRect CWnd::BeginPaintRegion(bool* erase) {
    const CRect r = m_rcInvalid;
    *erase = m_erasePending;
    m_rcInvalid = CRect();
    m_erasePending = false;
    return r;
}

void CWnd::ScrollWindow(int dx, int dy) {
    if (!m_hWnd || (dx == 0 && dy == 0)) return;
    const CRect client(0, 0, m_client.cx, m_client.cy);
    CDC* surface = GetBackingSurface();
    std::ptrdiff_t stride = 0;
    std::uint32_t* words = surface ? surface->PixelWords(stride) : nullptr;
    // Pixels can be moved only if some would stay in view and the surface is exactly as large as
    // the client area, because the copy below takes its bounds from m_client.
    const bool moves = words && std::abs(dx) < m_client.cx && std::abs(dy) < m_client.cy &&
                       surface->GetSurfaceSize() == m_client;
    if (!moves) {
        InvalidateRect(nullptr, true);
        return;
    }
    // Rows are copied in the order that reads each before it is written.
    const int width = m_client.cx - std::abs(dx);
    // In a 100 by 80 client area, dx = 10 and dy = -20 copy 90 words from column 0 to column 10 in
    // 60 rows, each from 20 rows below. The strips left over are (0,0,10,80) and (0,60,100,80).
    const int fromX = std::max(0, -dx), toX = std::max(0, dx);
    const int rows = m_client.cy - std::abs(dy);
    for (int i = 0; i < rows; ++i) {
        // Moving down starts at the bottom row, otherwise rows still to be read would be
        // overwritten. Overlap within a row is left to memmove.
        const int y = dy > 0 ? rows - 1 - i : i;
        std::memmove(words + static_cast<std::ptrdiff_t>(y + std::max(0, dy)) * stride + toX,
                     words + static_cast<std::ptrdiff_t>(y + std::max(0, -dy)) * stride + fromX,
                     static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    }
    ++m_surfaceWrites;
    // What was invalid moved with the pixels.
    CRect moved = m_rcInvalid;
    if (!moved.IsRectEmpty()) {
        moved.OffsetRect(dx, dy);
        m_rcInvalid = Intersect(moved, client);
    }
    IWindowSystem::Current().SurfaceChanged(*this, client);
    // With dx or dy zero the matching strip has no width or height and is skipped below.
    const CRect strips[2] = {dx > 0 ? CRect(0, 0, dx, m_client.cy)
                                    : CRect(m_client.cx + dx, 0, m_client.cx, m_client.cy),
                             dy > 0 ? CRect(0, 0, m_client.cx, dy)
                                    : CRect(0, m_client.cy + dy, m_client.cx, m_client.cy)};
    for (const CRect& strip : strips)
        if (!strip.IsRectEmpty()) InvalidateRect(&strip, true);
}

// Paints at once through SendMessage, bypassing the queue, and does nothing when no area is
// invalid.
void CWnd::UpdateWindow() {
    if (m_hWnd && !m_rcInvalid.IsRectEmpty()) SendMessage(WM_PAINT);
}

COLORREF CWnd::GetClientPixel(CPoint client) const {
    CDC* surface = GetBackingSurface();
    // PtInRect leaves out the right and bottom edges, so the last readable pixel is (cx - 1, cy -
    // 1).
    if (!surface || !CRect(0, 0, m_client.cx, m_client.cy).PtInRect(client)) return CLR_INVALID;
    return surface->GetPixel(client);
}

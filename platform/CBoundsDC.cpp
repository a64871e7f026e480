#include "platform/CBoundsDC.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/SafeInt.h"
#include "platform/WideDiv.h"

using platform::Clamp32;

void CBoundsDC::Add(const CRect& r) {
    if (r.IsRectEmpty()) return;
    if (m_parts) m_parts->push_back(r);
    if (!m_any) {
        m_bounds = r;
        m_any = true;
        return;
    }
    m_bounds.left = std::min(m_bounds.left, r.left);
    m_bounds.top = std::min(m_bounds.top, r.top);
    m_bounds.right = std::max(m_bounds.right, r.right);
    m_bounds.bottom = std::max(m_bounds.bottom, r.bottom);
}

void CBoundsDC::DevicePolyline(const CPoint* points, int count, const DevicePen& pen, int, int,
                               COLORREF) {
    if (count < 1) return;
    // A wide pen reaches half its width (rounded up) past the path, a
    // one-pixel pen covers the pixel of each vertex.
    const std::int64_t reach = pen.width <= 1 ? 0 : (std::int64_t{pen.width} + 1) / 2;
    auto box = [&](std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
        return CRect(Clamp32(l - reach), Clamp32(t - reach), Clamp32(r + reach + 1),
                     Clamp32(b + reach + 1));
    };
    if (count == 1 || !m_parts) {
        std::int64_t l = points[0].x, t = points[0].y, r = l, b = t;
        for (int i = 1; i < count; ++i) {
            l = std::min<std::int64_t>(l, points[i].x);
            t = std::min<std::int64_t>(t, points[i].y);
            r = std::max<std::int64_t>(r, points[i].x);
            b = std::max<std::int64_t>(b, points[i].y);
        }
        Add(box(l, t, r, b));
        return;
    }
    // A slanted segment in pieces of kPartLength steps along its longer
    // axis (fewer, longer ones for a very long segment): the pixels of steps
    // i0 .. i1 lie between the points of those steps, widened by one pixel
    // for the rounding of the shorter axis. A level or upright segment is
    // one part.
    for (int s = 0; s + 1 < count; ++s) {
        const std::int64_t x0 = points[s].x, y0 = points[s].y;
        const std::int64_t x1 = points[s + 1].x, y1 = points[s + 1].y;
        const std::int64_t dx = x1 - x0, dy = y1 - y0;
        const std::int64_t n = std::max(std::llabs(dx), std::llabs(dy));
        if (dx == 0 || dy == 0 || n <= kPartLength) {
            Add(box(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)));
            continue;
        }
        const std::int64_t step = std::max(kPartLength, n / kMaxSegmentParts + 1);
        auto at = [&](std::int64_t from, std::int64_t d, std::int64_t i) {
            return from + static_cast<std::int64_t>(platform::Int128{d} * i / n);
        };
        for (std::int64_t i0 = 0; i0 < n; i0 += step) {
            const std::int64_t i1 = std::min(n, i0 + step);
            const std::int64_t ax = at(x0, dx, i0), ay = at(y0, dy, i0);
            const std::int64_t bx = at(x0, dx, i1), by = at(y0, dy, i1);
            Add(box(std::min(ax, bx) - 1, std::min(ay, by) - 1, std::max(ax, bx) + 1,
                    std::max(ay, by) + 1));
        }
    }
}

void CBoundsDC::DeviceText(CPoint p, const CString& text, const LOGFONTW& font, COLORREF,
                           const CRect* clip) {
    const CSize extent = DeviceTextExtent(text, font);
    CRect cell(p, extent);
    if (clip) {
        cell.left = std::max(cell.left, clip->left);
        cell.top = std::max(cell.top, clip->top);
        cell.right = std::min(cell.right, clip->right);
        cell.bottom = std::min(cell.bottom, clip->bottom);
    }
    Add(cell);
}

CSize CBoundsDC::DeviceTextExtent(const CString& text, const LOGFONTW& font) const {
    // The metrics context draws in its own default mapping, so its logical
    // extent is the device one.
    CFont f;
    if (!f.CreateFontIndirect(font)) return {};
    // The metrics context is shared, so its previous font is put back after measuring.
    const CFont old = m_metrics.SelectFont(f);
    const CSize extent = m_metrics.GetTextExtent(text);
    m_metrics.SelectFont(old);
    return extent;
}

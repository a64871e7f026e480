/*
 * Turns device-level drawing calls into rectangles and merges them into one running box. Strokes
 * and text work out their rectangles here, while fills, bitmaps and copies hand theirs straight to
 * Add. Text is measured by borrowing the metrics context, which is held by reference and so must
 * outlive this object.
 */
#include "platform/CBoundsDC.h"

#include <algorithm>
#include <cstdint>

#include "platform/SafeInt.h"

using platform::Clamp32;

void CBoundsDC::Add(const CRect& r) {
    if (r.IsRectEmpty()) return;
    // The first rectangle is copied, because a minimum taken against the initial zero box would
    // stretch the result to the origin.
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
    // 64 bits keep the reach arithmetic below from overflowing near the ends of the coordinate
    // range.
    std::int64_t l = points[0].x, t = points[0].y, r = l, b = t;
    for (int i = 1; i < count; ++i) {
        l = std::min<std::int64_t>(l, points[i].x);
        t = std::min<std::int64_t>(t, points[i].y);
        r = std::max<std::int64_t>(r, points[i].x);
        b = std::max<std::int64_t>(b, points[i].y);
    }
    // A wide pen reaches half its width (rounded up) past the path, a
    // one-pixel pen covers the pixel of each vertex.
    const std::int64_t reach = pen.width <= 1 ? 0 : (pen.width + 1) / 2;
    // The extra 1 makes right and bottom exclusive: width 3 gives reach 2, so a vertex at x = 10
    // covers 8 up to 13.
    Add(CRect(Clamp32(l - reach), Clamp32(t - reach), Clamp32(r + reach + 1),
              Clamp32(b + reach + 1)));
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

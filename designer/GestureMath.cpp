/*
 * Computes where dragged lines meet nodes and whether shapes overlap or stay on the canvas.
 * BoundaryPoint follows a slope from the rectangle's centre to the side it crosses. BandRect puts
 * its edges in order, which Intersects depends on, since reversed edges count as empty there. No
 * state is kept between calls.
 */
#include "designer/GestureMath.h"

#include <algorithm>
#include <cstdint>

#include "platform/SafeInt.h"

namespace wfdesigner::gesture_math {

CPoint BoundaryPoint(const CRect& r, CPoint p) {
    const CPoint c = r.CenterPoint();
    if (c.x == p.x) return CPoint(c.x, p.y < r.top ? r.top : r.bottom);
    const double k = (static_cast<double>(p.y) - c.y) / (static_cast<double>(p.x) - c.x);
    CPoint b;
    b.x = p.x > c.x ? r.right : r.left;
    b.y = platform::Clamp32(
        static_cast<std::int64_t>(platform::Trunc32((static_cast<double>(b.x) - c.x) * k)) + c.y);
    // A flat ray (k = 0) stays at the centre's height, inside the rectangle:
    // neither correction applies, and neither may divide by it.
    if (k == 0.0) return b;
    // The first cut may miss the vertical side. For (0,0,100,50) and p (60,200), k is 17.5 and b.y
    // 900, so the bottom is cut instead: 25 / 17.5 truncates to 1, giving (51,50).
    if (p.y > c.y && b.y > r.bottom) {
        const std::int32_t x = platform::Trunc32((static_cast<double>(r.bottom) - c.y) / k);
        b = CPoint(platform::Clamp32(static_cast<std::int64_t>(x) + c.x), r.bottom);
    } else if (p.y <= c.y && b.y < r.top) {
        const std::int32_t x = platform::Trunc32((static_cast<double>(r.top) - c.y) / k);
        b = CPoint(platform::Clamp32(static_cast<std::int64_t>(x) + c.x), r.top);
    }
    return b;
}

CRect BandRect(CPoint a, CPoint b) {
    const CPoint unset(0, 0);
    if (a == unset || b == unset || a.x == b.x || a.y == b.y) return CRect();
    CRect band(a.x, a.y, b.x, b.y);
    band.NormalizeRect();
    return band;
}

bool Intersects(const CRect& a, const CRect& b) {
    // Touching edges do not count: 0..10 and 10..20 fail as 10 < 10.
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

bool InsideExtent(const CRect& r, CPoint extent) {
    return r.left >= 0 && r.top >= 0 && r.right <= extent.x && r.bottom <= extent.y;
}

bool InsideShrunkExtent(CPoint p, CPoint extent) {
    // Widening keeps extent - 2 from overflowing.
    return p.x >= 2 && p.y >= 2 &&
           static_cast<std::int64_t>(p.x) < static_cast<std::int64_t>(extent.x) - 2 &&
           static_cast<std::int64_t>(p.y) < static_cast<std::int64_t>(extent.y) - 2;
}

}  // namespace wfdesigner::gesture_math

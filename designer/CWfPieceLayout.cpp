#include "designer/CWfPieceLayout.h"

#include <algorithm>

#include "platform/SafeInt.h"

using platform::Clamp32;

namespace {

// Edges from low to high, at most step apart; with aligned, an edge moves
// back (never to the edge before it) until the unit before it and the unit
// after it fall on different device pixels. pixel gives the device pixel
// of a unit.
template <class Pixel>
void Edges(std::vector<std::int32_t>& edges, std::int32_t low, std::int32_t high, std::int64_t step,
           bool aligned, Pixel pixel) {
    edges.clear();
    for (std::int32_t at = low; at < high;) {
        edges.push_back(at);
        std::int32_t end = std::min(high, Clamp32(std::int64_t{at} + step));
        if (aligned && end != high)
            while (end > at + 1 && pixel(end) == pixel(end - 1)) --end;
        at = end;
    }
    edges.push_back(high);
}

}  // namespace

void CWfPieceLayout::Plan(const CDC& dc, CSize client, const CRect& area) {
    const CSize windowExt = dc.GetWindowExt(), viewportExt = dc.GetViewportExt();
    m_shrinksRows = viewportExt.cy > 0 && windowExt.cy > viewportExt.cy;
    m_shrinksColumns = viewportExt.cx > 0 && windowExt.cx > viewportExt.cx;
    // The most units one device pixel takes on each axis: a piece holds at
    // least that many, so that a whole run fits in it.
    const std::int64_t runX =
        m_shrinksColumns ? (std::int64_t{windowExt.cx} + viewportExt.cx - 1) / viewportExt.cx : 1;
    const std::int64_t runY =
        m_shrinksRows ? (std::int64_t{windowExt.cy} + viewportExt.cy - 1) / viewportExt.cy : 1;
    const std::int64_t side = CDC::kMaxSurfaceSide;

    std::int64_t width = std::max(1, area.Width());
    if (ShrinksBoth()) width = std::min(width, std::max<std::int64_t>(kTileSide, runX));
    width = std::min(width, side);
    // A shrinking copy reads every pixel of a piece right after the piece
    // was drawn, so its pieces are kept small enough to stay in the cache.
    std::int64_t budget = std::int64_t{client.cx} * client.cy;
    if (m_shrinksRows) budget = std::min(budget, kFoldedPiecePixels);
    const std::int64_t rows =
        std::clamp<std::int64_t>(std::max(budget / width, runY), 1,
                                 std::min<std::int64_t>(std::max(1, area.Height()), side));
    m_size = CSize(static_cast<std::int32_t>(width), static_cast<std::int32_t>(rows));

    Edges(m_columns, area.left, area.right, width, m_shrinksColumns,
          [&](std::int32_t x) { return dc.UnitCentreToDP(CPoint(x, area.top)).x; });
    Edges(m_rows, area.top, area.bottom, rows, m_shrinksRows,
          [&](std::int32_t y) { return dc.UnitCentreToDP(CPoint(area.left, y)).y; });
}

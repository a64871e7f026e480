/*
 * Paints a line between two nodes: an open arrow head at its end point, the route, the caption
 * and, when it is selected, a square on each route point. Draw runs the steps in a fixed order,
 * because everything after UpdateRoute reads the m_listPoint it leaves behind. While drawing,
 * m_size is widened to take in the route and the right edge of the caption. The pen, font and text
 * colour that were selected before are put back.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "model/CDrawLine.h"
#include "platform/CDC.h"
#include "platform/SafeInt.h"

using platform::Clamp32;
using platform::Trunc32;

namespace {

constexpr int kArrowLength = 10;
constexpr int kArrowHalfWidth = 3;
constexpr int kStraightThreshold = 1;
constexpr int kPointMarkHalfSize = 3;

// The two wing points of the open arrow head at tip, coming from prev.
void ArrowWings(const CPoint& tip, const CPoint& prev, CPoint& w1, CPoint& w2) {
    // Widened to 64 bits before subtracting, since the difference of two 32-bit coordinates may
    // not fit in 32 bits.
    const std::int64_t dx = static_cast<std::int64_t>(tip.x) - prev.x;
    const std::int64_t dy = static_cast<std::int64_t>(tip.y) - prev.y;
    // Lines within one unit of vertical or horizontal get exact wings without trigonometry. This
    // also keeps dx at 2 or more for the division below. With tip (100,50) and prev (0,50) the
    // horizontal branch gives (90,53) and (90,47).
    if (std::llabs(dx) <= kStraightThreshold) {
        const std::int32_t y = Clamp32(tip.y < prev.y ? std::int64_t{tip.y} + kArrowLength
                                                      : std::int64_t{tip.y} - kArrowLength);
        w1 = CPoint(Clamp32(std::int64_t{tip.x} - kArrowHalfWidth), y);
        w2 = CPoint(Clamp32(std::int64_t{tip.x} + kArrowHalfWidth), y);
        return;
    }
    if (std::llabs(dy) <= kStraightThreshold) {
        const std::int32_t x = Clamp32(tip.x > prev.x ? std::int64_t{tip.x} - kArrowLength
                                                      : std::int64_t{tip.x} + kArrowLength);
        w1 = CPoint(x, Clamp32(std::int64_t{tip.y} + kArrowHalfWidth));
        w2 = CPoint(x, Clamp32(std::int64_t{tip.y} - kArrowHalfWidth));
        return;
    }
    // The slope is negated because y grows downwards, and the y offsets are subtracted again
    // below. For tip (100,100) and prev (0,0) the angle is -45 degrees, the offsets truncate to
    // (-4,9) and (-9,4), and the wings are (96,91) and (91,96).
    const double a = std::atan(-(static_cast<double>(dy) / static_cast<double>(dx)));
    const double s = std::sin(a), c = std::cos(a);
    const std::int64_t e1x = Trunc32(-kArrowLength * c - kArrowHalfWidth * s);
    const std::int64_t e1y = Trunc32(-kArrowLength * s + kArrowHalfWidth * c);
    const std::int64_t e2x = Trunc32(kArrowHalfWidth * s - kArrowLength * c);
    const std::int64_t e2y = Trunc32(-kArrowLength * s - kArrowHalfWidth * c);
    // atan cannot tell a direction from its opposite, so a line running to the left uses the same
    // offsets with their signs turned.
    if (prev.x < tip.x) {
        w1 = CPoint(Clamp32(tip.x + e1x), Clamp32(tip.y - e1y));
        w2 = CPoint(Clamp32(tip.x + e2x), Clamp32(tip.y - e2y));
    } else {
        w1 = CPoint(Clamp32(tip.x - e1x), Clamp32(tip.y + e1y));
        w2 = CPoint(Clamp32(tip.x - e2x), Clamp32(tip.y + e2y));
    }
}

}  // namespace

void CDrawLine::Draw(CDC* pDC) {
    // Both end nodes are needed to route the line; a line without them is
    // not drawn.
    if (!pDC || !m_pStartObj || !m_pEndObj) return;

    // Read on every drawing: by UTF-8 names, without making and converting one.
    const CPen pen(GetPropertyLongValue("LineType").second, GetLineWidth(),
                   static_cast<COLORREF>(GetPropertyLongValue("LineColor").second));
    const CPen oldPen = pDC->SelectPen(pen);

    // With both nodes attached this leaves at least two points in the list, which back() and
    // size() - 2 below depend on.
    UpdateRoute();

    const CPoint tip = m_listPoint.back();
    CPoint prev = m_listPoint[m_listPoint.size() - 2];
    // The head points away from the drag point when there is one, matching how UpdateRoute aims
    // the end. A zero in either coordinate counts as no drag point.
    if (m_ptEndDrag.x != 0 && m_ptEndDrag.y != 0) prev = m_ptEndDrag;
    CPoint w1, w2;
    ArrowWings(tip, prev, w1, w2);
    pDC->MoveTo(w1);
    pDC->LineTo(tip);
    pDC->LineTo(w2);

    const CPoint first = m_listPoint.front();
    for (const CPoint& p : m_listPoint) {
        if (p == first) pDC->MoveTo(p);
        else pDC->LineTo(p);
        // The extent only grows: the canvas is sized by the largest drawing.
        m_size.cx = std::max(m_size.cx, p.x);
        m_size.cy = std::max(m_size.cy, p.y);
    }

    DrawTextW(pDC);
    if (m_nCurSelected) DrawLineSelected(pDC);
    pDC->SelectPen(oldPen);
}

void CDrawLine::DrawTextW(CDC* pDC) {
    LOGFONTW lf{};
    GetFont(lf);
    CFont font;
    if (!font.CreateFontIndirect(lf) || m_listPoint.empty()) return;

    const CFont oldFont = pDC->SelectFont(font);
    const std::u16string name = GetName();
    const std::int64_t tw = pDC->GetTextExtent(name).cx;
    const COLORREF oldColor = pDC->SetTextColor(GetFontColor());
    pDC->SetBkColor(RGB(255, 255, 255));

    const std::size_t n = m_listPoint.size();
    // The default height of -13 gives -6, so the text origin lies 6 units above the middle of the
    // line.
    const std::int64_t halfHeight = lf.lfHeight / 2;
    std::int64_t x = 0, y = 0;
    if (n % 2 == 0) {
        // The middle segment.
        const CPoint& a = m_listPoint[n / 2 - 1];
        const CPoint& b = m_listPoint[n / 2];
        // Centres the text on the segment: ends at x 100 and 200 with a text 40 wide give 150 - 20
        // = 130. A result of 0 or less falls back to the x of the segment's first point.
        x = (std::int64_t{a.x} + b.x) / 2 - tw / 2;
        if (x <= 0) x = a.x;
        y = (std::int64_t{a.y} + b.y) / 2 + halfHeight;
    } else {
        // The middle point: the corner of an orthogonal line.
        const CPoint& m = m_listPoint[(n - 1) / 2];
        x = m.x - tw / 2;
        if (x <= 0) x = m.x;
        y = m.y + halfHeight;
    }
    pDC->TextOut(Clamp32(x), Clamp32(y), name);
    m_size.cx = std::max<std::int32_t>(m_size.cx, Clamp32(x + tw));

    pDC->SetTextColor(oldColor);
    pDC->SelectFont(oldFont);
}

void CDrawLine::DrawLineSelected(CDC* pDC) {
    for (CPoint& p : m_listPoint) DrawPointRect(pDC, p);
}

void CDrawLine::DrawPointRect(CDC* pDC, CPoint& p) {
    if (!pDC) return;
    CRect mark(p.x, p.y, p.x, p.y);
    mark.InflateRect(kPointMarkHalfSize, kPointMarkHalfSize);
    pDC->FillSolidRect(mark, RGB(0, 0, 0));
}

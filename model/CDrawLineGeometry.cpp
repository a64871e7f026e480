/*
 * Places a line's route between its two nodes and tests points against it. UpdateRoute rebuilds
 * m_listPoint from the node rectangles, with GetCrossPoint moving each end from the node's centre
 * to its border; it aims by the old route before replacing it, so one result feeds the next.
 * UnionPoint thins the same list, and the hit tests walk it as it stands, so they answer for the
 * route last computed. IsSelected keeps the segment it hit in m_posHitPoint, which UpdateRoute and
 * UnionPoint reset once it lies past the end of the list.
 */
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "model/CDrawLine.h"
#include "model/CDrawWorkNode.h"
#include "platform/SafeInt.h"

using platform::Clamp32;
using platform::Trunc32;

namespace {

constexpr int kHitDistance = 10;

// 32-bit integer arithmetic that wraps like the machine does, instead of
// overflowing into undefined behaviour.
std::int32_t Wrap(std::uint32_t v) { return static_cast<std::int32_t>(v); }
// The order of a and b does not matter: 3 and 5 give a difference of 2^32 - 2, whose square is 4
// modulo 2^32.
std::uint32_t Sq(std::int32_t a, std::int32_t b) {
    const std::uint32_t d = static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b);
    return d * d;
}

// Cosine of the angle at b between b->a and b->c: squared lengths in 32-bit
// integers, square roots and the denominator in single precision.
double Cosine(const CPoint& a, const CPoint& b, const CPoint& c) {
    // Law of cosines, (a2 + b2 - c2) / (2 * la * lb): a straight run (0,0), (10,0), (20,0) gives
    // (100 + 100 - 400) / 200 = -1, and a right angle gives 0. If b coincides with a or c, the
    // quotient is 0/0, a NaN.
    const std::int32_t a2 = Wrap(Sq(a.x, b.x) + Sq(a.y, b.y));
    const std::int32_t b2 = Wrap(Sq(b.x, c.x) + Sq(b.y, c.y));
    const std::int32_t c2 = Wrap(Sq(a.x, c.x) + Sq(a.y, c.y));
    const float la = std::sqrt(static_cast<float>(a2));
    const float lb = std::sqrt(static_cast<float>(b2));
    const std::int32_t numerator =
        Wrap(static_cast<std::uint32_t>(a2) + static_cast<std::uint32_t>(b2) -
             static_cast<std::uint32_t>(c2));
    const float denominator = lb * (la + la);
    return static_cast<double>(numerator) / static_cast<double>(denominator);
}

}  // namespace

// Finds where the ray from c, a point inside r, towards d leaves r. It tries the left or right
// side first and moves to the top or bottom when that point lies beyond a corner. The vertical
// case is split off because its slope would divide by zero.
void CDrawLine::GetCrossPoint(const CPoint& c, const CPoint& d, const CRect& r, CPoint& out) {
    if (c.x == d.x) {
        out = CPoint(c.x, d.y < r.top ? r.top : r.bottom);
        return;
    }
    const double k = (static_cast<double>(d.y) - c.y) / (static_cast<double>(d.x) - c.x);
    CPoint p;
    p.x = d.x > c.x ? r.right : r.left;
    p.y = Clamp32(static_cast<std::int64_t>(Trunc32((static_cast<double>(p.x) - c.x) * k)) + c.y);
    // With r = (0,0)-(100,40), c = (50,20) and d = (150,220), k is 2 and the right side would be
    // met at y = 120, below the bottom, so the point becomes (60,40). A level ray has k = 0 but
    // keeps p.y at c.y, inside r, and so never reaches these divisions.
    if (d.y > c.y && p.y > r.bottom)
        p = CPoint(
            Clamp32(static_cast<std::int64_t>(Trunc32((static_cast<double>(r.bottom) - c.y) / k)) +
                    c.x),
            r.bottom);
    else if (d.y <= c.y && p.y < r.top)
        p = CPoint(
            Clamp32(static_cast<std::int64_t>(Trunc32((static_cast<double>(r.top) - c.y) / k)) +
                    c.x),
            r.top);
    out = p;
}

void CDrawLine::UpdateRoute() {
    wfmodel::NoteDrawChange(this);
    // A line is only routed between two attached nodes; without them the
    // route stays as it is.
    if (!m_pStartObj || !m_pEndObj) return;
    const CRect rs = GetStartRect();
    const CRect re = GetEndRect();
    const CPoint cs = rs.CenterPoint();
    const CPoint ce = re.CenterPoint();

    if (m_listPoint.size() < 2) {
        m_listPoint = {cs, ce};
    } else {
        m_listPoint.front() = cs;
        m_listPoint.back() = ce;
    }

    // Aim at the second point and at the one before the last of the route as
    // last drawn (the previous corner of an orthogonal line), or at the drag
    // points while an end segment is dragged.
    CPoint ds = m_listPoint[1];
    // A drag point counts only when both of its coordinates are non-zero; (0,0) means no drag.
    if (m_ptStartDrag.x != 0 && m_ptStartDrag.y != 0) ds = m_ptStartDrag;
    CPoint de = m_listPoint[m_listPoint.size() - 2];
    if (m_ptEndDrag.x != 0 && m_ptEndDrag.y != 0) de = m_ptEndDrag;

    GetCrossPoint(cs, ds, rs, m_ptStart);
    GetCrossPoint(ce, de, re, m_ptEnd);
    m_listPoint = {m_ptStart, m_ptEnd};

    const WFLineDrawType type = GetDrawLineType();
    if (type == WFLDT_VERT_FROM_TOP || type == WFLDT_VERT_FROM_BOTTOM) {
        const std::int64_t dy = std::llabs(static_cast<std::int64_t>(m_ptStart.y) - m_ptEnd.y);
        const std::int64_t dx = std::llabs(static_cast<std::int64_t>(m_ptStart.x) - m_ptEnd.x);
        // The corner is added only if the border points are at least half the average node height
        // and half the average node width apart. Two nodes of 100 x 40 need 50 across and 20 down;
        // closer ones keep the straight line.
        const std::int64_t quarterHeight =
            (static_cast<std::int64_t>(rs.Height()) + re.Height()) / 4;
        const std::int64_t quarterWidth = (static_cast<std::int64_t>(rs.Width()) + re.Width()) / 4;
        if (dy >= quarterHeight && dx >= quarterWidth) {
            const bool startLower = m_ptStart.y > m_ptEnd.y;
            // WFLDT_VERT_FROM_TOP puts the corner level with the upper end, WFLDT_VERT_FROM_BOTTOM
            // level with the lower one. From (10,200) to (300,50) the corners are (10,50) and
            // (300,200).
            const bool verticalFirst = type == WFLDT_VERT_FROM_TOP ? startLower : !startLower;
            const CPoint corner =
                verticalFirst ? CPoint(m_ptStart.x, m_ptEnd.y) : CPoint(m_ptEnd.x, m_ptStart.y);
            m_listPoint.insert(m_listPoint.begin() + 1, corner);
        }
    }
    // The route can shrink from three points to two, which would leave a stored index of 2 past
    // the end.
    if (m_posHitPoint >= static_cast<int>(m_listPoint.size())) m_posHitPoint = -1;
}

// Returns the cosine and not the angle itself: -1 for a straight run, 0 for a right angle.
double CDrawLine::GetCrossAngle(const CPoint& a, const CPoint& b, const CPoint& c) {
    return Cosine(a, b, c);
}

void CDrawLine::UnionPoint(double tolerance) {
    wfmodel::NoteDrawChange(this);
    const std::size_t n = m_listPoint.size();
    if (n < 3) return;
    // Every mark is decided on the unchanged route.
    std::vector<bool> remove(n, false);
    // A tolerance of -0.9 drops points on a nearly straight run (cosine -1) and keeps right-angled
    // corners (0). The two ends are never marked, and a NaN cosine compares false, so that point
    // stays.
    for (std::size_t i = 1; i + 1 < n; ++i)
        remove[i] = tolerance > Cosine(m_listPoint[i - 1], m_listPoint[i], m_listPoint[i + 1]);
    CPointList kept;
    kept.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        if (!remove[i]) kept.push_back(m_listPoint[i]);
    m_listPoint = std::move(kept);
    if (m_posHitPoint >= static_cast<int>(m_listPoint.size())) m_posHitPoint = -1;
}

int CDrawLine::IsSelected(CPoint p) {
    if (m_listPoint.size() < 2) return 0;
    for (std::size_t i = 0; i + 1 < m_listPoint.size(); ++i) {
        const CPoint& a = m_listPoint[i];
        const CPoint& b = m_listPoint[i + 1];
        // A point exactly on a route point is not a hit on the line.
        if (p == a || p == b) return 0;
        bool hit = false;
        if (a.x == b.x) {
            const std::int64_t lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
            hit = std::llabs(static_cast<std::int64_t>(p.x) - a.x) <= kHitDistance && p.y >= lo &&
                  p.y <= hi;
        } else {
            // The point is turned into the segment's own axes: u runs along it, v across it. From
            // (0,0) to (100,0), the point (50,9) gives u = 50, v = 9 and hits, while (50,10)
            // misses. The arctangent cannot tell left from right, so a segment running left has a
            // negative len and its range is mirrored.
            const double angle =
                std::atan((static_cast<double>(b.y) - a.y) / (static_cast<double>(b.x) - a.x));
            const double s = std::sin(angle), c = std::cos(angle);
            const double rx = static_cast<double>(p.x) - a.x, ry = static_cast<double>(p.y) - a.y;
            const std::int32_t u = Trunc32(rx * c + ry * s);
            const std::int32_t v = Trunc32(-rx * s + ry * c);
            const std::int32_t len = Trunc32(c * (static_cast<double>(b.x) - a.x) +
                                             s * (static_cast<double>(b.y) - a.y));
            const bool alongSegment = len >= 0 ? (u >= 0 && u < len) : (u >= len && u < 0);
            hit = alongSegment && v >= -kHitDistance && v < kHitDistance;
        }
        if (hit) {
            m_posHitPoint = static_cast<int>(i + 1);
            return 1;
        }
    }
    return 0;
}

// Finds the first route point at most 10 away; an offset of (6,8) still counts. If that first
// match is a border point the search ends with 0, even when a corner is also in reach. pos is
// written only on a hit.
int CDrawLine::IsPointSelected(CPoint& p, int& pos) {
    wfmodel::NoteDrawChange(this);
    if (m_listPoint.empty()) return 0;
    for (std::size_t i = 0; i < m_listPoint.size(); ++i) {
        const double dx = static_cast<double>(m_listPoint[i].x) - p.x;
        const double dy = static_cast<double>(m_listPoint[i].y) - p.y;
        if (std::sqrt(dx * dx + dy * dy) <= 10.0) {
            // The border points cannot be dragged.
            if (i == 0 || i + 1 == m_listPoint.size()) return 0;
            pos = static_cast<int>(i);
            return 1;
        }
    }
    return 0;
}

/*
 * Checks the geometry of a connecting line without drawing it: how the route between two nodes is
 * laid out, where a segment leaves a node's rectangle, which clicks hit a segment or a bend, and
 * when a nearly straight bend is removed. Routing tests attach two nodes to a line and call
 * UpdateRoute repeatedly, because each update starts from the route the previous one left. Hit and
 * merge tests write the point list directly and never route, so their points stay exactly as
 * given. The border and angle helpers are static and are called with plain points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "model/CDrawLine.h"
#include "model/CDrawWorkNode.h"

namespace {

using Route = std::vector<CPoint>;

// Routes are compared as text, so a failed check prints both point lists in full.
std::string Show(const Route& r) {
    std::string s;
    for (const CPoint& p : r) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

// Two nodes and a line between them, as the container makes them.
struct Wiring {
    // The nodes are declared before the line that points at them, so the line is destroyed first.
    CDrawWorkNode start, end;
    CDrawLine line;
    // Nothing is routed here; the point list keeps its initial two zero points until the first
    // UpdateRoute.
    Wiring(const CRect& rs, const CRect& re, CDrawLine::WFLineDrawType type) {
        start.SetRect(rs);
        end.SetRect(re);
        line.SetStartObj(&start);
        line.SetEndObj(&end);
        line.SetDrawLineType(type);
    }
};

// The line has no nodes attached, so the given points are all that the hit and merge functions
// work on.
std::unique_ptr<CDrawLine> LineWithRoute(const Route& route) {
    auto line = std::make_unique<CDrawLine>();
    *line->GetListPoint() = route;
    return line;
}

}  // namespace

TEST(LineGeometry, RoutesOverSuccessiveDrawings) {
    struct Case {
        const char* what;
        CRect start, end;
        CDrawLine::WFLineDrawType type;
        std::vector<Route> drawings;  // the route after the 1st, 2nd, ... update
    };
    const CRect origin(0, 0, 36, 36);
    // In "vertical from top settles" the centres are (18,18) and (118,118). The first update cuts
    // the diagonal at (36,36) and (100,100) and puts the corner at (100,36). The next aims each
    // end at that corner: 18*18/82 = 3.95 is cut to 3, giving y 18+3 = 21 and x 118-3 = 115. The
    // third offset, 18*3/97, is cut to 0, so the ends sit on the centre lines and stay there.
    const Case cases[] = {
        {"straight, side by side",
         origin,
         {100, 0, 136, 36},
         CDrawLine::WFLDT_STRAIGHT,
         {{{36, 18}, {100, 18}}, {{36, 18}, {100, 18}}}},
        {"straight, centres share x",
         origin,
         {0, 100, 36, 136},
         CDrawLine::WFLDT_STRAIGHT,
         {{{18, 36}, {18, 100}}}},
        {"straight, diagonal",
         origin,
         {100, 100, 136, 136},
         CDrawLine::WFLDT_STRAIGHT,
         {{{36, 36}, {100, 100}}, {{36, 36}, {100, 100}}, {{36, 36}, {100, 100}}}},
        {"vertical from top settles",
         origin,
         {100, 100, 136, 136},
         CDrawLine::WFLDT_VERT_FROM_TOP,
         {{{36, 36}, {100, 36}, {100, 100}},
          {{36, 21}, {115, 21}, {115, 100}},
          {{36, 18}, {118, 18}, {118, 100}},
          {{36, 18}, {118, 18}, {118, 100}}}},
        {"vertical from bottom settles",
         origin,
         {100, 100, 136, 136},
         CDrawLine::WFLDT_VERT_FROM_BOTTOM,
         {{{36, 36}, {36, 100}, {100, 100}},
          {{21, 36}, {21, 115}, {100, 115}},
          {{18, 36}, {18, 118}, {100, 118}},
          {{18, 36}, {18, 118}, {100, 118}}}},
        {"vertical, nodes too close on x",
         origin,
         {40, 10, 76, 46},
         CDrawLine::WFLDT_VERT_FROM_TOP,
         {{{36, 22}, {40, 24}}}},
        {"vertical from top, end above start",
         {100, 100, 136, 136},
         origin,
         CDrawLine::WFLDT_VERT_FROM_TOP,
         {{{100, 100}, {100, 36}, {36, 36}}}},
    };
    for (const Case& c : cases) {
        // A new pair for each case, since a route left by an earlier case would change the first
        // update.
        Wiring w(c.start, c.end, c.type);
        EXPECT_EQ(Show(*w.line.GetListPoint()), "(0,0)(0,0)") << c.what;
        for (std::size_t i = 0; i < c.drawings.size(); ++i) {
            // The same line is updated again, so every drawing after the first depends on the
            // corner before it.
            w.line.UpdateRoute();
            EXPECT_EQ(Show(*w.line.GetListPoint()), Show(c.drawings[i]))
                << c.what << ", drawing " << i + 1;
        }
        // The end points must agree with the first and last route points, not with the node
        // centres.
        EXPECT_EQ(w.line.GetStartPoint(), c.drawings.back().front()) << c.what;
        EXPECT_EQ(w.line.GetEndPoint(), c.drawings.back().back()) << c.what;
    }
}

// One line is carried through the steps, so their order matters: each drag point stays set until
// it is replaced.
TEST(LineGeometry, RouteUpdateHandlesShortListsDragPointsAndHitIndex) {
    Wiring w({0, 0, 36, 36}, {100, 100, 136, 136}, CDrawLine::WFLDT_STRAIGHT);
    // A stored route of one point is replaced by the two centres first.
    *w.line.GetListPoint() = {{5, 5}};
    w.line.UpdateRoute();
    EXPECT_EQ(Show(*w.line.GetListPoint()), "(36,36)(100,100)");

    // A drag point aims the end segment; one with a zero coordinate is unset.
    w.line.GetEndDrag() = CPoint(118, 0);
    // If (118,0) were used, the segment would go straight up from the centre (118,118) and end at
    // (118,100); staying at (100,100) shows that it was ignored.
    w.line.UpdateRoute();
    EXPECT_EQ(w.line.GetEndPoint(), CPoint(100, 100));
    w.line.GetEndDrag() = CPoint(200, 118);
    // From the centre (118,118) the drag point lies straight to the right, so the line ends on the
    // right side, x = 136.
    w.line.UpdateRoute();
    EXPECT_EQ(w.line.GetEndPoint(), CPoint(136, 118));

    // The hit index survives an update while the route still has that point.
    w.line.GetEndDrag() = CPoint();
    // Clearing the drag point brings back the diagonal from (36,36) to (100,100), whose middle
    // (68,68) is clicked next.
    w.line.UpdateRoute();
    ASSERT_EQ(w.line.IsSelected({68, 68}), 1);
    EXPECT_EQ(w.line.GetHitPointPos(), 1);
    w.line.UpdateRoute();
    EXPECT_EQ(w.line.GetHitPointPos(), 1);

    // Without both end nodes nothing is routed.
    CDrawLine loose;
    *loose.GetListPoint() = {{1, 2}, {3, 4}};
    // The list must come through untouched, even though its points belong to no node.
    loose.UpdateRoute();
    EXPECT_EQ(Show(*loose.GetListPoint()), "(1,2)(3,4)");
}

// The first point lies inside the rectangle and the second is the target; the result is where the
// segment between them meets the border.
TEST(LineGeometry, CrossPointLeavesTheRectangle) {
    struct Case {
        CPoint c, d;
        CRect r;
        CPoint expected;
    };
    const CRect r(0, 0, 36, 36);
    // Offsets from the centre are cut toward zero. Towards (100,36) the right side is 18 away, so
    // y grows by 18*18/82 = 3.95, cut to 3, giving (36,21). Towards (25,-100) x grows by 18*7/118
    // = 1.07, giving (19,0).
    const Case cases[] = {
        {{18, 18}, {18, -50}, r, {18, 0}},    // straight up
        {{18, 18}, {18, 90}, r, {18, 36}},    // straight down
        {{18, 18}, {100, 18}, r, {36, 18}},   // right
        {{18, 18}, {-100, 18}, r, {0, 18}},   // left
        {{18, 18}, {118, 118}, r, {36, 36}},  // corner
        {{18, 18}, {20, 100}, r, {18, 36}},   // steep down: bottom side, x truncated
        {{18, 18}, {25, -100}, r, {19, 0}},   // steep up: top side
        {{18, 18}, {100, 36}, r, {36, 21}},
    };
    for (const Case& c : cases) {
        CPoint out;
        CDrawLine::GetCrossPoint(c.c, c.d, c.r, out);
        EXPECT_EQ(out, c.expected) << c.d.x << "," << c.d.y;
    }
}

// A hit returns 1 and stores the index of the point that ends the segment, so the first segment is
// 1; a miss leaves -1.
TEST(LineGeometry, SegmentHits) {
    struct Case {
        Route route;
        CPoint p;
        int hit;
        int pos;
    };
    const Route horizontal = {{0, 0}, {100, 0}};
    const Route vertical = {{0, 0}, {0, 100}};
    const Route bent = {{0, 0}, {100, 0}, {100, 100}};
    // The reach is not symmetric: beside the horizontal segment y = -10 hits but y = 10 misses,
    // while beside the vertical one both x = -10 and x = 10 hit. A click exactly on a route point
    // of the horizontal line is no segment hit. For the diagonal, (50,55) is about 3.5 away and
    // hits; (50,70) is about 14 away and misses.
    const Case cases[] = {
        {horizontal, {50, 9}, 1, 1},
        {horizontal, {50, 10}, 0, -1},
        {horizontal, {50, -10}, 1, 1},
        {horizontal, {100, 0}, 0, -1},  // on a route point
        {horizontal, {0, 0}, 0, -1},
        {horizontal, {-1, 0}, 0, -1},
        {horizontal, {99, 0}, 1, 1},
        {{{100, 0}, {0, 0}}, {50, 5}, 1, 1},  // right to left
        {vertical, {10, 50}, 1, 1},
        {vertical, {11, 50}, 0, -1},
        {vertical, {5, 100}, 1, 1},
        {vertical, {-10, 0}, 1, 1},
        {vertical, {0, 101}, 0, -1},
        {bent, {105, 50}, 1, 2},
        {bent, {50, 3}, 1, 1},
        {{{0, 0}, {100, 100}}, {50, 55}, 1, 1},
        {{{0, 0}, {100, 100}}, {50, 70}, 0, -1},
        {{{0, 0}}, {0, 0}, 0, -1},
    };
    for (const Case& c : cases) {
        // The hit index lives in the line, so a new line keeps one case's result out of the next.
        auto line = LineWithRoute(c.route);
        EXPECT_EQ(line->IsSelected(c.p), c.hit) << Show(c.route) << " at " << c.p.x << "," << c.p.y;
        EXPECT_EQ(line->GetHitPointPos(), c.pos)
            << Show(c.route) << " at " << c.p.x << "," << c.p.y;
    }
}

// Only inner route points can be picked. The search stops at the first point within 10 units, and
// if that is an end of the route the answer is 0.
TEST(LineGeometry, RoutePointHits) {
    auto linePtr = LineWithRoute({{0, 0}, {8, 0}, {50, 50}, {100, 50}});
    CDrawLine& line = *linePtr;
    int pos = -1;
    CPoint p(4, 0);  // near the first point and the second: the first decides
    EXPECT_EQ(line.IsPointSelected(p, pos), 0);
    // 14 units from the first point but 6 from the second, so index 1 is reported.
    p = CPoint(14, 0);
    EXPECT_EQ(line.IsPointSelected(p, pos), 1);
    EXPECT_EQ(pos, 1);
    // The offsets 6 and 8 give exactly 10, which still counts; 7 and 8 below give about 10.6 and
    // miss.
    p = CPoint(56, 58);  // distance exactly 10
    EXPECT_EQ(line.IsPointSelected(p, pos), 1);
    EXPECT_EQ(pos, 2);
    p = CPoint(57, 58);
    // Reset so that an index written by a miss would show.
    pos = -1;
    EXPECT_EQ(line.IsPointSelected(p, pos), 0);
    EXPECT_EQ(pos, -1);
    p = CPoint(95, 50);  // the last point
    EXPECT_EQ(line.IsPointSelected(p, pos), 0);
    CDrawLine empty;
    EXPECT_EQ(empty.IsPointSelected(p, pos), 0);
}

// A bend goes when the cosine of the angle at it is below the limit. At (50,1) it is -2499/2501,
// about -0.9992, so the point is dropped; at (50,50) the angle is a right one, cosine 0, and the
// point stays.
TEST(LineGeometry, UnionPointMergesFlatBends) {
    struct Case {
        Route before, after;
    };
    const Case cases[] = {
        {{{0, 0}, {50, 1}, {100, 0}}, {{0, 0}, {100, 0}}},
        {{{0, 0}, {50, 50}, {100, 0}}, {{0, 0}, {50, 50}, {100, 0}}},
        {{{0, 0}, {10, 0}, {20, 0}, {30, 0}}, {{0, 0}, {30, 0}}},
        {{{0, 0}, {0, 0}, {30, 0}}, {{0, 0}, {0, 0}, {30, 0}}},  // not a number: kept
        {{{0, 0}, {30, 0}}, {{0, 0}, {30, 0}}},
    };
    for (const Case& c : cases) {
        auto line = LineWithRoute(c.before);
        // A cosine of -0.9 is an angle of about 154 degrees, so only bends that turn by less than
        // about 26 degrees are merged.
        line->UnionPoint(-0.9);
        EXPECT_EQ(Show(*line->GetListPoint()), Show(c.after)) << Show(c.before);
    }
}

// The result is the cosine of the angle at the second point: -1 when the route runs straight on, 0
// at a right angle.
TEST(LineGeometry, CrossAngle) {
    EXPECT_DOUBLE_EQ(CDrawLine::GetCrossAngle({0, 0}, {10, 0}, {20, 0}), -1.0);
    EXPECT_DOUBLE_EQ(CDrawLine::GetCrossAngle({0, 0}, {10, 0}, {10, 10}), 0.0);
    // Two equal points give a side of length zero and so no angle; isnan is needed because NaN
    // compares unequal even to itself.
    EXPECT_TRUE(std::isnan(CDrawLine::GetCrossAngle({3, 3}, {3, 3}, {10, 10})));
    EXPECT_NEAR(CDrawLine::GetCrossAngle({0, 0}, {50, 1}, {100, 0}), -0.9992, 1e-4);
    // Coordinates whose squares leave the 32-bit range give some number
    // (wrapped arithmetic), never a fault.
    const int big = std::numeric_limits<int>::max();
    (void)CDrawLine::GetCrossAngle({-big, -big}, {big, big}, {0, 0});
}

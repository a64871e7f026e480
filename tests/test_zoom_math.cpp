/*
 * Checks the zoom arithmetic on plain sizes, points and rectangles, with no window involved. Most
 * tests walk a table of inputs and expected results under SCOPED_TRACE, so a failure names the
 * case that broke. Integer results are compared exactly, which makes the places where fractions
 * are dropped part of the contract, while scales are compared with a float tolerance. The expected
 * values also fix the scale range of 0.25 to 5 and which operations may leave it.
 */
#include <gtest/gtest.h>

#include "designer/ZoomMath.h"

using namespace wfdesigner::zoom_math;

TEST(ZoomMath, DeviceSizeAndScrollSteps) {
    struct Case {
        CSize total;
        float scale;
        // A page step is a tenth of the device size and a line step a tenth of the page step, both
        // in integer division: 1248 gives 124, then 12, while 8 gives 0 and 0.
        CSize dev, page, line;
    };
    const Case cases[] = {
        {{1000, 800}, 2.0f, {2000, 1600}, {200, 160}, {20, 16}},
        {{1000, 800}, 0.25f, {250, 200}, {25, 20}, {2, 2}},
        {{999, 7}, 1.25f, {1248, 8}, {124, 0}, {12, 0}},  // 1248.75 and 8.75 truncate
        {{0, 0}, 3.0f, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total.cx << "x" << c.total.cy << " at " << c.scale);
        const CSize dev = ScaleSize(c.total, c.scale);
        EXPECT_EQ(dev, c.dev);
        // Both start at zero because BarSteps fills in only the components that are 0.
        CSize page, line;
        BarSteps(dev, page, line);
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(line, c.line);
    }
    // Steps given by the caller are kept; a line step follows its page step.
    CSize page(50, 0), line(0, 3);
    // The missing line width comes from the given page width, 50 / 10 = 5, not from the device
    // width, which would give 20.
    BarSteps({2000, 1600}, page, line);
    EXPECT_EQ(page, CSize(50, 160));
    EXPECT_EQ(line, CSize(5, 3));
}

TEST(ZoomMath, StepsStopAtTheirOwnBoundOnly) {
    struct Case {
        float scale, factor;
        Direction direction;
        float result;
        // Only zooming out at the lower bound is refused. Zooming in at 5 is accepted although the
        // scale stays 5.
        bool refused;
    };
    const Case cases[] = {
        {4.0f, 2.0f, Direction::In, 5.0f, false},
        {5.0f, 1.25f, Direction::In, 5.0f, false},
        {1.0f, 1.25f, Direction::In, 1.25f, false},
        {0.1f, 1.25f, Direction::In, 0.125f, false},  // no lower bound going in
        {0.3f, 2.0f, Direction::Out, 0.25f, false},
        {1.0f, 1.25f, Direction::Out, 0.8f, false},
        {9.0f, 1.25f, Direction::Out, 7.2f, false},  // no upper bound going out
        {0.25f, 1.25f, Direction::Out, 0.25f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.scale << (c.direction == Direction::In ? " in " : " out ") << c.factor);
        EXPECT_EQ(StepRefused(c.scale, c.direction), c.refused);
        // StepScale is checked for the refused case too: 0.25 / 1.25 = 0.2 is raised to 0.25.
        EXPECT_FLOAT_EQ(StepScale(c.scale, c.factor, c.direction), c.result);
    }
}

TEST(ZoomMath, BoxScaleFitsTheSmallerRatioWithinTheRange) {
    // One is added to the client's extent but not to the box's, so a box 400 wide gives (799 + 1)
    // / 400 = 2.
    const CRect client(0, 0, 799, 599);  // 800 x 600 pixels
    struct Case {
        CRect box;
        float scale;
    };
    const Case cases[] = {
        {{0, 0, 400, 300}, 2.0f},    {{0, 0, 400, 100}, 2.0f},  // width decides
        {{0, 0, 3200, 300}, 0.25f},                             // 0.25 exactly
        {{0, 0, 8000, 6000}, 0.25f},                            // clamped up
        {{0, 0, 100, 100}, 5.0f},                               // clamped down
        {{10, 10, 10, 210}, 3.0f},                              // no width: the height decides
        {{10, 10, 410, 10}, 2.0f},                              // no height: the width decides
        {{7, 7, 7, 7}, 5.0f},                                   // a point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box.left << "," << c.box.top << "-" << c.box.right
                                        << "," << c.box.bottom);
        EXPECT_FLOAT_EQ(BoxScale(client, c.box), c.scale);
    }
    EXPECT_TRUE(IsSmallBox({0, 0, 9, 9}));
    EXPECT_TRUE(IsSmallBox({20, 20, 11, 11}));  // reversed, 9 x 9
    // One side of 10 is enough to make a box count as large, even when the other is 0.
    EXPECT_FALSE(IsSmallBox({0, 0, 10, 0}));
}

TEST(ZoomMath, FittingKeepsTheAspectRatioAndMayLeaveTheRange) {
    struct Case {
        CSize total, client;
        CSize dev;
        float scale;
    };
    // The tighter side decides and the other follows: 1000 x 800 in 500 x 500 takes the width 500
    // and the height 500 * 800 / 1000 = 400.
    const Case cases[] = {
        {{1000, 800}, {500, 500}, {500, 400}, 0.5f},
        {{1000, 800}, {2000, 800}, {1000, 800}, 1.0f},
        {{100, 100}, {1000, 1000}, {1000, 1000}, 10.0f},  // above the largest scale
        {{40000, 100}, {400, 300}, {400, 1}, 0.01f},      // below the smallest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total.cx << "x" << c.total.cy << " in " << c.client.cx
                                        << "x" << c.client.cy);
        Fit fit;
        // An assertion, because the checks below read what a successful call stored in fit.
        ASSERT_TRUE(FitToClient(c.total, c.client, c.total, fit));
        EXPECT_EQ(fit.totalDev, c.dev);
        EXPECT_FLOAT_EQ(fit.scale, c.scale);
    }
    Fit fit;
    // A client or canvas without a positive extent has no usable ratio, so the call reports false.
    EXPECT_FALSE(FitToClient({1000, 800}, {0, 500}, {1000, 800}, fit));
    EXPECT_FALSE(FitToClient({1000, 800}, {-5, -5}, {1000, 800}, fit));
    EXPECT_FALSE(FitToClient({0, 800}, {500, 500}, {0, 800}, fit));
}

TEST(ZoomMath, ScrollPositionThatKeepsAPointUnderTheClick) {
    struct Case {
        float scale;
        int click, p;
        bool hasBar;
        int limit, result;
    };
    const Case cases[] = {
        {2.0f, 100, 300, true, 10000, 499},  // 100 / 300 rounded in float: 499.99..
        {2.0f, 100, 200, true, 10000, 300},
        {2.0f, 100, 300, true, 400, 400},   // clamped to the limit
        {2.0f, 100, 300, false, 10000, 0},  // no bar on this axis
        {1.0f, 500, 300, true, 10000, 0},   // negative
        {2.0f, 100, 0, true, 10000, 0},     // a coordinate of 0
        {2.0f, 0, 0, true, 10000, 0},
        {1.25f, 37, 123, true, 10000, 116},  // 153.75 - 37 truncated
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " click " << c.click << " p " << c.p);
        // The exact comparison pins the order of the float operations: computing 2 * 300 - 100
        // directly would give 500, not 499.
        EXPECT_EQ(AdjustAxis(c.scale, c.click, c.p, c.hasBar, c.limit), c.result);
    }
}

TEST(ZoomMath, PersistRatioShrinksOneSideAndTellsTheRest) {
    struct Case {
        CSize orig, dest;
        CSize shrunk;
        CPoint remainder;
    };
    const Case cases[] = {
        {{1000, 500}, {800, 800}, {800, 400}, {0, 400}},
        {{500, 1000}, {800, 800}, {400, 800}, {400, 0}},
        {{1000, 300}, {700, 500}, {700, 210}, {0, 290}},
        {{400, 400}, {800, 800}, {800, 800}, {-1, -1}},  // equal ratios: nothing written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.orig.cx << "x" << c.orig.cy << " into " << c.dest.cx << "x" << c.dest.cy);
        CSize dest = c.dest;
        // The -1 values reveal whether remainder was written. Unequal ratios must set both
        // components, including the 0.
        CPoint remainder(-1, -1);
        PersistRatio(c.orig, dest, remainder);
        EXPECT_EQ(dest, c.shrunk);
        EXPECT_EQ(remainder, c.remainder);
    }
}

TEST(ZoomMath, VisibleCornerTruncatesEachQuotient) {
    EXPECT_EQ(VisibleCorner({800, 600}, 2.0f, {400, 200}), CPoint(600, 400));
    // Client and scroll offset are divided separately: 801 / 2 + 401 / 2 is 400 + 200, whereas
    // 1202 / 2 would be 601.
    EXPECT_EQ(VisibleCorner({801, 601}, 2.0f, {401, 201}), CPoint(600, 400));  // not 601 x 401
    EXPECT_EQ(VisibleCorner({1920, 1080}, 0.25f, {0, 0}), CPoint(7680, 4320));
    EXPECT_EQ(VisibleCorner({100, 100}, 2.5f, {0, 0}), CPoint(40, 40));
}

TEST(ZoomMath, TheCanvasGrowsWithTheWindowAndNeverShrinks) {
    // An axis becomes the larger of its old size and the client plus 200, here 800 + 200 and 600 +
    // 200.
    const CSize grown = GrowForClient({500, 500}, 800, 600);
    EXPECT_EQ(grown, CSize(1000, 800));
    EXPECT_EQ(GrowForClient(grown, 300, 300), CSize(1000, 800));
    EXPECT_EQ(GrowForClient(grown, 0, -400), CSize(1000, 800));
    // Adding 200 to the largest int would overflow, so that axis stops at the maximum while the
    // other still grows to 10 + 200.
    EXPECT_EQ(GrowForClient({0, 0}, 2147483647, 10), CSize(2147483647, 210));
}

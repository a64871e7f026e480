/*
 * Draws a line between two nodes and checks what comes out, mostly as exact device calls and once
 * as real pixels. Each test wires two node rectangles to a line, calls Draw on a device context,
 * then compares the recorded strokes, fills and texts with coordinates worked out from the
 * rectangles. Draw also changes the line itself: it updates the route returned by GetListPoint and
 * the extent returned by GetSize, so tests that draw repeatedly depend on what earlier drawings
 * left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "RenderTestSupport.h"
#include "model/CDrawLine.h"
#include "model/CDrawWorkNode.h"

using wftest::InkOf;
using wftest::Rgb;

namespace {

// Records what reaches the device: strokes, fills and texts, with text
// 10 units wide per character and 16 high, so positions are exact.
class CRecordingDC : public CDC {
public:
    // One entry per DevicePolyline call, in call order; the tests rely on that order to tell the
    // arrow wings from the path. penWidths runs parallel to it, index for index.
    std::vector<std::vector<CPoint>> strokes;
    std::vector<int> penWidths;  // device width of each stroke's pen
    std::vector<CRect> fills;
    std::vector<std::pair<CPoint, CString>> texts;

    // The compatible context is a fresh recorder with its own lists, so what is drawn on it does
    // not show up in this one.
    std::unique_ptr<CDC> CreateCompatibleDC(CSize) const override {
        return std::make_unique<CRecordingDC>();
    }
    CSize GetSurfaceSize() const override { return {4096, 4096}; }

protected:
    void DevicePolyline(const CPoint* p, int n, const DevicePen& pen, int, int, COLORREF) override {
        // The points are copied because p belongs to the caller; only the pen's width is kept, not
        // its colour or style.
        strokes.emplace_back(p, p + n);
        penWidths.push_back(pen.width);
    }
    void DeviceFill(const CRect& r, COLORREF) override { fills.push_back(r); }
    void DeviceText(CPoint p, const CString& t, const LOGFONTW&, COLORREF, const CRect*) override {
        texts.emplace_back(p, t);
    }
    CSize DeviceTextExtent(const CString& t, const LOGFONTW&) const override {
        return {10 * static_cast<int>(t.size()), 16};
    }
    void DeviceBitmap(const CRect&, const CBitmap&) override {}
    // Reports success but copies nothing, so a blit leaves no trace in the lists.
    bool DeviceBlt(const CRect&, CDC&, const CRect&, DWORD) override { return true; }
    // No pixels are kept here, which is why the pixel test below draws on a CQtDC instead.
    COLORREF DevicePixel(CPoint) const override { return CLR_INVALID; }
};

// The line is given the addresses of the two nodes beside it. Members are destroyed in reverse
// order, so declaring the line last makes it go before the nodes it was attached to.
struct Wiring {
    CDrawWorkNode start, end;
    CDrawLine line;
    Wiring(const CRect& rs, const CRect& re,
           CDrawLine::WFLineDrawType type = CDrawLine::WFLDT_STRAIGHT,
           const std::u16string& name = u"ABCD") {
        start.SetRect(rs);
        end.SetRect(re);
        line.SetStartObj(&start);
        line.SetEndObj(&end);
        line.SetDrawLineType(type);
        line.SetName(name);
    }
};

// Turns points into text such as "(36,18)(118,18)", so a failed comparison prints readable
// coordinates.
std::string Show(const std::vector<CPoint>& r) {
    std::string s;
    for (const CPoint& p : r) {
        s += '(';
        s += std::to_string(p.x);
        s += ',';
        s += std::to_string(p.y);
        s += ')';
    }
    return s;
}

}  // namespace

// The first two strokes are the wings, drawn w1 to tip and then tip to w2, and the tip must also
// be the last point of the route.
TEST(LineRender, ArrowWings) {
    struct Case {
        const char* what;
        CRect start, end;
        CPoint endDrag;
        CPoint tip, w1, w2;
    };
    // For a straight horizontal or vertical line the wings end 10 units back from the tip and 3 to
    // either side. In the last case the end is aimed at the drag point (50,40) instead of the
    // other node: from the end's centre (118,0) to its left edge is 18 of the 68 units across, and
    // 40 * 18 / 68 = 10.6 is cut to 10, giving the tip (100,10).
    const Case cases[] = {
        {"right", {-36, -18, 0, 18}, {100, -18, 136, 18}, {}, {100, 0}, {90, 3}, {90, -3}},
        {"left", {100, -18, 136, 18}, {-36, -18, 0, 18}, {}, {0, 0}, {10, 3}, {10, -3}},
        {"down", {-18, -36, 18, 0}, {-18, 100, 18, 136}, {}, {0, 100}, {-3, 90}, {3, 90}},
        {"up", {-18, 100, 18, 136}, {-18, -36, 18, 0}, {}, {0, 0}, {-3, 10}, {3, 10}},
        {"down right", {-36, -36, 0, 0}, {100, 100, 136, 136}, {}, {100, 100}, {96, 91}, {91, 96}},
        {"up left", {100, 100, 136, 136}, {-36, -36, 0, 0}, {}, {0, 0}, {4, 9}, {9, 4}},
        {"shallow", {0, 0, 36, 36}, {200, 10, 236, 46}, {}, {200, 28}, {191, 25}, {190, 30}},
        {"aimed by the end drag point",
         {-36, -18, 0, 18},
         {100, -18, 136, 18},
         {50, 40},
         {100, 10},
         {90, 12},
         {93, 17}},
    };
    for (const Case& c : cases) {
        Wiring w(c.start, c.end);
        w.line.GetEndDrag() = c.endDrag;
        CRecordingDC dc;
        w.line.Draw(&dc);
        // Two wings and at least one path segment; the assertion also guards the indexing below.
        ASSERT_GE(dc.strokes.size(), 3u) << c.what;
        EXPECT_EQ(Show(dc.strokes[0]), Show({c.w1, c.tip})) << c.what;
        EXPECT_EQ(Show(dc.strokes[1]), Show({c.tip, c.w2})) << c.what;
        EXPECT_EQ(w.line.GetListPoint()->back(), c.tip) << c.what;
    }
}

TEST(LineRender, PolylineFollowsTheRoute) {
    Wiring w({0, 0, 36, 36}, {100, 100, 136, 136}, CDrawLine::WFLDT_VERT_FROM_TOP);
    for (int i = 0; i < 3; ++i) {
        // A new recorder for each pass keeps strokes of earlier drawings out of the count, while
        // the line carries its route over.
        CRecordingDC dc;
        w.line.Draw(&dc);
        const auto& route = *w.line.GetListPoint();
        // Two wing strokes, then one stroke per segment: a route of three points gives 2 + 3 - 1 =
        // 4.
        ASSERT_EQ(dc.strokes.size(), 2 + route.size() - 1);
        for (std::size_t s = 0; s + 1 < route.size(); ++s)
            EXPECT_EQ(Show(dc.strokes[2 + s]), Show({route[s], route[s + 1]}))
                << "drawing " << i + 1;
    }
    // Leaves the start's right edge at its centre height 18, turns at the end's centre x 118 and
    // meets the end's top edge at y 100.
    EXPECT_EQ(Show(*w.line.GetListPoint()), "(36,18)(118,18)(118,100)");
}

TEST(LineRender, CaptionAtTheMiddleOfTheRoute) {
    struct Case {
        const char* what;
        CRect start, end;
        CDrawLine::WFLineDrawType type;
        int drawings;
        CPoint at;
    };
    // "ABCD" is 40 wide, so the caption starts 20 left of the middle and 6 above it. Two points:
    // the middle of (36,18) and (100,18) is (68,18), giving (48,12). With three points the corner
    // (118,18) is the middle, giving (98,12). In the last case 10 - 20 is negative, so the text
    // starts at the first point's x, which is 0.
    const Case cases[] = {
        {"two points", {0, 0, 36, 36}, {100, 0, 136, 36}, CDrawLine::WFLDT_STRAIGHT, 1, {48, 12}},
        {"corner of a settled line",
         {0, 0, 36, 36},
         {100, 100, 136, 136},
         CDrawLine::WFLDT_VERT_FROM_TOP,
         3,
         {98, 12}},
        {"would start left of 0",
         {-36, 32, 0, 68},
         {20, 32, 56, 68},
         CDrawLine::WFLDT_STRAIGHT,
         1,
         {0, 44}},
    };
    for (const Case& c : cases) {
        Wiring w(c.start, c.end, c.type);
        CRecordingDC dc;
        for (int i = 0; i < c.drawings; ++i) {
            // Only the last drawing's caption is kept, since the route may still change between
            // drawings.
            dc.texts.clear();
            w.line.Draw(&dc);
        }
        ASSERT_EQ(dc.texts.size(), 1u) << c.what;
        EXPECT_EQ(dc.texts[0].first, c.at) << c.what;
        EXPECT_EQ(dc.texts[0].second, u"ABCD") << c.what;
        EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255)) << c.what;
    }
}

TEST(LineRender, ExtentOnlyGrows) {
    Wiring w({0, 0, 36, 36}, {400, 200, 436, 236});
    CRecordingDC dc;
    w.line.Draw(&dc);
    const CSize far = w.line.GetSize();
    EXPECT_EQ(far.cy, 209);  // the end border point (400, 209)
    EXPECT_GE(far.cx, 400);
    // The end moves closer, so the new route is shorter, yet the size must stay at the earlier
    // maximum.
    w.end.SetRect(CRect(100, 0, 136, 36));
    w.line.Draw(&dc);
    EXPECT_EQ(w.line.GetSize(), far);

    // The caption's right end counts too.
    Wiring named({0, 0, 36, 36}, {100, 0, 136, 36}, CDrawLine::WFLDT_STRAIGHT,
                 u"A very long caption");
    named.line.Draw(&dc);
    EXPECT_EQ(named.line.GetSize().cx, 36 + 190);  // starts at the first point: 68 - 95 < 0
}

TEST(LineRender, SelectedLineMarksEveryRoutePoint) {
    Wiring w({0, 0, 36, 36}, {100, 100, 136, 136}, CDrawLine::WFLDT_VERT_FROM_TOP, u"");
    w.line.SetCurSelected(1);
    CRecordingDC dc;
    w.line.Draw(&dc);
    // Each mark is a 6 by 6 square reaching 3 units either side of a route point, in route order.
    // After this single drawing the points are (36,36), (100,36) and (100,100), not yet the
    // settled route that three drawings produce in PolylineFollowsTheRoute.
    const std::vector<CRect> marks = {{33, 33, 39, 39}, {97, 33, 103, 39}, {97, 97, 103, 103}};
    EXPECT_EQ(dc.fills, marks);
    // Draw must put the context's original pen back before it returns.
    EXPECT_EQ(dc.GetCurrentPen(), CPen());
}

TEST(LineRender, PixelsOfPenArrowAndCaption) {
    Wiring w({20, 40, 56, 76}, {200, 40, 236, 76}, CDrawLine::WFLDT_STRAIGHT, u"工步");
    CQtDC dc({300, 120});
    dc.FillSolidRect(CRect(0, 0, 300, 120), RGB(0, 200, 0));
    w.line.Draw(&dc);
    const std::uint32_t red = 0xFA0000;  // the default line colour 250 (0x0000FA)
    // Route (56,58) -> (200,58); the last pixel of a stroke is left out.
    EXPECT_EQ(Rgb(dc, 57, 58), red);
    EXPECT_EQ(Rgb(dc, 199, 58), red);
    EXPECT_EQ(Rgb(dc, 57, 57), 0x00C800u);
    EXPECT_EQ(Rgb(dc, 190, 61), red);  // wing (190, 61) starts the arrow
    EXPECT_EQ(Rgb(dc, 191, 62), 0x00C800u);
    // The caption sits on white at the middle of the route.
    CFont font;
    font.CreateFontIndirect(wfmodel::DefaultFont());
    // The caption's width depends on the font, so the default font has to be selected before
    // measuring it.
    dc.SelectFont(font);
    const CSize ext = dc.GetTextExtent(u"工步");
    // The route's middle is x = (56 + 200) / 2 = 128 at height 58, with the same offsets as in the
    // recorded caption test.
    const int x = 128 - ext.cx / 2, y = 58 - 6;
    EXPECT_EQ(Rgb(dc, x, y), 0xFFFFFFu);
    EXPECT_GT(InkOf(dc, CRect(x, y, x + ext.cx, y + ext.cy), 0xFFFFFF).count, 20);
    EXPECT_EQ(Rgb(dc, x - 1, y), 0x00C800u);

    // A wide dashed pen: wider than one unit draws solid and three rows high.
    w.line.SetLineType(PS_DASH);
    w.line.SetLineWidth(3);
    w.line.SetLineColor(RGB(0, 0, 255));
    CQtDC wide({300, 120});
    w.line.Draw(&wide);
    // These columns lie past the route's start at 56 and well before the arrow near 190. Three
    // rows centred on 58 are 57 to 59, so row 61 keeps the background.
    for (int x = 60; x < 100; ++x) {
        EXPECT_EQ(Rgb(wide, x, 57), 0x0000FFu) << x;
        EXPECT_EQ(Rgb(wide, x, 59), 0x0000FFu) << x;
        EXPECT_EQ(Rgb(wide, x, 61), 0xFFFFFFu) << x;
    }
    // One unit wide it is dashed.
    w.line.SetLineWidth(1);
    CQtDC dashed({300, 120});
    w.line.Draw(&dashed);
    // Counts painted pixels among the 40 of the path's row: fewer than 40 proves there are gaps,
    // more than 15 that the dashes are really drawn.
    const int painted = InkOf(dashed, CRect(60, 58, 100, 59)).count;
    EXPECT_GT(painted, 15);
    EXPECT_LT(painted, 40);
}

// A stored route of two points is not enough: with no node attached, nothing is stroked or written
// and the extent stays zero.
TEST(LineRender, LineWithoutEndsDrawsNothing) {
    CDrawLine line;
    *line.GetListPoint() = {{0, 0}, {50, 50}};
    CRecordingDC dc;
    line.Draw(&dc);
    EXPECT_TRUE(dc.strokes.empty());
    EXPECT_TRUE(dc.texts.empty());
    EXPECT_EQ(line.GetSize(), CSize(0, 0));
}

// A record may hold any width; the pen is bounded where the width is read,
// so neither the stroke nor its reach past the path (the bounds of a paint)
// meets the end of the range.
TEST(LineRender, WidthsPastTheBoundDrawWithTheWidestPen) {
    struct Case {
        LONG stored;
        int pen;
    };
    const Case cases[] = {{2147483647, CDrawLine::kMaxLineWidth},
                          {CDrawLine::kMaxLineWidth + 1, CDrawLine::kMaxLineWidth},
                          {7, 7},
                          {-3, 1}};
    for (const Case& c : cases) {
        Wiring w({0, 0, 36, 36}, {200, 0, 236, 36});
        // Writes the record's value directly, so the bound is exercised when the width is read.
        w.line.SetLongValue(u"LineWidth", c.stored);
        CRecordingDC dc;
        w.line.Draw(&dc);
        ASSERT_FALSE(dc.penWidths.empty()) << c.stored;
        for (int width : dc.penWidths) EXPECT_EQ(width, c.pen) << c.stored;
        // Only the upper bound applies here: a stored -3 reads back as -3, although the pen drawn
        // with it is 1 wide.
        EXPECT_EQ(w.line.GetLineWidth(), std::min<LONG>(c.stored, CDrawLine::kMaxLineWidth));
        EXPECT_EQ(w.line.GetLongValue(u"LineWidth"), c.stored) << "the record keeps its width";
    }
}

/*
 * Paints small processes of nodes and lines onto in-memory contexts, then checks single pixels,
 * the returned extent and the number of route passes. The fixture writes two solid 36 x 36
 * pictures into a scratch configuration, and its helpers put elements that use them into one
 * shared process. The tests hand that process to the static painter functions. Where lines matter,
 * routes are settled before painting, because drawing a line can change its route and with it the
 * extent.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "RenderTestSupport.h"
#include "adapters/C3DWfDataAdapter.h"
#include "designer/CWfCanvasPainter.h"
#include "model/CDrawProcess.h"
#include "platform/CString.h"

using wftest::Rgb;

namespace {

class CanvasPainter : public testing::Test {
protected:
    wftest::ScratchConfig config;
    CDrawProcess process;

    void SetUp() override {
        wftest::WriteBmp(config.Pictures() / "blue.bmp", 36, 36,
                         [](int, int) { return 0x0000FFu; });
        wftest::WriteBmp(config.Pictures() / "red.bmp", 36, 36, [](int, int) { return 0xFF0000u; });
    }

    // The tests go on changing the node through the returned pointer after this call, so the
    // process must hold this very object and not a copy. Nothing here deletes it.
    CDrawWorkNode* AddNode(const CRect& rect, const std::u16string& picture,
                           const std::u16string& id) {
        auto* node = new CDrawWorkNode();
        node->SetID(id);
        {
            // The caller owns the object GetImage returns, hence the unique_ptr. The name set
            // through it must reach the node itself, or the picture would not show when the node
            // is painted.
            std::unique_ptr<CJsonObject> image(node->GetImage());
            image->SetStringValue(u"image", picture);
        }
        node->SetRect(rect);
        process.AddElement(node);
        return node;
    }
    CDrawLine* AddLine(CDrawWorkNode* from, CDrawWorkNode* to, CDrawLine::WFLineDrawType type) {
        auto* line = new CDrawLine();
        line->SetStartObj(from);
        line->SetEndObj(to);
        line->SetDrawLineType(type);
        process.AddElement(line);
        return line;
    }
};

}  // namespace

TEST_F(CanvasPainter, ExtentGrowsByTheMarginButNeverBelowTheCanvas) {
    AddNode({1128, 664, 1164, 700}, u"blue.bmp", u"1");  // draws to (1200, 700)
    CQtDC dc({10, 10});
    // The margin is 200 on each axis: 1200 + 200 = 1400 and 700 + 200 = 900, both larger than the
    // canvas of 1000 x 800.
    EXPECT_EQ(CWfCanvasPainter::PaintElements(dc, process, {10, 10}, {1000, 800}),
              CSize(1400, 900));
    // Each axis is decided alone: the canvas wins in width (2000 over 1400), the elements in
    // height (900 over 800).
    EXPECT_EQ(CWfCanvasPainter::PaintElements(dc, process, {10, 10}, {2000, 800}),
              CSize(2000, 900));
    EXPECT_EQ(CWfCanvasPainter::MeasureExtent(dc, process, {0, 0}), CSize(1400, 900));
    CDrawProcess empty;
    EXPECT_EQ(CWfCanvasPainter::MeasureExtent(dc, empty, {0, 0}), CSize(200, 200));
}

// Nodes, their captions and selection marks, and lines between them at the
// ends of the coordinate range used to overflow while painting; the extent
// now stops at the largest coordinate, and a node in range still shows.
TEST_F(CanvasPainter, ElementsAtTheEndsOfTheCoordinateRangePaint) {
    // The lowest value is built as -kMax - 1 because 2147483648 itself does not fit in 32 bits.
    constexpr std::int32_t kMax = 2147483647, kMin = -kMax - 1;
    CDrawWorkNode* far = AddNode({kMax - 20, kMin, kMax, kMin + 20}, u"blue.bmp", u"1");
    CDrawWorkNode* low = AddNode({kMin, kMax - 20, kMin + 20, kMax}, u"red.bmp", u"2");
    CDrawWorkNode* near = AddNode({10, 10, 46, 46}, u"blue.bmp", u"3");
    for (CDrawLine::WFLineDrawType type :
         {CDrawLine::WFLDT_STRAIGHT, CDrawLine::WFLDT_VERT_FROM_TOP,
          CDrawLine::WFLDT_VERT_FROM_BOTTOM}) {
        AddLine(far, low, type);
        AddLine(low, near, type);
    }
    // Selecting the elements makes their marks paint too, so coordinates just outside the
    // rectangles are also computed.
    for (CDrawObject* element : process.GetAllElements()) element->SetCurSelected(1);
    CWfCanvasPainter::SettleRoutes(process);
    CQtDC dc({64, 64});
    // With a canvas of {0, 0} the result comes from the elements alone. The first node already
    // ends at kMax on x, so adding the caption and the margin has to stop there.
    EXPECT_EQ(CWfCanvasPainter::PaintElements(dc, process, {64, 64}, {0, 0}), CSize(kMax, kMax));
    EXPECT_EQ(Rgb(dc, 20, 20), 0x0000FFu);
}

// Orthogonal lines between degenerate rectangles at the ends of the range
// used to flip between two routes on every paint, so each paint measured a
// larger extent; such a route now stays as drawn, and every paint after
// the routes settle measures the same extent.
TEST_F(CanvasPainter, RoutesThatNeverSettleStillPaintOneExtent) {
    const char* const routes[] = {
        R"({"WorkNodes":[{"id":"1","name":"ab","Location":[-1,-1],"RectShape":[2147483646,-1,-1,2147483646]},)"
        R"({"id":"2","name":"ab","Location":[2147483646,-2147483648],"RectShape":[2147483647,-1,-2147483628,1]}],)"
        R"("WorkLines":[{"id":"3","name":"x","StartID":"1","EndID":"2","DrawLineType":1}]})",
        R"({"WorkNodes":[{"id":"1","name":"ab","Location":[-1,0],"RectShape":[0,2147483647,-2147483647,1]},)"
        R"({"id":"2","name":"ab","Location":[-2147483647,-2147483648],"RectShape":[-2147483648,2147483646,-1,-2147483648]}],)"
        R"("WorkLines":[{"id":"3","name":"x","StartID":"2","EndID":"1","DrawLineType":1}]})",
    };
    for (const char* route : routes) {
        CDrawProcess loaded;
        C3DWfDataAdapter adapter(&loaded);
        CJsonObject unused;
        ASSERT_EQ(adapter.LoadWFFromString(platform::FromUtf8(route), unused), 0) << route;
        EXPECT_LT(CWfCanvasPainter::SettleRoutes(loaded), 64) << route;
        CQtDC dc({64, 64});
        // This paint follows settling and sets the value that three more paints must repeat. The
        // zero canvas keeps a minimum size from hiding any growth.
        const CSize first = CWfCanvasPainter::PaintElements(dc, loaded, {64, 64}, {0, 0});
        for (int paint = 2; paint <= 4; ++paint)
            EXPECT_EQ(CWfCanvasPainter::PaintElements(dc, loaded, {64, 64}, {0, 0}), first)
                << "paint " << paint << " of " << route;
    }
}

TEST_F(CanvasPainter, ElementsPaintInContainerOrderOnWhite) {
    AddNode({10, 10, 46, 46}, u"blue.bmp", u"1");
    AddNode({30, 30, 66, 66}, u"red.bmp", u"2");
    CQtDC dc({100, 100});
    // The surface starts black so that white at (5, 5) proves the painter lays its own ground.
    dc.FillSolidRect(CRect(0, 0, 100, 100), RGB(0, 0, 0));
    CWfCanvasPainter::PaintElements(dc, process, {100, 100}, {0, 0});
    EXPECT_EQ(Rgb(dc, 5, 5), 0xFFFFFFu);
    EXPECT_EQ(Rgb(dc, 15, 15), 0x0000FFu);
    EXPECT_EQ(Rgb(dc, 40, 40), 0xFF0000u);  // the later node covers the earlier
}

TEST_F(CanvasPainter, AnUnreadableElementIsLeftOut) {
    CDrawWorkNode* broken = AddNode({10, 10, 46, 46}, u"blue.bmp", u"1");
    broken->SetLongValue(u"Font", 5);  // not an object: reading the font raises
    AddNode({50, 10, 86, 46}, u"red.bmp", u"2");
    CQtDC dc({100, 60});
    const CSize extent = CWfCanvasPainter::PaintElements(dc, process, {100, 60}, {0, 0});
    EXPECT_EQ(Rgb(dc, 60, 20), 0xFF0000u);
    // The readable node alone gives this: 322 wide and 246 high.
    EXPECT_EQ(extent, CSize(86 + 36 + 200, 46 + 200));
    // An element that raises halfway must not leave its background mode behind in the context.
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
}

TEST_F(CanvasPainter, PaintCopiesThroughTheMapping) {
    AddNode({10, 10, 46, 46}, u"blue.bmp", u"1");
    CQtDC window({200, 200});
    window.SetMapMode(MM_ANISOTROPIC);
    window.SetWindowExt({1, 1});
    window.SetViewportExt({2, 2});
    window.SetViewportOrg({-10, -10});  // scrolled by 10 device pixels
    CSize extent;
    // Logical x lands on device 2x - 10, so the node's edges 10 and 46 become 10 and 82. Pixel 81
    // is the last blue one.
    ASSERT_TRUE(CWfCanvasPainter::Paint(window, process, {100, 100}, {0, 0}, extent));
    EXPECT_EQ(extent, CSize(46 + 36 + 200, 46 + 200));
    EXPECT_EQ(Rgb(window, 9, 9), 0xFFFFFFu);
    EXPECT_EQ(Rgb(window, 10, 10), 0x0000FFu);  // logical (10, 10)
    EXPECT_EQ(Rgb(window, 81, 81), 0x0000FFu);  // logical (45, 45)
    EXPECT_EQ(Rgb(window, 82, 82), 0xFFFFFFu);

    // Overlays draw over the elements before the copy.
    ASSERT_TRUE(CWfCanvasPainter::Paint(window, process, {100, 100}, {0, 0}, extent, [](CDC& mem) {
        mem.FillSolidRect(CRect(0, 0, 100, 100), RGB(0, 255, 0));
    }));
    // Device (50, 50) is logical (30, 30), inside the node, so green here means the overlay came
    // later.
    EXPECT_EQ(Rgb(window, 50, 50), 0x00FF00u);
    // A viewport without width gives failure instead of an empty copy.
    EXPECT_FALSE(CWfCanvasPainter::Paint(window, process, {0, 100}, {0, 0}, extent));
}

TEST_F(CanvasPainter, RoutesSettle) {
    CDrawWorkNode* a = AddNode({0, 0, 36, 36}, u"blue.bmp", u"1");
    CDrawWorkNode* b = AddNode({100, 100, 136, 136}, u"red.bmp", u"2");
    CDrawLine* line = AddLine(a, b, CDrawLine::WFLDT_VERT_FROM_TOP);
    CDrawLine* straight = AddLine(b, a, CDrawLine::WFLDT_STRAIGHT);
    // Three drawings change the orthogonal route, the fourth confirms it.
    EXPECT_EQ(CWfCanvasPainter::SettleRoutes(process), 4);
    // The route leaves the middle of the first node's right side, runs to the second node's centre
    // x of 118 and drops to its top at 100.
    EXPECT_EQ(*line->GetListPoint(), (CPointList{{36, 18}, {118, 18}, {118, 100}}));
    EXPECT_EQ(*straight->GetListPoint(), (CPointList{{100, 100}, {36, 36}}));
    // Settled routes need one pass, which finds nothing to change. With a limit of 0 no pass runs
    // at all.
    EXPECT_EQ(CWfCanvasPainter::SettleRoutes(process), 1);
    EXPECT_EQ(CWfCanvasPainter::SettleRoutes(process, 0), 0);
}

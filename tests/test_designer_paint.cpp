// The designer's painting on the headless binding, read back as the
// window's pixels: what the picture covers, canvas growth, the selection
// band, the rubber line and the white strokes under a line being bent.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "RenderTestSupport.h"
#include "designer/CWfDesignerView.h"
#include "model/CDrawProcess.h"
#include "platform/CWindowDC.h"
#include "platform/headless/CHeadlessWindowSystem.h"
#include "platform/qt/QtSurface.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class CProbeDesignerView : public CWfDesignerView {
public:
    using CWfDesignerView::m_fZoomScale;
    using CWfDesignerView::m_gesture;
    using CWfDesignerView::m_nScrollPosX;
    using CWfDesignerView::m_nScrollPosY;
    using CWfDesignerView::m_selection;
};

class DesignerPaint : public testing::Test {
protected:
    wftest::ScratchConfig config;
    CHeadlessWindowSystem system{&MakeQtSurface};
    CScopedWindowSystem scope{system};
    CProbeDesignerView view;

    void SetUp() override {
        view.m_bAutoDelete = false;
        wftest::WriteBmp(config.Pictures() / "green.bmp", 36, 36,
                         [](int, int) { return 0x00A000u; });
    }
    void Open(CSize window, CSize canvas) {
        ASSERT_TRUE(
            view.Create(nullptr, nullptr, WS_VISIBLE, CRect(CPoint(0, 0), window), nullptr, 0));
        view.SetZoomSizes(canvas);
        system.Pump();
    }
    CDrawWorkNode* AddNode(const CRect& rect) {
        auto* node = new CDrawWorkNode();
        {
            std::unique_ptr<CJsonObject> image(node->GetImage());
            image->SetStringValue(u"image", u"green.bmp");
        }
        node->SetRect(rect);
        view.GetProcess()->AddElement(node);
        return node;
    }
    void Repaint() {
        view.Invalidate(true);
        system.Pump();
    }
    COLORREF At(int x, int y) const { return view.GetClientPixel(CPoint(x, y)); }
};

}  // namespace

TEST_F(DesignerPaint, ThePictureEndsAtTheVisibleCornerAndWhatShowsPastItIsWhite) {
    struct Case {
        CSize client;
        CPoint scroll;
        int paintedColumns, paintedRows;  // from the left and the top
    };
    // At scale 2: 800 x 600 scrolled to (400, 200) shows logical up to
    // (600, 400), the whole client; 801 x 601 at (401, 201) also ends at
    // (600, 400), each quotient truncated, so its last two columns and
    // rows show no picture. They are painted white all the same: nothing
    // else would paint over what was there before.
    const Case cases[] = {{{800, 600}, {400, 200}, 800, 600}, {{801, 601}, {401, 201}, 799, 599}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.client.cx << "x" << c.client.cy);
        CProbeDesignerView v;
        v.m_bAutoDelete = false;
        // Both bars show, 17 pixels each.
        ASSERT_TRUE(v.Create(nullptr, nullptr, WS_VISIBLE,
                             CRect(0, 0, c.client.cx + 17, c.client.cy + 17), nullptr, 0));
        v.m_fZoomScale = 2.0f;
        v.SetZoomSizes({3000, 2000});
        CRect client;
        v.GetClientRect(&client);
        ASSERT_EQ(client.Size(), c.client);
        v.SetScrollPos(SB_HORZ, c.scroll.x);
        v.SetScrollPos(SB_VERT, c.scroll.y);
        v.m_nScrollPosX = c.scroll.x;
        v.m_nScrollPosY = c.scroll.y;
        {
            CClientDC dc(&v);
            dc.FillSolidRect(client, kRed);
        }
        v.Invalidate(true);  // erasing is refused: only painting covers the red
        system.Pump();
        EXPECT_EQ(v.GetClientPixel({c.paintedColumns - 1, 10}), kWhite);
        EXPECT_EQ(v.GetClientPixel({10, c.paintedRows - 1}), kWhite);
        EXPECT_EQ(v.GetClientPixel({c.client.cx - 1, 10}), kWhite);
        EXPECT_EQ(v.GetClientPixel({10, c.client.cy - 1}), kWhite);
        EXPECT_EQ(v.GetClientPixel({c.client.cx - 1, c.client.cy - 1}), kWhite);
    }
}

TEST_F(DesignerPaint, TheCanvasGrowsToTheDrawingAndNeverShrinks) {
    Open({600, 400}, {1000, 800});
    AddNode({1128, 664, 1164, 700});  // picture and caption reach (1200, 700)
    Repaint();
    EXPECT_EQ(view.GetLeftestNode(), CPoint(1400, 900));
    EXPECT_EQ(view.GetRightestNode(), CPoint(0, 0));
    EXPECT_EQ(view.GetTotalSize(), CSize(1400, 900));
    view.SetZoomSizes({2000, 800});
    Repaint();
    EXPECT_EQ(view.GetTotalSize(), CSize(2000, 900));
    view.ReplaceRoute({});
    Repaint();
    EXPECT_EQ(view.GetTotalSize(), CSize(2000, 900));
}

TEST_F(DesignerPaint, TheBandIsBlackSolidAndOnePixelWhateverTheRubberPen) {
    Open({400, 300}, {1000, 800});
    view.m_gesture.m_crRubberPen = kRed;
    view.m_gesture.m_nRubberPenWidth = 3;
    view.m_gesture.m_nRubberPenStyle = PS_DASH;
    view.m_gesture.m_bRubberBand = 1;
    view.m_gesture.m_bLButtonDown = 1;
    view.m_gesture.m_ptBandStart = {150, 120};  // drawn from the bottom right
    view.m_gesture.m_ptBandEnd = {50, 40};
    Repaint();
    for (int x = 51; x < 150; ++x) {
        ASSERT_EQ(At(x, 40), kBlack) << x;
        ASSERT_EQ(At(x, 120), kBlack) << x;
    }
    for (int y = 41; y < 120; ++y) {
        ASSERT_EQ(At(50, y), kBlack) << y;
        ASSERT_EQ(At(150, y), kBlack) << y;
    }
    EXPECT_EQ(At(100, 39), kWhite);
    EXPECT_EQ(At(100, 41), kWhite);
    EXPECT_EQ(At(49, 80), kWhite);
    EXPECT_EQ(At(51, 80), kWhite);
    // Without the button down no band is drawn.
    view.m_gesture.m_bLButtonDown = 0;
    Repaint();
    EXPECT_EQ(At(100, 40), kWhite);
}

TEST_F(DesignerPaint, ARubberMiddlePointWithACoordinateOfZeroIsSkipped) {
    Open({400, 400}, {1000, 800});
    view.m_gesture.m_crRubberPen = kBlue;
    struct Case {
        CPoint mid;
        bool straight;
    };
    const Case cases[] = {{{0, 150}, true}, {{100, 0}, true}, {{0, 0}, true}, {{100, 150}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mid.x << "," << c.mid.y);
        view.m_gesture.m_ptRubberStart = {20, 300};
        view.m_gesture.m_ptRubberMid = c.mid;
        view.m_gesture.m_ptRubberEnd = {300, 300};
        Repaint();
        EXPECT_EQ(At(200, 300), c.straight ? kBlue : kWhite);
        EXPECT_EQ(At(60, 225), c.straight ? kWhite : kBlue);  // on the way to (100, 150)
    }
    // No gesture: all three points (0,0), nothing drawn.
    DesignerGesture& g = view.m_gesture;
    g.m_ptRubberStart = g.m_ptRubberMid = g.m_ptRubberEnd = CPoint();
    Repaint();
    EXPECT_EQ(
        wftest::InkOf(static_cast<const CQtDC&>(*view.GetBackingSurface()), CRect(0, 0, 380, 380))
            .count,
        0);
}

TEST_F(DesignerPaint, ALineBeingBentIsPaintedWhiteAndItsNodesDrawnAgain) {
    Open({500, 300}, {1000, 800});
    CDrawWorkNode* a = AddNode({40, 100, 76, 136});
    CDrawWorkNode* b = AddNode({340, 100, 376, 136});
    auto* line = new CDrawLine();
    line->SetStartObj(a);
    line->SetEndObj(b);
    line->SetLineColor(kRed);
    view.GetProcess()->AddElement(line);
    Repaint();
    ASSERT_EQ(At(200, 118), kRed) << "the straight line";

    view.m_selection = {line};
    view.m_gesture.m_bLineDrag = 1;
    view.m_gesture.m_bLButtonDown = 1;
    view.m_gesture.m_crRubberPen = kBlue;
    // From centre to centre, so the white stroke crosses both pictures.
    view.m_gesture.m_ptRubberStart = a->GetRect().CenterPoint();
    view.m_gesture.m_ptRubberEnd = b->GetRect().CenterPoint();
    view.m_gesture.m_ptRubberMid = {200, 220};
    Repaint();
    EXPECT_EQ(At(200, 118), kWhite) << "the old path painted white";
    EXPECT_EQ(At(66, 118), RGB(0, 0xA0, 0)) << "the start node drawn again over the white stroke";
    EXPECT_EQ(At(345, 118), RGB(0, 0xA0, 0)) << "the end node drawn again";
    EXPECT_EQ(At(200, 219), kWhite);
    int preview = 0;
    for (int y = 119; y <= 220; ++y) preview += At(130, y) == kBlue;
    EXPECT_EQ(preview, 1) << "the preview from start to the mouse";
}

TEST_F(DesignerPaint, AFarCornerOfAHugeCanvasIsPainted) {
    // The picture from the canvas origin would be 10^10 pixels here.
    Open({400, 300}, {100000, 100000});
    AddNode({99500, 99500, 99536, 99536});
    view.m_nScrollPosX = 99400;
    view.m_nScrollPosY = 99400;
    view.SetScrollPos(SB_HORZ, 99400);
    view.SetScrollPos(SB_VERT, 99400);
    Repaint();
    EXPECT_EQ(At(110, 110), RGB(0, 0xA0, 0));
    EXPECT_EQ(At(50, 50), kWhite);
}

// Windows without area, and windows as wide as a surface may be: painting
// draws what it can and never fails.
TEST_F(DesignerPaint, WindowsWithoutAreaOrAtTheSurfaceLimitPaintWhatTheyCan) {
    Open({400, 300}, {40000, 600});
    AddNode({32700, 100, 32736, 136});
    for (const CRect window : {CRect(0, 0, 0, 0), CRect(0, 0, -40, -10), CRect(0, 0, 300, 0)}) {
        view.MoveWindow(window);
        Repaint();
        EXPECT_EQ(At(0, 0), CLR_INVALID);
    }
    // A window of the widest size, its client beside the vertical bar: the
    // node shows at scale 1.
    view.SetClientSize({CDC::kMaxSurfaceSide, 300});
    CRect client;
    view.GetClientRect(&client);
    ASSERT_EQ(client.Size(), CSize(CDC::kMaxSurfaceSide - SM_CXVSCROLL_PIXELS, 300));
    Repaint();
    EXPECT_EQ(At(32710, 110), RGB(0, 0xA0, 0));
    EXPECT_EQ(At(32000, 110), kWhite);
}

// Zoomed out, a window shows more logical units across than a surface may
// have pixels on a side; the picture is drawn in pieces that each fit one,
// and elements at both ends and across the surface's side show.
TEST_F(DesignerPaint, AWindowWiderThanASurfaceInLogicalUnitsPaintsBothEnds) {
    constexpr COLORREF kGreen = RGB(0, 0xA0, 0);
    struct Case {
        int clientWidth;
        float scale;
    };
    // 32750 pixels at 1/2 and 9000 at 1/4 show 65500 and 36000 units.
    for (const Case c :
         {Case{CDC::kMaxSurfaceSide - SM_CXVSCROLL_PIXELS, 0.5f}, Case{9000, 0.25f}}) {
        SCOPED_TRACE(testing::Message() << c.clientWidth << " at " << c.scale);
        CProbeDesignerView v;
        v.m_bAutoDelete = false;
        ASSERT_TRUE(v.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        v.SetZoomSizes({70000, 600});
        const int logicalWidth = static_cast<int>(c.clientWidth / c.scale);
        const int ends[] = {40, CDC::kMaxSurfaceSide - 18, logicalWidth - 80};
        for (int x : ends) {
            auto* node = new CDrawWorkNode();
            {
                std::unique_ptr<CJsonObject> image(node->GetImage());
                image->SetStringValue(u"image", u"green.bmp");
            }
            node->SetRect(CRect(x, 100, x + 36, 136));
            v.GetProcess()->AddElement(node);
        }
        v.ZoomFromOriginal(c.scale);
        v.SetClientSize({c.clientWidth, 300});
        CRect client;
        v.GetClientRect(&client);
        ASSERT_EQ(client.Width(), c.clientWidth);
        v.Invalidate(true);
        system.Pump();
        for (int x : ends) {
            SCOPED_TRACE(x);
            const int centre = static_cast<int>((x + 18) * c.scale);
            EXPECT_EQ(v.GetClientPixel({centre, static_cast<int>(118 * c.scale)}), kGreen);
            EXPECT_EQ(v.GetClientPixel({centre, static_cast<int>(90 * c.scale)}), kWhite);
        }
        v.DestroyWindow();
    }
}

// What the command line does to show a part of the canvas: a window of the
// client size, zoomed from 1:1, sized again round the bars that come and go,
// scrolled, painted. It makes one surface, at the settled client size (none
// for the sizes passed through), and paints once; a second full
// paint leaves every pixel as the first one drew it.
TEST_F(DesignerPaint, AWindowShownAtAScaleMakesOneSurfaceAndPaintsOnce) {
    for (const float scale : {0.25f, 1.0f, 2.5f}) {
        SCOPED_TRACE(scale);
        CProbeDesignerView v;
        v.m_bAutoDelete = false;
        for (int i = 0; i < 40; ++i) {
            auto* node = new CDrawWorkNode();
            {
                std::unique_ptr<CJsonObject> image(node->GetImage());
                image->SetStringValue(u"image", u"green.bmp");
            }
            const int x = 30 + (i % 8) * 150, y = 30 + (i / 8) * 110;
            node->SetRect(CRect(x, y, x + 36, y + 36));
            v.GetProcess()->AddElement(node);
        }
        const std::size_t made = system.SurfacesMade().size();
        const CSize client(500, 260);
        ASSERT_TRUE(
            v.Create(nullptr, nullptr, WS_VISIBLE, CRect(CPoint(0, 0), client), nullptr, 0));
        v.SetZoomSizes({4000, 3000});
        v.ZoomFromOriginal(scale);
        v.SetClientSize(client);
        v.ScrollToDevice(CPoint(10, 5));
        v.Invalidate(true);
        system.Pump();

        const std::vector<CSize> sizes(system.SurfacesMade().begin() + made,
                                       system.SurfacesMade().end());
        EXPECT_EQ(std::count(sizes.begin(), sizes.end(), client), 1);
        // Besides the window's surface only one-pixel measuring surfaces.
        EXPECT_EQ(std::count_if(sizes.begin(), sizes.end(),
                                [](CSize s) { return s.cx * s.cy > 1; }),
                  1);
        EXPECT_EQ(v.GetPainter().Paints(), 1u);
        EXPECT_EQ(v.GetZoomScale(), scale);
        EXPECT_EQ(v.GetScrollPos(SB_HORZ), 10);

        std::vector<COLORREF> first;
        int ink = 0;
        for (int y = 0; y < client.cy; ++y)
            for (int x = 0; x < client.cx; ++x) {
                first.push_back(v.GetClientPixel({x, y}));
                if (first.back() != kWhite) ++ink;
            }
        EXPECT_GT(ink, 200);
        // Asked again with nothing changed, the window keeps its pixels.
        v.Invalidate(true);
        system.Pump();
        EXPECT_EQ(v.GetPainter().Paints(), 1u);
        EXPECT_EQ(v.GetPainter().KeptFrames(), 1u);
        int differing = 0;
        for (int y = 0, i = 0; y < client.cy; ++y)
            for (int x = 0; x < client.cx; ++x, ++i)
                if (v.GetClientPixel({x, y}) != first[i]) ++differing;
        EXPECT_EQ(differing, 0);
        v.DestroyWindow();
    }
}

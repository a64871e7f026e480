// The zoom view on the headless binding: sizes, steps and mapping, the
// zoom operations with their refusals and clamps, scrolling under a click,
// growth with the window, the mouse zoom box and the printing mapping.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestSupport.h"
#include "designer/CZoomView.h"
#include "designer/ZoomCursors.h"
#include "platform/CCursor.h"
#include "platform/CWindowDC.h"
#include "platform/headless/CHeadlessWindowSystem.h"
#include "platform/qt/QtSurface.h"

namespace zoom_cursors = wfdesigner::zoom_cursors;

namespace {

// The zoom view with its state in reach and a picture that shows where
// the box was drawn: a pattern of colours over the whole client area.
class CProbeZoomView : public CZoomView {
public:
    using CZoomView::m_bCenter;
    using CZoomView::m_bZoomDragging;
    using CZoomView::m_fZoomScale;
    using CZoomView::m_lineDev;
    using CZoomView::m_nScrollPosX;
    using CZoomView::m_nScrollPosY;
    using CZoomView::m_pageDev;
    using CZoomView::m_ptClickDev;
    using CZoomView::m_rcZoomBox;
    using CZoomView::m_sizeOrigTotalDev;
    using CZoomView::m_totalDev;
    int zooms = 0;

    void NotifyZoom() override { ++zooms; }
    void OnDraw(CDC* dc) override {
        for (int i = 0; i < 40; ++i)
            dc->FillSolidRect(CRect(i * 50, 0, i * 50 + 50, 4000),
                              RGB(i * 6, 255 - i * 6, (i * 37) % 256));
    }
    void SetScale(float scale) {
        m_fZoomScale = scale;
        SetZoomSizes(GetTotalSize());
    }
};

class ZoomView : public testing::Test {
protected:
    CHeadlessWindowSystem system{&MakeQtSurface};
    CScopedWindowSystem scope{system};
    CProbeZoomView view;

    void SetUp() override { view.m_bAutoDelete = false; }
    void Open(CSize client, CSize canvas) {
        ASSERT_TRUE(view.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, client.cx, client.cy),
                                nullptr, 0));
        view.SetZoomSizes(canvas);
        system.Pump();
    }
    // Device position of a logical point in the window.
    CPoint Shown(CPoint p) {
        view.ViewLPtoDP(&p);
        return p;
    }
};

std::vector<COLORREF> Pixels(const CWnd& wnd, CSize size) {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) pixels.push_back(wnd.GetClientPixel(CPoint(x, y)));
    return pixels;
}

}  // namespace

TEST_F(ZoomView, SizesStepsAndMappingFollowTheScale) {
    Open({600, 400}, {1000, 800});
    view.SetScale(2.0f);
    EXPECT_EQ(view.m_sizeOrigTotalDev, CSize(1000, 800));
    EXPECT_EQ(view.m_totalDev, CSize(2000, 1600));
    EXPECT_EQ(view.m_pageDev, CSize(200, 160));
    EXPECT_EQ(view.m_lineDev, CSize(20, 16));
    EXPECT_EQ(Shown({100, 50}), CPoint(200, 100));
    // A new canvas size keeps the scale.
    view.SetZoomSizes({500, 500});
    EXPECT_FLOAT_EQ(view.GetZoomScale(), 2.0f);
    EXPECT_EQ(view.m_totalDev, CSize(1000, 1000));
    // Before a window exists the sizes are still computed.
    CProbeZoomView unopened;
    unopened.m_bAutoDelete = false;
    unopened.SetScale(1.0f);
    unopened.SetZoomSizes({300, 200});
    unopened.m_fZoomScale = 0.5f;
    unopened.SetZoomSizes({300, 200});
    EXPECT_EQ(unopened.m_totalDev, CSize(150, 100));
    EXPECT_EQ(unopened.m_pageDev, CSize(15, 10));
}

TEST_F(ZoomView, ScaleSequencesRefusalsAndClamps) {
    Open({600, 400}, {3000, 2000});
    struct Step {
        const char* what;
        float before;
        int (*op)(CZoomView&);
        int result;
        float after;
    };
    const Step steps[] = {
        {"in x2 from 4", 4.0f,
         [](CZoomView& v) {
             CPoint p(100, 100);
             return v.DoZoomIn(&p, 2.0f);
         },
         1, 5.0f},
        {"in at 5", 5.0f, [](CZoomView& v) { return v.DoZoomIn(nullptr, 1.25f); }, 1, 5.0f},
        {"out /2 from 0.3", 0.3f,
         [](CZoomView& v) {
             CPoint p(100, 100);
             return v.DoZoomOut(&p, 2.0f);
         },
         1, 0.25f},
        {"out at 0.25", 0.25f, [](CZoomView& v) { return v.DoZoomOut(nullptr, 1.25f); }, 0, 0.25f},
        {"out from 1", 1.0f, [](CZoomView& v) { return v.DoZoomOut(nullptr, 1.25f); }, 1, 0.8f},
        {"back to 1", 3.0f, [](CZoomView& v) { return v.DoZoomOri(nullptr); }, 1, 1.0f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        view.SetScale(s.before);
        const int zooms = view.zooms;
        EXPECT_EQ(s.op(view), s.result);
        EXPECT_FLOAT_EQ(view.GetZoomScale(), s.after);
        EXPECT_EQ(view.zooms, zooms + s.result)
            << "NotifyZoom after each change, none on a refusal";
        EXPECT_EQ(view.m_totalDev,
                  CSize(static_cast<int>(3000 * s.after), static_cast<int>(2000 * s.after)));
    }
}

TEST_F(ZoomView, RectangleZoomFitsTheBoxAndIsRefusedAtTheMaximumOutsideRectMode) {
    Open({600, 400}, {3000, 2000});
    CRect box(800, 900, 500, 700);  // reversed: 300 x 200, centre (650, 800)
    EXPECT_EQ(view.DoZoomIn(box), 1);
    // The client is 583 x 383 beside the bars: (583 + 1) / 300 and (383 + 1) / 200.
    EXPECT_FLOAT_EQ(view.GetZoomScale(), 1.92f);
    EXPECT_EQ(Shown({650, 800}), CPoint(291, 191)) << "the box's centre at the window's centre";

    view.SetScale(5.0f);
    view.SetZoomMode(CZoomView::ZM_IN);
    CRect wide(0, 0, 2400, 1600);
    EXPECT_EQ(view.DoZoomIn(wide), 0);
    EXPECT_FLOAT_EQ(view.GetZoomScale(), 5.0f);
    view.SetZoomMode(CZoomView::ZM_RECT);
    EXPECT_EQ(view.DoZoomIn(wide), 1);
    EXPECT_FLOAT_EQ(view.GetZoomScale(), 0.25f);  // 601 / 2400 clamped up

    // A box under 10 device pixels zooms one step around its centre.
    view.SetScale(1.0f);
    CRect small(100, 100, 108, 104);
    EXPECT_EQ(view.DoZoomIn(small), 1);
    EXPECT_FLOAT_EQ(view.GetZoomScale(), 1.25f);
}

TEST_F(ZoomView, FittingMayLeaveTheRangeAndAWindowWithoutAreaKeepsTheScale) {
    Open({600, 400}, {1000, 800});
    EXPECT_EQ(view.DoZoomFull(CPoint(5, 5)), 1);
    // The client without bars is 600 x 400; the canvas ratio 1.25 < 1.5.
    EXPECT_FLOAT_EQ(view.GetZoomScale(), 0.5f);
    EXPECT_EQ(view.m_totalDev, CSize(500, 400));
    view.SetZoomSizes({40000, 100});
    view.DoZoomFull();
    EXPECT_FLOAT_EQ(view.GetZoomScale(), 600.0f / 40000.0f);  // far below 0.25

    view.MoveWindow(CRect(0, 0, 0, 0));
    const float before = view.GetZoomScale();
    const int zooms = view.zooms;
    EXPECT_EQ(view.DoZoomFull(), 1);
    EXPECT_FLOAT_EQ(view.GetZoomScale(), before);
    EXPECT_EQ(view.zooms, zooms + 1);
}

TEST_F(ZoomView, ScrollingUnderTheClick) {
    Open({600, 400}, {3000, 2000});
    struct Case {
        const char* what;
        CSize canvas;
        float scale;
        CPoint click, p;
        CPoint scroll;
    };
    const Case cases[] = {
        // 2 x 300 - 50 formed in float: 50 / 300 rounds, 549.99.. truncates.
        {"both axes", {3000, 2000}, 2.0f, {100, 50}, {400, 300}, {700, 549}},
        {"a coordinate of 0", {3000, 2000}, 2.0f, {100, 50}, {0, 400}, {0, 750}},
        {"beyond the limit", {3000, 2000}, 2.0f, {0, 0}, {2900, 1900}, {6000 - 583, 4000 - 383}},
        {"negative", {3000, 2000}, 2.0f, {500, 500}, {100, 100}, {0, 0}},
        {"no horizontal bar", {2000, 8000}, 0.25f, {100, 50}, {200, 400}, {0, 50}},  // 500 wide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.SetZoomSizes(c.canvas);
        view.SetScale(c.scale);
        view.m_ptClickDev = c.click;
        view.AdjustByClickedPos(c.p);
        EXPECT_EQ(CPoint(view.GetScrollPos(SB_HORZ), view.GetScrollPos(SB_VERT)), c.scroll);
        EXPECT_EQ(CPoint(view.m_nScrollPosX, view.m_nScrollPosY), c.scroll);
    }
}

TEST_F(ZoomView, TheCanvasGrowsWithTheWindowAndNeverShrinks) {
    // A window of 300 x 300 keeps a canvas of 500 x 500 (its client + 200).
    Open({300, 300}, {500, 500});
    ASSERT_EQ(view.GetTotalSize(), CSize(500, 500));
    // At 800 x 600 the bars go and the client is 800 x 600: 1000 x 800, and
    // the bars come back for it.
    view.MoveWindow(CRect(0, 0, 800, 600));
    EXPECT_EQ(view.GetTotalSize(), CSize(1000, 800));
    EXPECT_EQ(view.GetScrollLimit(SB_HORZ), 1000 - (800 - SM_CXVSCROLL_PIXELS));
    EXPECT_EQ(view.GetScrollLimit(SB_VERT), 800 - (600 - SM_CYHSCROLL_PIXELS));
    view.MoveWindow(CRect(0, 0, 300, 300));
    EXPECT_EQ(view.GetTotalSize(), CSize(1000, 800));
    view.MoveWindow(CRect(0, 0, -50, -80));
    EXPECT_EQ(view.GetTotalSize(), CSize(1000, 800));
}

TEST_F(ZoomView, TheZoomBoxIsDrawnNotXorAndARightPressErasesItWithoutZooming) {
    Open({400, 300}, {2000, 1500});
    system.Pump();
    const std::vector<COLORREF> before = Pixels(view, {400, 300});
    view.SetZoomMode(CZoomView::ZM_IN);
    system.LButtonDown(view, {50, 40});
    EXPECT_EQ(GetSystemCursorId(CWnd::GetCursor()), static_cast<UINT>(IDC_CROSS));
    system.MouseMove(view, {200, 150});
    EXPECT_NE(Pixels(view, {400, 300}), before) << "the box shows";
    system.MouseMove(view, {250, 180});
    system.RButtonDown(view, {250, 180});
    EXPECT_EQ(Pixels(view, {400, 300}), before) << "erased: every pixel as it was";
    EXPECT_EQ(view.m_bZoomDragging, 0);
    EXPECT_EQ(view.GetZoomMode(), CZoomView::ZM_IN);
    EXPECT_FLOAT_EQ(view.GetZoomScale(), 1.0f);
    system.RButtonUp(view, {250, 180});

    // A box of zero size zooms one step around the pressed point.
    system.LButtonDown(view, {80, 60});
    system.LButtonUp(view, {80, 60});
    EXPECT_FLOAT_EQ(view.GetZoomScale(), 1.25f);
    // A real box zooms to it; the rectangle cursor shows afterwards.
    system.LButtonDown(view, {40, 40});
    system.MouseMove(view, {240, 190});
    system.LButtonUp(view, {240, 190});
    // The box is 160 x 120 logical in a client of 383 x 283 beside the bars.
    EXPECT_FLOAT_EQ(view.GetZoomScale(), 284.0f / 120.0f);
    EXPECT_EQ(view.m_bZoomDragging, 0);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // A right press with no box leaves the mouse mode.
    system.RButtonDown(view, {10, 10});
    EXPECT_EQ(view.GetZoomMode(), CZoomView::ZM_OFF);
}

TEST_F(ZoomView, AZoomOutClickKeepsTheClickedPointUnderTheMouse) {
    Open({600, 400}, {3000, 2000});
    view.SetScale(2.0f);
    view.SetZoomMode(CZoomView::ZM_OUT);
    view.CenterOnLogicalPoint({1500, 1000});
    const CPoint click(420, 130);
    CPoint logical = click;
    view.ViewDPtoLP(&logical);
    system.LButtonDown(view, click);
    system.LButtonUp(view, click);
    EXPECT_FLOAT_EQ(view.GetZoomScale(), 1.6f);
    EXPECT_EQ(view.m_ptClickDev, click);
    const CPoint shown = Shown(logical);
    EXPECT_LE(std::abs(shown.x - click.x), 1);
    EXPECT_LE(std::abs(shown.y - click.y), 1);
}

TEST_F(ZoomView, CursorsFollowTheModeInTheClientAreaOnly) {
    Open({200, 200}, {500, 500});
    struct Case {
        CZoomView::ZoomMode_ mode;
        CCursorImage picture;
    };
    const Case cases[] = {{CZoomView::ZM_IN, zoom_cursors::ZoomIn()},
                          {CZoomView::ZM_OUT, zoom_cursors::ZoomOut()},
                          {CZoomView::ZM_RECT, zoom_cursors::ZoomRect()}};
    for (const Case& c : cases) {
        view.SetZoomMode(c.mode);
        CursorImage shown;
        ASSERT_TRUE(GetCursorImage(CWnd::GetCursor(), &shown));
        EXPECT_EQ(shown.hotSpot, c.picture.hotSpot);
        EXPECT_EQ(
            shown.image.GetBits()[shown.hotSpot.y * zoom_cursors::kSize + shown.hotSpot.x] >> 24,
            0xFFu)
            << "the hot spot is an opaque pixel";
        // Setting the same mode again does not touch the cursor.
        CWnd::SetCursor(LoadStandardCursor(IDC_CROSS));
        view.SetZoomMode(c.mode);
        EXPECT_EQ(GetSystemCursorId(CWnd::GetCursor()), static_cast<UINT>(IDC_CROSS));
        EXPECT_TRUE(view.OnSetCursor(&view, HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(GetSystemCursorId(CWnd::GetCursor()), 0u);
    }
    view.SetZoomMode(CZoomView::ZM_OFF);
    EXPECT_EQ(GetSystemCursorId(CWnd::GetCursor()), static_cast<UINT>(IDC_ARROW));
    // The three pictures differ.
    const CCursorImage in = zoom_cursors::ZoomIn(), out = zoom_cursors::ZoomOut(),
                       rect = zoom_cursors::ZoomRect();
    EXPECT_NE(in.picture.GetData()->pixels, out.picture.GetData()->pixels);
    EXPECT_NE(in.picture.GetData()->pixels, rect.picture.GetData()->pixels);
}

TEST_F(ZoomView, PrintingKeepsTheCanvasProportionsAtTheEdgeOfThePage) {
    Open({600, 400}, {1000, 800});
    view.SetScale(3.0f);
    struct Case {
        CSize page;
        CPoint origin, corner;
    };
    const Case cases[] = {
        {{1000, 500}, {375, 0}, {1000, 500}},  // wider page: the drawing at its right edge
        {{500, 1000}, {0, 600}, {500, 1000}},  // taller page: at its bottom edge
        {{500, 400}, {0, 0}, {500, 400}},      // the same ratio: the whole page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page.cx << "x" << c.page.cy);
        CQtDC printer(c.page);
        printer.m_bPrinting = true;
        view.OnPrepareDC(&printer);
        CPoint corners[2] = {{0, 0}, {1000, 800}};
        printer.LPtoDP(corners, 2);
        EXPECT_EQ(corners[0], c.origin);
        EXPECT_EQ(corners[1], c.corner);
    }
}

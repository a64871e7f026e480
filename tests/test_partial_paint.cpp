// Mouse steps repaint only what they change: a dragged node, a dragged
// group, a selection band and a pan leave the window's pixels as the whole
// canvas painted afresh shows them, at zoomed-out, 1:1 and enlarged scales,
// and a node's drag step asks for the boxes it changed, not the window.
#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "designer/CWfCanvasPainter.h"
#include "designer/CWfDesignerView.h"
#include "designer/ZoomMath.h"
#include "model/CDrawProcess.h"
#include "platform/CBoundsDC.h"
#include "platform/CWindowDC.h"
#include "platform/headless/CHeadlessWindowSystem.h"
#include "platform/qt/QtSurface.h"

namespace zoom_math = wfdesigner::zoom_math;

namespace {

constexpr CSize kClient(640, 420);
// What the reference leaves where the picture does not reach.
const QRgb kUnpainted = qRgb(1, 2, 3);

class PartialPaint : public testing::TestWithParam<float> {
protected:
    wftest::ScratchConfig config;
    CHeadlessWindowSystem system{&MakeQtSurface};
    CScopedWindowSystem scope{system};
    CWfDesignerView* view = nullptr;  // deletes itself with its window
    std::vector<CDrawWorkNode*> nodes;

    void SetUp() override {
        wftest::WriteBmp(config.Pictures() / "a.bmp", 36, 36, [](int x, int y) {
            return (x + y) % 5 == 0 ? 0xFFFFFFu : 0x2060C0u + static_cast<std::uint32_t>(x * 3);
        });
        wftest::WriteBmp(config.Pictures() / "b.bmp", 36, 36,
                         [](int x, int y) { return x < y ? 0x10A010u : 0xE0E000u; });
        view = new CWfDesignerView;
        BuildRoute(*view->GetProcess());
        CWfCanvasPainter::SettleRoutes(*view->GetProcess());
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_VISIBLE,
                                 CRect(0, 0, kClient.cx + 17, kClient.cy + 17), nullptr, 0));
        view->SetZoomSizes({3000, 2200});
        const float scale = GetParam();
        view->ZoomFromOriginal(scale);
        view->SetClientSize(kClient);
        // The dragged node, 7, near the window's top left.
        const CRect r = nodes[7]->GetRect();
        view->ScrollToDevice(CPoint(std::max(0, static_cast<int>(r.left * scale) - 150),
                                    std::max(0, static_cast<int>(r.top * scale) - 120)));
        view->Invalidate(false);
        system.Pump();
    }
    void TearDown() override {
        if (CWnd::IsWindow(view->GetSafeHwnd())) view->DestroyWindow();
    }

    // A grid of nodes with captions above and below, joined by straight
    // and orthogonal lines, a few of them selected.
    void BuildRoute(CDrawProcess& process) {
        for (int n = 0; n < 30; ++n) {
            auto* node = new CDrawWorkNode();
            node->SetID(u"n" + std::u16string(1, static_cast<char16_t>(u'A' + n)));
            node->SetName(u"工序 " + std::u16string(1, static_cast<char16_t>(u'0' + n % 10)));
            {
                std::unique_ptr<CJsonObject> image(node->GetImage());
                image->SetStringValue(u"image", n % 3 ? u"a.bmp" : u"b.bmp");
            }
            node->SetTextPosition(n % 2 ? CDrawWorkNode::TP_ABOVE : CDrawWorkNode::TP_BELOW);
            const int col = n % 6, row = n / 6;
            const int x = 60 + col * 170 + (row % 2) * 45, y = 70 + row * 150 + (col % 3) * 17;
            node->SetRect(CRect(x, y, x + 36, y + 36));
            if (n == 20) node->SetCurSelected(1);
            process.AddElement(node);
            nodes.push_back(node);
            auto link = [&](CDrawWorkNode* from, CDrawLine::WFLineDrawType type) {
                auto* line = new CDrawLine();
                line->SetStartObj(from);
                line->SetEndObj(node);
                line->SetDrawLineType(type);
                line->SetLineColor(RGB(200, 40, 10));
                line->SetName(u"连接");
                process.AddElement(line);
            };
            if (col > 0)
                link(nodes[n - 1], n % 4 ? CDrawLine::WFLDT_STRAIGHT
                                         : CDrawLine::WFLineDrawType::WFLDT_VERT_FROM_TOP);
            if (row > 0 && col == 1) link(nodes[n - 6], CDrawLine::WFLDT_VERT_FROM_BOTTOM);
        }
        // A node without lines below node 7: nothing else covers where it was.
        auto* lone = new CDrawWorkNode();
        lone->SetID(u"lone");
        lone->SetName(u"单独");
        {
            std::unique_ptr<CJsonObject> image(lone->GetImage());
            image->SetStringValue(u"image", u"b.bmp");
        }
        lone->SetRect(CRect(330, 290, 366, 326));
        process.AddElement(lone);
        nodes.push_back(lone);
    }

    CPoint ToClient(CPoint logical) {
        CClientDC dc(view);
        view->OnPrepareDC(&dc);
        dc.LPtoDP(&logical);
        return logical;
    }
    const QImage& Window() {
        auto* surface = dynamic_cast<CQtDC*>(view->GetBackingSurface());
        EXPECT_NE(surface, nullptr);
        return surface->GetImage();
    }
    // What drawing changes in the lines: painting advances routes that
    // have not settled, so a picture of "the same state" starts from the
    // routes the window's paint started from.
    struct Routes {
        std::vector<std::pair<CDrawLine*, CDrawLine::DrawnState>> lines;
    };
    Routes Snapshot() {
        Routes r;
        for (CDrawObject* e : view->GetProcess()->GetAllElements())
            if (auto* line = dynamic_cast<CDrawLine*>(e))
                r.lines.emplace_back(line, line->GetDrawnState());
        return r;
    }
    static void Restore(const Routes& r) {
        for (const auto& [line, state] : r.lines) line->SetDrawnState(state);
    }
    // One mouse step and the paint it asks for, the routes it starts from kept.
    void Step(CPoint to) {
        system.MouseMove(*view, to);
        m_before = Snapshot();
        system.Pump();
    }
    Routes m_before;

    // The whole route painted afresh at scale 1 through the window's
    // mapping, from the canvas origin to the visible corner, from the
    // routes the last step's paint started from.
    QImage Reference() {
        const Routes now = Snapshot();
        Restore(m_before);
        QImage image(kClient.cx, kClient.cy, QImage::Format_RGB32);
        image.fill(kUnpainted);
        CQtDC dc(image);
        view->OnPrepareDC(&dc);
        const CPoint corner = zoom_math::VisibleCorner(kClient, view->GetZoomScale(),
                                                       view->GetDeviceScrollPosition());
        CSize extent;
        EXPECT_TRUE(CWfCanvasPainter::Paint(dc, *view->GetProcess(), CSize(corner.x, corner.y),
                                            view->GetTotalSize(), extent));
        Restore(now);
        return image;
    }
    // Pixels the reference paints that the window shows otherwise.
    int Differences(const QImage& reference, const QImage& window, CPoint* first = nullptr) {
        int count = 0;
        for (int y = 0; y < reference.height(); ++y)
            for (int x = 0; x < reference.width(); ++x)
                if (reference.pixel(x, y) != kUnpainted &&
                    reference.pixel(x, y) != window.pixel(x, y) && count++ == 0 && first)
                    *first = CPoint(x, y);
        return count;
    }
    void ExpectAsReference(const char* what) {
        CPoint first;
        const int d = Differences(Reference(), Window(), &first);
        EXPECT_EQ(d, 0) << what << ": first at " << first.x << "," << first.y;
    }
    // The logical box of what the elements draw now, their routes left.
    CRect Drawn(const std::vector<CDrawObject*>& elements) {
        const Routes routes = Snapshot();
        CQtDC metrics(CSize(1, 1));
        CBoundsDC bounds(metrics);
        for (CDrawObject* e : elements) e->Draw(&bounds);
        Restore(routes);
        return bounds.GetBounds();
    }
    // Routes settled and the window painted whole, between gestures.
    void Settle() {
        CWfCanvasPainter::SettleRoutes(*view->GetProcess());
        view->Invalidate(false);
        system.Pump();
    }
    std::vector<CDrawObject*> NodeWithLines(CDrawWorkNode* node) {
        CDrawProcess::ElementList lines;
        view->GetProcess()->GetInLine(node, lines);
        view->GetProcess()->GetOutLine(node, lines);
        std::vector<CDrawObject*> all{node};
        all.insert(all.end(), lines.begin(), lines.end());
        return all;
    }
};

}  // namespace

TEST_P(PartialPaint, ADragStepAsksForTheOldAndNewBoxesOfTheNodeAndItsLinesOnly) {
    for (CDrawWorkNode* node : {nodes.back(), nodes[7]}) {
        SCOPED_TRACE(node == nodes.back() ? "node without lines" : "node with three lines");
        const std::vector<CDrawObject*> moved = NodeWithLines(node);
        const CPoint press = ToClient(node->GetRect().CenterPoint());
        system.LButtonDown(*view, press);
        system.Pump();
        Step(press + CPoint(4, 3));
        ASSERT_EQ(view->CurrentGesture(), CWfDesignerView::Gesture::NodeMove);

        const CRect before = Drawn(moved);
        system.MouseMove(*view, press + CPoint(64, 45));
        m_before = Snapshot();
        const CRect after = Drawn(moved);
        CRect asked;
        ASSERT_TRUE(view->GetUpdateRect(&asked));
        EXPECT_NE(asked, CRect(CPoint(0, 0), kClient)) << "not the whole window";
        // Every pixel of the old and the new drawing, and not much more.
        CRect both(std::min(before.left, after.left), std::min(before.top, after.top),
                   std::max(before.right, after.right), std::max(before.bottom, after.bottom));
        CPoint a = ToClient(both.TopLeft()), b = ToClient(both.BottomRight());
        const CRect expected(std::max(a.x, 0), std::max(a.y, 0), std::min<int>(b.x, kClient.cx),
                             std::min<int>(b.y, kClient.cy));
        EXPECT_LE(asked.left, expected.left);
        EXPECT_LE(asked.top, expected.top);
        EXPECT_GE(asked.right, expected.right);
        EXPECT_GE(asked.bottom, expected.bottom);
        const int slack = static_cast<int>(3 * GetParam()) + 5;
        EXPECT_GE(asked.left, expected.left - slack);
        EXPECT_GE(asked.top, expected.top - slack);
        EXPECT_LE(asked.right, expected.right + slack);
        EXPECT_LE(asked.bottom, expected.bottom + slack);
        system.Pump();
        ExpectAsReference("drag step");
        system.LButtonUp(*view, press + CPoint(64, 45));
        Settle();
    }
}

TEST_P(PartialPaint, DragStepsGroupStepsAndBandStepsLeaveTheWholePicture) {
    CDrawWorkNode* node = nodes[7];
    CPoint press = ToClient(node->GetRect().CenterPoint());
    system.LButtonDown(*view, press);
    for (int step = 1; step <= 4; ++step)
        Step(press + CPoint(9 * step, 6 * step - (step == 4 ? 30 : 0)));
    ExpectAsReference("node drag");
    system.LButtonUp(*view, press + CPoint(36, -6));
    Settle();

    // A group with a node, a selected line's neighbour and a far node.
    view->ClearSelection();
    for (int n : {7, 8, 13, 25}) view->AddToSelection(nodes[n]);
    Settle();
    press = ToClient(nodes[8]->GetRect().CenterPoint());
    system.LButtonDown(*view, press);
    for (int step = 1; step <= 3; ++step) Step(press + CPoint(-7 * step, 11 * step));
    ASSERT_EQ(view->CurrentGesture(), CWfDesignerView::Gesture::GroupMove);
    ExpectAsReference("group drag");
    system.LButtonUp(*view, press + CPoint(-21, 33));
    Settle();

    // The band is the gesture's own stroke: the window after its steps is
    // the one a whole repaint of the same state gives.
    view->ClearSelection();
    Settle();
    const CPoint empty(3, 3);
    system.LButtonDown(*view, empty);
    for (CPoint to : {CPoint(200, 150), CPoint(320, 260), CPoint(120, 90)}) {
        system.MouseMove(*view, to);
        system.Pump();
    }
    ASSERT_EQ(view->CurrentGesture(), CWfDesignerView::Gesture::Band);
    const QImage partial = Window().copy();
    view->Invalidate(false);
    system.Pump();
    EXPECT_EQ(Differences(Window(), partial), 0) << "band";
    system.LButtonUp(*view, CPoint(120, 90));
    system.Pump();
}

// A pan moves the kept pixels and paints the strip they uncover (with, at a
// scale whose picture ends short of the window, the pixels moved in from
// past that end): the window is the whole picture at the new position.
TEST_P(PartialPaint, APanShiftsTheKeptPixelsAndPaintsTheStrip) {
    const struct {
        CPoint by;
        const char* what;
    } pans[] = {{{40, 0}, "right"}, {{-25, 0}, "left"}, {{0, 33}, "down"}, {{-7, -19}, "up left"}};
    for (const auto& pan : pans) {
        SCOPED_TRACE(pan.what);
        const CPoint from = view->GetDeviceScrollPosition();
        const std::uint64_t paints = view->GetPainter().Paints();
        view->ScrollToDevice(from + pan.by);
        ASSERT_EQ(view->GetDeviceScrollPosition(), from + pan.by);
        CRect asked;
        ASSERT_TRUE(view->GetUpdateRect(&asked));
        EXPECT_NE(asked, CRect(CPoint(0, 0), kClient));
        // A pan on both axes paints the first strip before the second one
        // is uncovered; where the picture ends short of the window, the
        // strip is painted before the pixels moved in from past the end.
        const bool stripPainted = view->GetPainter().Paints() != paints;
        if (pan.by.y == 0 && !stripPainted) {
            // The strip, and the few columns moved in from past the end.
            EXPECT_GE(asked.Width(), std::abs(pan.by.x)) << "the strip uncovered";
            EXPECT_LE(asked.Width(), std::abs(pan.by.x) + static_cast<int>(2 * GetParam()) + 2);
            EXPECT_EQ(asked.Height(), kClient.cy);
        }
        m_before = Snapshot();
        system.Pump();
        EXPECT_LE(view->GetPainter().Paints(), paints + 4);
        ExpectAsReference(pan.what);
    }
}

// A wheel step of zoom changes the scale around the pointer and paints the
// window once, whole, as the new scale shows it.
TEST_P(PartialPaint, AZoomStepPaintsOnce) {
    for (const short delta : {WHEEL_DELTA, -WHEEL_DELTA}) {
        SCOPED_TRACE(delta);
        const float scale = view->GetZoomScale();
        const std::uint64_t paints = view->GetPainter().Paints();
        CPoint at(300, 200);
        view->ClientToScreen(&at);
        system.Wheel(*view, CPoint(300, 200), delta, MK_CONTROL);
        m_before = Snapshot();
        system.Pump();
        if (view->GetZoomScale() == scale) continue;  // at a limit
        EXPECT_EQ(view->GetPainter().Paints(), paints + 1);
        ExpectAsReference("zoomed");
    }
}

// A window asked to paint with nothing changed keeps its pixels: no
// element is drawn and no pixel of the window is written.
TEST_P(PartialPaint, ARepeatedPaintWithNothingChangedWritesNoPixel) {
    const QImage before = Window().copy();
    const std::uint64_t paints = view->GetPainter().Paints();
    const std::uint64_t writes = view->SurfaceWrites();
    for (int repeat = 0; repeat < 3; ++repeat) {
        view->Invalidate(false);
        system.Pump();
    }
    EXPECT_EQ(view->GetPainter().Paints(), paints);
    EXPECT_EQ(view->GetPainter().LastDrawn(), 0);
    EXPECT_EQ(view->SurfaceWrites(), writes);
    EXPECT_EQ(view->GetPainter().KeptFrames(), 3u);
    EXPECT_EQ(Differences(before, Window()), 0);
}

// After each kind of change a paint of the whole window shows the whole
// picture afresh, and the paint asked for after that keeps it.
TEST_P(PartialPaint, AKeptFrameFollowsEveryChange) {
    CDrawWorkNode* node = nodes[7];
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"node moved through the door",
         [&] {
             view->DoEdit(CWfDesignerView::EditKind::Move, [&] {
                 view->NoteWithLines({node});
                 CRect r = node->GetRect();
                 r.OffsetRect(23, 11);
                 node->SetRect(r);
             });
             // A route still settling is drawn again by every paint.
             CWfCanvasPainter::SettleRoutes(*view->GetProcess());
         }},
        {"node renamed through the door",
         [&] {
             view->DoEdit(CWfDesignerView::EditKind::Rename, [&] {
                 view->NoteChanging(node);
                 node->SetName(u"改名的工序");
             });
         }},
        {"selection", [&] { view->AddToSelection(nodes[8]); }},
        {"selection cleared", [&] { view->ClearSelection(); }},
        {"zoom", [&] { view->ZoomFromOriginal(GetParam() * 1.2f); }},
        {"zoom back", [&] { view->ZoomFromOriginal(GetParam()); }},
        {"scroll", [&] { view->ScrollToDevice(view->GetDeviceScrollPosition() + CPoint(13, 7)); }},
        {"resize",
         [&] {
             view->SetClientSize(CSize(kClient.cx - 90, kClient.cy - 60));
             system.Pump();
             view->SetClientSize(kClient);
         }},
        {"pixels written outside painting",
         [&] {
             CClientDC dc(view);
             dc.FillSolidRect(CRect(40, 30, 400, 300), RGB(250, 0, 250));
         }},
        {"band drawn",
         [&] {
             system.LButtonDown(*view, CPoint(3, 3));
             system.MouseMove(*view, CPoint(150, 120));
         }},
        {"band released", [&] { system.LButtonUp(*view, CPoint(150, 120)); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        view->Invalidate(false);
        m_before = Snapshot();
        system.Pump();
        if (view->CurrentGesture() == CWfDesignerView::Gesture::Band) {
            // The band is drawn over the picture, which the reference does
            // not show: the band standing still keeps the frame with it.
            const QImage banded = Window().copy();
            const std::uint64_t kept = view->GetPainter().KeptFrames();
            view->Invalidate(false);
            system.Pump();
            EXPECT_EQ(view->GetPainter().KeptFrames(), kept + 1);
            EXPECT_EQ(Differences(banded, Window()), 0);
            continue;
        }
        // The reference is made last: it puts routes back, which counts as
        // a change.
        const std::uint64_t kept = view->GetPainter().KeptFrames();
        view->Invalidate(false);
        system.Pump();
        EXPECT_EQ(view->GetPainter().KeptFrames(), kept + 1) << "the next paint keeps the frame";
        ExpectAsReference(c.what);
        // The reference's putting back counted as a change: a paint takes
        // it in, so that the next case starts from a kept frame.
        view->Invalidate(false);
        system.Pump();
        ASSERT_EQ(view->GetPainter().KeptFrames(), kept + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, PartialPaint, testing::Values(0.25f, 1.0f, 2.5f),
                         [](const testing::TestParamInfo<float>& info) {
                             return "Scale" + std::to_string(static_cast<int>(info.param * 100));
                         });

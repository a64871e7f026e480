// The overview dock on the offscreen platform with real Qt events: a click
// and a drag in it move the canvas there, its rectangle follows the
// canvas's zoom and scroll, and an edit on the canvas shows in its picture
// without the picture being made anew.
#include <gtest/gtest.h>

#include <QTest>
#include <QWheelEvent>

#include <cmath>

#include "COverviewDock.h"
#include "COverviewView.h"
#include "CStudioHistory.h"
#include "support/StudioFixture.h"
#include "support/StudioInput.h"

using wftest::StudioFixture;
using namespace wftest::input;

namespace {

class StudioOverview : public testing::Test {
protected:
    void SetUp() override {
        w = &f.Open();
        ASSERT_TRUE(w->OpenFile(wftest::Q(wftest::kSample)));
        w->Canvas()->ShowFromOrigin();
        StudioFixture::Settle();
        overview = w->Overview()->View();
        ASSERT_TRUE(overview->isVisible());
        ASSERT_GT(overview->Picture().Scale(), 0.0);
    }
    CWfDesignerView* View() { return w->Canvas()->View(); }
    // The logical point at the centre of the canvas's window.
    CPoint ShownCentre() { return View()->GetLogicalCenterPoint(); }
    QPoint InOverview(CPoint logical) {
        return overview->Picture().ToRoom(logical).toPoint();
    }
    // The picture's pixel under a logical point.
    QRgb PictureAt(CPoint logical) {
        const QPoint p = InOverview(logical) - overview->Picture().Offset();
        return overview->Picture().Image().pixel(p);
    }
    void OverviewMouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        Mouse(overview, type, at, buttons);
        StudioFixture::Settle();
    }

    StudioFixture f;
    CStudioWindow* w = nullptr;
    COverviewView* overview = nullptr;
};

// Within a few units of the overview's pixels.
void ExpectNear(CPoint got, CPoint want, double scale) {
    const int slack = static_cast<int>(std::ceil(2 / scale));
    EXPECT_NEAR(got.x, want.x, slack);
    EXPECT_NEAR(got.y, want.y, slack);
}

TEST_F(StudioOverview, ClickAndDragCentreTheCanvasThere) {
    View()->ZoomFromOriginal(2.0f);
    w->Canvas()->Redraw();
    StudioFixture::Settle();
    const double scale = overview->Picture().Scale();
    const QRect image(overview->Picture().Offset(), overview->Picture().Image().size());
    const QRect before = overview->ViewportRect();
    ASSERT_LT(before.width(), image.width() / 2);

    // Somewhere the window can be centred on: half a window from the edges.
    const QPoint target(image.left() + image.width() * 5 / 8, image.top() + image.height() / 2);
    QTest::mouseClick(overview, Qt::LeftButton, Qt::NoModifier, target);
    StudioFixture::Settle();
    ExpectNear(ShownCentre(), overview->Picture().ToLogical(target), scale);
    EXPECT_NEAR(overview->ViewportRect().center().x(), target.x(), 2);
    EXPECT_NEAR(overview->ViewportRect().center().y(), target.y(), 2);

    // A drag follows the pointer on the way, not only where it ends.
    const QPoint from = target, middle(image.left() + image.width() * 3 / 8, target.y()),
                 to(middle.x(), image.top() + image.height() * 3 / 8);
    OverviewMouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    OverviewMouse(QEvent::MouseMove, middle, Qt::LeftButton);
    ExpectNear(ShownCentre(), overview->Picture().ToLogical(middle), scale);
    OverviewMouse(QEvent::MouseMove, to, Qt::LeftButton);
    OverviewMouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    ExpectNear(ShownCentre(), overview->Picture().ToLogical(to), scale);
    // Moving without a button does nothing.
    const CPoint rested = ShownCentre();
    OverviewMouse(QEvent::MouseMove, target, Qt::NoButton);
    EXPECT_EQ(ShownCentre(), rested);
}

TEST_F(StudioOverview, RectangleFollowsZoomAndScroll) {
    const QRect one = overview->ViewportRect();
    ASSERT_FALSE(one.isEmpty());
    Trigger(*w, CStudioActions::ZoomIn);
    ASSERT_NEAR(View()->GetZoomScale(), 1.25f, 1e-4);
    const QRect zoomed = overview->ViewportRect();
    EXPECT_NEAR(zoomed.width(), one.width() / 1.25, 2);
    EXPECT_NEAR(zoomed.height(), one.height() / 1.25, 2);

    // A wheel turn on the canvas scrolls it down; the rectangle goes with it.
    const CPoint centre = ShownCentre();
    QWidget* canvas = Viewport(*w);
    const QPointF at(canvas->width() / 2, canvas->height() / 2);
    QWheelEvent wheel(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
    StudioFixture::Settle();
    const CPoint scrolled = ShownCentre();
    ASSERT_GT(scrolled.y, centre.y);
    const QRect after = overview->ViewportRect();
    EXPECT_EQ(after.size(), zoomed.size());
    EXPECT_NEAR(after.top() - zoomed.top(),
                (scrolled.y - centre.y) * overview->Picture().Scale(), 1.5);
    EXPECT_EQ(after.left(), zoomed.left());
}

TEST_F(StudioOverview, MovedNodeShowsWhereItWentAndUndoTakesItBack) {
    CDrawObject* node = Nodes(*w).front();
    const CPoint was = node->GetRect().CenterPoint();
    const CPoint goes(was.x, was.y + 150);
    const QRgb white = qRgb(255, 255, 255);
    ASSERT_NE(PictureAt(was), white);
    ASSERT_EQ(PictureAt(goes), white);
    // The routes the canvas settles after opening are followed over its
    // next paints; past those, only edits change the picture.
    for (int i = 0; i < 10; ++i) {
        w->Canvas()->Redraw();
        StudioFixture::Settle();
    }

    Drag(Viewport(*w), DeviceCentre(*w, node), DeviceCentre(*w, node) + QPoint(0, 150));
    ASSERT_EQ(node->GetRect().CenterPoint(), goes);
    EXPECT_NE(PictureAt(goes), white);
    EXPECT_EQ(PictureAt(was), white);
    // Only round the node and its lines was the picture drawn again.
    const COverviewPicture& picture = overview->Picture();
    EXPECT_FALSE(picture.LastWhole());
    const QRect area = picture.LastArea();
    EXPECT_LT(area.width() * area.height(), picture.Image().width() * picture.Image().height() / 2);

    w->History()->Stack().undo();
    StudioFixture::Settle();
    EXPECT_NE(PictureAt(was), white);
    EXPECT_EQ(PictureAt(goes), white);
}

}  // namespace

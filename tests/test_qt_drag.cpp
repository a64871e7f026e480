// A node dragged in a real Qt window (offscreen platform) with Qt mouse
// events on the designer's viewport: the press selects it, the moves carry
// it, and the viewport shows it where it ended.
#include "support/QtViewFixture.h"

using QtDrag = wftest::QtViewTest;

TEST_F(QtDrag, ANodeDraggedWithQtMouseEventsMovesAndShowsWhereItEnded) {
    ASSERT_NO_FATAL_FAILURE(
        Open(new CWfDesignerView, CRect(100, 100, 136, 136), CRect(0, 0, 400, 300), {400, 300}));
    EXPECT_EQ(Shown(118, 118), kGreen);

    Mouse(QEvent::MouseButtonPress, QPointF(110, 110), Qt::LeftButton);
    EXPECT_EQ(view->GetFocusOne(), node) << "the press selects the node";
    for (int step = 1; step <= 10; ++step)
        Mouse(QEvent::MouseMove, QPointF(110 + 10 * step, 110 + 5 * step), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, QPointF(210, 160), Qt::NoButton);
    Settle();

    EXPECT_EQ(node->GetLocation(), CPoint(200, 150));
    EXPECT_EQ(view->CurrentGesture(), CWfDesignerView::Gesture::Idle);
    EXPECT_EQ(Shown(218, 168), kGreen) << "the node shows where it ended";
    EXPECT_EQ(Shown(118, 118), 0xFFFFFFu) << "and no longer where it was";
}

namespace {

// Counts the paint events a widget receives.
class CPaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

}  // namespace

TEST_F(QtDrag, EachDragStepIsPaintedOnceByQt) {
    ASSERT_NO_FATAL_FAILURE(
        Open(new CWfDesignerView, CRect(100, 100, 136, 136), CRect(0, 0, 400, 300), {400, 300}));
    CPaintCounter counter;
    viewport->installEventFilter(&counter);
    Mouse(QEvent::MouseButtonPress, QPointF(110, 110), Qt::LeftButton);
    Settle();
    constexpr int kSteps = 20;
    for (int step = 1; step <= kSteps; ++step) {
        counter.paints = 0;
        Mouse(QEvent::MouseMove, QPointF(110 + 5 * step, 110 + 2 * step), Qt::LeftButton);
        Settle();
        // The paint that draws the step into the surface also shows it.
        ASSERT_EQ(counter.paints, 1) << "step " << step;
    }
    Mouse(QEvent::MouseButtonRelease, QPointF(110 + 5 * kSteps, 110 + 2 * kSteps), Qt::NoButton);
    Settle();
    viewport->removeEventFilter(&counter);
    EXPECT_EQ(node->GetLocation(), CPoint(100 + 5 * kSteps, 100 + 2 * kSteps));
    EXPECT_EQ(Shown(118 + 5 * kSteps, 118 + 2 * kSteps), kGreen);
}

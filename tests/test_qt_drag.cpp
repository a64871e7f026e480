// A node dragged in a real Qt window (offscreen platform) with Qt mouse
// events on the designer's viewport: the press selects it, the moves carry
// it, and the viewport shows it where it ended.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>

#include <memory>

#include "RenderTestSupport.h"
#include "designer/CWfDesignerView.h"
#include "model/CDrawProcess.h"
#include "platform/qt/CQtServices.h"
#include "platform/qt/CQtWindowSystem.h"

namespace {

// Runs three rounds, so that an event queued while one round is handled still gets a later round
// before the test looks at the result.
void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Qt reports a move with no changing button, the held ones being only in buttons. sendEvent
// returns after the handlers have run, so the view's state can be checked straight away.
void Mouse(QWidget* viewport, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, viewport->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

}  // namespace

TEST(QtDrag, ANodeDraggedWithQtMouseEventsMovesAndShowsWhereItEnded) {
    wftest::ScratchConfig config;
    wftest::WriteBmp(config.Pictures() / "green.bmp", 36, 36, [](int, int) { return 0x00A000u; });
    ASSERT_TRUE(CQtWindowSystem::EnsureApplication());
    CQtBinding binding;
    auto* view = new CWfDesignerView;
    view->m_bAutoDelete = false;
    // The view is not deleted with its window, so this pointer owns it; declared after binding, it
    // is destroyed before it.
    std::unique_ptr<CWfDesignerView> owner(view);
    auto* node = new CDrawWorkNode();
    {
        std::unique_ptr<CJsonObject> image(node->GetImage());
        image->SetStringValue(u"image", u"green.bmp");
    }
    node->SetRect(CRect(100, 100, 136, 136));
    view->GetProcess()->AddElement(node);

    ASSERT_TRUE(view->Create(nullptr, u"设计", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    view->SetZoomSizes(CSize(400, 300));
    Settle();
    auto* area =
        dynamic_cast<QAbstractScrollArea*>(binding.Windows().GetWidget(view->GetSafeHwnd()));
    ASSERT_NE(area, nullptr);
    QWidget* viewport = area->viewport();
    // The mask drops the alpha byte, so the result compares with a plain 0xRRGGBB value.
    auto shown = [&](int x, int y) { return viewport->grab().toImage().pixel(x, y) & 0xFFFFFFu; };
    EXPECT_EQ(shown(118, 118), 0x00A000u);

    Mouse(viewport, QEvent::MouseButtonPress, QPointF(110, 110), Qt::LeftButton);
    EXPECT_EQ(view->GetFocusOne(), node) << "the press selects the node";
    // Ten steps of (10, 5) from the press at (110, 110) end at (210, 160). The node is carried by
    // the same (100, 50), which takes its corner from (100, 100) to (200, 150).
    for (int step = 1; step <= 10; ++step)
        Mouse(viewport, QEvent::MouseMove, QPointF(110 + 10 * step, 110 + 5 * step),
              Qt::LeftButton);
    Mouse(viewport, QEvent::MouseButtonRelease, QPointF(210, 160), Qt::NoButton);
    Settle();

    EXPECT_EQ(node->GetLocation(), CPoint(200, 150));
    EXPECT_EQ(view->CurrentGesture(), CWfDesignerView::Gesture::Idle);
    // The point probed before the drag, (118, 118), shifted by (100, 50).
    EXPECT_EQ(shown(218, 168), 0x00A000u) << "the node shows where it ended";
    EXPECT_EQ(shown(118, 118), 0xFFFFFFu) << "and no longer where it was";
    view->DestroyWindow();
}

// The designer's zoom and painting in a real Qt window (offscreen
// platform): a zoom box dragged with Qt mouse events on the viewport, then
// what the viewport shows read back from its grabbed pixels.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include <memory>

#include "RenderTestSupport.h"
#include "designer/CWfDesignerView.h"
#include "model/CDrawProcess.h"
#include "platform/qt/CQtServices.h"
#include "platform/qt/CQtWindowSystem.h"

namespace {

void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void Mouse(QWidget* viewport, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, viewport->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

// The designer never starts a zoom box itself; this host gives the zoom
// view the left button, as a viewer that only zooms would.
class CZoomBoxDesigner : public CWfDesignerView {
public:
    void OnLButtonDown(UINT flags, CPoint point) override {
        CZoomView::OnLButtonDown(flags, point);
    }
    void OnMouseMove(UINT flags, CPoint point) override { CZoomView::OnMouseMove(flags, point); }
    void OnLButtonUp(UINT flags, CPoint point) override { CZoomView::OnLButtonUp(flags, point); }
};

}  // namespace

TEST(QtZoom, AZoomBoxDraggedInTheViewportZoomsAndTheViewportShowsThePaintedCanvas) {
    wftest::ScratchConfig config;
    wftest::WriteBmp(config.Pictures() / "green.bmp", 36, 36, [](int, int) { return 0x00A000u; });
    ASSERT_TRUE(CQtWindowSystem::EnsureApplication());
    CQtBinding binding;
    auto* view = new CZoomBoxDesigner;
    view->m_bAutoDelete = false;
    std::unique_ptr<CWfDesignerView> owner(view);
    auto* node = new CDrawWorkNode();
    {
        std::unique_ptr<CJsonObject> image(node->GetImage());
        image->SetStringValue(u"image", u"green.bmp");
    }
    node->SetRect(CRect(300, 200, 336, 236));
    view->GetProcess()->AddElement(node);

    // 417 x 317 with both bars leaves a 400 x 300 client.
    ASSERT_TRUE(view->Create(nullptr, u"设计", WS_VISIBLE, CRect(0, 0, 417, 317), nullptr, 0));
    view->SetZoomSizes(CSize(2000, 1500));
    Settle();
    auto* area =
        dynamic_cast<QAbstractScrollArea*>(binding.Windows().GetWidget(view->GetSafeHwnd()));
    ASSERT_NE(area, nullptr);
    QWidget* viewport = area->viewport();
    ASSERT_EQ(viewport->size(), QSize(400, 300));
    auto shown = [&](int x, int y) { return viewport->grab().toImage().pixel(x, y) & 0xFFFFFFu; };
    EXPECT_EQ(shown(318, 218), 0x00A000u);
    EXPECT_EQ(shown(290, 218), 0xFFFFFFu);

    // Box from (260, 160) to (360, 235): 100 x 75 logical at scale 1,
    // fitting a 400 x 300 client at (401 / 100, 301 / 75): scale 4.01.
    view->SetZoomMode(CZoomView::ZM_IN);
    Mouse(viewport, QEvent::MouseButtonPress, QPointF(260, 160), Qt::LeftButton);
    Mouse(viewport, QEvent::MouseMove, QPointF(360, 235), Qt::LeftButton);
    Settle();
    EXPECT_EQ(shown(300, 160), 0x000000u) << "the box's dashes show while dragging";
    Mouse(viewport, QEvent::MouseButtonRelease, QPointF(360, 235), Qt::NoButton);
    Settle();
    EXPECT_FLOAT_EQ(view->GetZoomScale(), 4.01f);
    EXPECT_EQ(area->horizontalScrollBar()->value(), view->GetScrollPos(SB_HORZ));

    // The node now shows four times as large round the client centre, and
    // every pixel of the viewport is what the designer painted.
    CPoint corners[2] = {CPoint(300, 200), CPoint(336, 236)};
    view->ViewLPtoDP(corners, 2);
    EXPECT_NEAR(corners[1].x - corners[0].x, 144, 1);
    const QImage grabbed = viewport->grab().toImage();
    EXPECT_EQ(grabbed.pixel(corners[0].x + 2, corners[0].y + 2) & 0xFFFFFFu, 0x00A000u);
    EXPECT_EQ(grabbed.pixel(corners[1].x - 3, corners[0].y + 120) & 0xFFFFFFu, 0x00A000u);
    EXPECT_EQ(grabbed.pixel(corners[1].x + 3, corners[0].y + 2) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(grabbed.pixel(corners[0].x - 3, corners[0].y + 2) & 0xFFFFFFu, 0xFFFFFFu);
    int differ = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            const COLORREF c = view->GetClientPixel(CPoint(x, y));
            const QRgb q = grabbed.pixel(x, y);
            if (RGB(qRed(q), qGreen(q), qBlue(q)) != c) ++differ;
        }
    EXPECT_EQ(differ, 0);
    view->DestroyWindow();
}

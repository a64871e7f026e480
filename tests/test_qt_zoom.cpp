// The designer's zoom and painting in a real Qt window (offscreen
// platform): a zoom box dragged with Qt mouse events on the viewport, then
// what the viewport shows read back from its grabbed pixels.
#include <QScrollBar>

#include "support/QtViewFixture.h"

namespace {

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

using QtZoom = wftest::QtViewTest;

}  // namespace

TEST_F(QtZoom, AZoomBoxDraggedInTheViewportZoomsAndTheViewportShowsThePaintedCanvas) {
    // 417 x 317 with both bars leaves a 400 x 300 client.
    ASSERT_NO_FATAL_FAILURE(
        Open(new CZoomBoxDesigner, CRect(300, 200, 336, 236), CRect(0, 0, 417, 317), {2000, 1500}));
    ASSERT_EQ(viewport->size(), QSize(400, 300));
    EXPECT_EQ(Shown(318, 218), kGreen);
    EXPECT_EQ(Shown(290, 218), 0xFFFFFFu);

    // Box from (260, 160) to (360, 235): 100 x 75 logical at scale 1,
    // fitting a 400 x 300 client at (401 / 100, 301 / 75): scale 4.01.
    view->SetZoomMode(CZoomView::ZM_IN);
    Mouse(QEvent::MouseButtonPress, QPointF(260, 160), Qt::LeftButton);
    Mouse(QEvent::MouseMove, QPointF(360, 235), Qt::LeftButton);
    Settle();
    EXPECT_EQ(Shown(300, 160), 0x000000u) << "the box's dashes show while dragging";
    Mouse(QEvent::MouseButtonRelease, QPointF(360, 235), Qt::NoButton);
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
}

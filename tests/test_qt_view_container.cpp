// The view container on the Qt binding: a modal dialog that embeds a
// designer view showing the sample route, read back from the real widgets.
// Set WFDESIGNER_SCREEN_SHOT to a .png path to keep a picture of the whole
// screen while the dialog shows (for looking at it under an X server).
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <cstdlib>

#include "adapters/C3DWfDataAdapter.h"
#include "designer/CViewContainer.h"
#include "designer/CWfCanvasPainter.h"
#include "designer/CWfDesignerView.h"
#include "foundation/CJsonObject.h"
#include "model/CDrawProcess.h"
#include "platform/CString.h"
#include "platform/qt/CQtDC.h"
#include "platform/qt/CQtServices.h"
#include "platform/qt/CQtWindowSystem.h"
#include "support/TestSupport.h"
#include "support/PumpUntilIdle.h"

TEST(QtViewContainer, TheDialogShowsTheWholeRouteInTheDesignerView) {
    ASSERT_TRUE(CQtWindowSystem::EnsureApplication());
    CQtBinding binding;
    auto* view = new CWfDesignerView;  // goes with its window
    CDrawProcess& process = *view->GetProcess();
    {
        C3DWfDataAdapter adapter(&process);
        CJsonObject unused;
        const std::string route = (wftest::SourceDir() / "examples" / "sample-route.json").string();
        ASSERT_GE(adapter.LoadWFFromFile(platform::FromUtf8(route), unused), 0);
    }
    CWfCanvasPainter::SettleRoutes(process);
    const CQtDC probe(CSize(1, 1));
    const CSize extent = CWfCanvasPainter::MeasureExtent(probe, process, CSize(0, 0));
    view->SetZoomSizes(extent);  // before the window exists, as a host may

    CViewContainer dlg;
    dlg.SetEmbedView(static_cast<CView*>(view));
    dlg.SetCaption(u"工艺路线");
    bool inspected = false;
    QTimer::singleShot(0, qApp, [&] {
        wftest::PumpUntilIdle();
        inspected = true;
        QWidget* top = binding.Windows().GetWidget(dlg.GetSafeHwnd());
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->windowTitle(), QString::fromUtf8("工艺路线"));
        EXPECT_TRUE(top->isVisible());
        // The dialog is sized to show the canvas the view had when it was
        // placed: created at the template's client size (897 x 579), the
        // view had grown its canvas to that height + 200. Sized so, the
        // view grows the canvas again to its new client + 200.
        const CSize placed(extent.cx, 579 + 200);
        CRect client;
        dlg.GetClientRect(&client);
        EXPECT_EQ(client.Size(), placed);
        EXPECT_EQ(dlg.m_sizeMinTrack, CWnd::CalcWindowSize(dlg.GetStyle(), placed));
        EXPECT_EQ(top->size(), QSize(placed.cx, placed.cy));
        EXPECT_EQ(view->GetTotalSize(), CSize(placed.cx + 200, placed.cy + 200));
        CWnd* child = dlg.GetDlgItem(CViewContainer::kEmbedViewId);
        ASSERT_EQ(child, view);
        EXPECT_EQ(child->GetWindowRectInParent(), CRect(CPoint(0, 0), placed));
        auto* area =
            dynamic_cast<QAbstractScrollArea*>(binding.Windows().GetWidget(view->GetSafeHwnd()));
        ASSERT_NE(area, nullptr);
        QWidget* viewport = area->viewport();
        CRect viewClient;
        view->GetClientRect(&viewClient);
        EXPECT_EQ(viewport->size(), QSize(viewClient.Width(), viewClient.Height()));
        // The canvas is larger than the client, so both bars show and reach it.
        EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
        EXPECT_TRUE(area->verticalScrollBar()->isVisible());
        EXPECT_EQ(view->GetScrollLimit(SB_HORZ), placed.cx + 200 - viewClient.Width());
        // What the viewport shows is what the designer painted: the route's
        // nodes and red and blue lines on the white canvas.
        const QImage shown = viewport->grab().toImage();
        int differ = 0, ink = 0, red = 0, blue = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb q = shown.pixel(x, y);
                if (RGB(qRed(q), qGreen(q), qBlue(q)) != view->GetClientPixel(CPoint(x, y)))
                    ++differ;
                if ((q & 0xFFFFFFu) != 0xFFFFFFu) ++ink;
                if ((q & 0xFFFFFFu) == 0xFA0000u) ++red;   // LineColor 250
                if ((q & 0xFFFFFFu) == 0x0050A0u) ++blue;  // LineColor 10506240
            }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(ink, 5000);
        EXPECT_GT(red, 1000);
        EXPECT_GT(blue, 300);
        if (const char* path = std::getenv("WFDESIGNER_SCREEN_SHOT")) {
            top->raise();
            wftest::PumpUntilIdle();
            EXPECT_TRUE(
                QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromUtf8(path)));
        }
        dlg.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(inspected);
}

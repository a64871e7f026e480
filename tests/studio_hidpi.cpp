// wfstudio on a screen of device-pixel ratio 2 (this program runs with
// QT_SCALE_FACTOR=2, set by its test's environment): the canvas's surface
// holds two pixels per unit on each side, the viewport shows them one to
// one, and the picture is the one the designer shows at scale 2 on a plain
// screen (as `wfdesigner render --scale 2` writes it), but for what the
// denser screen draws finer: caption glyphs, and the pixel stairs and ends
// of slanted strokes (arrow heads), which may lie up to one unit (two
// pixels) aside. Straight strokes, fills and pictures are equal.
// A screenshot of the window keeps the window's size.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <cstdlib>
#include <vector>

#include "CCanvasHost.h"
#include "COverviewDock.h"
#include "COverviewView.h"
#include "designer/CWfDesignerView.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/CBoundsDC.h"
#include "platform/qt/CQtDC.h"
#include "support/StudioFixture.h"

using wftest::StudioFixture;

namespace {

// A measuring context that keeps the cell of every text drawn on it.
class TextCells : public CBoundsDC {
public:
    using CBoundsDC::CBoundsDC;
    std::vector<CRect> cells;

protected:
    void DeviceText(CPoint p, const CString& text, const LOGFONTW& font, COLORREF color,
                    const CRect* clip) override {
        const CSize extent = DeviceTextExtent(text, font);
        cells.emplace_back(p.x, p.y, p.x + extent.cx, p.y + extent.cy);
        CBoundsDC::DeviceText(p, text, font, color, clip);
    }
};

bool Aside(const std::vector<QRect>& boxes, int x, int y) {
    for (const QRect& r : boxes)
        if (r.contains(x, y)) return true;
    return false;
}

// Whether b has a's colour at (x, y) or within reach pixels of it.
bool NearBy(const QImage& a, const QImage& b, int x, int y, int reach) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int u = x + dx, v = y + dy;
            if (u >= 0 && v >= 0 && u < b.width() && v < b.height() &&
                b.pixel(u, v) == a.pixel(x, y))
                return true;
        }
    return false;
}

struct Comparison {
    int equal = 0, aside = 0, shifted = 0, wrong = 0;
};

Comparison Compare(const QImage& a, const QImage& b, const QRect& within,
                   const std::vector<QRect>& text, int reach) {
    Comparison c;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y)) ++c.equal;
            else if (Aside(text, x, y)) ++c.aside;
            else if (NearBy(a, b, x, y, reach) && NearBy(b, a, x, y, reach)) ++c.shifted;
            else ++c.wrong;
        }
    return c;
}

// At zoom z on the dense screen the canvas shows what a plain screen shows
// at 2z: drawn directly at 1:1, through magnified pieces at 2, through
// shrunk ones at 0.5.
TEST(StudioHiDpi, CanvasAtRatioTwoIsTheDoubleScalePicture) {
    StudioFixture f;
    ASSERT_EQ(qGuiApp->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2";
    CStudioWindow& w = f.Open();
    ASSERT_TRUE(w.OpenFile(wftest::Q(wftest::kSample)));
    w.Canvas()->ShowFromOrigin();
    StudioFixture::Settle();
    CWfDesignerView* view = w.Canvas()->View();
    std::size_t lines = 0;
    for (CDrawObject* e : view->GetProcess()->GetAllElements()) lines += AsLine(e) ? 1 : 0;
    // The overview's picture has the screen's pixels too.
    const COverviewPicture& overview = w.Overview()->View()->Picture();
    EXPECT_EQ(overview.Image().devicePixelRatio(), 2.0);
    EXPECT_NEAR(overview.Image().width(), 2 * view->GetTotalSize().cx * overview.Scale(), 1);

    for (const float zoom : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE(zoom);
        view->ZoomFromOriginal(zoom);
        view->ScrollToDevice(CPoint(0, 0));
        w.Canvas()->Redraw();
        StudioFixture::Settle();
        // The bars come and go with the zoom.
        CRect client;
        view->GetClientRect(&client);
        const QSize units(client.Width(), client.Height());
        auto* surface = dynamic_cast<CQtDC*>(view->GetBackingSurface());
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->GetRatio(), 2.0);
        const QImage canvas = surface->GetImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(canvas.size(), units * 2);
        // The viewport shows the surface's pixels one to one.
        const QImage shown =
            w.Canvas()->Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), units * 2);
        EXPECT_TRUE(shown == canvas);

        // The same window at twice the zoom on a plain screen, as the tool renders it.
        const std::string ref = (f / "plain.png").string();
        const std::string command =
            std::string(WF_CLI_FILE) + " render " + wftest::kSample.string() + " -o " + ref +
            " --scale " + std::to_string(2 * zoom) + " --size " +
            std::to_string(units.width() * 2) + "x" + std::to_string(units.height() * 2) +
            " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const QImage plain =
            QImage(QString::fromStdString(ref)).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(plain.size(), canvas.size());

        // Where the captions are drawn, in the surface's pixels, with a
        // pixel for the glyphs' smoothing round them.
        TextCells cells(*surface);
        for (CDrawObject* e : view->GetProcess()->GetAllElements()) e->Draw(&cells);
        ASSERT_FALSE(cells.cells.empty());
        const double k = 2 * zoom;  // pixels per unit
        std::vector<QRect> text;
        for (const CRect& r : cells.cells)
            text.push_back(QRectF(r.left * k - 1, r.top * k - 1, r.Width() * k + 2,
                                  r.Height() * k + 2)
                               .toAlignedRect() &
                           canvas.rect());

        // The picture ends at the visible corner in whole units; the part
        // of a unit beyond it is not painted (it keeps what the frame
        // before left there).
        const QRect picture(0, 0, static_cast<int>(int(units.width() / zoom) * k),
                            static_cast<int>(int(units.height() / zoom) * k));
        // One unit of the finer picture aside, in the surface's pixels.
        const int reach = std::max(1, static_cast<int>(2 * zoom));
        const Comparison c = Compare(canvas, plain, picture & canvas.rect(), text, reach);
        EXPECT_EQ(c.wrong, 0) << c.equal << " equal, " << c.aside << " in captions, "
                              << c.shifted << " aside";
        // Only the arrow heads are slanted: what lies aside is a few units
        // per line (at 1:1, 334 pixels for the sample's 21 lines, where
        // strokes one pixel wide, too thin by half, give 2424).
        EXPECT_LT(c.shifted, static_cast<int>(40 * lines * zoom * zoom)) << c.equal << " equal";
        if (zoom < 1) continue;
        // The captions are drawn at the finer resolution, not magnified
        // from the plain picture: its glyphs have one colour in each block
        // of 2z x 2z pixels, the canvas's do not.
        int blocksBroken = 0;
        const int side = static_cast<int>(2 * zoom);
        for (const QRect& r : text)
            for (int y = r.top() + 1; y + side <= r.bottom(); y += side)
                for (int x = r.left() + 1; x + side <= r.right(); x += side)
                    if (canvas.pixel(x, y) != canvas.pixel(x + side / 2, y) ||
                        canvas.pixel(x, y) != canvas.pixel(x, y + side / 2))
                        ++blocksBroken;
        EXPECT_GT(blocksBroken, 100);
    }
}

// A screenshot of the window has the window's size at any ratio, and an
// exported picture one pixel per unit of the drawing at scale 1.
TEST(StudioHiDpi, ScreenshotAndExportKeepTheirSizes) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    ASSERT_TRUE(w.OpenFile(wftest::Q(wftest::kSample)));
    StudioFixture::Settle();
    ASSERT_TRUE(w.Export(wftest::Q(f / "route.png")));
    const CSize drawing = w.Canvas()->View()->GetDrawingBounds(false).Size();
    EXPECT_EQ(QImage(wftest::Q(f / "route.png")).size(), QSize(drawing.cx, drawing.cy));
    const std::string shot = (f / "shot.png").string();
    const std::string command = std::string(WF_STUDIO_FILE) + " --settings " +
                                (f / "s.ini").string() + " --recovery " + (f / "r").string() +
                                " --screenshot " + shot + " " + wftest::kSample.string() +
                                " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const QImage picture(QString::fromStdString(shot));
    // The program's window opens at 1200 x 800 units.
    EXPECT_EQ(picture.size(), QSize(1200, 800));
}

}  // namespace

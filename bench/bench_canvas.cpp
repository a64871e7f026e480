// One whole frame of the designer's canvas in a 1920 x 1080 window, at
// scales 1 and 0.25, at the canvas origin and scrolled to its far corner,
// for routes of 1,000, 10,000 and 100,000 elements; beside it, the anchor:
// Qt's QGraphicsView drawing a QGraphicsScene of the same items (picture,
// caption, polyline with arrow head) into an image of the same size. The
// ratio designer / QGraphicsView of each case is printed at the end
// (target: at most 1; at most 8 ms a frame at 10,000 elements; the same
// time within 10 % at the origin and at the far corner). The far corner is
// the route's, where the window shows as much of it as at the origin; the
// counters say how many element drawings and blank pieces a frame took.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CanvasCase.h"
#include "QtBenchMain.h"
#include "RunTimesReporter.h"
#include "designer/CWfCanvasPainter.h"
#include "model/ElementKind.h"
#include "platform/qt/CQtDC.h"

namespace {

constexpr int kWidth = wfbench::kClientWidth, kHeight = wfbench::kClientHeight;
using Case = wfbench::CanvasCase;

Case& RouteOf(int elements) { return wfbench::CanvasCaseOf(elements); }

float ScaleOf(const benchmark::State& state) { return static_cast<float>(state.range(1)) / 100.0f; }

void BM_DesignerFrame(benchmark::State& state) {
    Case& c = RouteOf(static_cast<int>(state.range(0)));
    c.frame->Place(ScaleOf(state), state.range(2) != 0);
    if (c.frame->Client() != CSize(kWidth, kHeight))
        state.SkipWithError("the client is not 1920 x 1080");
    c.frame->Paint();  // the first frame measures every element
    for (auto _ : state) c.frame->Paint();
    // What the frame drew: elements drawn into pieces (an element over
    // several pieces counts once for each) and pieces filled white without
    // drawing.
    const CWfVisiblePainter& painter = c.frame->View().GetPainter();
    state.counters["drawn"] = painter.LastDrawn();
    state.counters["blank"] = painter.LastBlankPieces();
    // Zoomed out: elements composed from their folded sprites, sprites
    // made by the frame, and the memory the sprites keep (MB).
    state.counters["sprites"] = painter.LastComposed();
    state.counters["made"] = painter.LastSpritesMade();
    state.counters["shared"] = painter.LastShared();
    state.counters["tiles"] = painter.LastTilesComposed();
    state.counters["spriteMB"] = static_cast<double>(painter.SpriteBytes()) / (1 << 20);
}

// The first frame after the painter dropped all it keeps (as after loading
// a route): every element is measured again and, zoomed out, every shown
// element's folded sprite is made and every shown tile composed.
void BM_DesignerColdFrame(benchmark::State& state) {
    Case& c = RouteOf(static_cast<int>(state.range(0)));
    c.frame->Place(ScaleOf(state), state.range(2) != 0);
    c.frame->Paint();
    const CDrawProcess::ElementList& all = c.frame->View().GetProcess()->GetAllElements();
    const std::vector<CDrawObject*> elements(all.begin(), all.end());
    for (auto _ : state) {
        c.frame->View().ForgetElements(elements);
        c.frame->Paint();
    }
    const CWfVisiblePainter& painter = c.frame->View().GetPainter();
    state.counters["made"] = painter.LastSpritesMade();
    state.counters["tiles"] = painter.LastTilesComposed();
    state.counters["spriteMB"] = static_cast<double>(painter.SpriteBytes()) / (1 << 20);
}

// A frame after the zoom changed (0.25 and 0.3 in turn): the elements'
// ink is kept, their sprites are folded again for the new blocks and the
// shown tiles composed again.
void BM_DesignerZoomChangeFrame(benchmark::State& state) {
    Case& c = RouteOf(static_cast<int>(state.range(0)));
    c.frame->Place(ScaleOf(state), false);
    c.frame->Paint();
    bool other = false;
    for (auto _ : state) {
        other = !other;
        c.frame->Place(other ? ScaleOf(state) + 0.05f : ScaleOf(state), false);
        c.frame->Paint();
    }
}

// A frame after the view moved 40 device pixels to the right, as when a
// planner pans: the window shows a strip it did not show before, whose
// elements (and, zoomed out, tiles) are drawn or composed for the first
// time on the first pass along the route.
void BM_DesignerPanFrame(benchmark::State& state) {
    Case& c = RouteOf(static_cast<int>(state.range(0)));
    c.frame->Place(ScaleOf(state), false);
    c.frame->Paint();
    for (auto _ : state) {
        c.frame->PanRight(40);
        c.frame->Paint();
    }
    const CWfVisiblePainter& painter = c.frame->View().GetPainter();
    state.counters["drawn"] = painter.LastDrawn();
    state.counters["made"] = painter.LastSpritesMade();
    state.counters["tiles"] = painter.LastTilesComposed();
}

void BM_GraphicsViewFrame(benchmark::State& state) {
    Case& c = RouteOf(static_cast<int>(state.range(0)));
    QGraphicsView view(c.scene.get());
    const qreal s = ScaleOf(state);
    wfbench::SetUpAnchorView(view, s);
    if (state.range(2)) {
        // The route's far corner, as the designer's frame scrolls to.
        const int margin = static_cast<int>(CWfCanvasPainter::kCanvasMargin * s);
        view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum() - margin);
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() - margin);
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        view.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void Cases(benchmark::internal::Benchmark* b) {
    for (int elements : {1000, 10000, 100000})
        for (int scale : {100, 25})
            for (int corner : {0, 1}) b->Args({elements, scale, corner});
    b->ArgNames({"elements", "scale%", "far"})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_DesignerFrame)->Apply(Cases);
BENCHMARK(BM_GraphicsViewFrame)->Apply(Cases);
BENCHMARK(BM_DesignerZoomChangeFrame)
    ->ArgsProduct({{1000, 10000, 100000}, {25}, {0}})
    ->ArgNames({"elements", "scale%", "far"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignerPanFrame)
    ->ArgsProduct({{10000, 100000}, {100, 25}, {0}})
    ->ArgNames({"elements", "scale%", "far"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignerColdFrame)
    ->ArgsProduct({{1000, 10000, 100000}, {100, 25}, {0}})
    ->ArgNames({"elements", "scale%", "far"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    CAnchorRatioReporter reporter({{"BM_DesignerFrame/", "BM_GraphicsViewFrame/"}},
                                  "QGraphicsView");
    return RunQtBenchmarks(argc, argv, reporter);
}

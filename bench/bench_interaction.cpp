// One mouse step of the designer's gestures in a 1920 x 1080 window: a node
// being dragged (the move and the full repaint it causes) and a selection
// band being dragged, on routes of 1,000, 10,000 and 100,000 elements;
// beside them, the anchor: Qt's QGraphicsView moving one item of a scene of
// the same items and painting the view again. The ratio designer /
// QGraphicsView of each case is printed at the end (target: at most 8 ms a
// step at 10,000 elements, and a ratio of at most 1).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsView>
#include <QImage>
#include <QScrollBar>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CanvasCase.h"
#include "QtBenchMain.h"
#include "RunTimesReporter.h"

namespace {

constexpr int kWidth = wfbench::kClientWidth, kHeight = wfbench::kClientHeight;
using Case = wfbench::CanvasCase;

// The route shown at scale 1 from the canvas origin.
Case& RouteOf(int elements) {
    Case& c = wfbench::CanvasCaseOf(elements);
    c.frame->Place(1.0f, false);
    return c;
}

// The first node of the grid covers (40, 40) .. (88, 88); empty canvas lies
// above and left of it.
constexpr CPoint kOnNode{64, 64};
constexpr CPoint kEmpty{20, 20};

// Presses at start, then each step moves the mouse one pixel to and fro and
// lets the window system deliver the repaint the move asked for.
// At the end the mouse goes back to the press point, so a dragged node is
// where the next run presses it.
void Steps(benchmark::State& state, CPoint start, CPoint to, CWfDesignerView::Gesture gesture) {
    Case& c = RouteOf(static_cast<int>(state.range(0)));
    if (c.frame->Client() != CSize(kWidth, kHeight))
        state.SkipWithError("the client is not 1920 x 1080");
    CHeadlessWindowSystem& system = c.frame->System();
    CScopedWindowSystem scope(system);
    CWfDesignerView& view = c.frame->View();
    system.Pump();
    system.LButtonDown(view, start);
    system.MouseMove(view, to);
    system.Pump();
    if (view.CurrentGesture() != gesture)
        state.SkipWithError("the press did not start the gesture");
    int step = 0;
    for (auto _ : state) {
        system.MouseMove(view, CPoint(to.x + (++step & 1), to.y));
        system.Pump();
    }
    system.MouseMove(view, start);
    system.LButtonUp(view, start);
    system.Pump();
    if (step && system.PaintRequests() == 0) state.SkipWithError("no repaint was asked for");
}

void BM_DesignerNodeDragStep(benchmark::State& state) {
    Steps(state, kOnNode, CPoint(kOnNode.x + 200, kOnNode.y + 100),
          CWfDesignerView::Gesture::NodeMove);
}

void BM_DesignerBandStep(benchmark::State& state) {
    Steps(state, kEmpty, CPoint(900, 600), CWfDesignerView::Gesture::Band);
}

// The anchor: one item of the scene moved a pixel to and fro, and the view
// painted whole into an image of the window's size.
void BM_GraphicsViewMoveStep(benchmark::State& state) {
    Case& c = RouteOf(static_cast<int>(state.range(0)));
    QGraphicsView view(c.scene.get());
    wfbench::SetUpAnchorView(view);
    QGraphicsItem* item = c.scene->itemAt(QPointF(kOnNode.x, kOnNode.y), QTransform());
    if (!item) {
        state.SkipWithError("no item under the node's point");
        return;
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        item->moveBy((++step & 1) ? 1 : -1, 0);
        view.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int elements : {1000, 10000, 100000}) b->Args({elements});
    b->ArgNames({"elements"})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_DesignerNodeDragStep)->Apply(Sizes);
BENCHMARK(BM_DesignerBandStep)->Apply(Sizes);
BENCHMARK(BM_GraphicsViewMoveStep)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
    CAnchorRatioReporter reporter({{"BM_DesignerNodeDragStep/", "BM_GraphicsViewMoveStep/"},
                                   {"BM_DesignerBandStep/", "BM_GraphicsViewMoveStep/"}},
                                  "QGraphicsView");
    return RunQtBenchmarks(argc, argv, reporter);
}

// The designer's mouse steps and frames that repaint only part of a 1920 x
// 1080 window, on routes of 10,000 and 100,000 elements: a pan of 40 device
// pixels (the kept pixels shift and the strip uncovered is painted), a
// group of 1,000 nodes dragged zoomed out to 0.25 (target: at most 16 ms a
// step). The cold frame is bench_canvas's BM_DesignerColdFrame. Each
// step lets the window system deliver the paint the step asked for, as the
// desktop program's event loop does.
#include <benchmark/benchmark.h>

#include "CanvasCase.h"
#include "QtBenchMain.h"
#include "RunTimesReporter.h"
#include "model/ElementKind.h"

namespace {

using Case = wfbench::CanvasCase;

float ScaleOf(const benchmark::State& state) { return static_cast<float>(state.range(1)) / 100.0f; }

void BM_DesignerPanStep(benchmark::State& state) {
    Case& c = wfbench::CanvasCaseOf(static_cast<int>(state.range(0)));
    c.frame->Place(ScaleOf(state), false);
    c.frame->Paint();
    CHeadlessWindowSystem& system = c.frame->System();
    CScopedWindowSystem scope(system);
    const int requests = system.PaintRequests();
    for (auto _ : state) {
        c.frame->PanRight(40);
        system.Pump();
    }
    if (system.PaintRequests() == requests) state.SkipWithError("no repaint was asked for");
    const CWfVisiblePainter& painter = c.frame->View().GetPainter();
    state.counters["drawn"] = painter.LastDrawn();
    state.counters["tiles"] = painter.LastTilesComposed();
}

// The nodes of the grid's first 40 columns and 25 rows, all of them shown
// at 0.25 from the origin, are selected and dragged one device pixel to and
// fro by the first of them.
void BM_DesignerGroupDragStep(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    Case& c = wfbench::CanvasCaseOf(elements);
    c.frame->Place(ScaleOf(state), false);
    CWfDesignerView& view = c.frame->View();
    CHeadlessWindowSystem& system = c.frame->System();
    CScopedWindowSystem scope(system);
    const int columns = wfbench::ColumnsFor(elements);
    int index = 0;
    view.ClearSelection();
    for (CDrawObject* element : view.GetProcess()->GetAllElements()) {
        if (!AsWorkNode(element)) continue;
        if (index % columns < 40 && index / columns < 25) view.AddToSelection(element);
        ++index;
    }
    if (view.GetSelection().size() != 1000) state.SkipWithError("not 1,000 nodes selected");
    c.frame->Paint();
    // The first node covers (40, 40) .. (88, 88).
    const CPoint press(static_cast<int>(64 * ScaleOf(state)),
                       static_cast<int>(64 * ScaleOf(state)));
    const CPoint to(press.x + 20, press.y + 12);
    system.LButtonDown(view, press);
    system.MouseMove(view, to);
    system.Pump();
    if (view.CurrentGesture() != CWfDesignerView::Gesture::GroupMove)
        state.SkipWithError("the press did not start a group move");
    int step = 0;
    for (auto _ : state) {
        system.MouseMove(view, CPoint(to.x + (++step & 1), to.y));
        system.Pump();
    }
    const CWfVisiblePainter& painter = view.GetPainter();
    state.counters["drawn"] = painter.LastDrawn();
    state.counters["made"] = painter.LastSpritesMade();
    state.counters["tiles"] = painter.LastTilesComposed();
    system.MouseMove(view, press);
    system.LButtonUp(view, press);
    view.ClearSelection();
    c.frame->Paint();
}

BENCHMARK(BM_DesignerPanStep)
    ->ArgsProduct({{10000, 100000}, {100, 25}})
    ->ArgNames({"elements", "scale%"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignerGroupDragStep)
    ->ArgsProduct({{10000, 100000}, {25}})
    ->ArgNames({"elements", "scale%"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    CRunTimesReporter reporter;
    return RunQtBenchmarks(argc, argv, reporter);
}

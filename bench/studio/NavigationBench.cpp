// Tab on the canvas of wfstudio on routes of 10,000 and 100,000 elements:
// the key to the next node in product-line order selected, kept in view,
// framed and painted. The first key after the route changed orders the
// whole route (first_ms); the keys after it use that order (later_ms, and
// x_goal, the slowest of them over one frame, 16 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <chrono>

#include "CCanvasHost.h"
#include "designer/CWfDesignerView.h"
#include "studio/StudioBench.h"

namespace {

void BM_TabStep(benchmark::State& state) {
    wfbench::StudioOnRoute studio(static_cast<int>(state.range(0)));
    QWidget* viewport = studio.window.Canvas()->Viewport();
    viewport->setFocus();
    QCoreApplication::processEvents();
    double slowest = 0, first = -1, later = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        QCoreApplication::processEvents();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (first < 0) {
            first = seconds;
        } else {
            slowest = std::max(slowest, seconds);
            later += seconds;
        }
        state.SetIterationTime(seconds);
    }
    if (!studio.window.Canvas()->View()->GetFocusOne()) state.SkipWithError("Tab selected nothing");
    state.counters["first_ms"] = 1000.0 * first;
    state.counters["later_ms"] = 1000.0 * later / static_cast<double>(state.iterations() - 1);
    state.counters["x_goal"] = slowest / 0.016;
}

}  // namespace

BENCHMARK(BM_TabStep)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

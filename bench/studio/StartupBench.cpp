// wfstudio from nothing to the first painted frame of a route of 10,000
// elements: the main window made, the route file opened (trial load, load,
// line routes settled, validation) and the canvas painted once. The
// counter x_goal is the slowest iteration over the goal of one second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEvent>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "CCanvasHost.h"
#include "CStudioWindow.h"
#include "platform/qt/CQtServices.h"
#include "platform/qt/CQtWindowSystem.h"
#include "studio/StudioBench.h"

namespace {

// Counts the canvas's paints.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

void BM_StartToFirstFrame(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    const std::string route = wfbench::WriteStudioRoute(elements);
    const CStudioOptions options = wfbench::StudioBenchOptions();
    CQtBinding binding;
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto window = std::make_unique<CStudioWindow>(binding, options);
        window->show();
        PaintCounter counter;
        window->Canvas()->Viewport()->installEventFilter(&counter);
        window->OpenFile(QString::fromStdString(route));
        while (counter.paints == 0) QCoreApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        slowest = std::max(slowest, seconds);
        state.SetIterationTime(seconds);
        window->Canvas()->Viewport()->removeEventFilter(&counter);
        window.reset();
        QCoreApplication::processEvents();
    }
    state.counters["x_goal"] = slowest / 1.0;
    std::filesystem::remove(route);
}

}  // namespace

BENCHMARK(BM_StartToFirstFrame)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    CQtWindowSystem::EnsureApplication();
    // The bundled catalogue, as the program finds it.
    QDir::setCurrent(WF_SOURCE_DIR "/config");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

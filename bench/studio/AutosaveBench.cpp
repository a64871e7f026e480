// wfstudio's minute's recovery copy of a route of 10,000 and 100,000
// elements, the route changed by one edit. BM_AutosaveStall: the copy asked
// for as the autosave timer asks, while a zero-interval timer measures how
// long the interface thread goes without turning its event loop, until the
// worker has written the copy. The iteration's time is the longest such
// stall; x_goal is the slowest over the goal of one frame (16 ms).
// ask_ms is the call that asks for the copy, turns the event-loop turns
// the records took, written_ms the time until the copy is on disk, and
// sync_ms what taking, composing and writing the same copy at once on the
// interface thread takes, for comparison.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "CAutosaveCapture.h"
#include "CCanvasHost.h"
#include "CRecoveryStore.h"
#include "CStudioHistory.h"
#include "CStudioWindow.h"
#include "designer/CWfDesignerView.h"
#include "platform/AtomicFile.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/qt/CQtServices.h"
#include "studio/StudioBench.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void BM_AutosaveStall(benchmark::State& state) {
    wfbench::StudioOnRoute studio(static_cast<int>(state.range(0)));
    CStudioWindow& window = studio.window;
    const std::string& route = studio.route;
    // One edit, so that there is unsaved work to copy.
    CWfDesignerView* view = window.Canvas()->View();
    view->DoEdit(CWfDesignerView::EditKind::Move, [&] {
        for (CDrawObject* e : view->GetProcess()->GetAllElements())
            if (AsWorkNode(e)) {
                view->NoteChanging(e);
                e->Move(CPoint(0, 0), CPoint(10, 10));
                break;
            }
    });
    // The edit's commit and the check it schedules run now, not inside the
    // first measurement.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    if (!window.IsModified()) state.SkipWithError("the edit left nothing unsaved");

    double slowest = 0, ask = 0, written = 0;
    for (auto _ : state) {
        Clock::time_point last = Clock::now();
        double stall = 0;
        QTimer tick;
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const Clock::time_point now = Clock::now();
            stall = std::max(stall, Ms(last, now));
            last = now;
        });
        tick.start();
        QCoreApplication::processEvents();
        const Clock::time_point start = Clock::now();
        QTimer::singleShot(0, &window, [&] {
            const Clock::time_point asked = Clock::now();
            window.WriteRecovery();
            ask = std::max(ask, Ms(asked, Clock::now()));
        });
        QCoreApplication::processEvents();
        while (window.RecoveryPending()) QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        written = std::max(written, Ms(start, Clock::now()));
        tick.stop();
        slowest = std::max(slowest, stall);
        state.SetIterationTime(stall / 1000.0);
    }
    // The same copy made and written where the window runs.
    const Clock::time_point syncStart = Clock::now();
    const std::string text = CRouteFile().FlatDocument(*view->GetProcess(), route);
    wf::WriteFileAtomically(window.RecoveryPath().toStdString() + ".sync", text);
    state.counters["sync_ms"] = Ms(syncStart, Clock::now());
    std::filesystem::remove(window.RecoveryPath().toStdString() + ".sync");
    state.counters["x_goal"] = slowest / 16.0;
    state.counters["ask_ms"] = ask;
    state.counters["turns"] = window.Capture()->Turns();
    state.counters["written_ms"] = written;
    std::error_code ec;
    const auto size = std::filesystem::file_size(window.RecoveryPath().toStdString(), ec);
    state.counters["copy_mb"] = ec ? 0.0 : static_cast<double>(size) / 1e6;
    window.History()->Reset();
}

}  // namespace

BENCHMARK(BM_AutosaveStall)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

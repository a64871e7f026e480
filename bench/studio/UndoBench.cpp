// Undo in wfstudio on a route of 10,000 elements. BM_UndoGroupMove: the
// window opened on the route, a group of nodes moved as the designer moves
// a selection (one committed edit), then undone; the undo is timed (the
// document put back, the canvas told to repaint). Redo between the
// iterations is not timed. Counters: x_goal is the slowest undo over the
// goal of 50 ms; commit_ms the commit of the move into the history;
// held_kb what the history holds (the route's records and the step);
// redraw_ms one repaint of the canvas alone, which every undo includes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QUndoStack>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "CCanvasHost.h"
#include "CStudioHistory.h"
#include "CStudioWindow.h"
#include "designer/CWfDesignerView.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/qt/CQtServices.h"
#include "studio/StudioBench.h"

namespace {

// Times the undo of the stack's one step on every iteration, redoing it
// between them; the slowest undo in seconds.
double TimeUndoRedo(benchmark::State& state, QUndoStack& stack) {
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        stack.undo();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        slowest = std::max(slowest, seconds);
        state.SetIterationTime(seconds);
        stack.redo();
        QCoreApplication::processEvents();
    }
    return slowest;
}

constexpr int kGroup = 50;

void BM_UndoGroupMove(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    const std::string route = wfbench::WriteStudioRoute(elements);
    CQtBinding binding;
    CStudioWindow window(binding, wfbench::StudioBenchOptions());
    window.show();
    window.OpenFile(QString::fromStdString(route));
    QCoreApplication::processEvents();
    CWfDesignerView* view = window.Canvas()->View();

    // The first kGroup nodes moved together, as one step of the history.
    std::vector<CDrawObject*> group;
    for (CDrawObject* e : view->GetProcess()->GetAllElements())
        if (AsWorkNode(e) && group.size() < kGroup) group.push_back(e);
    const auto commitStart = std::chrono::steady_clock::now();
    view->DoEdit(CWfDesignerView::EditKind::Move, [&] {
        for (CDrawObject* n : group) n->Move(CPoint(0, 0), CPoint(30, 20));
    });
    QCoreApplication::processEvents();  // the commit runs once the edit's events are done
    const double commitMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - commitStart)
            .count();
    QUndoStack& stack = window.History()->Stack();
    if (stack.count() != 1) state.SkipWithError("the move was not one step of the history");

    const double slowest = TimeUndoRedo(state, stack);
    // The part of an undo that is the canvas painted again.
    const auto redrawStart = std::chrono::steady_clock::now();
    window.Canvas()->Redraw();
    state.counters["redraw_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - redrawStart)
            .count();
    state.counters["x_goal"] = slowest / 0.050;
    state.counters["commit_ms"] = commitMs;
    state.counters["held_kb"] = static_cast<double>(window.History()->HeldBytes()) / 1024.0;
    window.History()->Reset();
    std::filesystem::remove(route);
}

// The undo of a delete, a step that holds the whole route: the route
// loaded again from the step's document. No goal; x_goal against 50 ms too.
void BM_UndoDelete(benchmark::State& state) {
    const std::string route = wfbench::WriteStudioRoute(static_cast<int>(state.range(0)));
    CQtBinding binding;
    CStudioWindow window(binding, wfbench::StudioBenchOptions());
    window.show();
    window.OpenFile(QString::fromStdString(route));
    QCoreApplication::processEvents();
    CWfDesignerView* view = window.Canvas()->View();
    view->LocateNodeByID(u"1");
    const auto commitStart = std::chrono::steady_clock::now();
    view->OnDeleteObj();
    QCoreApplication::processEvents();
    const double commitMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - commitStart)
            .count();
    QUndoStack& stack = window.History()->Stack();
    if (stack.count() != 1) state.SkipWithError("the delete was not one step of the history");
    const double slowest = TimeUndoRedo(state, stack);
    state.counters["x_goal"] = slowest / 0.050;
    state.counters["commit_ms"] = commitMs;
    state.counters["held_kb"] = static_cast<double>(window.History()->HeldBytes()) / 1024.0;
    window.History()->Reset();
    std::filesystem::remove(route);
}

}  // namespace

BENCHMARK(BM_UndoDelete)->Arg(10000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoGroupMove)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

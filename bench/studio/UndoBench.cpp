// Undo in wfstudio on a route of 10,000 elements. BM_UndoGroupMove: the
// window opened on the route, a group of nodes moved as the designer moves
// a selection (one committed edit), then undone; the undo is timed (the
// document put back, the canvas told to repaint). Redo between the
// iterations is not timed. Counters: x_goal is the slowest undo over the
// goal of 50 ms; commit_ms the edit (the nodes it takes chosen) and its
// commit into the history; held_kb what the history holds (the route's
// records and the step); redraw_ms one repaint of the canvas alone, which
// every undo includes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QUndoStack>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

// The window opened on a generated route, one edit committed into its
// history (timed), and its undo timed; `afterUndo` adds counters of its own.
void TimeOneStep(benchmark::State& state, const char* what,
                 const std::function<void(CWfDesignerView&)>& edit,
                 const std::function<void(CStudioWindow&)>& afterUndo = {}) {
    const std::string route = wfbench::WriteStudioRoute(static_cast<int>(state.range(0)));
    CQtBinding binding;
    CStudioWindow window(binding, wfbench::StudioBenchOptions());
    window.show();
    window.OpenFile(QString::fromStdString(route));
    QCoreApplication::processEvents();
    CWfDesignerView* view = window.Canvas()->View();
    const auto commitStart = std::chrono::steady_clock::now();
    edit(*view);
    QCoreApplication::processEvents();  // the commit runs once the edit's events are done
    const double commitMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - commitStart)
            .count();
    QUndoStack& stack = window.History()->Stack();
    if (stack.count() != 1)
        state.SkipWithError(
            (std::string("the ") + what + " was not one step of the history").c_str());
    const double slowest = TimeUndoRedo(state, stack);
    if (afterUndo) afterUndo(window);
    state.counters["x_goal"] = slowest / 0.050;
    state.counters["commit_ms"] = commitMs;
    state.counters["held_kb"] = static_cast<double>(window.History()->HeldBytes()) / 1024.0;
    window.History()->Reset();
    std::filesystem::remove(route);
}

constexpr int kGroup = 50;

void BM_UndoGroupMove(benchmark::State& state) {
    // The first kGroup nodes moved together, as one step of the history.
    const auto moveGroup = [](CWfDesignerView& view) {
        std::vector<CDrawObject*> group;
        for (CDrawObject* e : view.GetProcess()->GetAllElements())
            if (AsWorkNode(e) && group.size() < kGroup) group.push_back(e);
        view.DoEdit(CWfDesignerView::EditKind::Move, [&] {
            for (CDrawObject* n : group) n->Move(CPoint(0, 0), CPoint(30, 20));
        });
    };
    // The part of an undo that is the canvas painted again.
    const auto redraw = [&state](CStudioWindow& window) {
        const auto start = std::chrono::steady_clock::now();
        window.Canvas()->Redraw();
        state.counters["redraw_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    };
    TimeOneStep(state, "move", moveGroup, redraw);
}

// The undo of a delete, a step that holds the whole route: the route
// loaded again from the step's document. No goal; x_goal against 50 ms too.
void BM_UndoDelete(benchmark::State& state) {
    TimeOneStep(state, "delete", [](CWfDesignerView& view) {
        view.LocateNodeByID(u"1");
        view.OnDeleteObj();
    });
}

}  // namespace

BENCHMARK(BM_UndoDelete)->Arg(10000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoGroupMove)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

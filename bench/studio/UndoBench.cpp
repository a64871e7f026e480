// The history of wfstudio on routes of 10,000 and 100,000 elements, built
// on the designer's descriptions of its edits.
//
// BM_GroupMove/elements/nodes: a group of nodes moved through the
// designer's door as one drag is (the nodes and their lines noted, moved,
// described, recorded as one step); edit_ms is that whole edit, commit_ms
// what follows the last change (the records after, the description, the
// step pushed): what the release of a drag costs. The undo is timed (the records
// put back, the canvas repainted, the counts shown); redo between the
// iterations is not. BM_UndoDelete: one node deleted with its lines, the
// undo timed. x_goal is the slowest undo over its goal (50 ms), commit_goal
// the commit over its goal (2 ms at 10,000 elements, 20 ms at 100,000).
// held_kb is what the history holds.
//
// BM_OpenOverLoaded: the route opened into an empty window and over the
// same route already shown, in one run; over_empty is their ratio (goal at
// most 1.2).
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

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Times the undo of the stack's one step on every iteration, redoing it
// between them; the slowest undo in seconds.
double TimeUndoRedo(benchmark::State& state, QUndoStack& stack) {
    double slowest = 0;
    for (auto _ : state) {
        // The step put back and the canvas repainted; the validation the
        // window schedules afterwards is not part of the undo.
        const auto start = Clock::now();
        stack.undo();
        const double seconds = MsSince(start) / 1000.0;
        QCoreApplication::processEvents();
        slowest = std::max(slowest, seconds);
        state.SetIterationTime(seconds);
        stack.redo();
        QCoreApplication::processEvents();
    }
    return slowest;
}

// When the last change of an edit was made: what follows until the edit
// returns is its commit (the records after, the description, the step).
Clock::time_point g_changed;

// The window opened on a generated route, one edit made (timed whole, and
// from its last change on), and its undo timed.
void TimeOneStep(benchmark::State& state, const char* what,
                 const std::function<void(CWfDesignerView&)>& edit) {
    const int elements = static_cast<int>(state.range(0));
    wfbench::StudioOnRoute studio(elements);
    CStudioWindow& window = studio.window;
    CWfDesignerView* view = window.Canvas()->View();
    const auto editStart = Clock::now();
    g_changed = editStart;
    edit(*view);
    const double editMs = MsSince(editStart);
    const double commitMs = MsSince(g_changed);
    QCoreApplication::processEvents();
    QUndoStack& stack = window.History()->Stack();
    if (stack.count() != 1)
        state.SkipWithError(
            (std::string("the ") + what + " was not one step of the history").c_str());
    const double slowest = TimeUndoRedo(state, stack);
    state.counters["x_goal"] = slowest / 0.050;
    state.counters["edit_ms"] = editMs;
    state.counters["commit_ms"] = commitMs;
    state.counters["commit_goal"] = commitMs / (elements > 10000 ? 20.0 : 2.0);
    state.counters["held_kb"] = static_cast<double>(window.History()->HeldBytes()) / 1024.0;
    window.History()->Reset();
}

void BM_GroupMove(benchmark::State& state) {
    const std::size_t count = static_cast<std::size_t>(state.range(1));
    TimeOneStep(state, "group move", [count](CWfDesignerView& view) {
        std::vector<CDrawObject*> group;
        for (CDrawObject* e : view.GetProcess()->GetAllElements())
            if (AsWorkNode(e) && group.size() < count) group.push_back(e);
        view.DoEdit(CWfDesignerView::EditKind::GroupMove, [&] {
            // As a drag notes them at its first mouse step.
            view.NoteWithLines(group);
            for (CDrawObject* n : group) n->Move(CPoint(0, 0), CPoint(30, 20));
            g_changed = Clock::now();
        });
    });
}

void BM_UndoDelete(benchmark::State& state) {
    TimeOneStep(state, "delete", [](CWfDesignerView& view) {
        view.LocateNodeByID(u"1");
        view.OnDeleteObj();
    });
}

void BM_OpenOverLoaded(benchmark::State& state) {
    const std::string route = wfbench::WriteStudioRoute(static_cast<int>(state.range(0)));
    const QString path = QString::fromStdString(route);
    CQtBinding binding;
    CStudioWindow empty(binding, wfbench::StudioBenchOptions());
    CStudioWindow loaded(binding, wfbench::StudioBenchOptions());
    empty.show();
    loaded.show();
    loaded.OpenFile(path);
    QCoreApplication::processEvents();
    double intoEmpty = 0, overLoaded = 0;
    for (auto _ : state) {
        empty.NewRoute();
        QCoreApplication::processEvents();
        auto start = Clock::now();
        empty.OpenFile(path);
        QCoreApplication::processEvents();
        const double a = MsSince(start);
        start = Clock::now();
        loaded.OpenFile(path);
        QCoreApplication::processEvents();
        const double b = MsSince(start);
        intoEmpty += a;
        overLoaded += b;
        state.SetIterationTime(b / 1000.0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["into_empty_ms"] = intoEmpty / n;
    state.counters["over_loaded_ms"] = overLoaded / n;
    state.counters["over_empty"] = overLoaded / intoEmpty;
    std::filesystem::remove(route);
}

}  // namespace

BENCHMARK(BM_GroupMove)
    ->Args({10000, 50})
    ->Args({10000, 1000})
    ->Args({100000, 50})
    ->Args({100000, 1000})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoDelete)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOverLoaded)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

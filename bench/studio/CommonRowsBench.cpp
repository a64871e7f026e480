// The properties dock on a multiple selection of wfstudio, on routes of
// 10,000 and 100,000 elements.
//
// BM_CommonRows/elements: every element selected at once (Ctrl+A: each
// element's page made and the rows they have in common shown), timed as
// select_ms; then one common row edited and applied to all of them as one
// step (apply_ms) and that step undone (undo_ms, the dock shown again).
// x_goal is the slowest over its goal: the selection 100 ms, the apply and
// the undo 200 ms each at 10,000 elements, ten times that at 100,000.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QUndoStack>

#include <algorithm>
#include <chrono>

#include "CCanvasHost.h"
#include "CCommonPropertyRows.h"
#include "CPropertiesDock.h"
#include "CStudioHistory.h"
#include "designer/CWfDesignerView.h"
#include "studio/StudioBench.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

CPropertyRow* Description(CCommonPropertyRows& rows) {
    CPropertyRow* basic = rows.GetProperty(0);
    for (int i = 0; basic && i < basic->GetSubItemsCount(); ++i)
        if (basic->GetSubItem(i)->GetName() == u"描述") return basic->GetSubItem(i);
    return nullptr;
}

void BM_CommonRows(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    wfbench::StudioOnRoute studio(elements);
    CStudioWindow& window = studio.window;
    CWfDesignerView* view = window.Canvas()->View();
    CPropertiesDock* dock = window.Properties();
    double select = 0, apply = 0, undo = 0;
    int round = 0;
    for (auto _ : state) {
        view->ClearSelection();
        dock->Clear();
        auto start = Clock::now();
        view->SelectAll();
        const double s = MsSince(start);
        CPropertyRow* row = dock->Common() ? Description(*dock->Common()) : nullptr;
        if (!row) {
            state.SkipWithError("no common rows were shown");
            return;
        }
        row->SetValueFromText(u"批量 " + std::u16string(1, char16_t(u'0' + round++ % 10)));
        // The undone step of the round before is dropped: the index tells.
        const int steps = window.History()->Stack().index();
        start = Clock::now();
        const QString failure = dock->Apply();
        const double a = MsSince(start);
        if (window.History()->Stack().index() != steps + 1) {
            state.SkipWithError(("the edit was not one step of the history " +
                                 failure.toStdString()).c_str());
            return;
        }
        start = Clock::now();
        window.History()->Stack().undo();
        const double u = MsSince(start);
        QCoreApplication::processEvents();
        select = std::max(select, s);
        apply = std::max(apply, a);
        undo = std::max(undo, u);
        state.SetIterationTime((s + a + u) / 1000.0);
    }
    state.counters["select_ms"] = select;
    state.counters["apply_ms"] = apply;
    state.counters["undo_ms"] = undo;
    const double scale = elements > 10000 ? 10.0 : 1.0;
    state.counters["x_goal"] = std::max(select / (100.0 * scale), std::max(apply, undo) / (200.0 * scale));
    window.History()->Reset();
}

}  // namespace

BENCHMARK(BM_CommonRows)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The overview dock of wfstudio on routes of 10,000 and 100,000 elements.
//
// BM_OverviewAfterScroll: the canvas scrolled by a step (alternately down
// and back), then what the overview does about it: it follows the canvas
// (its picture is checked and left as it is, the rectangle placed again)
// and paints itself as its paint event does. The canvas's own paint is not
// part of it. x_goal is the mean over the goal of 2 ms.
//
// BM_OverviewAfterMove: one node moved through the designer's door (the
// edit itself and the canvas's repaint untimed), then the overview brought
// up to date as after the canvas's paint: the kept elements paired with the
// drawn ones and the changed boxes drawn again, and the widget painted.
//
// BM_OverviewWhole: the whole picture made from the painter's kept
// elements, as after opening a route.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <chrono>

#include "CCanvasHost.h"
#include "COverviewDock.h"
#include "COverviewView.h"
#include "CStudioWindow.h"
#include "designer/CWfDesignerView.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "studio/StudioBench.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The window on the route, its canvas painted and the overview drawn.
COverviewView& SettledOverview(wfbench::StudioOnRoute& studio) {
    for (int i = 0; i < 4; ++i) {
        studio.window.Canvas()->Redraw();
        QCoreApplication::processEvents();
    }
    COverviewView& overview = *studio.window.Overview()->View();
    overview.Sync();
    return overview;
}

void PaintOverview(COverviewView& overview, QImage& into) {
    QPainter p(&into);
    overview.PaintOn(p, into.rect());
}

void BM_OverviewAfterScroll(benchmark::State& state) {
    wfbench::StudioOnRoute studio(static_cast<int>(state.range(0)));
    COverviewView& overview = SettledOverview(studio);
    CWfDesignerView& view = *studio.window.Canvas()->View();
    QImage into(overview.size(), QImage::Format_RGB32);
    int step = 0;
    double total = 0;
    for (auto _ : state) {
        view.ScrollToDevice(CPoint(0, (step++ % 2) * 200));
        const auto start = Clock::now();
        overview.Sync();
        PaintOverview(overview, into);
        const double seconds = SecondsSince(start);
        total += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["x_goal"] = total / static_cast<double>(state.iterations()) / 0.002;
}

void BM_OverviewAfterMove(benchmark::State& state) {
    wfbench::StudioOnRoute studio(static_cast<int>(state.range(0)));
    COverviewView& overview = SettledOverview(studio);
    CWfDesignerView& view = *studio.window.Canvas()->View();
    std::vector<CDrawObject*> node;
    for (CDrawObject* e : view.GetProcess()->GetAllElements())
        if (AsWorkNode(e) && node.empty()) node.push_back(e);
    QImage into(overview.size(), QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        const int dy = (step++ % 2) ? -40 : 40;
        view.DoEdit(CWfDesignerView::EditKind::Move, [&] {
            view.NoteWithLines(node);
            node.front()->Move(CPoint(0, 0), CPoint(0, dy));
        });
        // The canvas paints; the overview's turn comes after its paint.
        view.Invalidate(false);
        view.UpdateWindow();
        const auto start = Clock::now();
        overview.Sync();
        PaintOverview(overview, into);
        state.SetIterationTime(SecondsSince(start));
        if (overview.Picture().LastWhole()) state.SkipWithError("the picture was made anew");
        QCoreApplication::processEvents();
    }
}

void BM_OverviewWhole(benchmark::State& state) {
    wfbench::StudioOnRoute studio(static_cast<int>(state.range(0)));
    COverviewView& overview = SettledOverview(studio);
    for (auto _ : state) {
        overview.DrawAnew();
        const auto start = Clock::now();
        overview.Sync();
        state.SetIterationTime(SecondsSince(start));
    }
}

}  // namespace

BENCHMARK(BM_OverviewAfterScroll)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverviewAfterMove)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverviewWhole)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

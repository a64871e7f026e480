// The search bar of wfstudio on routes of 10,000 and 100,000 elements:
// one keystroke in the query field to the results shown, the window's
// events handled to the end of that keystroke's painting (what the planner
// waits for before the next frame).
//
// BM_SearchKeystroke/elements/broad: the bar open on the route, its index
// built; each iteration types one character or takes it away again
// (Backspace), timed alike. broad 0: the query names one node and its
// like ("工序4242" and "工序42427"), a few matches; broad 1: every node
// matches ("工" and "工序"), half the route in the list. x_goal is the
// slowest keystroke over its goal (16 ms, one frame); matches the number
// of matches of the longer query.
//
// BM_SearchOpen/elements: Ctrl+F on a route just opened: the index read
// from the whole route (texts folded, captions looked up) and the bar
// shown; the open before it is not timed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <chrono>

#include "CSearchBar.h"
#include "CSearchResults.h"
#include "studio/StudioBench.h"

namespace {

using Clock = std::chrono::steady_clock;

void Key(QWidget* field, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &release);
}

void BM_SearchKeystroke(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    const bool broad = state.range(1) != 0;
    wfbench::StudioOnRoute studio(elements);
    CSearchBar* bar = studio.window.Search();
    bar->FindAction()->trigger();
    QLineEdit* field = bar->QueryField();
    field->setText(broad ? QStringLiteral("工") : QStringLiteral("工序4242"));
    QCoreApplication::processEvents();
    const QString added = broad ? QStringLiteral("序") : QStringLiteral("7");
    double slowest = 0, total = 0;
    std::size_t matches = 0;
    bool longer = false;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (longer) Key(field, Qt::Key_Backspace, QString());
        else Key(field, Qt::Key_unknown, added);
        QCoreApplication::processEvents();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!longer) matches = bar->Results().Matches().size();
        longer = !longer;
        slowest = std::max(slowest, seconds);
        total += seconds;
        state.SetIterationTime(seconds);
    }
    if (field->text().isEmpty()) state.SkipWithError("the keystrokes did not reach the field");
    state.counters["mean_ms"] = 1000.0 * total / static_cast<double>(state.iterations());
    state.counters["slowest_ms"] = 1000.0 * slowest;
    state.counters["x_goal"] = slowest / 0.016;
    state.counters["matches"] = static_cast<double>(matches);
}

void BM_SearchOpen(benchmark::State& state) {
    wfbench::StudioOnRoute studio(static_cast<int>(state.range(0)));
    CSearchBar* bar = studio.window.Search();
    for (auto _ : state) {
        bar->Close();
        studio.window.OpenFile(QString::fromStdString(studio.route));
        QCoreApplication::processEvents();
        const auto start = Clock::now();
        bar->FindAction()->trigger();
        QCoreApplication::processEvents();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["entries"] = static_cast<double>(bar->Index().Size());
}

}  // namespace

BENCHMARK(BM_SearchOpen)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystroke)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

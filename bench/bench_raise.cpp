// Cost of raising a coded exception through the raise sequence, against a
// plain throw of the same exception (the anchor): without marker files the
// sequence only checks for them; with the stack marker it walks and
// symbolises the stack.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "foundation/RaiseException.h"

namespace {

double g_anchorNs = 0;

std::string MarkerStem() {
    std::filesystem::path stem = std::filesystem::read_symlink("/proc/self/exe");
    return stem.replace_extension().string();
}

template <typename Raise>
double LoopNs(benchmark::State& state, Raise raise) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        try {
            raise();
        } catch (const CVantorException& e) {
            benchmark::DoNotOptimize(e.GetCode());
        }
    }
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / static_cast<double>(state.iterations());
}

void ReportRatio(benchmark::State& state, double ns) {
    if (g_anchorNs > 0) state.counters["x_anchor"] = ns / g_anchorNs;
}

void BM_PlainThrowAnchor(benchmark::State& state) {
    g_anchorNs = LoopNs(state, [] {
        throw CVantorException(wf::kJsonMemberAbsent, u"json member [a] not exist!");
    });
}

void BM_RaiseWithoutMarkers(benchmark::State& state) {
    ReportRatio(state, LoopNs(state, [] {
                    RaiseVantorException(wf::kJsonMemberAbsent, u"json member [a] not exist!");
                }));
}

void BM_RaiseWithStackTrace(benchmark::State& state) {
    const std::string marker = MarkerStem() + ".pdb";
    std::ofstream(marker).put('\n');
    ReportRatio(state, LoopNs(state, [] {
                    RaiseVantorException(wf::kJsonMemberAbsent, u"json member [a] not exist!");
                }));
    std::filesystem::remove(marker);
}

}  // namespace

BENCHMARK(BM_PlainThrowAnchor);
BENCHMARK(BM_RaiseWithoutMarkers);
BENCHMARK(BM_RaiseWithStackTrace)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

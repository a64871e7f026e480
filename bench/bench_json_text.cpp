// Reading and writing the JSON text of a generated route of 100,000 nodes
// (83 MB compact, 165 MB indented) against RapidJSON alone parsing and
// writing the same text, measured in the same run.
//
// Counters:
//   ms_ours, ms_rapidjson  time per text
//   x_rapidjson            ours / RapidJSON's
//   MB_per_s               text bytes per second, ours
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "bench/RouteGenerator.h"
#include "foundation/CJsonObject.h"

namespace {

constexpr int kNodes = 100000;

// Both texts are built on the first call, whichever is asked for, and live until the program ends,
// so callers may keep the reference. The benchmarks call this before their timed loop, which keeps
// generation out of the figures.
const std::string& RouteText(bool indented) {
    static const std::string compact = wfbench::MakeRoute(kNodes);
    static const std::string pretty = wfbench::Indented(compact);
    return indented ? pretty : compact;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Runs ours and RapidJSON's once per iteration; ours is the measured time.
template <class Ours, class Anchor>
void Compare(benchmark::State& state, size_t bytes, Ours ours, Anchor anchor) {
    // Sums over the iterations, so the counters below are means, not least times.
    double oursTotal = 0, anchorTotal = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        anchor();
        const auto t1 = std::chrono::steady_clock::now();
        ours();
        const auto t2 = std::chrono::steady_clock::now();
        anchorTotal += Seconds(t1 - t0);
        oursTotal += Seconds(t2 - t1);
        // Takes effect because the registrations ask for UseManualTime; without it the reported
        // time would include the anchor's share of each iteration.
        state.SetIterationTime(Seconds(t2 - t1));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ms_ours"] = 1000 * oursTotal / n;
    state.counters["ms_rapidjson"] = 1000 * anchorTotal / n;
    // The iteration count cancels out, so the ratio of the totals equals the ratio of the means.
    state.counters["x_rapidjson"] = oursTotal / anchorTotal;
    // For example, 83,000,000 bytes at a mean of 0.5 s give 83 / 0.5 = 166.
    state.counters["MB_per_s"] = bytes / 1e6 / (oursTotal / n);
}

void BM_ReadText(benchmark::State& state) {
    const std::string& text = RouteText(state.range(0) != 0);
    Compare(
        state, text.size(),
        [&] {
            // Constructed inside the lambda, so its teardown is timed too, as is that of the
            // RapidJSON document below.
            CJsonObject json;
            json.CreateFromUtf8(text);
            benchmark::DoNotOptimize(json.GetValue());
        },
        [&] {
            rapidjson::Document d;
            d.Parse(text.c_str(), text.size());
            benchmark::DoNotOptimize(d.HasParseError());
        });
}

void BM_ToJsonUtf8(benchmark::State& state) {
    const bool pretty = state.range(0) != 0;
    CJsonObject json;
    // Both sides parse the compact text once, outside the timed loop; indentation comes only from
    // the writers.
    json.CreateFromUtf8(RouteText(false));
    rapidjson::Document d;
    d.Parse(RouteText(false).c_str());
    Compare(
        state, RouteText(pretty).size(),
        [&] { benchmark::DoNotOptimize(json.ToJsonUtf8(pretty).size()); },
        [&] {
            // A new buffer each time puts its growth and release into the anchor's time.
            rapidjson::StringBuffer buffer;
            if (pretty) {
                rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
                // RapidJSON indents by four spaces unless told otherwise, which would make the
                // anchor write more bytes.
                w.SetIndent(' ', 2);
                d.Accept(w);
            } else {
                rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
                d.Accept(w);
            }
            benchmark::DoNotOptimize(buffer.GetSize());
        });
}

// Arguments: 0 compact, 1 indented.
BENCHMARK(BM_ReadText)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_ToJsonUtf8)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

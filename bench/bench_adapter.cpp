// Load + validate + save of generated routes against RapidJSON alone reading
// and parsing the same file and writing the same output text, measured in the
// same run; and (BM_Check) what `wfdesigner check` does against RapidJSON
// reading and parsing the file and walking its lines. Our side does what
// `wfdesigner save` does: it reads the file once, loads the records from that
// document and saves into it. Routes (the third argument): /0 chains of operations, three
// work steps in a chain before each operation, one line per node (the last
// operation ends the route); /1 all operations but one leading into that
// one; /2 all work steps leading into one operation. The input text is
// compact (/0) or indented as the tool saves route files (/1).
//
// Counters (times are the least of the iterations: on a shared machine the
// noise only ever adds time, and the least disturbed run is the cost):
//   x_rapidjson  our time / RapidJSON's time for the same files, the median
//                of the iterations' ratios (each iteration runs both, so a
//                slow spell of the machine falls on both sides)
//   x_rapidjson_text_given  the same with RapidJSON given the text in
//                memory rather than reading the file
//   x_previous   our time / our time at the previous (10 times smaller) size
//   x_previous_rapidjson  the same for RapidJSON's time: how far the machine
//                itself (caches, page faults) departs from linear growth
//   peak_x_input peak heap in use during load + validate + save + writing
//                the file (streamed, as the tool writes it), above what was
//                in use before, / size of the input text
//   peak_rapidjson_x_input  the same for RapidJSON's read, parse and write
//                into a string (the text it reads counted)
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "adapters/C3DWfDataAdapter.h"
#include "bench/AnchorReadFile.h"
#include "bench/AnchorRouteWalk.h"
#include "bench/RouteGenerator.h"
#include "model/CDrawProcess.h"
#include "platform/CString.h"

// ---------------------------------------------------------------------------
// Heap accounting: the program's malloc family forwards to the C library's and
// counts usable bytes while counting is on.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long long> g_inUse{0};
std::atomic<long long> g_peak{0};

void Count(long long delta) {
    const long long now = g_inUse.fetch_add(delta, std::memory_order_relaxed) + delta;
    long long peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {}
}
void Allocated(void* p) {
    if (p && g_counting.load(std::memory_order_relaxed))
        Count(static_cast<long long>(malloc_usable_size(p)));
}
void Freeing(void* p) {
    if (p && g_counting.load(std::memory_order_relaxed))
        Count(-static_cast<long long>(malloc_usable_size(p)));
}
}  // namespace

extern "C" {
void* malloc(size_t n) {
    void* p = __libc_malloc(n);
    Allocated(p);
    return p;
}
void* calloc(size_t n, size_t m) {
    void* p = __libc_calloc(n, m);
    Allocated(p);
    return p;
}
void* realloc(void* old, size_t n) {
    Freeing(old);
    void* p = __libc_realloc(old, n);
    Allocated(p ? p : (n ? old : nullptr));  // a failed realloc keeps the old block
    return p;
}
void free(void* p) {
    Freeing(p);
    __libc_free(p);
}
void* memalign(size_t a, size_t n) {
    void* p = __libc_memalign(a, n);
    Allocated(p);
    return p;
}
void* aligned_alloc(size_t a, size_t n) { return memalign(a, n); }
int posix_memalign(void** out, size_t a, size_t n) {
    void* p = memalign(a, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
}

namespace {

using wfbench::Indented;
using wfbench::MakeShape;
using wfbench::Shape;
using Writer = wfbench::Writer;

struct Fixture {
    ~Fixture() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove(path, ec);
    }
    std::string input;
    std::string path;
    std::string expectedOutput;
    rapidjson::Document output;
};

using Key = std::tuple<int, bool, int>;

// Our path: read the file, load, validate and save into the document read,
// write the output text (into a string, or streamed into the file outPath as
// `wfdesigner save` writes it).
size_t LoadValidateSave(const std::string& path, CDrawProcess& p, std::string* text = nullptr,
                        const std::string* outPath = nullptr) {
    C3DWfDataAdapter a(&p);
    CJsonObject document;
    document.CreateFromFile(platform::FromUtf8(path), C3DWfDataAdapter::RouteReading(true));
    if (a.LoadWFTakingFrom(document) != 0 || a.SaveWFTakingRecords(document) != 0) return 0;
    if (outPath) {
        document.SaveToFile(platform::FromUtf8(*outPath));
        return 1;
    }
    const std::string out = document.ToJsonUtf8();
    if (text) *text = out;
    return out.size();
}

// What `wfdesigner check` does: read the file keeping what the check reads,
// load taking the records, run the rules. Returns the code.
LONG ReadLoadCheck(const std::string& path, CDrawProcess& p) {
    C3DWfDataAdapter a(&p);
    CJsonObject document;
    document.CreateFromFile(platform::FromUtf8(path), C3DWfDataAdapter::RouteReading(false));
    const LONG code = a.LoadWFTakingFrom(document);
    return code != 0 ? code : a.CheckWF();
}

// The route of a size and shape, its file and the output our save writes
// for it. Only the latest is kept: the largest take gigabytes.
Fixture& Route(int nodes, bool indented, int shape) {
    static std::unique_ptr<Fixture> latest;
    static Key latestKey;
    const Key key{nodes, indented, shape};
    if (latest && latestKey == key) return *latest;
    latest.reset();
    latest = std::make_unique<Fixture>();
    latestKey = key;
    Fixture& f = *latest;
    const std::string compact = MakeShape(static_cast<Shape>(shape), nodes);
    f.input = indented ? Indented(compact) : compact;
    f.path = (std::filesystem::temp_directory_path() /
              ("bench_adapter_" + std::to_string(getpid()) + "_" + std::to_string(nodes) + "_" +
               std::to_string(indented) + "_" + std::to_string(shape) + ".json"))
                 .string();
    std::ofstream(f.path, std::ios::binary) << f.input;
    CDrawProcess p;
    if (LoadValidateSave(f.path, p, &f.expectedOutput) == 0) {
        std::fprintf(stderr, "generated route of %d nodes does not save\n", nodes);
        std::abort();
    }
    f.output.Parse(f.expectedOutput.c_str(), f.expectedOutput.size());
    return f;
}

// The anchors read the route file as the whole-process anchor does, so
// that both sides read what they parse; given the text, they parse the
// fixture's copy of it instead (the x_rapidjson_text_given counter).
size_t RapidJsonOnly(const Fixture& f, bool textGiven = false) {
    std::string text;
    if (!textGiven && !wfbench::ReadAll(f.path.c_str(), text)) return 0;
    const std::string& input = textGiven ? f.input : text;
    rapidjson::Document d;
    d.Parse(input.c_str(), input.size());
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    f.output.Accept(w);
    return buffer.GetSize() + (d.HasParseError() ? 0 : 1);
}

long long RapidJsonCheck(const Fixture& f, bool textGiven = false) {
    std::string text;
    if (!textGiven && !wfbench::ReadAll(f.path.c_str(), text)) return -1;
    const std::string& input = textGiven ? f.input : text;
    rapidjson::Document d;
    d.Parse(input.c_str(), input.size());
    return d.HasParseError() ? -1 : wfbench::AnchorRouteWalk(d);
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Peak heap of one run of work above what was in use before, over the size
// of the input text.
template <class Work>
double PeakOf(const Fixture& f, Work&& work) {
    g_peak = g_inUse.load();
    const long long before = g_inUse.load();
    g_counting = true;
    work();
    g_counting = false;
    return static_cast<double>(g_peak.load() - before) / f.input.size();
}

// The median of a list of ratios (sorted here).
double Median(std::vector<double>& ratios) {
    std::sort(ratios.begin(), ratios.end());
    const size_t n = ratios.size();
    return n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
}

// Times ours beside the anchor in every iteration (the anchor first, then
// the anchor given the text) and sets the counters of the head comment;
// what tells the save from the check in x_previous.
template <class Ours, class Anchor>
void TimeAgainstAnchor(benchmark::State& state, const Fixture& f, const char* what, Ours&& ours,
                       Anchor&& anchor) {
    const int nodes = static_cast<int>(state.range(0));
    std::vector<double> oursTimes, anchorTimes, ratios, textGivenRatios;
    // Each side starts from a heap that has given its free memory back:
    // neither runs in pages the other, or the last iteration, faulted in.
    auto timed = [](auto&& work) {
        malloc_trim(0);
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(work());
        return Seconds(std::chrono::steady_clock::now() - t0);
    };
    for (auto _ : state) {
        anchorTimes.push_back(timed([&] { return anchor(false); }));
        const double textGiven = timed([&] { return anchor(true); });
        CDrawProcess p;
        oursTimes.push_back(timed([&] { return ours(p); }));
        ratios.push_back(oursTimes.back() / anchorTimes.back());
        textGivenRatios.push_back(oursTimes.back() / textGiven);
        state.SetIterationTime(oursTimes.back());
        // The container's teardown is not part of the measured path.
    }
    const double least = *std::min_element(oursTimes.begin(), oursTimes.end());
    const double leastAnchor = *std::min_element(anchorTimes.begin(), anchorTimes.end());
    static std::map<std::tuple<std::string, int, bool, int>, std::pair<double, double>> perSize;
    const bool indented = state.range(1) != 0;
    const int shape = static_cast<int>(state.range(2));
    perSize[{what, nodes, indented, shape}] = {least, leastAnchor};
    state.counters["ms_ours"] = 1000 * least;
    state.counters["ms_rapidjson"] = 1000 * leastAnchor;
    state.counters["x_rapidjson"] = Median(ratios);
    state.counters["x_rapidjson_text_given"] = Median(textGivenRatios);
    if (auto it = perSize.find({what, nodes / 10, indented, shape}); it != perSize.end()) {
        state.counters["x_previous"] = least / it->second.first;
        state.counters["x_previous_rapidjson"] = leastAnchor / it->second.second;
    }
    state.counters["input_MB"] = f.input.size() / 1e6;
}

void BM_LoadValidateSave(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const bool indented = state.range(1) != 0;
    const int shape = static_cast<int>(state.range(2));
    Fixture& f = Route(nodes, indented, shape);

    // Peak heap of one run apart from the timed ones, writing the file as
    // `wfdesigner save` does; and RapidJSON's, which holds the parsed input
    // and the whole output text.
    {
        const std::string out = f.path + ".out";
        CDrawProcess p;
        state.counters["peak_x_input"] = PeakOf(
            f, [&] { benchmark::DoNotOptimize(LoadValidateSave(f.path, p, nullptr, &out)); });
        std::error_code ec;
        std::filesystem::remove(out, ec);
        state.counters["peak_rapidjson_x_input"] =
            PeakOf(f, [&] { benchmark::DoNotOptimize(RapidJsonOnly(f)); });
    }
    TimeAgainstAnchor(
        state, f, "save", [&f](CDrawProcess& p) { return LoadValidateSave(f.path, p); },
        [&f](bool textGiven) { return RapidJsonOnly(f, textGiven); });
}

// `wfdesigner check` beside RapidJSON parsing the input and walking its
// lines (AnchorRouteWalk.h).
void BM_Check(benchmark::State& state) {
    Fixture& f = Route(static_cast<int>(state.range(0)), state.range(1) != 0,
                       static_cast<int>(state.range(2)));
    {
        CDrawProcess p;
        state.counters["peak_x_input"] =
            PeakOf(f, [&] { benchmark::DoNotOptimize(ReadLoadCheck(f.path, p)); });
        state.counters["peak_rapidjson_x_input"] =
            PeakOf(f, [&] { benchmark::DoNotOptimize(RapidJsonCheck(f)); });
    }
    TimeAgainstAnchor(
        state, f, "check", [&f](CDrawProcess& p) { return ReadLoadCheck(f.path, p); },
        [&f](bool textGiven) { return RapidJsonCheck(f, textGiven); });
}

BENCHMARK(BM_LoadValidateSave)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}, {0}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_LoadValidateSave)
    ->ArgsProduct({{1000, 10000, 100000}, {0}, {1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
// A million nodes take over ten seconds a run and gigabytes: three runs
// each. The figures are the least of the runs, and the smaller sizes run
// several times each, so with only two a single slow spell of the machine
// would tilt x_previous.
BENCHMARK(BM_LoadValidateSave)
    ->ArgsProduct({{1000000}, {0}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK(BM_Check)
    ->ArgsProduct({{1000, 10000, 100000}, {0}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_Check)
    ->ArgsProduct({{1000000}, {0}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

// The compare of two versions of a route (`wfdesigner diff OLD NEW`: read
// and load both files, pair the elements by identifier, compare them and
// write the report) against `wfdesigner check` of both files in the same
// run (read keeping what the rules read, load, run the rules), the anchor.
// The routes are the generated chains of RouteGenerator.h, the new one with
// about 3 per cent of its elements changed: renamed, moved, re-stationed
// nodes, a removed and a re-connected line, an added step.
//
// The ratio of the compare to the two checks at the same size is printed at
// the end; the sizes show whether the time grows with the route alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "adapters/C3DWfDataAdapter.h"
#include "adapters/CWfRouteDiff.h"
#include "adapters/CWfRouteDiffReport.h"
#include "bench/RouteGenerator.h"
#include "bench/RunTimesReporter.h"
#include "foundation/CJsonObject.h"
#include "model/CDrawProcess.h"
#include "platform/CString.h"

namespace {

// The generated route with a change at every 100th node of each kind of
// change (3 in 100 nodes changed in all) and a few lines changed.
std::string Changed(const std::string& text) {
    rapidjson::Document d;
    d.Parse(text.c_str(), text.size());
    auto& a = d.GetAllocator();
    rapidjson::Value& ops = d["WorkNodes"];
    for (rapidjson::SizeType i = 0; i < ops.Size(); ++i) {
        rapidjson::Value& op = ops[i];
        if (i % 25 == 0) op["name"].SetString("改名的工序", a);
        if (i % 25 == 8) {
            op["Location"][0] = op["Location"][0].GetInt() + 30;
            op["RectShape"][0] = op["RectShape"][0].GetInt() + 30;
            op["RectShape"][3] = op["RectShape"][3].GetInt() + 30;
        }
        if (i % 25 == 16) op["Next"][1]["station_id"].SetString("ST-QC-01", a);
    }
    rapidjson::Value& lines = d["WorkLines"];
    lines[lines.Size() / 3]["EndID"].SetString(lines[lines.Size() / 3]["StartID"].GetString(), a);
    lines.Erase(lines.Begin() + lines.Size() / 2);
    rapidjson::Value step(ops[0]["Next"][0], a);
    step["id"].SetString("9999999", a);
    ops[0]["Next"].PushBack(step, a);
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    d.Accept(w);
    return std::string(b.GetString(), b.GetSize());
}

struct Files {
    std::string oldPath, newPath;
    ~Files() {
        std::error_code ec;
        std::filesystem::remove(oldPath, ec);
        std::filesystem::remove(newPath, ec);
    }
};

void Write(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size()) std::abort();
    std::fclose(f);
}

// The two route files of a size, written once, indented as the tool saves.
const Files& FilesOf(int nodes) {
    static std::map<int, std::unique_ptr<Files>> files;
    auto& f = files[nodes];
    if (!f) {
        f = std::make_unique<Files>();
        const std::string dir = std::filesystem::temp_directory_path().string();
        f->oldPath = dir + "/bench_diff_old_" + std::to_string(nodes) + ".json";
        f->newPath = dir + "/bench_diff_new_" + std::to_string(nodes) + ".json";
        const std::string route = wfbench::MakeRoute(nodes);
        Write(f->oldPath, wfbench::Indented(route));
        Write(f->newPath, wfbench::Indented(Changed(route)));
    }
    return *f;
}

// What `wfdesigner check` does with one file; returns the code.
LONG ReadLoadCheck(const std::string& path) {
    CDrawProcess process;
    C3DWfDataAdapter adapter(&process);
    CJsonObject document;
    document.CreateFromFile(platform::FromUtf8(path), C3DWfDataAdapter::RouteReading(false));
    const LONG code = adapter.LoadWFTakingFrom(document);
    return code != 0 ? code : adapter.CheckWF();
}

void BM_CheckBothAnchor(benchmark::State& state) {
    const Files& f = FilesOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const LONG a = ReadLoadCheck(f.oldPath), b = ReadLoadCheck(f.newPath);
        if (a != 0) state.SkipWithError("the old route does not pass the check");
        benchmark::DoNotOptimize(a + b);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Diff(benchmark::State& state) {
    const Files& f = FilesOf(static_cast<int>(state.range(0)));
    std::size_t differences = 0;
    for (auto _ : state) {
        CDrawProcess before, after;
        if (CWfRouteDiff::LoadRoute(platform::FromUtf8(f.oldPath), before) != 0 ||
            CWfRouteDiff::LoadRoute(platform::FromUtf8(f.newPath), after) != 0)
            state.SkipWithError("a route does not load");
        const CWfRouteDiff diff = CWfRouteDiff::Compare(before, after);
        const std::string report = CWfRouteDiffReport::Text(diff);
        differences = diff.Differences().size();
        benchmark::DoNotOptimize(report.data());
    }
    state.counters["differences"] = static_cast<double>(differences);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_CheckBothAnchor)->Apply(Sizes);
BENCHMARK(BM_Diff)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    CAnchorRatioReporter reporter({{"BM_Diff/", "BM_CheckBothAnchor/"}}, "check x2");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// The `stations` command listing catalogues of 6,000 and 60,000 stations,
// run as a process as a user runs it (output to /dev/null). The anchor is
// the same process listing an empty catalogue: start-up, configuration and
// the error file, which every run pays once.
//
// Counters: per_station_us = (time - anchor time) / stations; growth =
// per_station_us at 60,000 / per_station_us at 6,000 (1 is linear, a
// look-up per station that scans the items gives about 10; limit 3: the
// figure at 6,000 varies by a factor of two on a shared machine).
//
// The tool is found beside the benchmark's build folder
// (../apps/wfdesigner/wfdesigner) or at $WFDESIGNER_CLI.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path Tool() {
    if (const char* cli = std::getenv("WFDESIGNER_CLI"); cli && *cli) return cli;
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "apps" / "wfdesigner" /
           "wfdesigner";
}

// A folder holding ProductLine/WFStationItem.json with n stations in eight
// groups, each with an item; made once per size and kept for the run.
const fs::path& CatalogueOf(int n) {
    static std::map<int, fs::path> folders;
    fs::path& dir = folders[n];
    if (!dir.empty()) return dir;
    dir = fs::temp_directory_path() /
          ("wf-bench-stations-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    fs::create_directories(dir / "ProductLine");
    std::ofstream out(dir / "ProductLine" / "WFStationItem.json", std::ios::binary);
    out << "{\"ToolbarButtons\":[";
    for (int i = 0; i < n; ++i) {
        out << (i ? "," : "") << "{\"ID\":\"ST-" << i << "\",\"LineType\":\"线" << i % 8
            << "\",\"Image\":\"st_" << i << ".bmp\"}";
    }
    out << "],\"ToolbarButtonConfig\":{";
    for (int i = 0; i < n; ++i) {
        out << (i ? "," : "") << "\"ST-" << i << "\":{\"element_type\":0,\"default_text\":\"工位"
            << i << "\",\"image\":\"st_" << i << ".bmp\"}";
    }
    out << "}}";
    return dir;
}

std::map<int, double> g_ns;

void BM_StationsCommand(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string command = "'" + Tool().string() + "' stations --catalogue-dir '" +
                                CatalogueOf(n).string() + "' >/dev/null 2>&1";
    int status = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) status |= std::system(command.c_str());
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    if (status != 0) state.SkipWithError("the stations command failed");
    const double ns = spent.count() / static_cast<double>(state.iterations());
    g_ns[n] = ns;
    if (n > 0 && g_ns.count(0)) {
        const double perStation = (ns - g_ns[0]) / n / 1000.0;
        state.counters["per_station_us"] = perStation;
        if (n == 60000 && g_ns.count(6000)) {
            state.counters["growth"] = perStation / ((g_ns[6000] - g_ns[0]) / 6000 / 1000.0);
            state.counters["limit"] = 3;
        }
    }
}

}  // namespace

BENCHMARK(BM_StationsCommand)
    ->Arg(0)
    ->Arg(6000)
    ->Arg(60000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path(), ec)) {
        if (entry.path().filename().string().starts_with("wf-bench-stations-" +
                                                         std::to_string(::getpid()) + "-"))
            fs::remove_all(entry.path(), ec);
    }
    return 0;
}

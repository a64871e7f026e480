// The route sheet as CSV (`wfdesigner sheet ROUTE -o OUT.csv`) against the
// save of the same route (`wfdesigner save ROUTE OUT`, the anchor), both from
// the route file to the written file, on the generated chain of operations
// with three work steps each (RouteGenerator.h). The sheet reads the whole
// file, loads it, orders it, builds every node's property page from the
// bundled catalogue's items and writes the CSV; the save reads what it
// writes, validates, orders and writes the route document. Routes are
// measured without extended values and with three on every node. The catalogue is
// read once, as the command reads it once per run.
//
// The ratio to the save at the same size is printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>
#include <string>

#include "adapters/C3DWfDataAdapter.h"
#include "bench/RouteGenerator.h"
#include "bench/RunTimesReporter.h"
#include "editor/CWfRouteSheet.h"
#include "editor/CWfSheetCsv.h"
#include "foundation/CJsonObject.h"
#include "items/CWFStationItemHelper.h"
#include "model/CDrawProcess.h"
#include "platform/AtomicFile.h"
#include "platform/CString.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path dir = fs::temp_directory_path() / ("wf-bench-sheet-" + std::to_string(getpid()));
        fs::create_directories(dir);
        return dir;
    }();
    return folder;
}

// Gives every node of the route text extended values, as nodes edited in
// the property grid have.
std::string WithValues(const std::string& text) {
    rapidjson::Document route;
    route.Parse(text.c_str(), text.size());
    auto& a = route.GetAllocator();
    const auto give = [&a](rapidjson::Value& node) {
        rapidjson::Value values(rapidjson::kObjectType);
        values.AddMember("spindle_speed", 1200.0, a);
        values.AddMember("fixture_no", "J-01", a);
        values.AddMember("cycle_time", 45.5, a);
        node.AddMember("MasterObject", values, a);
    };
    for (auto& op : route["WorkNodes"].GetArray()) {
        for (auto& step : op["Next"].GetArray()) give(step);
        give(op);
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    route.Accept(w);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The route file of that many nodes, with extended values or without,
// written once.
std::string RouteFile(int nodes, bool values) {
    static std::map<std::pair<int, bool>, std::string> files;
    std::string& file = files[{nodes, values}];
    if (file.empty()) {
        file = (Folder() / ("route-" + std::to_string(nodes) + (values ? "-values" : "") + ".json"))
                   .string();
        const std::string text = wfbench::MakeRoute(nodes);
        if (!wf::WriteFileAtomically(file, values ? WithValues(text) : text)) std::abort();
    }
    return file;
}

const CWfSheetCatalogue& Catalogue() {
    static const CWfSheetCatalogue catalogue = [] {
        const fs::path previous = fs::current_path();
        fs::current_path(fs::path(WF_SOURCE_DIR) / "config");
        CWFStationItemHelper helper;
        helper.CreateFromFile();
        CWfSheetCatalogue read = CWfRouteSheet::ReadCatalogue(helper);
        fs::current_path(previous);
        return read;
    }();
    return catalogue;
}

void BM_SaveAnchor(benchmark::State& state) {
    const std::string route = RouteFile(static_cast<int>(state.range(0)), state.range(1) != 0);
    const std::u16string out = platform::FromUtf8((Folder() / "saved.json").string());
    for (auto _ : state) {
        CDrawProcess process;
        C3DWfDataAdapter adapter(&process);
        CJsonObject saved;
        saved.CreateFromFile(platform::FromUtf8(route), C3DWfDataAdapter::RouteReading(true));
        if (adapter.LoadWFTakingFrom(saved) != 0 || adapter.SaveWFTakingRecords(saved) != 0)
            state.SkipWithError("the generated route does not save");
        saved.SaveToFile(out);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SheetCsv(benchmark::State& state) {
    const std::string route = RouteFile(static_cast<int>(state.range(0)), state.range(1) != 0);
    const std::string out = (Folder() / "sheet.csv").string();
    const CWfSheetCatalogue& catalogue = Catalogue();
    size_t rows = 0;
    for (auto _ : state) {
        CDrawProcess process;
        C3DWfDataAdapter adapter(&process);
        CJsonObject document;
        document.CreateFromFile(platform::FromUtf8(route));
        if (adapter.LoadWFTakingFrom(document) != 0) state.SkipWithError("the route does not load");
        CWfRouteSheet sheet = CWfRouteSheet::Build(process, catalogue);
        sheet.m_routeName = platform::FromUtf8(route);
        sheet.m_date = CWfRouteSheet::Today();
        if (!wf::WriteFileAtomically(out, CWfSheetCsv::Write(sheet)))
            state.SkipWithError("the sheet cannot be written");
        rows = sheet.m_operations.size();
        for (const CWfSheetOperation& op : sheet.m_operations) rows += op.steps.size();
    }
    if (rows != static_cast<size_t>(state.range(0))) state.SkipWithError("rows are missing");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b) {
    // Second argument: 1 when every node holds extended values (each node's
    // page is then built on the node), 0 when none does (every node of a
    // station shows the station's default rows).
    b->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SaveAnchor)->Apply(Sizes);
BENCHMARK(BM_SheetCsv)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    CAnchorRatioReporter reporter({{"BM_SheetCsv/", "BM_SaveAnchor/"}}, "save");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    return 0;
}

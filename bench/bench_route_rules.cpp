// The route's rules on live routes of the generated shapes (chain, joins of
// operations, join of work steps; see RouteGenerator.h): the save's check,
// which stops at the first failure (C3DWfDataAdapter::CheckWF), and the
// planner's check, which lists every failure (CWfRouteCheck::Run), against
// Boost Graph Library's topological sort over the same nodes and lines (the
// anchor). The anchor, like the checks, builds its relations from the
// container's lines in every iteration (node -> vertex map, adjacency list)
// and then searches them for a cycle; it does not bring the records up to
// date as both checks do first.
//
// The routes are valid, so both checks run every rule. The ratio to the
// anchor at the same size is printed at the end.
#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/topological_sort.hpp>

#include <iterator>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "adapters/C3DWfDataAdapter.h"
#include "adapters/CWfRouteCheck.h"
#include "bench/RouteGenerator.h"
#include "bench/RunTimesReporter.h"
#include "foundation/CJsonObject.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/CString.h"

namespace {

struct LoadedRoute {
    CDrawProcess process;
    C3DWfDataAdapter adapter{&process};
};

LoadedRoute& RouteOf(int nodes, int shape) {
    static std::map<std::pair<int, int>, std::unique_ptr<LoadedRoute>> routes;
    auto& route = routes[{nodes, shape}];
    if (!route) {
        route = std::make_unique<LoadedRoute>();
        CJsonObject unused;
        const std::string text = wfbench::MakeShape(static_cast<wfbench::Shape>(shape), nodes);
        if (route->adapter.LoadWFFromString(platform::FromUtf8(text), unused) != 0 ||
            route->adapter.CheckWF() != 0) {
            std::fprintf(stderr, "generated route of %d nodes does not pass\n", nodes);
            std::abort();
        }
    }
    return *route;
}

void BM_SaveRules(benchmark::State& state) {
    LoadedRoute& route =
        RouteOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(route.adapter.CheckWF());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RouteCheck(benchmark::State& state) {
    LoadedRoute& route =
        RouteOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    size_t failures = 0;
    for (auto _ : state) {
        const auto listed = CWfRouteCheck::Run(route.process);
        failures += listed.size();
        benchmark::DoNotOptimize(listed.data());
    }
    if (failures != 0) state.SkipWithError("a generated route failed the check");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS>;

void BM_BglCycleSearchAnchor(benchmark::State& state) {
    LoadedRoute& route =
        RouteOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const CDrawProcess::ElementList& elements = route.process.GetAllElements();
    for (auto _ : state) {
        std::unordered_map<const CDrawObject*, size_t> vertexOf;
        vertexOf.reserve(elements.size());
        for (CDrawObject* e : elements) {
            if (AsWorkNode(e)) vertexOf.emplace(e, vertexOf.size());
        }
        Graph g(vertexOf.size());
        for (CDrawObject* e : elements) {
            const CDrawLine* line = AsLine(e);
            if (!line) continue;
            const auto s = vertexOf.find(line->GetStartObj());
            const auto t = vertexOf.find(line->GetEndObj());
            if (s != vertexOf.end() && t != vertexOf.end())
                boost::add_edge(s->second, t->second, g);
        }
        std::vector<Graph::vertex_descriptor> order;
        order.reserve(vertexOf.size());
        try {
            boost::topological_sort(g, std::back_inserter(order));
        } catch (const boost::not_a_dag&) {
            state.SkipWithError("a generated route holds a cycle");
        }
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgsProduct({{10000, 100000}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_BglCycleSearchAnchor)->Apply(Sizes);
BENCHMARK(BM_SaveRules)->Apply(Sizes);
BENCHMARK(BM_RouteCheck)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    CAnchorRatioReporter reporter({{"BM_SaveRules/", "BM_BglCycleSearchAnchor/"},
                                   {"BM_RouteCheck/", "BM_BglCycleSearchAnchor/"}},
                                  "BGL");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// Product-line ordering of live routes (SortWorkNodes) against Boost Graph
// Library's breadth-first search over the same nodes and lines (the anchor),
// at 10,000 and 100,000 nodes. The anchor builds its graph from the same
// identifier pairs in every iteration (identifier -> vertex map, adjacency
// list, in-degrees for the start vertices) and searches from all start
// vertices at once, so both sides do the same work: resolve identifiers,
// find the starts, walk breadth first.
//
// Counters: x_anchor = SortWorkNodes time / anchor time at the same size
// (limit 2); growth = time per node at 100,000 / time per node at 10,000
// (1 is linear); anchor_growth = the same for the anchor, which shows how
// much of the growth is the memory hierarchy (at 100,000 nodes the records
// no longer fit in the caches) rather than the algorithm.
#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/breadth_first_search.hpp>
#include <boost/pending/queue.hpp>

#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "adapters/CWFProductLineFileParser.h"
#include "platform/AutoClean.h"
#include "platform/CString.h"

namespace {

// A route as the designer holds it: operations in a chain, every tenth
// chain link replaced by a side entry (a new start node), and every fourth
// node also fed from an earlier one. Lines are attached to their nodes.
struct Route {
    std::list<CDrawWorkNode*> nodes;
    std::list<CDrawLine*> lines;
    CListAutoClean<CDrawWorkNode> nodesGuard{nodes};
    CListAutoClean<CDrawLine> linesGuard{lines};
    std::vector<std::u16string> ids;
    std::vector<std::pair<std::u16string, std::u16string>> pairs;

    explicit Route(int n) {
        std::vector<CDrawWorkNode*> byIndex;
        for (int i = 0; i < n; ++i) {
            auto* node = new CDrawWorkNode();
            node->SetID(platform::FromUtf8(std::to_string(i + 1)));
            node->SetName(u"工序");
            nodes.push_back(node);
            byIndex.push_back(node);
            ids.push_back(node->GetID());
        }
        std::mt19937 random(42);
        auto link = [&](int from, int to) {
            auto* line = new CDrawLine();
            line->SetStartObj(byIndex[from]);
            line->SetEndObj(byIndex[to]);
            lines.push_back(line);
            pairs.emplace_back(line->GetStartID(), line->GetEndID());
        };
        for (int i = 0; i + 1 < n; ++i) {
            if ((i + 1) % 10 != 0) link(i, i + 1);
            else if (i + 2 < n) link(i + 1, i + 2);
            if (i > 0 && i % 4 == 0) link(static_cast<int>(random() % i), i);
        }
    }
};

Route& RouteOf(int n) {
    static std::map<int, std::unique_ptr<Route>> routes;
    auto& route = routes[n];
    if (!route) route = std::make_unique<Route>(n);
    return *route;
}

std::map<int, double> g_anchorNs;
std::map<int, double> g_sortNs;

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS>;

struct DiscoverOrder : boost::default_bfs_visitor {
    std::vector<std::size_t>* order;
    void discover_vertex(Graph::vertex_descriptor v, const Graph&) const { order->push_back(v); }
};

template <typename Body>
double LoopNs(benchmark::State& state, Body body) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) body();
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / static_cast<double>(state.iterations());
}

void BM_BglBreadthFirstAnchor(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Route& route = RouteOf(n);
    g_anchorNs[n] = LoopNs(state, [&] {
        std::unordered_map<std::u16string, std::size_t> vertexOf;
        vertexOf.reserve(route.ids.size());
        for (std::size_t i = 0; i < route.ids.size(); ++i) vertexOf.emplace(route.ids[i], i);
        Graph g(route.ids.size());
        std::vector<int> inDegree(route.ids.size(), 0);
        for (const auto& [s, e] : route.pairs) {
            auto si = vertexOf.find(s);
            auto ei = vertexOf.find(e);
            if (si == vertexOf.end() || ei == vertexOf.end()) continue;
            boost::add_edge(si->second, ei->second, g);
            ++inDegree[ei->second];
        }
        std::vector<std::size_t> starts;
        for (std::size_t i = 0; i < inDegree.size(); ++i) {
            if (inDegree[i] == 0) starts.push_back(i);
        }
        std::vector<std::size_t> order;
        order.reserve(route.ids.size());
        std::vector<boost::default_color_type> colors(route.ids.size(), boost::white_color);
        boost::queue<Graph::vertex_descriptor> buffer;
        DiscoverOrder visitor;
        visitor.order = &order;
        boost::breadth_first_search(
            g, starts.begin(), starts.end(), buffer, visitor,
            boost::make_iterator_property_map(colors.begin(), boost::get(boost::vertex_index, g)));
        benchmark::DoNotOptimize(order.data());
    });
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
}

void BM_SortWorkNodes(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Route& route = RouteOf(n);
    std::size_t listed = 0;
    const double ns = LoopNs(state, [&] {
        std::list<CDrawWorkNode*> out;
        benchmark::DoNotOptimize(
            CWFProductLineFileParser::SortWorkNodes(route.nodes, route.lines, out));
        listed = out.size();
    });
    g_sortNs[n] = ns;
    if (listed != route.nodes.size()) state.SkipWithError("not every node was listed");
    if (g_anchorNs[n] > 0) state.counters["x_anchor"] = ns / g_anchorNs[n];
    state.counters["limit"] = 2;
    if (n == 100000 && g_sortNs[10000] > 0 && g_anchorNs[10000] > 0) {
        state.counters["growth"] = (ns / 100000) / (g_sortNs[10000] / 10000);
        state.counters["anchor_growth"] =
            (g_anchorNs[100000] / 100000) / (g_anchorNs[10000] / 10000);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
}

}  // namespace

BENCHMARK(BM_BglBreadthFirstAnchor)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortWorkNodes)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BglBreadthFirstAnchor)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortWorkNodes)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

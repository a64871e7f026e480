// The structures written by hand for speed, each timed against the standard
// container (or RapidJSON's own part) it stands in for, on the work a load
// and save of a 100,000-node route gives it. Counter x_standard = the
// standard form's time / ours (above 1: ours is faster), from the least
// time of each side over the iterations, both measured in every iteration.
//   PointerMap  node -> object type: reserve, insert every node, then three
//               (also the heap each map holds: kb_ours, kb_standard)
//               lookups per node in a shuffled order (the walks ask for
//               types many times, in the order of the route)
//   NodeSets    node -> predecessors and node -> successors of a route's
//               lines (one or two a node), then one pass reading each set
//   IdIndex     identifier -> node for every node, then one lookup per line
//   PoolAllocator  RapidJSON's parser filling a document of the route text
//               with our pool against RapidJSON's own memory pool
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <rapidjson/document.h>

#include "adapters/CNodePointerMap.h"
#include "adapters/CNodeSet.h"
#include "adapters/CSerialOrderWalk.h"
#include "bench/RouteGenerator.h"
#include "foundation/CJsonObject.h"
#include "model/CDrawWorkNode.h"
#include "model/CNodeIdIndex.h"
#include "platform/CString.h"

namespace {

constexpr size_t kNodes = 100000;

// Nodes created one after another, as a load creates them; the line of node
// i leads to node i + 1, and every tenth node also takes the line of a
// second predecessor, so that some sets hold two nodes.
struct Nodes {
    Nodes() {
        for (size_t i = 0; i < kNodes; ++i) {
            all.push_back(std::make_unique<CDrawWorkNode>());
            all.back()->SetID(platform::FromUtf8(std::to_string(i + 1)));
            ids.push_back(std::to_string(i + 1));
        }
        for (size_t i = 0; i + 1 < kNodes; ++i) lines.emplace_back(all[i].get(), all[i + 1].get());
        for (size_t i = 10; i + 1 < kNodes; i += 10)
            lines.emplace_back(all[i - 5].get(), all[i + 1].get());
        for (const auto& n : all) visits.push_back(n.get());
        std::shuffle(visits.begin(), visits.end(), std::mt19937(15));
    }
    std::vector<std::unique_ptr<CDrawWorkNode>> all;
    std::vector<std::string> ids;
    std::vector<std::pair<CDrawObject*, CDrawObject*>> lines;
    // The nodes in an order unrelated to their addresses, as a walk over a
    // large route reaches them.
    std::vector<const CDrawObject*> visits;
};

const Nodes& TheNodes() {
    static const Nodes nodes;
    return nodes;
}

using Clock = std::chrono::steady_clock;

// Runs ours and the standard form once per iteration and reports both.
template <class Ours, class Standard>
void Compare(benchmark::State& state, Ours ours, Standard standard) {
    double leastOurs = 1e30, leastStandard = 1e30;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(ours());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(standard());
        const auto t2 = Clock::now();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        const double b = std::chrono::duration<double>(t2 - t1).count();
        leastOurs = std::min(leastOurs, a);
        leastStandard = std::min(leastStandard, b);
        state.SetIterationTime(a);
    }
    state.counters["ms_ours"] = 1000 * leastOurs;
    state.counters["ms_standard"] = 1000 * leastStandard;
    state.counters["x_standard"] = leastStandard / leastOurs;
}

// Heap bytes the last filled map of each side holds (malloc's own count).
size_t g_heapOurs = 0, g_heapStandard = 0;

void BM_PointerMap(benchmark::State& state) {
    const Nodes& n = TheNodes();
    auto fill = [&n](auto& map, size_t& heap) {
        const size_t before = mallinfo2().uordblks;
        map.reserve(n.all.size());
        for (const auto& node : n.all) map.try_emplace(node.get(), 0);
        heap = mallinfo2().uordblks - before;
        long sum = 0;
        for (int round = 0; round < 3; ++round) {
            for (const CDrawObject* node : n.visits) sum += map.find(node) != nullptr;
        }
        return sum;
    };
    Compare(
        state,
        [&] {
            CNodePointerMap<const CDrawObject*, LONG> map;
            return fill(map, g_heapOurs);
        },
        [&] {
            // The same calls on the standard map; find answers a pointer.
            struct Standard {
                std::unordered_map<const CDrawObject*, LONG> map;
                void reserve(size_t count) { map.reserve(count); }
                void try_emplace(const CDrawObject* k, LONG v) { map.try_emplace(k, v); }
                const LONG* find(const CDrawObject* k) const {
                    auto it = map.find(k);
                    return it == map.end() ? nullptr : &it->second;
                }
            } map;
            return fill(map, g_heapStandard);
        });
    state.counters["kb_ours"] = g_heapOurs / 1024.0;
    state.counters["kb_standard"] = g_heapStandard / 1024.0;
}

void BM_NodeSets(benchmark::State& state) {
    const Nodes& n = TheNodes();
    Compare(
        state,
        [&] {
            CNodeRelationMap prev, next;
            prev.reserve(n.all.size());
            next.reserve(n.all.size());
            for (const auto& [from, to] : n.lines) {
                prev[to].Insert(from);
                next[from].Insert(to);
            }
            size_t sum = 0;
            for (const auto& node : n.all) {
                if (const CNodeSet* s = prev.find(node.get())) sum += s->size();
            }
            return sum;
        },
        [&] {
            struct ByCreation {
                bool operator()(const CDrawObject* a, const CDrawObject* b) const {
                    return wfwalk::CreatedBefore(a, b);
                }
            };
            using Set = std::set<CDrawObject*, ByCreation>;
            std::unordered_map<CDrawObject*, Set> prev, next;
            prev.reserve(n.all.size());
            next.reserve(n.all.size());
            for (const auto& [from, to] : n.lines) {
                prev[to].insert(from);
                next[from].insert(to);
            }
            size_t sum = 0;
            for (const auto& node : n.all) {
                if (auto it = prev.find(node.get()); it != prev.end()) sum += it->second.size();
            }
            return sum;
        });
}

void BM_IdIndex(benchmark::State& state) {
    const Nodes& n = TheNodes();
    Compare(
        state,
        [&] {
            CNodeIdIndex index;
            index.Reserve(n.all.size());
            for (const auto& node : n.all) index.Add(node.get());
            size_t found = 0;
            for (const std::string& id : n.ids) found += index.Find(id) != nullptr;
            return found;
        },
        [&] {
            // Keys copied out as the index copies them, so that a lookup
            // reads no record.
            std::unordered_map<std::string, CDrawWorkNode*> index;
            index.reserve(n.all.size());
            for (const auto& node : n.all)
                index[std::string(CNodeIdIndex::IdOf(*node))] = node.get();
            size_t found = 0;
            for (const std::string& id : n.ids) found += index.find(id) != index.end();
            return found;
        });
}

void BM_PoolAllocator(benchmark::State& state) {
    static const std::string text = wfbench::MakeRoute(static_cast<int>(kNodes));
    Compare(
        state,
        [&] {
            GenericDocument2 d;
            d.Parse(text.c_str(), text.size());
            return d.HasParseError();
        },
        [&] {
            rapidjson::Document d;
            d.Parse(text.c_str(), text.size());
            return d.HasParseError();
        });
}

BENCHMARK(BM_PointerMap)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_NodeSets)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_IdIndex)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PoolAllocator)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

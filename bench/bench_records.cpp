// Heap cost of element records: a default node or line record must cost at
// most 2 KiB. Measured with the allocator's own accounting (mallinfo2), so
// malloc's per-block overhead counts too.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <vector>

#include "model/CDrawLine.h"
#include "model/CDrawWorkNode.h"

namespace {

constexpr double kLimitBytes = 2048.0;

template <class T>
void HeapPerRecord(benchmark::State& state) {
    const size_t count = static_cast<size_t>(state.range(0));
    double perRecord = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<T>> records;
        records.reserve(count);
        const size_t before = mallinfo2().uordblks;
        for (size_t i = 0; i < count; ++i) records.push_back(std::make_unique<T>());
        const size_t after = mallinfo2().uordblks;
        perRecord = static_cast<double>(after - before) / static_cast<double>(count);
        benchmark::DoNotOptimize(records.data());
    }
    state.counters["bytes_per_record"] = perRecord;
    state.counters["limit_bytes"] = kLimitBytes;
    state.counters["ratio_to_limit"] = perRecord / kLimitBytes;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}

void BM_DefaultNodeRecord(benchmark::State& state) { HeapPerRecord<CDrawWorkNode>(state); }
void BM_DefaultLineRecord(benchmark::State& state) { HeapPerRecord<CDrawLine>(state); }

}  // namespace

BENCHMARK(BM_DefaultNodeRecord)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultLineRecord)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

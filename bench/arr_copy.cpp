// Copying one universe of levels, the inner step of every frame send.
#include "platform/Arr.h"

#include <benchmark/benchmark.h>
#include <cstring>

static void BM_UniverseCopy(benchmark::State& state) {
    platform::Arr<int> levels(1, 512 * 63);
    platform::Arr<int> frame(1, 512);
    for (auto _ : state) {
        for (long u = 1; u <= 63; ++u) {
            std::memcpy(frame.data(), levels.ptr((u - 1) * 512 + 1), 512 * sizeof(int));
            benchmark::DoNotOptimize(frame.data());
        }
    }
}
BENCHMARK(BM_UniverseCopy);
BENCHMARK_MAIN();

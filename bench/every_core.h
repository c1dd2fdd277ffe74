#pragma once

// For benchmarks of work shared out over threads: run once on one thread and once with a thread
// a core, as textdeck-make takes them, so that a result shows both a core's pace and how far the
// work scales. BENCHMARK(name)->Apply(bench::on_one_and_every_core);

#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>

namespace bench {

inline void on_one_and_every_core(benchmark::internal::Benchmark* registered) {
    registered->Arg(1)
        ->Arg(static_cast<int>(std::max(1U, std::thread::hardware_concurrency())))
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace bench

#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// Median and 99th percentile of per-frame times in milliseconds, as benchmark counters.
inline void ReportFrameTimes(benchmark::State& state, std::vector<double> ms) {
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

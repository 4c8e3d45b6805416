// Two operations timed in turns within one benchmark. On a shared machine
// whose load changes from second to second, two benchmarks run one after
// the other meet different loads and their ratio wanders from run to run;
// taken in turns, both meet the same load, and the medians of their single
// times leave out the runs that another program interrupted.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

inline double MedianOf(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Each iteration runs a and b once, the one that goes first changing every
// time. Sets the counters "<aName>_ms" and "<bName>_ms" (median times) and
// "ratio" (a's median over b's).
inline void TimeInTurns(benchmark::State &state, const std::string &aName, const std::function<void()> &a,
                        const std::string &bName, const std::function<void()> &b)
{
    const auto timed = [](const std::function<void()> &op) {
        const auto start = std::chrono::steady_clock::now();
        op();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> aTimes, bTimes;
    bool aFirst = true;
    for (auto _ : state) {
        if (aFirst) {
            aTimes.push_back(timed(a));
            bTimes.push_back(timed(b));
        } else {
            bTimes.push_back(timed(b));
            aTimes.push_back(timed(a));
        }
        aFirst = !aFirst;
    }
    const double aMedian = MedianOf(std::move(aTimes)), bMedian = MedianOf(std::move(bTimes));
    state.counters[aName + "_ms"] = aMedian;
    state.counters[bName + "_ms"] = bMedian;
    state.counters["ratio"] = bMedian > 0 ? aMedian / bMedian : 0.0;
}

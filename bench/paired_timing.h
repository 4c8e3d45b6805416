// Two operations timed in turns within one benchmark. On a shared machine
// whose load changes from second to second, two benchmarks run one after
// the other meet different loads and their ratio wanders from run to run;
// taken in turns, both meet the same load, and the medians of their single
// times leave out the runs that another program interrupted.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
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

// One side of a paired benchmark: what it times, and what it needs before
// each turn without its clock running (empty: nothing).
struct TimedTurn {
    std::function<void()> untimedBefore;
    std::function<void()> timed;
};

// Each iteration runs a and b once, the one that goes first changing every
// time. Sets the counters "<aName>_ms" and "<bName>_ms" (median times) and
// "ratio" (a's median over b's).
inline void TimeInTurns(benchmark::State &state, const std::string &aName, const TimedTurn &a,
                        const std::string &bName, const TimedTurn &b)
{
    const auto timed = [](const TimedTurn &turn) {
        if (turn.untimedBefore)
            turn.untimedBefore();
        const auto start = std::chrono::steady_clock::now();
        turn.timed();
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

inline void TimeInTurns(benchmark::State &state, const std::string &aName, const std::function<void()> &a,
                        const std::string &bName, const std::function<void()> &b)
{
    TimeInTurns(state, aName, TimedTurn{{}, a}, bName, TimedTurn{{}, b});
}

// The console report, then a benchmark's ratio of medians against its
// target (with --benchmark_repetitions, the median of the repetitions').
class TurnsReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const auto ratio = run.counters.find("ratio");
            if ((run.run_type == Run::RT_Iteration || median) && ratio != run.counters.end())
                m_ratios[run.run_name.function_name] = ratio->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio(const char *label, const char *benchmark, const char *baseline, double target) const
    {
        const auto it = m_ratios.find(benchmark);
        if (it != m_ratios.end())
            std::printf("%-34s %.2fx of %s (target %.1fx)\n", label, it->second, baseline, target);
    }

private:
    std::map<std::string, double> m_ratios;
};

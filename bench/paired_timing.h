// Two operations timed in turns within one benchmark. On a shared machine
// whose load changes from second to second, two benchmarks run one after
// the other meet different loads and their ratio wanders from run to run;
// taken in turns, both meet the same load. Each turn's ratio compares two
// runs moments apart; the mean of the middle half of the turns' ratios
// leaves out the turns another program interrupted on one side only, and
// wanders less from run to run than their median, which rests on one or two
// turns.
// TimeInTurns, the older form, compares the medians of each side's times.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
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

// One side of a comparison: run is timed; prepare, when given, runs untimed
// before every run (emptying a table, a fresh folder, a quota refilled), so
// that each run starts from what the program meets.
struct TurnSide {
    std::string name;
    std::function<void()> run;
    std::function<void()> prepare = {};
};

namespace paired_timing_detail {

struct Times {
    double wallMs = 0, cpuMs = 0;
};

// The process's processor time: a simulator or worker thread in this
// process is counted with the side that keeps it busy.
inline double ProcessCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

inline Times Timed(benchmark::State &state, const TurnSide &side)
{
    if (side.prepare) {
        state.PauseTiming();
        side.prepare();
        state.ResumeTiming();
    }
    const double cpu = ProcessCpuMs();
    const auto start = std::chrono::steady_clock::now();
    side.run();
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::milli>(end - start).count(), ProcessCpuMs() - cpu};
}

// A run that goes second can pay for what the first left behind (a file
// the simulator writes back, a checkpoint it started) or gain from what it
// warmed, so a turn's ratio leans one way when a goes first and the other
// way when b does, and the median of such turns fell on either lean from
// run to run. Two turns in a row have both orders: the geometric mean of
// their ratios leaves the lean out. Ratios that could not be taken (0) are
// left out.
inline std::vector<double> BothOrders(const std::vector<double> &turns)
{
    std::vector<double> out;
    for (std::size_t i = 0; i + 1 < turns.size(); i += 2)
        if (turns[i] > 0 && turns[i + 1] > 0)
            out.push_back(std::sqrt(turns[i] * turns[i + 1]));
    if (turns.size() == 1 && turns.front() > 0)
        out.push_back(turns.front());
    return out;
}

// The geometric mean of the middle half of the ratios (a quarter left out
// at either end; the median when there are fewer than four). Ratios of
// disk- and load-bound runs have long tails on both sides, so an average
// over every turn follows the few worst; the median, which rests on one or
// two turns, wandered from run to run of the same build by half as much
// again as this mean.
inline double MiddleHalfMean(std::vector<double> ratios)
{
    if (ratios.size() < 4)
        return MedianOf(std::move(ratios));
    std::sort(ratios.begin(), ratios.end());
    const std::size_t cut = ratios.size() / 4;
    double logSum = 0;
    for (std::size_t i = cut; i < ratios.size() - cut; ++i)
        logSum += std::log(ratios[i]);
    return std::exp(logSum / static_cast<double>(ratios.size() - 2 * cut));
}

} // namespace paired_timing_detail

// Each iteration runs a and b once, the one that goes first changing every
// time; one untimed run of each goes before, so that neither side's first
// run fills the caches for both. Sets the counters "<aName>_ms" and
// "<bName>_ms" (median clock times), "ratio" (the mean of the middle half
// of the clock ratios of two turns in both orders) and "cpu_ratio" (the
// same for processor time). An even count of iterations uses every turn.
inline void TimeSidesInTurns(benchmark::State &state, const TurnSide &a, const TurnSide &b)
{
    using paired_timing_detail::Timed;
    // Before the loop the benchmark's clock has not started.
    for (const TurnSide *side : {&a, &b}) {
        if (side->prepare)
            side->prepare();
        side->run();
    }
    std::vector<double> aTimes, bTimes, ratios, cpuRatios;
    bool aFirst = true;
    for (auto _ : state) {
        paired_timing_detail::Times ta, tb;
        if (aFirst) {
            ta = Timed(state, a);
            tb = Timed(state, b);
        } else {
            tb = Timed(state, b);
            ta = Timed(state, a);
        }
        aFirst = !aFirst;
        aTimes.push_back(ta.wallMs);
        bTimes.push_back(tb.wallMs);
        ratios.push_back(tb.wallMs > 0 ? ta.wallMs / tb.wallMs : 0.0);
        cpuRatios.push_back(tb.cpuMs > 0 ? ta.cpuMs / tb.cpuMs : 0.0);
    }
    state.counters[a.name + "_ms"] = MedianOf(std::move(aTimes));
    state.counters[b.name + "_ms"] = MedianOf(std::move(bTimes));
    state.counters["ratio"] = paired_timing_detail::MiddleHalfMean(paired_timing_detail::BothOrders(ratios));
    state.counters["cpu_ratio"] = paired_timing_detail::MiddleHalfMean(paired_timing_detail::BothOrders(cpuRatios));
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

// The console report, then a benchmark's ratio against its target (with
// --benchmark_repetitions, the median of the repetitions') and, where the
// benchmark measured it, the processor time's ratio.
class TurnsReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median)
                continue;
            const auto ratio = run.counters.find("ratio");
            if (ratio != run.counters.end())
                m_ratios[run.run_name.function_name] = ratio->second.value;
            const auto cpu = run.counters.find("cpu_ratio");
            if (cpu != run.counters.end())
                m_cpuRatios[run.run_name.function_name] = cpu->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio(const char *label, const char *benchmark, const char *baseline, double target) const
    {
        const auto it = m_ratios.find(benchmark);
        if (it == m_ratios.end())
            return;
        const auto cpu = m_cpuRatios.find(benchmark);
        if (cpu == m_cpuRatios.end())
            std::printf("%-34s %.2fx of %s (target %.1fx)\n", label, it->second, baseline, target);
        else
            std::printf("%-34s %.2fx of %s (target %.1fx); processor time %.2fx\n", label, it->second, baseline,
                        target, cpu->second);
    }

private:
    std::map<std::string, double> m_ratios, m_cpuRatios;
};

// Prints the console report and, at the end, the data layer's time as a
// multiple of raw SQLite doing the same work.
//
// On a shared machine whose load changes from second to second, two
// benchmarks run one after the other meet different loads, and a ratio of
// single runs wandered from run to run of the program; so did a ratio of
// the medians of five runs, by up to four times. InitializeForRatios
// therefore repeats every benchmark, runs the repetitions of all of them in
// a shuffled order, and the ratios compare each side's fastest repetition:
// another program's load only ever adds time, so the fastest repetition is
// the one it disturbed least, on both sides alike.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

inline constexpr int kRatioRepetitions = 9;

// benchmark::Initialize with, unless the command line sets them, the
// repetitions and their shuffled order. The single repetitions reach the
// reporter, which shows only their aggregates.
inline void InitializeForRatios(int &argc, char **&argv)
{
    static std::vector<std::string> storage;
    static std::vector<char *> args;
    storage.assign(argv, argv + argc);
    const auto given = [&](const char *flag) {
        for (int i = 1; i < argc; ++i)
            if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
                return true;
        return false;
    };
    if (!given("--benchmark_repetitions"))
        storage.push_back("--benchmark_repetitions=" + std::to_string(kRatioRepetitions));
    if (!given("--benchmark_enable_random_interleaving"))
        storage.push_back("--benchmark_enable_random_interleaving=true");
    args.clear();
    for (std::string &arg : storage)
        args.push_back(arg.data());
    args.push_back(nullptr);
    argc = static_cast<int>(storage.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // baseline names what the raw benchmark does, for the printed line.
    void AddRatio(std::string label, std::string layer, std::string raw, double target,
                  std::string baseline = "raw SQLite")
    {
        m_ratios.push_back({std::move(label), std::move(layer), std::move(raw), target, std::move(baseline)});
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::vector<Run> shown;
        for (const auto& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration;
            if (single && !run.error_occurred) {
                const Times times{run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
                // Under the benchmark's own name whether it ran once or was
                // repeated, so that a ratio names its benchmarks either way.
                std::vector<std::string> names = {run.benchmark_name()};
                if (run.run_name.str() != names.front())
                    names.push_back(run.run_name.str());
                for (const std::string& name : names) {
                    Fastest& fastest = m_fastest[name];
                    fastest.real = fastest.runs ? std::min(fastest.real, times.real) : times.real;
                    fastest.cpu = fastest.runs ? std::min(fastest.cpu, times.cpu) : times.cpu;
                    ++fastest.runs;
                }
            }
            if (median)
                m_medians[run.run_name.str()] = Times{run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
            // The repetitions of a repeated benchmark are summed up by its
            // aggregates; a benchmark run once shows its one run.
            if (!single || run.repetitions <= 1)
                shown.push_back(run);
        }
        if (!shown.empty())
            ConsoleReporter::ReportRuns(shown);
    }
    void PrintRatios() const
    {
        for (const auto& r : m_ratios) {
            const auto a = Find(r.layer), b = Find(r.raw);
            if (!a || !b || b->times.real <= 0)
                continue;
            // On a machine other programs load, the clock's ratio wanders
            // with their load; the processor time's ratio tells the work.
            std::printf("%-34s %.2fx of %s (target %.1fx); processor time %.2fx; %s\n", r.label.c_str(),
                        a->times.real / b->times.real, r.baseline.c_str(), r.target,
                        b->times.cpu > 0 ? a->times.cpu / b->times.cpu : 0.0, a->what.c_str());
        }
    }

private:
    struct Ratio {
        std::string label, layer, raw;
        double target;
        std::string baseline;
    };
    struct Times {
        double real, cpu;
    };
    struct Fastest : Times {
        Fastest() : Times{0, 0} {}
        int runs = 0;
    };
    struct Found {
        Times times;
        std::string what;
    };
    // The fastest repetition; the median where the single repetitions did
    // not reach this reporter (a benchmark that reports its aggregates only).
    std::optional<Found> Find(const std::string& name) const
    {
        if (const auto it = m_fastest.find(name); it != m_fastest.end())
            return Found{it->second, it->second.runs > 1 ? "fastest of " + std::to_string(it->second.runs) + " runs"
                                                         : "one run"};
        if (const auto it = m_medians.find(name); it != m_medians.end())
            return Found{it->second, "medians"};
        return std::nullopt;
    }

    std::vector<Ratio> m_ratios;
    std::map<std::string, Fastest> m_fastest;
    std::map<std::string, Times> m_medians;
};

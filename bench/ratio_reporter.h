// Prints the console report and, at the end, the data layer's time as a
// multiple of raw SQLite doing the same work.
//
// On a shared machine whose load changes from second to second, two
// benchmarks run one after the other meet different loads, and a ratio of
// single runs wandered from run to run of the program. InitializeForRatios
// therefore repeats every benchmark, runs the repetitions of all of them in
// a shuffled order, and the ratios compare medians.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

inline constexpr int kRatioRepetitions = 5;

// benchmark::Initialize with, unless the command line sets them, the
// repetitions, their shuffled order, and only their aggregates on the
// console.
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
    if (!given("--benchmark_display_aggregates_only") && !given("--benchmark_report_aggregates_only"))
        storage.push_back("--benchmark_display_aggregates_only=true");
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
        for (const auto& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median)
                continue;
            const Times times{run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
            m_times[run.benchmark_name()] = times;
            // A benchmark's median stands under its own name too, so that a
            // ratio names its benchmarks however often they were repeated.
            if (median)
                m_times[run.run_name.str()] = times;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const
    {
        for (const auto& r : m_ratios) {
            const auto a = m_times.find(r.layer), b = m_times.find(r.raw);
            if (a == m_times.end() || b == m_times.end() || b->second.real <= 0)
                continue;
            // On a machine other programs load, the clock's ratio wanders
            // with their load; the processor time's ratio tells the work.
            std::printf("%-34s %.2fx of %s (target %.1fx); processor time %.2fx\n", r.label.c_str(),
                        a->second.real / b->second.real, r.baseline.c_str(), r.target,
                        b->second.cpu > 0 ? a->second.cpu / b->second.cpu : 0.0);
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
    std::vector<Ratio> m_ratios;
    std::map<std::string, Times> m_times;
};

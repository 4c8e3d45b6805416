// For the benchmarks that run at several history sizes: the --sizes=
// option, and a console reporter that keeps every run's values for a closing
// table. With --benchmark_repetitions=N it keeps each benchmark's median.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Takes "--sizes=10000,100000" out of the command line into sizes; the
// sizes stay as they are without it.
inline void TakeSizesOption(int &argc, char **argv, std::vector<int> &sizes)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--sizes=", 8) != 0)
            continue;
        sizes.clear();
        for (const char *p = argv[i] + 8; *p;) {
            sizes.push_back(std::atoi(p));
            while (*p && *p != ',')
                ++p;
            if (*p == ',')
                ++p;
        }
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        --i;
    }
}

// One T per size, made the first time it is asked for and kept to the end
// of the run.
template <class T> T &OnePerSize(int size)
{
    static std::map<int, std::unique_ptr<T>> made;
    auto &slot = made[size];
    if (!slot)
        slot = std::make_unique<T>(size);
    return *slot;
}

class GrowthValuesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!single && !median)
                continue;
            const std::string name = run.run_name.function_name + "/" + run.run_name.args;
            m_values[name]["time"] = run.GetAdjustedRealTime();
            m_values[name]["cpu"] = run.GetAdjustedCPUTime();
            for (const auto &[counter, value] : run.counters)
                m_values[name][counter] = value.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

protected:
    // A benchmark's "time", "cpu" or counter at a size; size 0: a benchmark
    // without a size. 0 when it did not run.
    double Value(const std::string &name, int size, const char *value) const
    {
        const auto run = m_values.find(name + "/" + (size ? std::to_string(size) : ""));
        if (run == m_values.end())
            return 0.0;
        const auto it = run->second.find(value);
        return it == run->second.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, std::map<std::string, double>> m_values;
};

// A growth benchmark's main: the --sizes= option, the benchmarks
// registered, every size prepared before any timing (the histories are
// written first), the run, then the reporter's closing table.
template <class Reporter>
int RunGrowthBenchmarks(int argc, char **argv, std::vector<int> &sizes, const std::function<void()> &registerAll,
                        const std::function<void(int)> &prepare)
{
    TakeSizesOption(argc, argv, sizes);
    benchmark::Initialize(&argc, argv);
    registerAll();
    for (int size : sizes)
        prepare(size);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Print();
    benchmark::Shutdown();
    return 0;
}

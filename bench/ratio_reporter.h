// Prints the console report and, at the end, the data layer's time as a
// multiple of raw SQLite doing the same work.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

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
        for (const auto& run : runs)
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const
    {
        for (const auto& r : m_ratios) {
            const auto a = m_times.find(r.layer), b = m_times.find(r.raw);
            if (a != m_times.end() && b != m_times.end() && b->second > 0)
                std::printf("%-34s %.2fx of %s (target %.1fx)\n", r.label.c_str(), a->second / b->second,
                            r.baseline.c_str(), r.target);
        }
    }

private:
    struct Ratio {
        std::string label, layer, raw;
        double target;
        std::string baseline;
    };
    std::vector<Ratio> m_ratios;
    std::map<std::string, double> m_times;
};

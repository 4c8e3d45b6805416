// The long steps a user takes at the largest sizes the program allows, as
// the window test runs them (app/main/tests/long_steps): each step runs in a
// process of its own (the test program with that step alone), against the
// simulator run as a child process, on an X server of its own. Reported per
// step: the time the step took, the longest stretch the main window left a
// patch the display asked it to repaint unpainted, how much the program's
// process grew while the step ran (against the table's bound, about twice
// the data), how much more it held once the step had ended and it had given
// back what it no longer used, and the longest stretch in which neither the
// progress window nor the busy pointer showed before its result. On a quiet
// machine no step should leave its windows unpainted for more than a quarter
// of a second: unpainted_within_goal says whether it did not.
//
// A step whose row names its floor (the same work done the cheapest way:
// the service's answer moved by libcurl and read by jsoncpp, backups
// deciphered by Botan, the same rows written by SQLite directly into the
// program's layout, text indexes and all, in the cheapest shape measured;
// bench/long_step_floors, built with optimisation) has it measured in the
// same run, once the step and the program's own work beside it have ended
// (the test program measures it only when HALVICK_LONG_STEP_FLOOR is set):
// each part of it (floor_fetch_s, floor_store_s, ...), floor_s, ratio (the
// step's time over its floor) and ratio_within_goal, whether the step took
// at most 1.5 times its floor. A step that beats its floor shows that the
// floor is none: its row counts floor_broken = 1, says so on the standard
// error, and the benchmark ends with status 1.
//
// The user-data restore also runs at half its sizes (UserDataRestoreAtScale0.5):
// the step grows in proportion to its data.
//
//   build/bench/long_steps_bench [--benchmark_filter=CompanyBookRefresh]
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

// The longest a window may stay unpainted on a quiet machine.
constexpr double kUnpaintedGoalMs = 250;
// The most a step may take of its floor's time.
constexpr double kFloorRatioGoal = 1.5;

struct PipeCloser {
    void operator()(FILE *pipe) const { pclose(pipe); }
};

// What a command printed on its standard output.
std::string Output(const std::string &command)
{
    std::string text;
    const std::unique_ptr<FILE, PipeCloser> pipe(popen(command.c_str(), "r"));
    if (!pipe)
        return text;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()))
        text += buffer.data();
    return text;
}

// The steps the test program holds: "  CompanyBookRefresh  # GetParam() = ..."
std::vector<std::string> StepNames()
{
    std::vector<std::string> names;
    const std::string listed = Output(std::string(LONG_STEPS_TEST) + " --gtest_list_tests 2>/dev/null");
    const std::regex row(R"(^\s+KeepsTheWindowsPaintedAndTheMemoryNearItsData/(\w+))");
    size_t from = 0;
    while (from < listed.size()) {
        const size_t end = listed.find('\n', from);
        const std::string line = listed.substr(from, end == std::string::npos ? std::string::npos : end - from);
        std::smatch match;
        if (std::regex_search(line, match, row))
            names.push_back(match[1]);
        if (end == std::string::npos)
            break;
        from = end + 1;
    }
    return names;
}

// A step run at a part of its sizes, where the test program takes one: the
// user-data restore at half its data, to set beside the whole.
struct ScaledStep {
    const char *name;
    const char *scale;
};
constexpr ScaledStep kScaledSteps[] = {{"UserDataRestore", "0.5"}};

// The steps that beat their floors in this run.
std::vector<std::string> &BrokenFloors()
{
    static std::vector<std::string> names;
    return names;
}

void BM_LongStep(benchmark::State &state, const std::string &name, const std::string &scale)
{
    for (auto _ : state) {
        const std::string env = scale.empty() ? "" : "HALVICK_LONG_STEP_SCALE=" + scale + " ";
        const std::string printed = Output(env + "HALVICK_LONG_STEP_FLOOR=1 " + std::string(LONG_STEPS_TEST) +
                                           " --gtest_filter='*KeepsTheWindowsPaintedAndTheMemoryNearItsData/" + name +
                                           "' 2>&1");
        // "step NAME: 12.3 s, longest unpainted 45 ms, memory +67 MB for 28 MB of data"
        const std::regex line("step " + name +
                              R"(: ([0-9.]+) s, longest unpainted ([0-9]+) ms, memory \+(-?[0-9]+) MB for ([0-9]+) MB)");
        std::smatch match;
        if (!std::regex_search(printed, match, line)) {
            state.SkipWithError(("the step did not run: " + printed.substr(0, 400)).c_str());
            return;
        }
        const double iterationSeconds = std::stod(match[1]);
        state.SetIterationTime(iterationSeconds);
        state.counters["longest_unpainted_ms"] = std::stod(match[2]);
        state.counters["unpainted_within_goal"] = std::stod(match[2]) <= kUnpaintedGoalMs ? 1 : 0;
        state.counters["memory_growth_MB"] = std::stod(match[3]);
        state.counters["data_MB"] = std::stod(match[4]);
        // "step NAME: longest without a sign of work 120 ms, ..."
        const std::regex signs("step " + name + R"(: longest without a sign of work ([0-9]+) ms)");
        if (std::regex_search(printed, match, signs))
            state.counters["longest_without_sign_ms"] = std::stod(match[1]);
        // "step NAME: memory bound 184 MB, resident 150 MB before, +23 MB after"
        const std::regex memory("step " + name +
                                R"(: memory bound ([0-9]+) MB, resident ([0-9]+) MB before, ([-+][0-9]+) MB after)");
        if (std::regex_search(printed, match, memory)) {
            state.counters["memory_bound_MB"] = std::stod(match[1]);
            state.counters["resident_after_MB"] = std::stod(match[3]);
        }
        // "step NAME: floor part fetch 0.712 s", a line a part
        const std::regex part("step " + name + R"(: floor part (\w+) ([0-9.]+) s)");
        for (std::sregex_iterator it(printed.begin(), printed.end(), part), end; it != end; ++it)
            state.counters["floor_" + (*it)[1].str() + "_s"] = std::stod((*it)[2]);
        // "step NAME: floor 7.40 s, the step 1.32 times it"
        const std::regex floor("step " + name + R"(: floor ([0-9.]+) s)");
        if (std::regex_search(printed, match, floor) && std::stod(match[1]) > 0) {
            const double floorSeconds = std::stod(match[1]);
            const double ratio = iterationSeconds / floorSeconds;
            state.counters["floor_s"] = floorSeconds;
            state.counters["ratio"] = ratio;
            state.counters["ratio_within_goal"] = ratio <= kFloorRatioGoal ? 1 : 0;
            state.counters["floor_broken"] = ratio < 1 ? 1 : 0;
            if (ratio < 1) {
                std::fprintf(stderr, "broken floor: the step %s took %.2f s, its floor %.2f s\n", name.c_str(),
                             iterationSeconds, floorSeconds);
                BrokenFloors().push_back(name);
            }
        }
        state.counters["test_passed"] = printed.find("[  PASSED  ] 1 test") != std::string::npos ? 1 : 0;
    }
}

} // namespace

int main(int argc, char **argv)
{
    for (const std::string &name : StepNames()) {
        benchmark::RegisterBenchmark(("LongStep/" + name).c_str(), BM_LongStep, name, std::string())
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
        for (const ScaledStep &scaled : kScaledSteps)
            if (name == scaled.name)
                benchmark::RegisterBenchmark(("LongStep/" + name + "AtScale" + scaled.scale).c_str(), BM_LongStep,
                                             name, std::string(scaled.scale))
                    ->Iterations(1)
                    ->UseManualTime()
                    ->Unit(benchmark::kSecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const std::string &name : BrokenFloors())
        std::fprintf(stderr, "broken floor: %s\n", name.c_str());
    return BrokenFloors().empty() ? 0 : 1;
}

// The launcher's wait for a main program that is still ending, against a
// scripted main program and a clock that only moves when the launcher
// sleeps.
#include "MainProgramEndWait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// What the launcher finds in one round.
struct Round {
    bool window;
    bool held;
};

struct Case {
    std::string name;
    std::vector<Round> rounds; // the last one repeats
    MainProgramWait expected;
    int sleeps;
};

class ScriptedMainProgram {
public:
    explicit ScriptedMainProgram(std::vector<Round> rounds) : m_rounds(std::move(rounds)) {}

    MainProgramProbe Probe()
    {
        return {[this] { return Now().window; }, [this] { return Now().held; }};
    }
    WaitClock Clock()
    {
        return {[this] { return m_start + m_slept; },
                [this](std::chrono::milliseconds pause) {
                    m_slept += pause;
                    ++m_sleeps;
                }};
    }
    int Sleeps() const { return m_sleeps; }
    std::chrono::milliseconds Slept() const { return m_slept; }

private:
    const Round &Now() const { return m_rounds[std::min<size_t>(m_sleeps, m_rounds.size() - 1)]; }

    std::vector<Round> m_rounds;
    std::chrono::steady_clock::time_point m_start{};
    std::chrono::milliseconds m_slept{0};
    int m_sleeps = 0;
};

TEST(MainProgramEndWait, TheLauncherWaitsForAnEndingMainProgramAndHandsOverToAStartingOne)
{
    const int kBoundRounds = static_cast<int>(kMainProgramEndWaitBound / kMainProgramEndPollInterval);
    const Case cases[] = {
        {"no main program: on at once", {{false, false}}, MainProgramWait::Free, 0},
        // The program's window went when its end began; its process still
        // closes its windows and files.
        {"an ending main program: on once its lock is free",
         {{false, true}, {false, true}, {false, true}, {false, false}},
         MainProgramWait::Free,
         3},
        // Its lock is taken before its window listens.
        {"a starting main program: hand over once its window answers",
         {{false, true}, {false, true}, {true, true}},
         MainProgramWait::WindowAnswers,
         2},
        {"a running main window wins at once", {{true, true}}, MainProgramWait::WindowAnswers, 0},
        {"a window without the lock (an older program) wins too", {{true, false}}, MainProgramWait::WindowAnswers, 0},
        {"a lock that stays held: the bound ends the wait", {{false, true}}, MainProgramWait::StillHeld, kBoundRounds},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMainProgram program(c.rounds);
        EXPECT_EQ(WaitForMainProgramEnd(program.Probe(), program.Clock()), c.expected);
        EXPECT_EQ(program.Sleeps(), c.sleeps);
        EXPECT_LE(program.Slept(), kMainProgramEndWaitBound);
    }
}

} // namespace

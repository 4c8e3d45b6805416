// A launcher started while the main program is still ending: the main
// window has stopped taking copy-data (an ending program is no running one
// to hand over to), but the process still holds the main program's instance
// lock until it has ended, and a main program started meanwhile would find
// the lock held and end at once without a word. The launcher therefore
// waits, within a bound, until the lock is free before it goes on.
//
// A main window that answers meanwhile (a main program that was starting,
// not ending, or another start that won) is handed over to as at the
// launcher's start.
#pragma once

#include <chrono>
#include <functional>

struct MainProgramProbe {
    // A main window takes copy-data under one of its titles.
    std::function<bool()> windowAnswers;
    // A process holds the main program's instance lock.
    std::function<bool()> instanceHeld;
};

struct WaitClock {
    std::function<std::chrono::steady_clock::time_point()> now;
    std::function<void(std::chrono::milliseconds)> sleep;

    // The steady clock and a real sleep.
    static WaitClock Real();
};

enum class MainProgramWait {
    // Nothing holds the lock (at once or after a wait): the launcher goes on.
    Free,
    // A main window answers: the launcher hands over to it and ends.
    WindowAnswers,
    // The lock is still held when the bound has passed.
    StillHeld,
};

// How long the launcher waits for an ending main program at most, and how
// often it looks again meanwhile.
inline constexpr std::chrono::milliseconds kMainProgramEndWaitBound{30000};
inline constexpr std::chrono::milliseconds kMainProgramEndPollInterval{100};

// Looks at once and then every poll interval until the lock is free, a main
// window answers or the bound has passed; each round asks for the window
// first (a running main program wins), then for the lock.
MainProgramWait WaitForMainProgramEnd(const MainProgramProbe &probe, const WaitClock &clock,
                                      std::chrono::milliseconds bound = kMainProgramEndWaitBound,
                                      std::chrono::milliseconds interval = kMainProgramEndPollInterval);

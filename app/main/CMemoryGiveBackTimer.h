// Gives the memory a long step has left behind back to the system once the
// step has ended: every second the windows' loop runs, the rule is told the
// program's resident size, and the release runs when it says so. Inside a
// step that holds the window's thread the loop does not run, so a step is
// never cut into.
#pragma once

#include "memory_give_back_rule.h"

#include <wx/timer.h>

#include <functional>

class CMemoryGiveBackTimer : public wxTimer {
public:
    static constexpr int kPeriodMs = 1000;

    explicit CMemoryGiveBackTimer(std::function<void()> release) : m_release(std::move(release)) {}
    void Notify() override;

private:
    std::function<void()> m_release;
    CMemoryGiveBackRule m_rule;
};

// The refresh button's pace: a press within 3 seconds of the previous one is
// refused, one within 10 seconds asks first. Every press, refused or not,
// restarts the clock. The first press counts from the moment the gate is
// given: the moment it is made, or the making of what it stands for (the
// main window's pages count from the making of its main area, whenever a
// page itself is first made).
#pragma once

#include <chrono>
#include <functional>

class CRefreshGate {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Clock = std::function<TimePoint()>;
    enum class Answer { Refuse, Ask, Go };

    // The steady clock, counted from now.
    CRefreshGate() : CRefreshGate(Clock([] { return std::chrono::steady_clock::now(); })) {}
    explicit CRefreshGate(Clock clock) : m_clock(std::move(clock)), m_last(m_clock()) {}
    CRefreshGate(Clock clock, TimePoint since) : m_clock(std::move(clock)), m_last(since) {}

    Answer Press();

private:
    Clock m_clock;
    TimePoint m_last;
};

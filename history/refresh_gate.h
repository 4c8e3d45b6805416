// The refresh button's pace: a press within 3 seconds of the previous one is
// refused, one within 10 seconds asks first. Every press, refused or not,
// restarts the clock.
#pragma once

#include <chrono>
#include <functional>

class CRefreshGate {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    enum class Answer { Refuse, Ask, Go };

    explicit CRefreshGate(Clock clock) : m_clock(std::move(clock)), m_last(m_clock()) {}

    Answer Press();

private:
    Clock m_clock;
    std::chrono::steady_clock::time_point m_last;
};

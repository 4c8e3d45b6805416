// The sliding text's movement without wx: where the two copies of the text
// stand, and which timer runs when. The window gives it a timer host (its
// wxTimers; a test's scripted clock) and paints the rectangles it reports.
#pragma once

// Start delay (once) and the steps of the movement.
inline constexpr int kSlideStartTimerId = 901;
inline constexpr int kSlideStepTimerId = 902;

class ISlideTimerHost {
public:
    virtual ~ISlideTimerHost() = default;
    virtual void StartTimer(int id, int periodMs) = 0;
    virtual void StopTimer(int id) = 0;
};

struct SlideRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const SlideRect &) const = default;
};

class SlideTextState {
public:
    static constexpr int kDefaultPeriodMs = 100;
    static constexpr int kDefaultStep = 1;
    static constexpr int kGap = 60;

    explicit SlideTextState(ISlideTimerHost &timers) : m_timers(timers) {}

    // A new text of that one-line extent in a window of that client size:
    // stops any movement; a text wider than the window starts sliding after
    // the start delay, any other is shown centred in the whole window.
    void SetText(int textWidth, int textHeight, int clientWidth, int clientHeight, int startDelayMs, int periodMs,
                 int step);
    // One timer of the host fired; true when the picture changed.
    bool OnTimer(int id);

    const SlideRect &First() const { return m_first; }
    const SlideRect &Second() const { return m_second; }
    bool Slides() const { return !m_second.IsEmpty(); }
    int PeriodMs() const { return m_periodMs; }

private:
    ISlideTimerHost &m_timers;
    int m_periodMs = kDefaultPeriodMs;
    int m_step = kDefaultStep;
    int m_textWidth = 0;
    SlideRect m_first;
    SlideRect m_second;
};

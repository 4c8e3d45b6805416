// Hands the control's events from the thread that receives them to the main
// thread. The receiving thread pushes; the main thread calls Pump, which
// delivers what is queued, in order, to the sink. The wake-up hook tells the
// main thread that there is something to pump: the wx program makes it a
// CallAfter of Pump, headless tests pump directly.
#pragma once

#include "ITellaneEvents.h"
#include "TellaneEvents.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

class CTellaneEventDispatcher {
public:
    // Called on the pushing thread, outside the queue's lock, each time the
    // queue goes from empty to non-empty. It must only schedule a Pump (the
    // pusher may hold a lock of its own), never deliver on the spot. Also
    // called once, here, when events are already queued.
    void SetWakeup(std::function<void()> wakeup);

    void Push(TellaneEvent event);

    // Delivers the events queued when it starts, in the order they were
    // pushed, and returns how many it delivered (an event
    // whose arguments do not fit its kinds is skipped). Events pushed meanwhile (also
    // by a handler) wait for the next Pump, whose wake-up has been called. Call
    // it from one thread (the main thread).
    size_t Pump(ITellaneEvents &sink);
    // Delivers queued events in order, one at a time, as long as `more`
    // says so after each (also events pushed meanwhile), and returns how
    // many it delivered. What it leaves stays queued before anything pushed
    // later, and no wake-up comes for it: the caller pumps again while
    // Pending() is not 0. A window pumps in slices so that input and
    // painting get their turn during a burst of events.
    size_t PumpWhile(ITellaneEvents &sink, const std::function<bool()> &more);

    size_t Pending() const;
    // Waits until at most nMost events are queued, or for `wait` at most;
    // whether they are. The receiving thread holds back meanwhile.
    bool WaitUntilAtMost(size_t nMost, std::chrono::milliseconds wait);

private:
    mutable std::mutex m_mutex;
    // Told each time the main thread takes events.
    std::condition_variable m_taken;
    std::deque<TellaneEvent> m_queue;
    std::function<void()> m_wakeup;
};

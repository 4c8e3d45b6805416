#include "CTellaneEventDispatcher.h"

#include <utility>

void CTellaneEventDispatcher::SetWakeup(std::function<void()> wakeup)
{
    std::function<void()> wakeNow;
    {
        const std::lock_guard lock(m_mutex);
        m_wakeup = std::move(wakeup);
        // Events pushed before there was anyone to wake (the control's
        // worker reports the lost link as soon as it starts) would
        // otherwise wait unseen: every later push finds the queue not empty
        // and wakes nobody.
        if (!m_queue.empty())
            wakeNow = m_wakeup;
    }
    if (wakeNow)
        wakeNow();
}

void CTellaneEventDispatcher::Push(TellaneEvent event)
{
    std::function<void()> wakeup;
    {
        const std::lock_guard lock(m_mutex);
        const bool wasEmpty = m_queue.empty();
        m_queue.push_back(std::move(event));
        if (wasEmpty)
            wakeup = m_wakeup;
    }
    if (wakeup)
        wakeup();
}

size_t CTellaneEventDispatcher::Pump(ITellaneEvents &sink)
{
    std::deque<TellaneEvent> batch;
    {
        const std::lock_guard lock(m_mutex);
        batch.swap(m_queue);
    }
    m_taken.notify_all();
    // Delivered outside the lock: a handler may call the control, whose
    // worker keeps pushing meanwhile.
    size_t delivered = 0;
    for (const TellaneEvent &event : batch) {
        if (DeliverTellaneEvent(event, sink))
            ++delivered;
    }
    return delivered;
}

size_t CTellaneEventDispatcher::PumpWhile(ITellaneEvents &sink, const std::function<bool()> &more)
{
    size_t delivered = 0;
    do {
        TellaneEvent event;
        {
            const std::lock_guard lock(m_mutex);
            if (m_queue.empty())
                break;
            event = std::move(m_queue.front());
            m_queue.pop_front();
        }
        m_taken.notify_all();
        // Outside the lock, as in Pump.
        if (DeliverTellaneEvent(event, sink))
            ++delivered;
    } while (more());
    return delivered;
}

size_t CTellaneEventDispatcher::Pending() const
{
    const std::lock_guard lock(m_mutex);
    return m_queue.size();
}

bool CTellaneEventDispatcher::WaitUntilAtMost(size_t nMost, std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_mutex);
    return m_taken.wait_for(lock, wait, [&] { return m_queue.size() <= nMost; });
}

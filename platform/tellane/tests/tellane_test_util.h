// Helpers the tellane tests share: a log that collects lines, and waiting for
// events with a deadline so that no test can hang.
#pragma once

#include "CTellaneEventDispatcher.h"
#include "TellaneEvents.h"
#include "TellaneJson.h"
#include "TellaneLog.h"

#include <json/value.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

// Readable failure messages: values print as their wire JSON.
inline void PrintTo(const HVDObject &obj, std::ostream *os)
{
    *os << WriteTellaneJson(obj.ToJson());
}
inline void PrintTo(const TellaneEvent &event, std::ostream *os)
{
    *os << WriteTellaneJson(EncodeTellaneEvent(event, 0));
}

class LogCollector {
public:
    TellaneLogFn Fn()
    {
        return [this](TellaneLogLevel level, const std::string &text) {
            const std::lock_guard lock(m_mutex);
            (level == TellaneLogLevel::Warn ? m_warnings : m_infos).push_back(text);
        };
    }
    TellaneLogHook Hook() { return MakeTellaneLogHook(Fn()); }
    std::vector<std::string> Warnings() const
    {
        const std::lock_guard lock(m_mutex);
        return m_warnings;
    }
    size_t WarningCount() const { return Warnings().size(); }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_warnings;
    std::vector<std::string> m_infos;
};

// Pumps the dispatcher on the calling thread whenever its wake-up fires,
// until done() holds or the deadline passes.
class EventPump {
public:
    explicit EventPump(CTellaneEventDispatcher &dispatcher) : m_dispatcher(dispatcher)
    {
        m_dispatcher.SetWakeup([this] {
            {
                const std::lock_guard lock(m_mutex);
                ++m_wakeups;
            }
            m_cv.notify_all();
        });
    }
    ~EventPump() { m_dispatcher.SetWakeup(nullptr); }

    bool PumpUntil(ITellaneEvents &sink, const std::function<bool()> &done,
                   std::chrono::seconds limit = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            m_dispatcher.Pump(sink);
            if (done())
                return true;
            std::unique_lock lock(m_mutex);
            if (!m_cv.wait_until(lock, deadline, [this] { return m_dispatcher.Pending() > 0; }))
                return false;
        }
    }

    int Wakeups() const
    {
        const std::lock_guard lock(m_mutex);
        return m_wakeups;
    }

private:
    CTellaneEventDispatcher &m_dispatcher;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_wakeups = 0;
};

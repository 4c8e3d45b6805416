/*
 * Queues numbered events per client and hands them out through long polls. Push appends and wakes
 * the waiting polls; Wait takes the last number the client has seen, discards events up to it and
 * returns what follows, sleeping while there is nothing. One mutex guards all queues and counters,
 * and one condition variable serves all clients, so each woken poll checks its own queue again.
 */
#include "EventHub.h"

#include "BoundedJson.h"
#include "SimError.h"
#include "TellaneWire.h"

#include <algorithm>

namespace hvsim {

namespace {
// {"seq":<19 digits>,"name":"","dispid":<11 characters>,"args":} and a comma.
constexpr std::size_t kEventEnvelopeBytes = 80;
// {"events":[]}
constexpr std::size_t kReplyEnvelopeBytes = 16;
} // namespace

EventHub::EventHub(std::size_t maxQueued, std::size_t maxClients, std::size_t maxWaiting)
    : m_maxQueued(maxQueued), m_maxClients(maxClients), m_maxWaiting(maxWaiting)
{
}

// The caller holds m_mutex. A missing queue is created without regard to m_maxClients, which only
// Touch checks, and each call makes the client the most recently used.
std::shared_ptr<EventHub::Queue> EventHub::QueueFor(const std::string &clientId)
{
    std::shared_ptr<Queue> &q = m_queues[clientId];
    if (!q)
        q = std::make_shared<Queue>();
    q->lastUse = ++m_useCounter;
    return q;
}

// Makes room by forgetting the least recently used client that has no waiting poll and that
// mayForget releases. With room for two and lastUse 5 and 9, the client at 5 goes; if it is
// waiting, the one at 9 does; if neither may go, the newcomer is refused.
bool EventHub::Touch(const std::string &clientId, const std::function<bool(const std::string &)> &mayForget)
{
    std::lock_guard lock(m_mutex);
    if (m_queues.count(clientId) || m_queues.size() < m_maxClients) {
        QueueFor(clientId);
        return true;
    }
    auto victim = m_queues.end();
    for (auto it = m_queues.begin(); it != m_queues.end(); ++it) {
        if (it->second->waiters > 0 || !mayForget(it->first))
            continue;
        if (victim == m_queues.end() || it->second->lastUse < victim->second->lastUse)
            victim = it;
    }
    if (victim == m_queues.end())
        return false;
    m_queues.erase(victim);
    QueueFor(clientId);
    return true;
}

std::optional<EventDraft> EventHub::Draft(std::string name, int dispid, Json::Value args)
{
    // Measured before args is moved away; Wait later adds up these stored sizes instead of writing
    // the JSON again.
    const std::size_t bytes = JsonWrittenBytes(args) + name.size() + kEventEnvelopeBytes;
    if (bytes > tellane_wire::kMaxEventBytes)
        return std::nullopt;
    return EventDraft{std::move(name), dispid, std::move(args), bytes};
}

bool EventHub::Push(const std::string &clientId, std::string name, int dispid, Json::Value args)
{
    std::optional<EventDraft> draft = Draft(std::move(name), dispid, std::move(args));
    if (!draft)
        return false;
    std::vector<EventDraft> one;
    one.push_back(std::move(*draft));
    Push(clientId, std::move(one));
    return true;
}

// The whole batch goes in under one lock, so its numbers are consecutive. A full queue loses its
// oldest event: with a limit of 3, adding number 4 to 1, 2, 3 leaves 2, 3, 4.
void EventHub::Push(const std::string &clientId, std::vector<EventDraft> drafts)
{
    {
        std::lock_guard lock(m_mutex);
        const std::shared_ptr<Queue> q = QueueFor(clientId);
        for (EventDraft &d : drafts) {
            q->events.push_back(WireEvent{q->nextSeq++, std::move(d.name), d.dispid, std::move(d.args), d.bytes});
            if (q->events.size() > m_maxQueued)
                q->events.pop_front();
        }
    }
    m_cv.notify_all();
}

void EventHub::Drop(const std::string &clientId, const std::function<bool(const WireEvent &)> &superseded)
{
    std::lock_guard lock(m_mutex);
    // A plain lookup, so dropping events neither creates a queue nor counts as use.
    const auto it = m_queues.find(clientId);
    if (it == m_queues.end())
        return;
    std::deque<WireEvent> &events = it->second->events;
    events.erase(std::remove_if(events.begin(), events.end(), superseded), events.end());
}

std::vector<WireEvent> EventHub::Wait(const std::string &clientId, int64_t after, std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_mutex);
    // Held by pointer so the queue outlives a Touch that drops it meanwhile.
    const std::shared_ptr<Queue> q = QueueFor(clientId);
    // The client counted with an earlier run of the simulator (it was
    // restarted): continue its numbering rather than hide what is queued. A
    // first poll of this run that acknowledges anything did so in an earlier
    // run too, even when its number does not reach past this run's: events
    // are only ever delivered by polls.
    if (after >= q->nextSeq || (!q->polled && after > 0)) {
        // With after at 40 and events 1 and 2 queued, they become 41 and 42 and nextSeq 43. Under
        // their old numbers the loop below would discard them as already seen.
        int64_t seq = after;
        for (WireEvent &e : q->events)
            e.seq = ++seq;
        q->nextSeq = seq + 1;
    }
    q->polled = true;
    // Events leave the queue when a later poll acknowledges them, not when they are sent, so a
    // lost reply is delivered again.
    while (!q->events.empty() && q->events.front().seq <= after)
        q->events.pop_front();
    if (q->events.empty() && !m_bStopping && wait.count() > 0) {
        // This client's older polls leave at once, so they do not count.
        if (m_waiting - q->waiters >= m_maxWaiting)
            throw SimError(503, "too many event polls are waiting");
        // A newer poll raises pollCount, which makes the client's older polls fail their
        // comparison with mine and return.
        const uint64_t mine = ++q->pollCount;
        if (q->waiters > 0)
            m_cv.notify_all();
        ++q->waiters;
        ++m_waiting;
        m_cv.wait_for(lock, wait, [&] { return m_bStopping || !q->events.empty() || q->pollCount != mine; });
        --q->waiters;
        --m_waiting;
    }
    std::vector<WireEvent> out;
    std::size_t bytes = kReplyEnvelopeBytes;
    for (const WireEvent &e : q->events) {
        // Events that do not fit stay queued for the next poll; stopping at the first one keeps
        // the order.
        if (bytes + e.bytes > tellane_wire::kMaxEventsReplyBytes)
            break;
        bytes += e.bytes;
        out.push_back(e);
    }
    return out;
}

int EventHub::Waiting()
{
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (const auto &[id, q] : m_queues)
        n += q->waiters;
    return n;
}

bool EventHub::IsWaiting(const std::string &clientId)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_queues.find(clientId);
    return it != m_queues.end() && it->second->waiters > 0;
}

void EventHub::Shutdown()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so that a poll about to sleep cannot miss the wake-up; later polls
        // no longer wait.
        m_bStopping = true;
    }
    m_cv.notify_all();
}

} // namespace hvsim

// One event queue per client id, with sequence numbers that grow by one per
// client, and the long poll that reads them. Thread-safe: handlers push while
// the server's threads wait.
#pragma once

#include <json/json.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace hvsim {

struct WireEvent {
    int64_t seq = 0;
    std::string name;
    int dispid = 0;
    Json::Value args; // array, by the event's parameter kinds
    std::size_t bytes = 0; // its length on the wire, seq and all (at most)
};

// An event made ready to queue, its length on the wire counted: a whole
// book's events are drafted with no lock held and queued at once.
struct EventDraft {
    std::string name;
    int dispid = 0;
    Json::Value args;
    std::size_t bytes = 0;
};

class EventHub {
public:
    // maxQueued bounds each queue (the oldest unread events go first);
    // maxClients bounds the number of queues; maxWaiting the long polls
    // waiting at once, since each holds a connection and its worker.
    EventHub(std::size_t maxQueued, std::size_t maxClients, std::size_t maxWaiting);

    // Makes sure the client has a queue. When the table is full, the least
    // recently used queue that nobody waits on and whose client `mayForget`
    // allows is dropped; false when none could be dropped.
    bool Touch(const std::string &clientId, const std::function<bool(const std::string &)> &mayForget);

    // Nullopt for an event longer on the wire than
    // tellane_wire::kMaxEventBytes: the control would drop it.
    static std::optional<EventDraft> Draft(std::string name, int dispid, Json::Value args);
    // False, and nothing queued, for an event Draft refuses.
    bool Push(const std::string &clientId, std::string name, int dispid, Json::Value args);
    // Queues the drafts in their order, none of another push between them.
    void Push(const std::string &clientId, std::vector<EventDraft> drafts);

    // Drops the client's queued events that `superseded` picks (an answer
    // being sent now carries what they would). Their numbers stay given
    // out: the client sees a gap, as after events it acknowledged.
    void Drop(const std::string &clientId, const std::function<bool(const WireEvent &)> &superseded);

    // Events above `after`, at once when there are some, otherwise the first
    // that arrive within `wait`, otherwise none. Events up to `after` are
    // acknowledged and dropped. The events returned fit one answer of at
    // most tellane_wire::kMaxEventsReplyBytes; later ones wait for the next
    // poll. An `after` beyond every seq this queue gave
    // out, or any `after` above 0 in the client's first poll of this run,
    // means the client counted with an earlier run of the simulator; the
    // numbering then continues from it. Returns at once after Shutdown.
    // `after` must be below 2^62. A client needs one poll at a time: a newer
    // poll answers its older one at once (whose connection is most likely
    // gone). Throws SimError 503 when it would have to wait while maxWaiting
    // polls of other clients wait already.
    std::vector<WireEvent> Wait(const std::string &clientId, int64_t after, std::chrono::milliseconds wait);

    // How many Wait calls are waiting now (lets a caller know a poll is parked).
    int Waiting();
    // Whether a Wait of this client is waiting now.
    bool IsWaiting(const std::string &clientId);

    // Wakes every waiter and makes later waits return at once.
    void Shutdown();

private:
    struct Queue {
        std::deque<WireEvent> events;
        int64_t nextSeq = 1;
        uint64_t lastUse = 0;
        int waiters = 0;
        uint64_t pollCount = 0; // polls that started waiting; a newer one ends the older
        bool polled = false;    // by its client, in this run
    };
    std::shared_ptr<Queue> QueueFor(const std::string &clientId); // lock held

    const std::size_t m_maxQueued;
    const std::size_t m_maxClients;
    const std::size_t m_maxWaiting;
    std::size_t m_waiting = 0; // Wait calls waiting, over every queue
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::map<std::string, std::shared_ptr<Queue>> m_queues;
    uint64_t m_useCounter = 0; // orders queues by last use without a clock
    bool m_bStopping = false;
};

} // namespace hvsim

// The simulator's state lock: the stores, the sessions' logins and the
// database connection they share serve one request at a time. A request
// holds it from its start to its answer, except while it works on values of
// its own (parsing a backup document, encoding an answer, reading a snapshot
// of the database), which it does with the lock let go: a service answers
// other requests, and the event poll, while it prepares a large one.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>

namespace hvsim {

class StateLock {
public:
    // Holds the lock for one request or one tick.
    class Hold {
    public:
        explicit Hold(StateLock &lock);
        // Takes the lock only when it is free (bookkeeping that may wait for
        // the next request rather than hold up this one).
        Hold(StateLock &lock, std::try_to_lock_t);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
        explicit operator bool() const { return m_bHeld; }

    private:
        StateLock &m_lock;
        bool m_bHeld = false;
    };

    // For tests: called with the step's name on the thread that runs it,
    // with the lock let go, before the work of Released starts (a test holds
    // a handler there, in the middle of its request). Empty: none.
    using Gate = std::function<void(std::string_view step)>;
    void SetGate(Gate gate);

    // Runs work with the lock let go when this thread holds it, and takes it
    // again afterwards, also when work throws. What the state was before may
    // have changed meanwhile: work touches no store, session or queue, and
    // the caller checks again what it relies on afterwards.
    template <class Work> std::invoke_result_t<Work> Released(std::string_view step, Work &&work)
    {
        const bool bHeld = m_owner.load() == std::this_thread::get_id();
        if (bHeld)
            Unlock();
        const Retake retake{bHeld ? this : nullptr};
        PassGate(step);
        return std::forward<Work>(work)();
    }

private:
    struct Retake {
        StateLock *lock;
        ~Retake()
        {
            if (lock)
                lock->Lock();
        }
    };
    void Lock();
    bool TryLock();
    void Unlock();
    void PassGate(std::string_view step);

    std::mutex m_mutex;
    std::atomic<std::thread::id> m_owner{};
    std::mutex m_gateMutex;
    Gate m_gate;
};

} // namespace hvsim

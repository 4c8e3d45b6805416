/*
 * Takes, tries and lets go of the state mutex, keeping the holder's thread id beside it so that
 * Released can tell whether the calling thread has a lock to give up.
 */
#include "StateLock.h"

namespace hvsim {

StateLock::Hold::Hold(StateLock &lock) : m_lock(lock), m_bHeld(true)
{
    m_lock.Lock();
}

StateLock::Hold::Hold(StateLock &lock, std::try_to_lock_t) : m_lock(lock), m_bHeld(lock.TryLock()) {}

StateLock::Hold::~Hold()
{
    if (m_bHeld)
        m_lock.Unlock();
}

void StateLock::SetGate(Gate gate)
{
    const std::lock_guard lock(m_gateMutex);
    m_gate = std::move(gate);
}

void StateLock::Lock()
{
    m_mutex.lock();
    m_owner.store(std::this_thread::get_id());
}

bool StateLock::TryLock()
{
    if (!m_mutex.try_lock())
        return false;
    m_owner.store(std::this_thread::get_id());
    return true;
}

void StateLock::Unlock()
{
    // Cleared before the unlock: afterwards it could wipe the id that the next holder had just
    // stored.
    m_owner.store(std::thread::id());
    m_mutex.unlock();
}

void StateLock::PassGate(std::string_view step)
{
    Gate gate;
    {
        const std::lock_guard lock(m_gateMutex);
        gate = m_gate;
    }
    if (gate)
        gate(step);
}

} // namespace hvsim

/*
 * Shows an admin command as running for the lifetime of a Job, and turns its name and step counts
 * into JSON for a client that polls.
 */
#include "JobProgress.h"

namespace hvsim {

JobProgress::Job::Job(JobProgress &owner, std::string_view command) : m_owner(owner)
{
    m_owner.m_done = 0;
    m_owner.m_total = 0;
    std::lock_guard lock(m_owner.m_mutex);
    m_owner.m_command = command;
}

JobProgress::Job::~Job()
{
    std::lock_guard lock(m_owner.m_mutex);
    // An empty name is what Report gives as not running; the counts stay until the next Job resets
    // them.
    m_owner.m_command.clear();
}

Json::Value JobProgress::Report() const
{
    Json::Value out(Json::objectValue);
    {
        std::lock_guard lock(m_mutex);
        out["running"] = !m_command.empty();
        out["command"] = m_command;
    }
    out["done"] = Json::Int64(m_done.load());
    out["total"] = Json::Int64(m_total.load());
    return out;
}

} // namespace hvsim

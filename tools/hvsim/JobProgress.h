// How far the admin command that runs now has come. Commands run one at a
// time, and a long one (a seed of 100,000 rows) takes many seconds: this is
// read without any lock of the simulator, so that the command-line client can
// say how far the job is while it waits for its answer, and knows the
// simulator still works on it.
#pragma once

#include <json/json.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace hvsim {

// GET: {"running": bool, "command": name, "done": n, "total": n}; total is 0
// for a command that does not count its steps.
inline constexpr const char *kAdminProgressPath = "/admin-progress";

class JobProgress {
public:
    // One command from its start to its end.
    class Job {
    public:
        Job(JobProgress &owner, std::string_view command);
        ~Job();
        Job(const Job &) = delete;
        Job &operator=(const Job &) = delete;

    private:
        JobProgress &m_owner;
    };

    // The steps the running command will take, and each one it took.
    void SetTotal(int64_t total) { m_total = total; }
    void Advance() { ++m_done; }

    Json::Value Report() const;

private:
    mutable std::mutex m_mutex; // guards m_command
    std::string m_command;      // empty while no command runs
    std::atomic<int64_t> m_done{0};
    std::atomic<int64_t> m_total{0};
};

} // namespace hvsim

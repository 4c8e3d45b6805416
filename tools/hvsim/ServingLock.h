// One simulator per state file: `hvsim serve` holds an exclusive lock on
// "<state file>.serving" for as long as it runs, and writes into it its
// process and port once it listens. A second serve on the same state file
// finds the lock held and reads there which simulator serves it, instead of
// opening the database beside it (two simulators on one state would each
// keep sessions and queues the other does not see). The kernel drops the
// lock when the process ends, however it ends; the file stays, harmless.
#pragma once

#include "UniqueFd.h"

#include <chrono>
#include <optional>
#include <string>

namespace hvsim {

class ServingLock {
public:
    struct Holder {
        long pid = 0; // 0: not yet known (the holder is still starting)
        int port = 0;
    };

    explicit ServingLock(const std::string &stateFile);
    ServingLock(const ServingLock &) = delete;
    ServingLock &operator=(const ServingLock &) = delete;

    bool Held() const { return m_bHeld; }
    // Why the lock could not be had when neither held nor taken by another
    // (the file could not be opened).
    const std::string &Error() const { return m_strError; }
    // The simulator that holds it, once it has said so, waiting up to wait
    // for one still starting; nullopt when this object holds the lock.
    std::optional<Holder> OtherHolder(std::chrono::milliseconds wait) const;

    // Says which process serves on which port (this process, once it listens).
    bool Announce(int port);

private:
    std::optional<Holder> ReadHolder() const;

    fileutil::UniqueFd m_fd;
    bool m_bHeld = false;
    std::string m_strError;
};

} // namespace hvsim

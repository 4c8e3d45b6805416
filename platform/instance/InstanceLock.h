// A named mutex that tells whether another process of this user holds the
// same name: the single-instance test of the programs.
//
// The name becomes a lock file "<name>.lock" in the user's run-time folder
// (HalvickRuntimeFolder), created 0600 and held with an exclusive flock(2).
// This is what wxSingleInstanceChecker does, built without wx so that the
// start-up logic and its tests need no display. The kernel drops the lock
// when the holder closes it or dies, so a crashed run never leaves a stale
// lock behind; the file itself stays and is harmless.
//
// Locks conflict between separate opens even inside one process. The
// descriptor is close-on-exec, so a program started from this one does not
// hold the lock; a forked child that does not exec shares it until it exits.
#pragma once

#include "UniqueFd.h"

#include <optional>
#include <string>

class CInstanceLock {
public:
    explicit CInstanceLock(const std::string &name);
    CInstanceLock(const CInstanceLock &) = delete;
    CInstanceLock &operator=(const CInstanceLock &) = delete;

    // True when another holder had the name at construction.
    bool IsAnotherRunning() const { return m_bAnotherRunning; }
    // True while this object holds the name. Neither this nor
    // IsAnotherRunning() when the lock file could not be opened: as with a
    // mutex that cannot be created, the caller goes on.
    bool Held() const { return m_fd.get() >= 0; }

private:
    fileutil::UniqueFd m_fd; // closing it releases the lock
    bool m_bAnotherRunning = false;
};

// Whether another holder has the name now. When it is free the test holds
// it for a moment: a holder starting in that moment would find it taken, so
// this is for waiting on another's end, not for watching a start.
bool IsInstanceHeldByAnother(const std::string &name);

// "<name>.lock" with every byte outside [A-Za-z0-9_-] written %XX, so that
// no name reaches outside the folder or forms "." or ".."; nullopt for an
// empty name or one too long for a file name.
std::optional<std::string> InstanceLockFileName(const std::string &name);

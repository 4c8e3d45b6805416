#include "write_turns.h"

#include "CQDBManager.h"

#include <sqlite3.h>

#include <array>

namespace {

// The sleeps of the engine's own busy handler, in milliseconds, and the
// longest wait of the program's connections.
constexpr std::array<int, 12> kSleepsMs = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
constexpr int kLongestWaitMs = 2000;

int MarkAndSleep(void* context, int nTries)
{
    static_cast<CWriteTurns*>(context)->MarkWaiting();
    int slept = 0;
    for (int i = 0; i < nTries; ++i)
        slept += kSleepsMs[std::min<size_t>(static_cast<size_t>(i), kSleepsMs.size() - 1)];
    if (slept >= kLongestWaitMs)
        return 0;
    const int sleep = kSleepsMs[std::min<size_t>(static_cast<size_t>(nTries), kSleepsMs.size() - 1)];
    sqlite3_sleep(std::min(sleep, kLongestWaitMs - slept));
    return 1;
}

}  // namespace

void WaitForLocksMarkingTurns(CQDBManager& db, CWriteTurns& turns)
{
    if (sqlite3* handle = db.Connection().handle(); handle != nullptr)
        sqlite3_busy_handler(handle, &MarkAndSleep, &turns);
}

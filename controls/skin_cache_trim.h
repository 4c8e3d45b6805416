// Which decoded skin pictures the cache lets go. A picture a window still
// holds always stays (dropping it would free nothing); of the others, the
// most recently asked for stay while they fit the budget, so that windows
// which come and go (the caller popups) find theirs without decoding the
// files again, and an idle program keeps little more than what it shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SkinCacheEntryState {
    std::size_t bytes = 0;
    bool bHeldByWindow = false;
    std::uint64_t lastAsked = 0; // larger: asked for more recently
};

// Indexes into `entries` of the pictures to let go, in no particular order.
std::vector<std::size_t> SkinEntriesToRelease(const std::vector<SkinCacheEntryState> &entries,
                                              std::size_t unusedBudgetBytes);

#include "skin_cache_trim.h"

#include <algorithm>

std::vector<std::size_t> SkinEntriesToRelease(const std::vector<SkinCacheEntryState> &entries,
                                              std::size_t unusedBudgetBytes)
{
    std::vector<std::size_t> unused;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].bHeldByWindow)
            unused.push_back(i);
    std::sort(unused.begin(), unused.end(),
              [&](std::size_t a, std::size_t b) { return entries[a].lastAsked > entries[b].lastAsked; });
    std::vector<std::size_t> release;
    std::size_t kept = 0;
    for (const std::size_t i : unused) {
        // Once one picture does not fit, older ones are not kept either: a
        // small old picture must not outstay a larger newer one.
        if (release.empty() && kept + entries[i].bytes <= unusedBudgetBytes)
            kept += entries[i].bytes;
        else
            release.push_back(i);
    }
    return release;
}

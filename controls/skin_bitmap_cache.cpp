/*
 * Keeps decoded pictures by key and stamps an entry from one rising counter whenever it is found
 * or added. A trim lists all entries with their size, outside use and stamp, lets
 * SkinEntriesToRelease choose, and erases the chosen ones.
 */
#include "skin_bitmap_cache.h"

#include "skin_cache_trim.h"

#include <vector>

namespace {

// The cache's own copy is one reference; any other is a window's.
bool HeldElsewhere(const wxBitmap &bitmap)
{
    const wxObjectRefData *data = bitmap.GetRefData();
    return data != nullptr && data->GetRefCount() > 1;
}

// Counts four bytes a pixel: 328 by 260 makes 341,120.
std::size_t PixelBytes(const wxBitmap &bitmap)
{
    return bitmap.IsOk() ? static_cast<std::size_t>(bitmap.GetWidth()) * static_cast<std::size_t>(bitmap.GetHeight()) * 4
                         : 0;
}

} // namespace

wxBitmap CSkinBitmapCache::Find(const std::string &key)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return {};
    it->second.lastAsked = ++m_nAsks;
    return it->second.bitmap;
}

void CSkinBitmapCache::Add(const std::string &key, const wxBitmap &bitmap)
{
    Entry &entry = m_entries[key];
    entry.bitmap = bitmap;
    entry.lastAsked = ++m_nAsks;
    // The caller's bitmap still shares the data, so the new picture counts as held and survives
    // this trim.
    ReleaseUnused(m_nUnusedBudget);
}

void CSkinBitmapCache::ReleaseUnused(std::size_t unusedBudgetBytes)
{
    std::vector<std::map<std::string, Entry>::iterator> order;
    std::vector<SkinCacheEntryState> states;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        order.push_back(it);
        states.push_back({PixelBytes(it->second.bitmap), HeldElsewhere(it->second.bitmap), it->second.lastAsked});
    }
    // Erasing from a map leaves the iterators to other entries valid.
    for (const std::size_t i : SkinEntriesToRelease(states, unusedBudgetBytes))
        m_entries.erase(order[i]);
}

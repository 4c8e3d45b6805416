// The decoded skin pictures, shared by reference with the windows that show
// them. Pictures no window holds any more are let go beyond a budget
// (skin_cache_trim.h), at each new picture and when the program asks for it
// before it waits for the user. Main thread only, like the bitmaps.
#pragma once

#include <wx/bitmap.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class CSkinBitmapCache {
public:
    explicit CSkinBitmapCache(std::size_t unusedBudgetBytes) : m_nUnusedBudget(unusedBudgetBytes) {}

    // The picture kept for the key; an invalid bitmap when none is.
    wxBitmap Find(const std::string &key);
    // Keeps the picture, then lets go of what lies beyond the budget.
    void Add(const std::string &key, const wxBitmap &bitmap);
    // Lets go of every picture no window holds beyond this many bytes of them.
    void ReleaseUnused(std::size_t unusedBudgetBytes);

    std::size_t Count() const { return m_entries.size(); }

private:
    struct Entry {
        wxBitmap bitmap;
        std::uint64_t lastAsked = 0;
    };

    std::size_t m_nUnusedBudget;
    std::uint64_t m_nAsks = 0;
    std::map<std::string, Entry> m_entries;
};

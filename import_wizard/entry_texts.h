// The 18 texts of an imported row, held in one buffer.
//
// An imported row leaves most of its texts empty, and a string of its own
// for each made every row cost 600 bytes before its first letter: the
// wizard holds every row of a file in its lists, and touching that much new
// memory cost a 20,000-row import more than writing its rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The texts of an entry, in the order of the work database's columns.
enum EntryField {
    kName, kMobile, kOffice, kHome, kFax, kCompany, kTeam, kTitle, kBusiness, kZipCode, kAddress, kEMail,
    kMemo, kBirthday, kRelatedName, kHowKnow, kRecommender, kFavority, kEntryTextCount
};

class EntryTexts {
public:
    // Valid until the next Set.
    std::string_view operator[](int field) const
    {
        const uint32_t start = Start(field);
        return std::string_view(m_buffer).substr(start, m_ends[field] - start);
    }
    // value may be one of this object's own texts.
    void Set(int field, std::string_view value);
    // Room for texts of this many bytes in all, for a row filled field by field.
    void Reserve(size_t bytes) { m_buffer.reserve(bytes); }
    bool operator==(const EntryTexts &) const = default;

private:
    uint32_t Start(int field) const { return field == 0 ? 0 : m_ends[field - 1]; }

    std::string m_buffer;
    // Where each text ends in the buffer; the next one starts there.
    std::array<uint32_t, kEntryTextCount> m_ends{};
};

// The import wizard's records: a group, an entry and a node of a group tree,
// and the key by which an entry is found in one of the books.
#pragma once

#include "entry_texts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Books of the address book.
inline constexpr int kPersonalBook = 1;
inline constexpr int kSharedBook = 2;
inline constexpr int kCompanyBook = 3;

// What the main program does with a row of the work database.
inline constexpr int kOpAdd = 1;
inline constexpr int kOpOverwrite = 2;
inline constexpr int kOpExclude = 3;

struct CAddressGroupTbData {
    std::string m_strUserID;
    int m_nAgType = 0;
    int64_t m_llAgNo = 0;
    int64_t m_llAgParentNo = 0;
    std::string m_strAgName;
    int m_nExpandFlag = 0;
    int m_nNewAgFlag = -1;
    int m_nAddFlag = 0;
};

// Entry numbers repeat across books, so an entry is named by both.
struct EntryKey {
    int nAgType = 0;
    int64_t llArNo = 0;
    bool operator==(const EntryKey &) const = default;
    auto operator<=>(const EntryKey &) const = default;
};


struct CAddressTbData {
    std::string m_strUserID;
    int m_nAgType = 0;
    int64_t m_llAgNo = 0;
    int64_t m_llArNo = 0;
    std::string texts[kEntryTextCount];
    int m_nBirthdayType = 0;
    int m_nPhonePriority = 0;
};

// A row of the work database as the steps list it.
struct ImportEntry {
    int nAgType = 0;
    int64_t llAgNo = 0;
    int64_t llArNo = 0;
    std::string strAgPath;
    EntryTexts texts;
    int nBirthdayType = 1;
    int nOpFlag = kOpAdd;
    int64_t llOvrArNo = 0;
    int nDisplaySeq = 0;
    EntryKey Key() const { return {nAgType, llArNo}; }
};

// A node of a book's group tree; owns its children.
struct CAddressbookTreeInfo {
    CAddressGroupTbData group;
    std::vector<std::unique_ptr<CAddressbookTreeInfo>> children;
};

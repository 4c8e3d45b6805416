// What the popup's address-book button (1013) does with the party's entry.
#pragma once

#include <cstdint>
#include <string>

enum class CidAddressAction {
    EditEntry,    // open the matched entry's edit window
    EntryMissing, // the tree no longer holds the entry: say so, offer to reload
    NewEntry,     // no match: propose a new entry of the shared book
};

// llArNo: the matched entry's number (0 or less: none); bTreeHoldsEntry: the
// address-book tree found it. An entry the tree does not hold is never
// deleted from the local book here: the tree may only be stale (a reload
// pending, a sync batch not applied yet), and deleting would lose the entry
// for good, so the user is told and offered the reload instead.
CidAddressAction DecideCidAddressAction(int64_t llArNo, bool bTreeHoldsEntry);

inline constexpr const char *kCidAddressMissingText =
    "주소록트리에서 찾을 수 없습니다.\n\n주소록에서 삭제되었는지 확인 하십시오.";
inline constexpr const char *kCidAddressReloadQuestion = "주소록을 다시 불러오시겠습니까?";

// The numbers a proposed new entry starts with: the peer is a mobile number
// when it begins with "01", otherwise an office number.
struct CidNewEntryNumbers {
    std::string strMobilePhone;
    std::string strOfficePhone;
};
CidNewEntryNumbers CidNewEntryNumbersFor(const std::string &strPeerPhone);

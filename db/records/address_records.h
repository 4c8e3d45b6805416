// Address-book records: groups, entries, the group tree the data layer builds
// and the data attached to each item of the address-book tree window.
#pragma once

#include "record_list.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

// One row of AddressGroup.
class CAddressGroupTbData {
public:
    void Copy(const CAddressGroupTbData* src)
    {
        if (src)
            *this = *src;
    }
    bool operator==(const CAddressGroupTbData&) const = default;

    std::string m_strUserID;
    int m_nAgType = 0;  // 1 personal, 2 shared, 3 company
    int64_t m_llAgNo = 0;
    int64_t m_llAgParentNo = 0;  // 0 for a top-level group
    std::string m_strAgName;
    int m_nExpandFlag = 0;
    std::string m_strInsTime;
    std::string m_strModTime;
};

// One row of Address.
class CAddressTbData {
public:
    void Copy(const CAddressTbData* src)
    {
        if (src)
            *this = *src;
    }
    void Clear() { *this = CAddressTbData{}; }
    std::string GetLogText() const;
    bool operator==(const CAddressTbData&) const = default;

    std::string m_strUserID;
    int m_nAgType = 0;
    int64_t m_llAgNo = 0;  // 0 for an entry outside every group
    int64_t m_llArNo = 0;
    std::string m_strArName;
    std::string m_strMobilePhone;
    std::string m_strOfficePhone;
    std::string m_strHomePhone;
    std::string m_strFaxPhone;
    std::string m_strCompany;
    std::string m_strTeam;
    std::string m_strTitle;
    std::string m_strBusiness;
    std::string m_strZipCode;
    std::string m_strAddress;
    std::string m_strEMail;
    std::string m_strMemo;
    std::string m_strBirthday;
    int m_nBirthdayType = 0;
    std::string m_strRelatedName;
    std::string m_strHowKnow;
    std::string m_strRecommender;
    std::string m_strFavority;
    int m_nPhonePriority = 0;  // 1 mobile, 2 office, 3 home, 4 fax
    std::string m_strInsTime;
    std::string m_strModTime;
};

class CAddressGroupTbDataList : public CRecordList<CAddressGroupTbData> {};

class CAddressTbDataList : public CRecordList<CAddressTbData> {
public:
    // Appends copies of the other list's entries in their order.
    void Copy(const CAddressTbDataList* src);
};

// One group of an address book with its entries and sub-groups.
class CAddressbookTreeInfo {
public:
    CAddressbookTreeInfo() = default;
    // A copied node always has a group record and an entry list, as Copy
    // into an empty node gives.
    CAddressbookTreeInfo(const CAddressbookTreeInfo& other);
    CAddressbookTreeInfo& operator=(const CAddressbookTreeInfo& other);
    CAddressbookTreeInfo(CAddressbookTreeInfo&&) = default;
    CAddressbookTreeInfo& operator=(CAddressbookTreeInfo&&) = default;
    ~CAddressbookTreeInfo() = default;

    // Deep copy that adds to what the node already holds: the group record
    // is overwritten, the source's entries and children are appended.
    void Copy(const CAddressbookTreeInfo* src);
    void Clear();
    void AddChild_Copy(const CAddressbookTreeInfo* node);
    int GetAddressCount() const;
    int GetGroupCount() const;

    std::unique_ptr<CAddressGroupTbData> m_pGroup;
    std::unique_ptr<CAddressTbDataList> m_pAddressList;  // null in trees built without entries
    std::list<std::unique_ptr<CAddressbookTreeInfo>> m_listChild;
};

// What the address-book tree keeps on each item; also handed between windows
// for picked entries.
class CAddressbookTree_Item_Data {
public:
    bool operator==(const CAddressbookTree_Item_Data&) const = default;

    int m_nAgType = 0;
    int m_nItemKind = 0;  // 1 group, 2 entry
    int64_t m_llItemParentNo = 0;
    int64_t m_llItemNo = 0;  // -1 for a group not yet created
    std::string m_strItemName;
    int m_nPhonePriority = 0;
    std::string m_strMobilePhone;
    std::string m_strOfficePhone;
    std::string m_strHomePhone;
    std::string m_strFaxPhone;
    void* m_hItem = nullptr;  // the tree item carrying this data, once inserted
};

/*
 * Builds the log text of an address entry, and copies, empties and counts the group tree. Copy
 * adds to what the target already holds, while assignment replaces it; the copy constructor,
 * assignment and AddChild_Copy all end in CAddressbookTreeInfo::Copy, which recurses through the
 * children. New entries and nodes are gathered in local lists first and spliced in last, so source
 * and target may overlap.
 */
#include "address_records.h"

#include <utility>

std::string CAddressTbData::GetLogText() const
{
    using std::to_string;
    std::string s;
    s.reserve(512);
    s += "strUserID=" + m_strUserID;
    // The legend in brackets is fixed text, logged whatever the value is.
    s += ", nAgType=" + to_string(m_nAgType) + "(1 개인, 2 공유, 3 사내)";
    s += ", llAgNo=" + to_string(m_llAgNo);
    s += ", llArNo=" + to_string(m_llArNo);
    s += ", strArName=" + m_strArName;
    s += ", strMobilePhone=" + m_strMobilePhone;
    s += ", strOfficePhone=" + m_strOfficePhone;
    s += ", strHomePhone=" + m_strHomePhone;
    s += ", strFaxPhone=" + m_strFaxPhone;
    s += ", strCompany=" + m_strCompany;
    s += ", strTeam=" + m_strTeam;
    s += ", strTitle=" + m_strTitle;
    s += ", strBusiness=" + m_strBusiness;
    s += ", strZipCode=" + m_strZipCode;
    s += ", strAddress=" + m_strAddress;
    s += ", strEMail=" + m_strEMail;
    s += ", strMemo=" + m_strMemo;
    s += ", strBirthday=" + m_strBirthday;
    s += ", nBirthdayType=" + to_string(m_nBirthdayType);
    s += ", strRelatedName=" + m_strRelatedName;
    s += ", strHowKnow=" + m_strHowKnow;
    s += ", strRecommender=" + m_strRecommender;
    s += ", strFavority=" + m_strFavority;
    s += ", nPhonePriority=" + to_string(m_nPhonePriority);
    s += ", strInsTime=" + m_strInsTime;
    s += ", strModTime=" + m_strModTime;
    return s;
}

void CAddressTbDataList::Copy(const CAddressTbDataList* src)
{
    if (!src)
        return;
    // Copied aside first so that copying a list into itself doubles it once
    // instead of chasing its own new tail.
    std::list<std::unique_ptr<CAddressTbData>> copies;
    for (const auto& entry : src->m_listData)
        copies.push_back(std::make_unique<CAddressTbData>(*entry));
    // Splicing moves the list nodes without copying a record and leaves the local list empty.
    m_listData.splice(m_listData.end(), copies);
}

CAddressbookTreeInfo::CAddressbookTreeInfo(const CAddressbookTreeInfo& other)
{
    Copy(&other);
}

// Copy on its own would append to the old entries and children, so a fresh copy is moved over the
// node instead.
CAddressbookTreeInfo& CAddressbookTreeInfo::operator=(const CAddressbookTreeInfo& other)
{
    // The source may sit inside this node's subtree; copy before replacing.
    CAddressbookTreeInfo copy(other);
    *this = std::move(copy);
    return *this;
}

void CAddressbookTreeInfo::Copy(const CAddressbookTreeInfo* src)
{
    if (!src)
        return;

    // Everything is taken from the source before this node changes: the
    // source may be this node itself or lie inside its subtree, and appending
    // while walking it would never end.
    const bool srcHasGroup = src->m_pGroup != nullptr;
    CAddressGroupTbData group;
    if (srcHasGroup)
        group = *src->m_pGroup;
    CAddressTbDataList entries;
    entries.Copy(src->m_pAddressList.get());
    std::list<std::unique_ptr<CAddressbookTreeInfo>> children;
    for (const auto& child : src->m_listChild) {
        auto node = std::make_unique<CAddressbookTreeInfo>();
        node->Copy(child.get());
        children.push_back(std::move(node));
    }

    // The node ends with a group record and an entry list even when the source has neither. A
    // source without a group record leaves an existing one as it was.
    if (!m_pGroup)
        m_pGroup = std::make_unique<CAddressGroupTbData>();
    if (srcHasGroup)
        *m_pGroup = group;
    if (!m_pAddressList)
        m_pAddressList = std::make_unique<CAddressTbDataList>();
    // A node with 2 entries and 2 children copied into itself ends with 4 of each.
    m_pAddressList->m_listData.splice(m_pAddressList->m_listData.end(), entries.m_listData);
    m_listChild.splice(m_listChild.end(), children);
}

void CAddressbookTreeInfo::Clear()
{
    m_pGroup.reset();
    m_pAddressList.reset();
    m_listChild.clear();
}

void CAddressbookTreeInfo::AddChild_Copy(const CAddressbookTreeInfo* node)
{
    if (node)
        m_listChild.push_back(std::make_unique<CAddressbookTreeInfo>(*node));
}

int CAddressbookTreeInfo::GetAddressCount() const
{
    // A null entry list counts as 0, but the children are still visited.
    int count = m_pAddressList ? m_pAddressList->GetCount() : 0;
    for (const auto& child : m_listChild)
        count += child->GetAddressCount();
    return count;
}

int CAddressbookTreeInfo::GetGroupCount() const
{
    // The node counts itself, even without a group record, so a cleared node still gives 1.
    int count = 1;
    for (const auto& child : m_listChild)
        count += child->GetGroupCount();
    return count;
}

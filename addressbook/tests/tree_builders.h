// Book trees for the address-book tests: groups and entries built in a line.
#pragma once

#include "address_records.h"

#include <memory>
#include <string>

// The preferred number defaults to 1, the mobile, which has a default too, so a plain entry has a
// number to show.
inline CAddressTbData MakeEntry(int nAgType, int64_t llAgNo, int64_t llArNo, const std::string &name,
                                const std::string &mobile = "01012345678", int nPriority = 1)
{
    CAddressTbData e;
    e.m_nAgType = nAgType;
    e.m_llAgNo = llAgNo;
    e.m_llArNo = llArNo;
    e.m_strArName = name;
    e.m_strMobilePhone = mobile;
    e.m_nPhonePriority = nPriority;
    return e;
}

// The node is not linked to anything: llParent is only stored as a number. The address list is
// made here so that AddEntry can append to a new group at once.
inline std::unique_ptr<CAddressbookTreeInfo> MakeGroup(int nAgType, int64_t llAgNo, int64_t llParent,
                                                       const std::string &name)
{
    auto node = std::make_unique<CAddressbookTreeInfo>();
    node->m_pGroup = std::make_unique<CAddressGroupTbData>();
    node->m_pGroup->m_nAgType = nAgType;
    node->m_pGroup->m_llAgNo = llAgNo;
    node->m_pGroup->m_llAgParentNo = llParent;
    node->m_pGroup->m_strAgName = name;
    node->m_pAddressList = std::make_unique<CAddressTbDataList>();
    return node;
}

inline CAddressbookTreeInfo *AddGroup(CAddressbookTreeInfo &parent, int64_t llAgNo, const std::string &name)
{
    // Book type and parent number come from the parent, so the child cannot disagree with its
    // place. The parent owns the node, and the returned pointer is good only while the node
    // exists.
    parent.m_listChild.push_back(MakeGroup(parent.m_pGroup->m_nAgType, llAgNo, parent.m_pGroup->m_llAgNo, name));
    return parent.m_listChild.back().get();
}

inline void AddEntry(CAddressbookTreeInfo &group, int64_t llArNo, const std::string &name,
                     const std::string &mobile = "01012345678")
{
    // e ends with this call, so the list must not keep its address.
    const CAddressTbData e = MakeEntry(group.m_pGroup->m_nAgType, group.m_pGroup->m_llAgNo, llArNo, name, mobile);
    group.m_pAddressList->AddTail_Copy(&e);
}

// Personal book: root / A(10) {e1, e2, B(11) {e3}} / C(12) {e4}
inline std::unique_ptr<CAddressbookTreeInfo> SamplePersonalBook()
{
    // Counted with subgroups, A holds 3 entries, B and C 1 each, and the root 4.
    auto root = MakeGroup(1, 0, 0, "개인주소록");
    CAddressbookTreeInfo *a = AddGroup(*root, 10, "A");
    AddEntry(*a, 1, "홍길동");
    AddEntry(*a, 2, "김철수");
    CAddressbookTreeInfo *b = AddGroup(*a, 11, "B");
    AddEntry(*b, 3, "이영희");
    CAddressbookTreeInfo *c = AddGroup(*root, 12, "C");
    AddEntry(*c, 4, "박민수", "0212345678");
    return root;
}

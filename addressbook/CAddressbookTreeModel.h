// What the address-book tree shows, without a window: the three book roots,
// their groups and entries with item data, labels, images, check marks and
// expanded state, the selection, and the visible rows the window draws. The
// window (ui/CAddressbookTree) only paints these rows and hands clicks back.
#pragma once

#include "address_records.h"

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct AbTreeNode {
    CAddressbookTree_Item_Data data;
    std::string strLabel;
    int nImage = 0;
    bool bChecked = false;
    bool bExpanded = false;
    bool bBold = false;
    AbTreeNode *pParent = nullptr; // null for the top level
    std::vector<std::unique_ptr<AbTreeNode>> children;

    bool IsGroup() const { return data.m_nItemKind == 1; }
    bool IsEntry() const { return data.m_nItemKind == 2; }
    bool IsRoot() const { return IsGroup() && data.m_llItemNo == 0; }
};

// The dial pad's number after a check change: untouched, or set (an empty
// number clears it).
using DialChange = std::optional<std::string>;

class CAddressbookTreeModel {
public:
    using ItemList = std::list<const CAddressbookTree_Item_Data *>;
    using NodeList = std::list<AbTreeNode *>;
    struct Row {
        AbTreeNode *pNode;
        int nDepth;
    };

    // Rebuilds everything. nMode 1 normal, 2 search; nAddressConfig bit 0
    // the shared book, bit 1 the company book.
    void Init(const CAddressbookTreeInfo *pPersonal, const CAddressbookTreeInfo *pShared,
              const CAddressbookTreeInfo *pCompany, int nMode, int nAddressConfig);
    void Clear();

    int Mode() const { return m_nMode; }
    bool Loading() const { return m_bLoading; }
    AbTreeNode *Root(int nAgType) const;
    const std::vector<std::unique_ptr<AbTreeNode>> &TopLevel() const { return m_top; }

    // Null parent: the top level.
    AbTreeNode *InsertGroupItem(AbTreeNode *pParent, const CAddressbookTreeInfo &node);
    AbTreeNode *InsertAddressItem(AbTreeNode *pGroup, const CAddressTbData &record);
    // A group item of its own (a new group being named).
    AbTreeNode *InsertNewGroupItem(AbTreeNode *pParent, const CAddressbookTree_Item_Data &data,
                                   const std::string &strLabel);
    void UpdateAddressItem(AbTreeNode *pItem, const CAddressTbData &record);
    void UpdateItem(AbTreeNode *pItem);
    void UpdateCountText(AbTreeNode *pItem, int nDelta);
    void SetCountText(AbTreeNode *pItem, int nCount);
    void SetLabel(AbTreeNode *pItem, const std::string &strLabel);
    void DeleteItem(AbTreeNode *pItem);
    // Deletes several items at once; an item under another one of the list
    // goes with it.
    void DeleteItems(const std::vector<AbTreeNode *> &items);

    AbTreeNode *FindItem(int nAgType, int nItemKind, int64_t llItemNo) const;
    AbTreeNode *FindByData(const CAddressbookTree_Item_Data *pData) const;

    // Check marks (the dial pad's resulting number comes back).
    void SetGroupCheck(AbTreeNode *pItem, bool bCheck, DialChange *pDial);
    void SetAddressCheck(AbTreeNode *pItem, bool bCheck, bool bDialPad, DialChange *pDial);
    bool IsAllChecked(const AbTreeNode *pItem) const;
    void CollectCheckedItems(AbTreeNode *pItem, NodeList &groups, NodeList &entries, bool bAppend) const;
    void CollectChildItems(AbTreeNode *pItem, NodeList &groups, NodeList &entries, bool bAppend) const;
    // Fully checked items of a book: each child of its root that is fully
    // checked and everything checked under each child, head first.
    void CollectBookChecked(AbTreeNode *pRoot, NodeList &groups, NodeList &entries) const;

    // Expanding changes the folder image of a group (roots keep theirs).
    void SetExpanded(AbTreeNode *pItem, bool bExpanded);

    AbTreeNode *Selected() const { return m_pSelected; }
    void Select(AbTreeNode *pItem);

    // The rows of expanded parents, in tree order, for drawing.
    const std::vector<Row> &VisibleRows();
    // Grows with every change; a window repaints when it moved.
    uint64_t Version() const { return m_nVersion; }
    void Touch() { ++m_nVersion, m_bRowsDirty = true; }

private:
    AbTreeNode *Append(AbTreeNode *pParent, std::unique_ptr<AbTreeNode> node);
    std::vector<std::unique_ptr<AbTreeNode>> &ChildrenOf(AbTreeNode *pParent);
    void Collect(AbTreeNode *pItem, NodeList &groups, NodeList &entries, bool bAppend, bool bCheckedOnly) const;
    void ForgetSubtree(const AbTreeNode *pItem);
    void AddRows(AbTreeNode *pNode, int nDepth);

    std::vector<std::unique_ptr<AbTreeNode>> m_top;
    AbTreeNode *m_pRoots[3] = {nullptr, nullptr, nullptr};
    AbTreeNode *m_pSelected = nullptr;
    int m_nMode = 1;
    bool m_bLoading = false;
    uint64_t m_nVersion = 0;
    bool m_bRowsDirty = true;
    std::vector<Row> m_rows;
};

/*
 * Keeps the address books as a tree of nodes, each owned by its parent's child list, with the
 * roots in m_top. Init() builds the tree from the loaded books, and every insertion passes through
 * Append(), which sets the back pointers. Entry counts exist only in the label text, so they are
 * parsed from it and written back. Changes end in Touch(), and VisibleRows() rebuilds its row list
 * when it is marked dirty. The selection and the root pointers do not own their nodes and are
 * cleared before those are freed.
 */
#include "CAddressbookTreeModel.h"

#include "addressbook_labels.h"
#include "phone_priority.h"

#include <algorithm>
#include <unordered_set>

namespace {

// m_hItem is not filled in here. Append() sets it for a new node, and UpdateAddressItem() has to
// carry it over itself.
CAddressbookTree_Item_Data EntryData(const CAddressTbData &record)
{
    CAddressbookTree_Item_Data data;
    data.m_nAgType = record.m_nAgType;
    data.m_nItemKind = 2;
    data.m_llItemParentNo = record.m_llAgNo;
    data.m_llItemNo = record.m_llArNo;
    data.m_strItemName = record.m_strArName;
    data.m_nPhonePriority = record.m_nPhonePriority;
    data.m_strMobilePhone = record.m_strMobilePhone;
    data.m_strOfficePhone = record.m_strOfficePhone;
    data.m_strHomePhone = record.m_strHomePhone;
    data.m_strFaxPhone = record.m_strFaxPhone;
    return data;
}

} // namespace

// The roots and the selection point into nodes owned by m_top, so they are reset along with it.
// Node pointers held by callers are dead after this.
void CAddressbookTreeModel::Clear()
{
    m_top.clear();
    m_pRoots[0] = m_pRoots[1] = m_pRoots[2] = nullptr;
    m_pSelected = nullptr;
    Touch();
}

void CAddressbookTreeModel::Init(const CAddressbookTreeInfo *pPersonal, const CAddressbookTreeInfo *pShared,
                                 const CAddressbookTreeInfo *pCompany, int nMode, int nAddressConfig)
{
    m_nMode = nMode;
    Clear();
    // OnItemExpanded() in the editor checks this flag and does not write expansion states back
    // while the tree is being built.
    m_bLoading = true;
    // Bit 1 of the setting shows the shared book and bit 2 the company book. A value of 2 gives
    // the personal and company roots and leaves m_pRoots[1] null. The personal book is shown
    // regardless, as an empty root if it was not passed.
    const CAddressbookTreeInfo *books[3] = {pPersonal, (nAddressConfig & 1) ? pShared : nullptr,
                                            (nAddressConfig & 2) ? pCompany : nullptr};
    const CAddressbookTreeInfo empty;
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && !books[i])
            continue;
        const CAddressbookTreeInfo &book = books[i] ? *books[i] : empty;
        AbTreeNode *pRoot = InsertGroupItem(nullptr, book);
        // A book handed on without its group record still has its root.
        pRoot->data.m_nAgType = i + 1;
        pRoot->data.m_llItemNo = 0;
        pRoot->nImage = RootImage(i + 1);
        m_pRoots[i] = pRoot;
    }
    for (int i = 0; i < 3; ++i) {
        if (AbTreeNode *pRoot = m_pRoots[i]) {
            // InsertGroupItem() left the total in the root's label. It is read back from there and
            // put behind the book's own title, or 0 is used if the label has no count.
            const auto counted = ParseCountedLabel(pRoot->strLabel);
            pRoot->strLabel = BookLabel(i + 1, counted ? counted->nCount : 0);
            pRoot->bBold = true;
            pRoot->bExpanded = true;
        }
    }
    m_bLoading = false;
    Touch();
}

// Books 1 to 3 map to indexes 0 to 2. The result is null for other values and for a book that is
// not shown.
AbTreeNode *CAddressbookTreeModel::Root(int nAgType) const
{
    return nAgType >= 1 && nAgType <= 3 ? m_pRoots[nAgType - 1] : nullptr;
}

std::vector<std::unique_ptr<AbTreeNode>> &CAddressbookTreeModel::ChildrenOf(AbTreeNode *pParent)
{
    return pParent ? pParent->children : m_top;
}

// Nodes are held by pointer, so their addresses stay the same when the child list grows. m_hItem
// points back to the node, which FindByData() relies on.
AbTreeNode *CAddressbookTreeModel::Append(AbTreeNode *pParent, std::unique_ptr<AbTreeNode> node)
{
    node->pParent = pParent;
    node->data.m_hItem = node.get();
    auto &children = ChildrenOf(pParent);
    children.push_back(std::move(node));
    Touch();
    return children.back().get();
}

// Builds a group and everything below it by recursion, subgroups first and then the group's own
// entries. The label is written last because the count is known only then: subgroups with 3 and 4
// entries plus 2 own entries give 9.
AbTreeNode *CAddressbookTreeModel::InsertGroupItem(AbTreeNode *pParent, const CAddressbookTreeInfo &info)
{
    auto node = std::make_unique<AbTreeNode>();
    if (const CAddressGroupTbData *pGroup = info.m_pGroup.get()) {
        node->data.m_nAgType = pGroup->m_nAgType;
        node->data.m_llItemParentNo = pGroup->m_llAgParentNo;
        node->data.m_llItemNo = pGroup->m_llAgNo;
        node->data.m_strItemName = pGroup->m_strAgName;
    }
    node->data.m_nItemKind = 1;
    node->nImage = pParent ? GroupImage(node->data.m_nAgType, false) : RootImage(node->data.m_nAgType);
    AbTreeNode *pItem = Append(pParent, std::move(node));
    // The count is the entries of the whole subtree, summed as the children
    // are inserted rather than walked again for every level.
    int nCount = 0;
    for (const auto &child : info.m_listChild) {
        AbTreeNode *pChild = InsertGroupItem(pItem, *child);
        if (const auto counted = ParseCountedLabel(pChild->strLabel))
            nCount += counted->nCount;
    }
    if (info.m_pAddressList) {
        for (const auto &entry : info.m_pAddressList->m_listData) {
            InsertAddressItem(pItem, *entry);
            ++nCount;
        }
    }
    pItem->strLabel = GroupLabel(pItem->data.m_strItemName, nCount);
    if (info.m_pGroup && info.m_pGroup->m_nExpandFlag == 1)
        SetExpanded(pItem, true);
    return pItem;
}

// A null group gives null, so callers can pass on a failed FindItem() and test only this result.
// Counts are not changed; the caller does that with UpdateCountText().
AbTreeNode *CAddressbookTreeModel::InsertAddressItem(AbTreeNode *pGroup, const CAddressTbData &record)
{
    if (!pGroup)
        return nullptr;
    auto node = std::make_unique<AbTreeNode>();
    node->data = EntryData(record);
    node->strLabel = EntryLabel(node->data);
    node->nImage = PhoneImage(node->data.m_nPhonePriority);
    return Append(pGroup, std::move(node));
}

// The label is taken as it is, without a count. Ancestors need no update, since counts cover
// entries and not groups.
AbTreeNode *CAddressbookTreeModel::InsertNewGroupItem(AbTreeNode *pParent, const CAddressbookTree_Item_Data &data,
                                                      const std::string &strLabel)
{
    auto node = std::make_unique<AbTreeNode>();
    node->data = data;
    node->strLabel = strLabel;
    node->nImage = GroupImage(data.m_nAgType, false);
    return Append(pParent, std::move(node));
}

void CAddressbookTreeModel::UpdateAddressItem(AbTreeNode *pItem, const CAddressTbData &record)
{
    if (!pItem)
        return;
    // EntryData() returns a fresh structure, so the back pointer is saved around the assignment.
    // Without it FindByData() could no longer find this node.
    void *hItem = pItem->data.m_hItem;
    pItem->data = EntryData(record);
    pItem->data.m_hItem = hItem;
    pItem->strLabel = EntryLabel(pItem->data);
    pItem->nImage = PhoneImage(pItem->data.m_nPhonePriority);
    Touch();
}

void CAddressbookTreeModel::UpdateItem(AbTreeNode *pItem)
{
    if (!pItem)
        return;
    if (pItem->IsGroup()) {
        pItem->strLabel = pItem->data.m_strItemName;
        pItem->nImage = GroupImage(pItem->data.m_nAgType, true);
    } else {
        pItem->strLabel = EntryLabel(pItem->data);
        pItem->nImage = PhoneImage(pItem->data.m_nPhonePriority);
    }
    Touch();
}

// Adds the change to the given group and each ancestor. With -1, a group showing 5 inside a root
// showing 12 become 4 and 11. The walk stops at the first label without a count, leaving
// everything above it unchanged.
void CAddressbookTreeModel::UpdateCountText(AbTreeNode *pItem, int nDelta)
{
    for (AbTreeNode *p = pItem; p; p = p->pParent) {
        const auto counted = ParseCountedLabel(p->strLabel);
        if (!counted)
            break;
        p->strLabel = GroupLabel(counted->strName, counted->nCount + nDelta);
    }
    Touch();
}

// Adds the count to the label as it stands, so the label must hold just the name at this point.
void CAddressbookTreeModel::SetCountText(AbTreeNode *pItem, int nCount)
{
    if (pItem)
        SetLabel(pItem, GroupLabel(pItem->strLabel, nCount));
}

void CAddressbookTreeModel::SetLabel(AbTreeNode *pItem, const std::string &strLabel)
{
    if (!pItem)
        return;
    pItem->strLabel = strLabel;
    Touch();
}

// The selection may lie deep inside the deleted part, so the walk goes up from it looking for
// pItem. It reads parent pointers and therefore has to run before any node is freed.
void CAddressbookTreeModel::ForgetSubtree(const AbTreeNode *pItem)
{
    for (const AbTreeNode *p = m_pSelected; p; p = p->pParent) {
        if (p == pItem) {
            m_pSelected = nullptr;
            break;
        }
    }
    for (auto &root : m_pRoots) {
        if (root == pItem)
            root = nullptr;
    }
}

void CAddressbookTreeModel::DeleteItem(AbTreeNode *pItem)
{
    if (pItem)
        DeleteItems({pItem});
}

// Takes non-null items and may be given a group along with its contents. If a listed group has a
// listed item deeper down, the groups between them must be listed too. CollectBookChecked()
// ensures this, since it takes a group only when all below it is checked. All parents are noted
// first, because erasing frees nodes.
void CAddressbookTreeModel::DeleteItems(const std::vector<AbTreeNode *> &items)
{
    std::unordered_set<const AbTreeNode *> doomed(items.begin(), items.end());
    std::unordered_set<AbTreeNode *> parents;
    for (AbTreeNode *pItem : items) {
        ForgetSubtree(pItem);
        parents.insert(pItem->pParent);
    }
    for (AbTreeNode *pParent : parents) {
        // A parent that is itself deleted is freed with its own parent's
        // list; its children need no pruning.
        if (pParent && doomed.count(pParent))
            continue;
        // Erasing the owning pointer frees the whole subtree. For group G with entry E both
        // listed, only the list that holds G is pruned, and E goes with G.
        std::erase_if(ChildrenOf(pParent), [&](const auto &child) { return doomed.count(child.get()) > 0; });
    }
    Touch();
}

// The kind is compared along with the number, so a group and an entry with equal numbers are told
// apart. Number 0 with kind 1 means the root itself.
AbTreeNode *CAddressbookTreeModel::FindItem(int nAgType, int nItemKind, int64_t llItemNo) const
{
    AbTreeNode *pRoot = Root(nAgType);
    if (!pRoot || (nItemKind != 1 && nItemKind != 2))
        return nullptr;
    if (nItemKind == 1 && llItemNo == 0)
        return pRoot;
    std::vector<AbTreeNode *> stack{pRoot};
    // Groups and entries are collected separately in tree order; the first
    // match of the asked kind wins, which a depth-first walk gives too.
    while (!stack.empty()) {
        AbTreeNode *p = stack.back();
        stack.pop_back();
        if (p->data.m_nItemKind == nItemKind && p->data.m_llItemNo == llItemNo)
            return p;
        // Pushed in reverse so that the first child is popped first, which keeps the walk in tree
        // order.
        for (auto it = p->children.rbegin(); it != p->children.rend(); ++it)
            stack.push_back(it->get());
    }
    return nullptr;
}

AbTreeNode *CAddressbookTreeModel::FindByData(const CAddressbookTree_Item_Data *pData) const
{
    return pData ? static_cast<AbTreeNode *>(pData->m_hItem) : nullptr;
}

// Changes only this item's mark, not those of its ancestors. *pDial is written only if bDialPad is
// set and a target was passed.
void CAddressbookTreeModel::SetAddressCheck(AbTreeNode *pItem, bool bCheck, bool bDialPad, DialChange *pDial)
{
    if (!pItem)
        return;
    pItem->bChecked = bCheck;
    if (bDialPad && pDial)
        *pDial = bCheck ? GetPriorityPhone(pItem->data) : std::string();
    Touch();
}

// Later writes to *pDial replace earlier ones, and a group's own entries are handled after its
// subgroups. With entry A in a subgroup and B and C directly in the group, C's phone remains. A
// subtree without entries leaves *pDial as it was.
void CAddressbookTreeModel::SetGroupCheck(AbTreeNode *pItem, bool bCheck, DialChange *pDial)
{
    if (!pItem)
        return;
    pItem->bChecked = bCheck;
    const AbTreeNode *pLastEntry = nullptr;
    for (auto &child : pItem->children) {
        if (child->IsGroup()) {
            SetGroupCheck(child.get(), bCheck, pDial);
        } else {
            child->bChecked = bCheck;
            pLastEntry = child.get();
        }
    }
    if (pLastEntry && pDial)
        *pDial = bCheck ? GetPriorityPhone(pLastEntry->data) : std::string();
    Touch();
}

// One unchecked item anywhere below makes a checked group fail. An entry or an empty group depends
// on its own mark alone.
bool CAddressbookTreeModel::IsAllChecked(const AbTreeNode *pItem) const
{
    if (!pItem || !pItem->bChecked)
        return false;
    return std::all_of(pItem->children.begin(), pItem->children.end(),
                       [this](const auto &child) { return IsAllChecked(child.get()); });
}

void CAddressbookTreeModel::Collect(AbTreeNode *pItem, NodeList &groups, NodeList &entries, bool bAppend,
                                    bool bCheckedOnly) const
{
    if (!pItem)
        return;
    if (!bCheckedOnly || IsAllChecked(pItem)) {
        NodeList &list = pItem->IsGroup() ? groups : entries;
        if (bAppend)
            list.push_back(pItem);
        else
            list.push_front(pItem);
    }
    // Children are visited even if the group itself was not taken, so checked entries in a partly
    // checked group are still found.
    for (auto &child : pItem->children)
        Collect(child.get(), groups, entries, bAppend, bCheckedOnly);
}

void CAddressbookTreeModel::CollectCheckedItems(AbTreeNode *pItem, NodeList &groups, NodeList &entries,
                                                bool bAppend) const
{
    Collect(pItem, groups, entries, bAppend, true);
}

void CAddressbookTreeModel::CollectChildItems(AbTreeNode *pItem, NodeList &groups, NodeList &entries,
                                              bool bAppend) const
{
    Collect(pItem, groups, entries, bAppend, false);
}

// Starts below the root, so the root is not among the results. Adding at the front reverses the
// order: entries A and B come out as B, A, and the last item is the first in the tree.
void CAddressbookTreeModel::CollectBookChecked(AbTreeNode *pRoot, NodeList &groups, NodeList &entries) const
{
    if (!pRoot)
        return;
    for (auto &child : pRoot->children)
        CollectCheckedItems(child.get(), groups, entries, false);
}

void CAddressbookTreeModel::SetExpanded(AbTreeNode *pItem, bool bExpanded)
{
    if (!pItem || !pItem->IsGroup())
        return;
    pItem->bExpanded = bExpanded;
    // Roots keep the image that Init() gave them; only groups below them switch between the open
    // and closed one.
    if (pItem->pParent)
        pItem->nImage = GroupImage(pItem->data.m_nAgType, bExpanded);
    Touch();
}

void CAddressbookTreeModel::Select(AbTreeNode *pItem)
{
    m_pSelected = pItem;
    Touch();
}

// Lists a node before its children, with depth 0 for the roots. A collapsed node hides its whole
// subtree, even groups in it that are expanded themselves.
void CAddressbookTreeModel::AddRows(AbTreeNode *pNode, int nDepth)
{
    m_rows.push_back({pNode, nDepth});
    if (pNode->bExpanded) {
        for (auto &child : pNode->children)
            AddRows(child.get(), nDepth + 1);
    }
}

// The returned list is reused until the tree changes, and its rows hold plain node pointers.
// Callers should fetch it again after a change and not keep the reference's contents.
const std::vector<CAddressbookTreeModel::Row> &CAddressbookTreeModel::VisibleRows()
{
    if (m_bRowsDirty) {
        m_rows.clear();
        for (auto &root : m_top)
            AddRows(root.get(), 0);
        m_bRowsDirty = false;
    }
    return m_rows;
}

/*
 * Carries out the tree's commands: it reads the selected or checked nodes from the model, asks the
 * user through message boxes, has the host change the stored books, and then brings nodes, counts
 * and marks in line. The delete commands mark the selected item first and then collect what is
 * checked in its book. Label editing takes two steps: a command starts the edit, and
 * EndLabelEdit() stores the result. Check changes that affect the dial number come back in a
 * DialChange, which ApplyDial() hands to the host. Counts are adjusted through a node's parent
 * before the node is deleted, because deletion frees it.
 */
#include "CAddressbookTreeEditor.h"

#include "CAddressbookService.h"
#include "addressbook_labels.h"
#include "daily_log.h"
#include "phone_priority.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

// The result points into the nodes and copies nothing, so it must be used up before DeleteItems()
// frees them. The order of the list is kept.
CAddressbookTreeModel::ItemList DataOf(const CAddressbookTreeModel::NodeList &nodes)
{
    CAddressbookTreeModel::ItemList items;
    for (const AbTreeNode *p : nodes)
        items.push_back(&p->data);
    return items;
}

// "\n그룹 : '%s'" or "\n그룹 : '%s' 외 %d개 그룹" with the first in tree
// order (the lists are head first, so that is their last item).
std::string NamesText(const CAddressbookTreeModel::NodeList &nodes, const char *label, const char *more)
{
    // An empty list gives an empty string, which lets the callers join the group and entry parts
    // without testing either, and keeps back() from being called on an empty list.
    return nodes.empty() ? std::string() : NamedItemsText(nodes.back()->data.m_strItemName, nodes.size(), label, more);
}

} // namespace

void CAddressbookTreeEditor::Log(const char *format, ...)
{
    // Formatted whole: a group's name from the service may be long, and the
    // daily log cuts its lines itself, never inside a character.
    va_list args;
    va_start(args, format);
    std::string text = StringFormatV(format, args);
    va_end(args);
    m_host.Log(text);
}

void CAddressbookTreeEditor::Notice(const std::string &text)
{
    m_host.MessageBox(text, IAddressbookTreeHost::Box::Notice);
}

// Only the Server detail turns the notice into a question, and a yes there fetches book 2 again.
// Every other detail ends with a plain notice.
void CAddressbookTreeEditor::ShowFailure(const std::string &strHead, int nResult, int nDetail, FailureDetail detail,
                                         bool bFullStop)
{
    const std::string text = FailureNotice(strHead, nResult, nDetail) + DetailText(detail, bFullStop);
    if (detail != FailureDetail::Server) {
        Notice(text);
        return;
    }
    if (m_host.MessageBox(text + RefreshQuestionText(), IAddressbookTreeHost::Box::RefreshQuestion))
        m_host.Tellane_ReGetAddress(2);
}

// An unset change leaves the dial number alone. A set but empty string is still passed on, which
// is what unchecking an entry produces.
void CAddressbookTreeEditor::ApplyDial(const DialChange &dial)
{
    if (dial)
        m_host.SetDialNumber(*dial);
}

// ---- groups ----

void CAddressbookTreeEditor::AddressGroup_Add()
{
    AbTreeNode *pSel = m_model.Selected();
    if (!pSel)
        return Notice("그룹을 추가할 위치를 선택해 주십시오.");
    // Tested before the item's kind, so an entry of book 3 gets this refusal rather than the
    // request to select a group.
    if (pSel->data.m_nAgType == 3)
        return Notice("사내주소록은 사용자가 변경할 수 없습니다..");
    if (!pSel->IsGroup())
        return Notice("추가할 그룹을 선택해 주십시오.");
    CAddressbookTree_Item_Data data;
    data.m_nAgType = pSel->data.m_nAgType;
    data.m_nItemKind = 1;
    data.m_llItemParentNo = pSel->data.m_llItemNo;
    // -1 marks a group that exists only in the tree. EndLabelEdit() sees it and adds the group
    // instead of renaming one; the parent's number stored above tells it where.
    data.m_llItemNo = -1;
    data.m_strItemName = "새로운 그룹";
    AbTreeNode *pNew = m_model.InsertNewGroupItem(pSel, data, "새로운 그룹");
    // Rows below a collapsed group are not listed by VisibleRows(), so the parent must be open
    // before the new item's label can be edited.
    m_model.SetExpanded(pSel, true);
    m_model.Select(nullptr);
    m_host.StartLabelEdit(pNew);
}

void CAddressbookTreeEditor::AddressGroup_Rename()
{
    AbTreeNode *pSel = m_model.Selected();
    if (!pSel)
        return;
    // The label normally carries the entry count. It is cut back to the bare name so that the
    // count is not edited as part of the name; EndLabelEdit() puts a fresh count back.
    m_model.SetLabel(pSel, pSel->data.m_strItemName);
    m_host.StartLabelEdit(pSel);
}

// Number 0 belongs to the book roots, which keep their fixed labels. A new group with number -1
// passes, as it must for its first name to be stored.
bool CAddressbookTreeEditor::CanEditLabel(const AbTreeNode *pItem) const
{
    return pItem && pItem->IsGroup() && pItem->data.m_llItemNo != 0 && pItem->data.m_nAgType != 3;
}

// Counts from the host's data and not from the tree. The subtree is requested only once the group
// record was read; if either step fails, *pbOk is false and the 0 returned is no real count.
int CAddressbookTreeEditor::SubtreeCount(const AbTreeNode *pGroup, bool *pbOk)
{
    CAddressGroupTbData group;
    CAddressbookTreeInfo subtree;
    *pbOk = m_host.AddressGroup_Get(pGroup->data.m_nAgType, pGroup->data.m_llItemNo, &group) == 0 &&
            m_host.Addressbook_GetSubTree(group, &subtree) == 0;
    return *pbOk ? subtree.GetAddressCount() : 0;
}

// Stores the typed name, as a new group or as a rename depending on the item number. A refused
// name restarts the edit and changes nothing. When adding fails, the provisional node is deleted,
// so the caller must not use pItem after a false result without knowing that it still exists.
bool CAddressbookTreeEditor::EndLabelEdit(AbTreeNode *pItem, const std::string &strText)
{
    if (!CanEditLabel(pItem))
        return false;
    const std::string name = TrimText(strText);
    if (const std::string refusal = CheckGroupName(name); !refusal.empty()) {
        Notice(refusal);
        m_host.StartLabelEdit(pItem);
        return false;
    }
    CAddressbookTree_Item_Data &data = pItem->data;
    int nDetail = 0;
    if (data.m_llItemNo == -1) {
        if (!m_host.Check_Addressbook_MaxCount(data.m_nAgType, 1)) {
            // This frees the node and the data reference with it, so nothing may read either of
            // them before the return.
            m_model.DeleteItem(pItem);
            return false;
        }
        int64_t llNewNo = 0;
        const int nRet = m_host.AddrMng_Group_Add(data.m_nAgType, data.m_llItemParentNo, name, &llNewNo, &nDetail);
        if (nRet != 0) {
            m_model.DeleteItem(pItem);
            ShowFailure("공유주소록 그룹 추가에 실패했습니다.\n\n에러번호 = %d (%d)", nRet, nDetail,
                        DetailByRemainder(nRet), false);
            return false;
        }
        // From here on the item counts as stored: with its real number in place of -1, the next
        // edit takes the rename branch.
        data.m_llItemNo = llNewNo;
    } else {
        const int nRet = m_host.AddrMng_Group_Mod(data.m_nAgType, data.m_llItemParentNo, data.m_llItemNo, name,
                                                  &nDetail);
        if (nRet != 0) {
            ShowFailure("주소록 그룹명 변경에 실패했습니다.\n\n에러번호 = %d (%d)", nRet, nDetail,
                        DetailByQuotient(nRet), false);
            return false;
        }
    }
    data.m_strItemName = name;
    // The bare name has to be set first, because SetCountText() builds on the label it finds and
    // would otherwise add a count to old text.
    m_model.SetLabel(pItem, name);
    bool bOk = false;
    const int nCount = SubtreeCount(pItem, &bOk);
    if (bOk)
        m_model.SetCountText(pItem, nCount);
    return true;
}

// Deletes the selected group with all that is below it, together with whatever else is fully
// checked in the same book. Entries go first and groups second, and the tree changes only after
// both calls succeeded.
void CAddressbookTreeEditor::AddressGroup_Del()
{
    AbTreeNode *pSel = m_model.Selected();
    if (!pSel)
        return Notice("삭제할 그룹을 선택해 주십시오.");
    if (pSel->data.m_nAgType == 3 || !pSel->IsGroup())
        return;
    AbTreeNode *pRoot = m_model.Root(pSel->data.m_nAgType == 2 ? 2 : 1);
    DialChange dial;
    // Marks the whole subtree, since the collection below takes a group only if everything under
    // it is checked. The marks stay set if the user then declines.
    m_model.SetGroupCheck(pSel, true, &dial);
    ApplyDial(dial);
    CAddressbookTreeModel::NodeList groups, entries;
    // The lists are built head first, so a subgroup stands before the group that contains it. The
    // root itself is not collected, so the command on a root removes its contents and keeps the
    // root.
    m_model.CollectBookChecked(pRoot, groups, entries);
    // One group and no entries goes ahead without a question. Any other result asks first, naming
    // the first group and, if there are entries, the first entry in tree order.
    if (!(groups.size() == 1 && entries.empty())) {
        std::string question;
        if (entries.empty()) {
            question = "선택한 그룹과 체크된 그룹의 하위 그룹들을 모두 삭제 하겠습니까?\n(체크되지 않은 항목은 삭제되지 "
                       "않음)\n" +
                       NamesText(groups, "그룹", "개 그룹");
        } else {
            question = "선택한 그룹과 체크된 그룹의 하위 그룹들, 친구들을 모두 삭제 하겠습니까?\n(체크되지 않은 항목은 "
                       "삭제되지 않음)\n" +
                       NamesText(groups, "그룹", "개 그룹") + NamesText(entries, "친구", "건");
        }
        if (!m_host.MessageBox(question, IAddressbookTreeHost::Box::Question))
            return;
    }
    int nDetail = 0;
    bool bCancelled = false;
    int nRet = m_host.Tellane_DelAddressData_Bulk(DataOf(entries), &nDetail, &bCancelled);
    if (nRet != 0) {
        return ShowFailure("주소록 그룹 삭제에 실패했습니다.\n하위 주소록 삭제중 에러 발생.\n\n에러번호 = %d (%d)",
                           nRet, nDetail, DetailByRemainder(nRet), false);
    }
    // After a cancel the groups are not deleted and no node is removed or recounted; only the home
    // command is posted.
    if (bCancelled)
        return m_host.PostHomeCommand();
    Log("CAddressbookTree::AddressGroup_Del() before pHalvickDlg->Tellane_DelAddressGroup_Bulk()");
    nRet = m_host.Tellane_DelAddressGroup_Bulk(DataOf(groups), &nDetail);
    Log("CAddressbookTree::AddressGroup_Del() after pHalvickDlg->Tellane_DelAddressGroup_Bulk()");
    if (nRet != 0) {
        return ShowFailure("주소록 그룹 삭제에 실패했습니다.\n하위 주소록 그룹 삭제중 에러 발생.\n\n에러번호 = %d (%d)",
                           nRet, nDetail, DetailByRemainder(nRet), false);
    }
    // Each deleted entry lowers the counts along its own ancestors, so
    // checked entries of other groups are counted where they were.
    for (AbTreeNode *pEntry : entries)
        m_model.UpdateCountText(pEntry->pParent, -1);
    // Entries and groups are deleted in one call because they overlap: freeing a group also frees
    // its entries, and a second call would then be given dead pointers.
    std::vector<AbTreeNode *> doomed(entries.begin(), entries.end());
    doomed.insert(doomed.end(), groups.begin(), groups.end());
    m_model.DeleteItems(doomed);
    m_model.SetGroupCheck(pRoot, false, &dial);
    ApplyDial(dial);
}

// ---- entries ----

void CAddressbookTreeEditor::Address_New()
{
    AbTreeNode *pSel = m_model.Selected();
    if (!pSel)
        return Notice("추가할 그룹 위치를 선택해 주십시오.");
    if (pSel->data.m_nAgType == 3)
        return Notice("사내주소록은 추가나 변경, 삭제할 수 없습니다.");
    // With an entry selected the command does nothing, and does so without a notice.
    if (pSel->IsGroup())
        m_host.OpenEntryAdd(pSel, pSel->data.m_nAgType, pSel->data.m_llItemNo);
}

// Inserts the node before the host is called and takes it out again on failure. pRecord also
// carries a result: the entry's number is read from it after the add.
bool CAddressbookTreeEditor::Address_Add(AbTreeNode *pItem, CAddressTbData *pRecord)
{
    if (!m_host.Check_Addressbook_MaxCount(pRecord->m_nAgType, 1))
        return false;
    if (!pItem) {
        Notice("추가할 주소록 트리의 그룹 항목 핸들이 무효합니다.");
        return false;
    }
    // The record may name another group than the item passed in, and then the record decides.
    // FindItem() may return null, which InsertAddressItem() answers with null and the check below
    // reports.
    if (pItem->data.m_nAgType != pRecord->m_nAgType || pItem->data.m_llItemNo != pRecord->m_llAgNo ||
        !pItem->IsGroup())
        pItem = m_model.FindItem(pRecord->m_nAgType, 1, pRecord->m_llAgNo);
    AbTreeNode *pNew = m_model.InsertAddressItem(pItem, *pRecord);
    if (!pNew) {
        Notice("추가할 주소록 트리의 주소록 항목 핸들이 무효합니다.");
        return false;
    }
    int nDetail = 0;
    const int nRet = m_host.AddrMng_Address_Add(pRecord, &nDetail);
    Log("CAddressbookTree::Address_Add() call pHalvickDlg->AddrMng_Address_Add() nRet=%d, nErrDetail=%d", nRet,
        nDetail);
    if (nRet != 0) {
        m_model.DeleteItem(pNew);
        ShowFailure("주소록 추가에 실패했습니다.\n\n에러번호 = %d (%d)", nRet, nDetail, DetailByRemainder(nRet), true);
        return false;
    }
    // The node was built before the entry had its number. Without this copy, later lookups, edits
    // and deletions would use the old one.
    pNew->data.m_llItemNo = pRecord->m_llArNo;
    // Counts are raised only after success, so the failure path has just the node to undo.
    m_model.UpdateCountText(pItem, 1);
    m_model.SetExpanded(pItem, true);
    m_model.Select(pNew);
    return true;
}

void CAddressbookTreeEditor::Address_View()
{
    AbTreeNode *pSel = m_model.Selected();
    if (!pSel)
        return Notice("수정할 항목을 선택해 주십시오.");
    // Groups and entries numbered 0 are passed over without a notice.
    if (pSel->IsEntry() && pSel->data.m_llItemNo != 0)
        m_host.OpenEntryMod(pSel, pSel->data.m_nAgType, pSel->data.m_llItemNo);
}

// Returns 1 once the host has saved the record, even when the tree has no group to show it in, and
// 0 for a null item or a failed save. After a change of group pItem is freed, and the entry lives
// in a new, selected node.
int CAddressbookTreeEditor::Address_Mod(AbTreeNode *pItem, CAddressTbData *pRecord)
{
    if (!pItem) {
        Notice("수정할 주소록 트리의 주소록 핸들이 무효합니다.");
        return 0;
    }
    Log("CAddressbookTree::Address_Mod() before pHalvickDlg->AddrMng_Address_Mod()");
    int nDetail = 0;
    const int nRet = m_host.AddrMng_Address_Mod(pRecord, &nDetail);
    Log("CAddressbookTree::Address_Mod() called pHalvickDlg->AddrMng_Address_Mod() nRet=%d, nErrDetail=%d", nRet,
        nDetail);
    if (nRet != 0) {
        ShowFailure("주소록 수정에 실패했습니다.\n\n에러번호 = %d (%d)", nRet, nDetail, DetailByRemainder(nRet), true);
        return 0;
    }
    // With book and group unchanged the node is refreshed in place, which keeps its position and
    // check mark and leaves the counts alone.
    if (pItem->data.m_nAgType == pRecord->m_nAgType && pItem->data.m_llItemParentNo == pRecord->m_llAgNo) {
        m_model.UpdateAddressItem(pItem, *pRecord);
        return 1;
    }
    AbTreeNode *pGroup = m_model.FindItem(pRecord->m_nAgType, 1, pRecord->m_llAgNo);
    AbTreeNode *pNew = m_model.InsertAddressItem(pGroup, *pRecord);
    if (!pNew)
        return 1;
    // The entry left one group for another: both groups' counts follow it.
    m_model.UpdateCountText(pItem->pParent, -1);
    m_model.UpdateCountText(pGroup, 1);
    // Comes after the count update, which still reads pItem->pParent.
    m_model.DeleteItem(pItem);
    m_model.SetExpanded(pGroup, true);
    m_model.Select(pNew);
    return 1;
}

// Deletes the selected entry and all other checked entries of its book. Groups are collected as
// well but not used, so a fully checked group stays in the tree, empty.
void CAddressbookTreeEditor::Address_Del()
{
    AbTreeNode *pSel = m_model.Selected();
    if (!pSel)
        return Notice("삭제할 항목을 선택해 주십시오.");
    if (pSel->data.m_nAgType == 3 || !pSel->IsEntry())
        return;
    // Marks the selected entry so that the collection includes it. The dial number is left alone,
    // since no DialChange is passed.
    m_model.SetAddressCheck(pSel, true, false, nullptr);
    CAddressbookTreeModel::NodeList groups, entries;
    m_model.CollectBookChecked(m_model.Root(pSel->data.m_nAgType == 2 ? 2 : 1), groups, entries);
    if (entries.empty())
        return;
    // The selected entry was just marked and lies in this book, so a list of one holds exactly
    // that entry and its name can be used in the question.
    const std::string question = entries.size() == 1 ? EntryDeleteQuestion(pSel->data.m_strItemName)
                                                     : "선택한 친구와 체크된 친구들을 모두 삭제 하겠습니까?" +
                                                           std::string("\n") + NamesText(entries, "친구", "건");
    if (!m_host.MessageBox(question, IAddressbookTreeHost::Box::Question))
        return;
    int nDetail = 0;
    bool bCancelled = false;
    const int nRet = m_host.Tellane_DelAddressData_Bulk(DataOf(entries), &nDetail, &bCancelled);
    if (nRet != 0)
        return ShowFailure("주소록 삭제에 실패했습니다.\n\n에러번호 = %d (%d)", nRet, nDetail, DetailByRemainder(nRet),
                           false);
    if (bCancelled)
        return m_host.PostHomeCommand();
    for (AbTreeNode *pEntry : entries)
        m_model.UpdateCountText(pEntry->pParent, -1);
    m_model.DeleteItems(std::vector<AbTreeNode *>(entries.begin(), entries.end()));
}

// ---- preferred phone ----

void CAddressbookTreeEditor::SetPhonePriority(AbTreeNode *pItem, int nPhonePriority)
{
    CAddressTbData entry;
    if (m_host.Address_Get(pItem->data.m_nAgType, pItem->data.m_llItemNo, &entry) == 0) {
        entry.m_nPhonePriority = nPhonePriority;
        m_host.Address_Mod(entry);
    }
    pItem->data.m_nPhonePriority = nPhonePriority;
    m_model.UpdateItem(pItem);
}

// Applies the chosen phone, 1 to 4, to every entry below the selected group, checked or not.
// PriorityForChosen() may settle on another phone for an entry; however many entries that affects,
// a single toast is shown after the loop.
void CAddressbookTreeEditor::Addressbook_PhonePriority_Change(int nPhonePriority)
{
    AbTreeNode *pSel = m_model.Selected();
    if (!pSel || !pSel->IsGroup() || nPhonePriority < 1 || nPhonePriority > 4)
        return;
    CAddressbookTreeModel::NodeList groups, entries;
    m_model.CollectChildItems(pSel, groups, entries, true);
    bool bFallback = false;
    for (AbTreeNode *pEntry : entries) {
        const int nNew = PriorityForChosen(pEntry->data, nPhonePriority);
        bFallback = bFallback || nNew != nPhonePriority;
        Log("CAddressbookTree::Addressbook_PhonePriority_Change() pItemData => nItemKind=%d, llItemNo=%lld, "
            "nPhonePriority=%d -> %d",
            pEntry->data.m_nItemKind, static_cast<long long>(pEntry->data.m_llItemNo), pEntry->data.m_nPhonePriority,
            nNew);
        // Entries that already have this value are skipped, which saves reading and writing a
        // record for each of them.
        if (nNew != pEntry->data.m_nPhonePriority) {
            SetPhonePriority(pEntry, nNew);
            Log("CAddressbookTree::Addressbook_PhonePriority_Change() nPhonePriority=%d", nPhonePriority);
        }
    }
    if (bFallback)
        m_host.ShowToast(PriorityFallbackNotice(nPhonePriority));
}

void CAddressbookTreeEditor::OnIconSlotClick(AbTreeNode *pItem, int nSlot)
{
    if (!pItem || !pItem->IsEntry() || nSlot < 1 || nSlot > 3)
        return;
    // Slots count from 1 and the array from 0, so slot 3 reads index 2. A 0 there means the slot
    // has no phone, and the click is ignored.
    const int nPicked = IconSlotPhones(pItem->data)[static_cast<size_t>(nSlot - 1)];
    if (nPicked == 0)
        return;
    Log("CAddressbookTree::OnNMClick() nClickedPhoneIconOrder=%d, nPhonePriority=%d", nSlot, nPicked);
    SetPhonePriority(pItem, nPicked);
}

// ---- copy and move ----

void CAddressbookTreeEditor::Addressbook_CopyMoveStart(int nOperation)
{
    AbTreeNode *pSel = m_model.Selected();
    if (!pSel)
        return;
    int nDestType = 0;
    int64_t llDestNo = 0;
    const std::string title = nOperation == 1 ? "주소록 복사하기" : "주소록 이동하기";
    if (!m_host.ChooseDestination(title, &nDestType, &llDestNo))
        return;
    // A move must stay within one book. On yes the operation becomes a copy, which ends the loop;
    // on no a new destination is asked for and tested again; giving up that choice ends the
    // command.
    while (nOperation == 2 && nDestType != pSel->data.m_nAgType) {
        if (m_host.MessageBox("주소록 간(개인주소록 <-> 공유주소록)에는 '이동하기'를 할 수 없습니다.\n\n'이동하기' "
                              "대신 '복사하기'를 하시겠습니까?",
                              IAddressbookTreeHost::Box::Question)) {
            nOperation = 1;
        } else if (!m_host.ChooseDestination(title, &nDestType, &llDestNo)) {
            return;
        }
    }
    // From book 2 to book 1 both parts are false, so a reload is requested. Book 1 to book 2 is
    // skipped by the first part, and book 2 to book 3 by the second.
    const bool bSkipReload = nDestType == 2 || (pSel->data.m_nAgType == 2 && nDestType != 1);
    m_model.SetAddressCheck(pSel, true, false, nullptr);
    // The level is copied first: a move removes items from it.
    std::vector<AbTreeNode *> level;
    // A root has no parent, so its level stays empty and nothing is copied or moved.
    if (AbTreeNode *pParent = pSel->pParent) {
        for (auto &child : pParent->children)
            level.push_back(child.get());
    }
    std::vector<AbTreeNode *> checked;
    for (AbTreeNode *p : level) {
        if (p->bChecked)
            checked.push_back(p);
    }
    for (size_t i = 0; i < checked.size(); ++i) {
        const std::string error = Addressbook_CopyMove(checked[i], nDestType, llDestNo, nOperation);
        if (error.empty())
            continue;
        // The user can only be asked to go on while items remain. With three checked items, a
        // failure of the first or second asks, and a failure of the third just shows the error.
        if (i + 1 < checked.size()) {
            if (!m_host.MessageBox(error + "\n\n다음 건에 대해 계속 진행하시겠습니까?",
                                   IAddressbookTreeHost::Box::Question))
                break;
        } else {
            Notice(error);
        }
    }
    m_host.AfterCopyMove(!bSkipReload);
}

// An empty result also covers cases where nothing was done: the item is already at the
// destination, or the count limit refused it. Nothing is inserted at the destination here; a move
// only takes the node out of its old place.
std::string CAddressbookTreeEditor::Addressbook_CopyMove(AbTreeNode *pItem, int nDestType, int64_t llDestNo,
                                                         int nOperation)
{
    if (!pItem)
        return {};
    std::string detail;
    int nResult = 0;
    int nDetail = 0;
    const bool bGroup = pItem->IsGroup();
    if (bGroup) {
        CAddressGroupTbData group;
        CAddressbookTreeInfo subtree;
        if (m_host.AddressGroup_Get(pItem->data.m_nAgType, pItem->data.m_llItemNo, &group) != 0) {
            detail = "원천지 정보를 찾지 못 함";
        } else if (m_host.Addressbook_GetSubTree(group, &subtree) != 0) {
            detail = "원천지 항목을 찾지 못 함";
        } else {
            const int n = subtree.GetAddressCount();
            bool bDone = false;
            if (nOperation == 1) {
                if (!m_host.Check_Addressbook_MaxCount(nDestType, n))
                    return {};
                // The total is groups plus entries, so 2 groups with 5 entries make 7 steps.
                m_host.Progress_Start(subtree.GetGroupCount() + n, "주소록 복사하기 처리 중 ... 기다려 주십시오.");
                int64_t llNewNo = 0;
                nResult = m_host.Tellane_NewAddressbook(nDestType, llDestNo, &subtree, &llNewNo, &nDetail);
                // Ended before the result is looked at, so the progress display closes on failure
                // too.
                m_host.Progress_End();
                if (nResult != 0) {
                    detail = "목적지에 추가 실패";
                } else {
                    // The record now describes the new copy, so the check further down reads the
                    // subtree at the destination and not the source.
                    group.m_nAgType = nDestType;
                    group.m_llAgNo = llNewNo;
                    group.m_llAgParentNo = llDestNo;
                    bDone = true;
                }
            } else if (group.m_nAgType == nDestType && group.m_llAgParentNo == llDestNo) {
                return {};
            } else if (CAddressbookService::AddressTreeInfo_FindGroup(&subtree, nDestType, llDestNo)) {
                // The destination lies inside the group being moved. Accepting it would make the
                // group its own ancestor and cut the branch off from the book.
                detail = "하위 목적지로는 이동할 수 없음";
            } else {
                group.m_nAgType = nDestType;
                group.m_llAgParentNo = llDestNo;
                // A move takes two calls: this one changes the parent, and AddressGroup_Mod() then
                // stores the changed record. Only if both succeed does the move count as done.
                nResult = m_host.AddrMng_Group_Mod(nDestType, llDestNo, group.m_llAgNo, group.m_strAgName, &nDetail);
                if (nResult != 0) {
                    Log("CAddressbookTree::Addressbook_CopyMove() AddrMng_Group_Mod() ERROR. nRet=%d, nErrDetail=%d",
                        nResult, nDetail);
                    char text[128];
                    std::snprintf(text, sizeof text, "목적지로 변경(이동) 실패. 에러번호=%d (%d)", nResult, nDetail);
                    detail = text;
                } else if (m_host.AddressGroup_Mod(group) != 0) {
                    detail = "목적지로 변경(이동) 실패";
                } else {
                    bDone = true;
                }
            }
            if (bDone) {
                // The node is removed only after the group could be read at its destination;
                // otherwise it stays and an error is returned.
                CAddressbookTreeInfo moved;
                if (m_host.Addressbook_GetSubTree(group, &moved) != 0) {
                    detail = "목적지 항목을 찾지 못 함";
                } else if (nOperation == 2) {
                    // All entries of the subtree leave at once: moving a group of 7 lowers each
                    // counted ancestor by 7. This must precede the deletion, which frees pItem.
                    m_model.UpdateCountText(pItem->pParent, -n);
                    m_model.DeleteItem(pItem);
                }
            }
        }
    } else {
        CAddressTbData entry;
        if (m_host.Address_Get(pItem->data.m_nAgType, pItem->data.m_llItemNo, &entry) != 0) {
            detail = "원천지 정보를 찾지 못 함";
        } else if (nOperation == 1) {
            // The record just read serves as the new one, with only its book and group replaced.
            entry.m_nAgType = nDestType;
            entry.m_llAgNo = llDestNo;
            if (!m_host.Check_Addressbook_MaxCount(nDestType, 1))
                return {};
            nResult = m_host.AddrMng_Address_Add(&entry, &nDetail);
            Log("CAddressbookTree::Addressbook_CopyMove() called pHalvickDlg->AddrMng_Address_Add() nRet=%d, "
                "nErrDetail=%d",
                nResult, nDetail);
            if (nResult != 0) {
                if (DetailByRemainder(nResult) == FailureDetail::Server &&
                    m_host.MessageBox(DetailText(FailureDetail::Server, true) + RefreshQuestionText(),
                                      IAddressbookTreeHost::Box::RefreshQuestion))
                    m_host.Tellane_ReGetAddress(2);
                detail = "목적지에 추가 실패";
            }
        } else if (entry.m_nAgType == nDestType && entry.m_llAgNo == llDestNo) {
            return {};
        } else {
            entry.m_nAgType = nDestType;
            entry.m_llAgNo = llDestNo;
            nResult = m_host.AddrMng_Address_Mod(&entry, &nDetail);
            Log("CAddressbookTree::Addressbook_CopyMove() called pHalvickDlg->AddrMng_Address_Mod() nRet=%d, "
                "nErrDetail=%d",
                nResult, nDetail);
            if (nResult == 0) {
                m_model.UpdateCountText(pItem->pParent, -1);
                m_model.DeleteItem(pItem);
            } else if (DetailByRemainder(nResult) == FailureDetail::Server) {
                if (m_host.MessageBox(DetailText(FailureDetail::Server, true) + RefreshQuestionText(),
                                      IAddressbookTreeHost::Box::RefreshQuestion))
                    m_host.Tellane_ReGetAddress(2);
                // The user has already seen the question box, and the empty text lets
                // CopyMoveStart() go on to the next item without another message.
                return {};
            } else {
                detail = "목적지로 변경(이동) 실패";
            }
        }
    }
    if (detail.empty())
        return {};
    const std::string what = std::string(bGroup ? "그룹" : "주소") + (nOperation == 1 ? " 복사하기" : " 이동하기");
    char text[1024];
    // Failures found before any change was requested leave both numbers at 0, so the text then
    // ends in 0 (0).
    std::snprintf(text, sizeof text, "%s 실패했습니다.\n%s\n\n에러번호 = %d (%d)", what.c_str(), detail.c_str(),
                  nResult, nDetail);
    return text;
}

// ---- checks, clicks, expansion ----

bool CAddressbookTreeEditor::OnCheckChanged(AbTreeNode *pItem)
{
    if (!pItem)
        return false;
    const bool bChecked = pItem->bChecked;
    m_host.SetWaitCursor(true);
    DialChange dial;
    if (pItem->IsGroup())
        m_model.SetGroupCheck(pItem, bChecked, &dial);
    else
        m_model.SetAddressCheck(pItem, bChecked, true, &dial);
    ApplyDial(dial);
    m_host.SetWaitCursor(false);
    return bChecked;
}

void CAddressbookTreeEditor::OnItemExpanded(AbTreeNode *pItem, bool bExpanded)
{
    if (!pItem || !pItem->IsGroup())
        return;
    m_model.SetExpanded(pItem, bExpanded);
    // Roots have no group record to store the state in, and while the tree is loading the state
    // comes from the records and need not be written back.
    if (pItem->IsRoot() || m_model.Loading())
        return;
    CAddressGroupTbData group;
    if (m_host.AddressGroup_Get(pItem->data.m_nAgType, pItem->data.m_llItemNo, &group) == 0) {
        // InsertGroupItem() reads this flag when the tree is next built and reopens the groups
        // that have 1.
        group.m_nExpandFlag = bExpanded ? 1 : 0;
        m_host.AddressGroup_Mod(group);
    }
}

void CAddressbookTreeEditor::OnDoubleClick(AbTreeNode *pItem)
{
    Log("CAddressbookTree::OnNMDblclk()");
    if (!pItem || !pItem->IsGroup() || pItem->IsRoot())
        return;
    bool bOk = false;
    const int nCount = SubtreeCount(pItem, &bOk);
    if (!bOk)
        return;
    // Built from the stored name and not from the current label, so an old count cannot end up
    // inside the new one.
    const std::string label = GroupLabel(pItem->data.m_strItemName, nCount);
    m_model.SetLabel(pItem, label);
    Log("CAddressbookTree::OnNMDblclk() strAgNameCount=%s", label.c_str());
}

// Gathers checked entries from all books in tree order, including those in groups that are only
// partly checked. The marks are cleared only after the host has taken the recipients, as the
// collection depends on them.
void CAddressbookTreeEditor::SendSms_CheckedItems()
{
    CAddressbookTreeModel::NodeList groups, entries;
    for (const auto &top : m_model.TopLevel())
        m_model.CollectCheckedItems(top.get(), groups, entries, true);
    m_host.SetWaitCursor(true);
    m_host.SmsAddRecipients(DataOf(entries));
    m_host.SetWaitCursor(false);
    m_host.ShowSmsPanel();
    DialChange dial;
    for (const auto &top : m_model.TopLevel())
        m_model.SetGroupCheck(top.get(), false, &dial);
    ApplyDial(dial);
}

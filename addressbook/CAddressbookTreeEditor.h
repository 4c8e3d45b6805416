// The operations that change the address books from the tree: groups and
// entries added, renamed, deleted, copied and moved, the preferred phone,
// and the check marks and clicks that the tree window hands on. Every change
// goes to the facade first; the tree's items follow only after it succeeded
// (a new item inserted before the call is removed again when it failed).
#pragma once

#include "CAddressbookTreeModel.h"
#include "IAddressbookTreeHost.h"
#include "addressbook_text.h"

#include <string>

class CAddressbookTreeEditor {
public:
    CAddressbookTreeEditor(CAddressbookTreeModel &model, IAddressbookTreeHost &host) : m_model(model), m_host(host) {}

    // Menu commands on the selected item.
    void AddressGroup_Add();
    void AddressGroup_Rename();
    void AddressGroup_Del();
    void Address_New();
    void Address_View();
    void Address_Del();
    void Addressbook_PhonePriority_Change(int nPhonePriority);
    void Addressbook_CopyMoveStart(int nOperation);
    // One item of a copy (1) or move (2); the error text, empty on success.
    std::string Addressbook_CopyMove(AbTreeNode *pItem, int nDestType, int64_t llDestNo, int nOperation);

    // The entry window's saves.
    bool Address_Add(AbTreeNode *pItem, CAddressTbData *pRecord);
    int Address_Mod(AbTreeNode *pItem, CAddressTbData *pRecord);

    // Label editing of groups: whether it may start, and its end (true when
    // the new label is accepted; the host restarts the edit when asked to).
    bool CanEditLabel(const AbTreeNode *pItem) const;
    bool EndLabelEdit(AbTreeNode *pItem, const std::string &strText);

    // A check box was toggled to its current state; true when it is checked
    // (the page's message button then blinks).
    bool OnCheckChanged(AbTreeNode *pItem);
    // A click on an entry's icon slot (1 to 3).
    void OnIconSlotClick(AbTreeNode *pItem, int nSlot);
    void OnItemExpanded(AbTreeNode *pItem, bool bExpanded);
    void OnDoubleClick(AbTreeNode *pItem);
    void SendSms_CheckedItems();

private:
    void Notice(const std::string &text);
    // The failure notice with its detail line; the server detail asks to
    // reload the shared book.
    void ShowFailure(const std::string &strHead, int nResult, int nDetail, FailureDetail detail, bool bFullStop);
    void SetPhonePriority(AbTreeNode *pItem, int nPhonePriority);
    int SubtreeCount(const AbTreeNode *pGroup, bool *pbOk);
    void Log(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void ApplyDial(const DialChange &dial);

    CAddressbookTreeModel &m_model;
    IAddressbookTreeHost &m_host;
};

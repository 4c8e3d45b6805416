// The address-book tree editor's host for its tests: what the editor asks
// of the program is answered from fields the test sets, and what it does is
// recorded.
#pragma once

#include "IAddressbookTreeHost.h"
#include "tree_builders.h"

#include <map>
#include <string>
#include <vector>

// One result serves the adding, changing and deleting calls alike, so a test sets it just before
// the step it is meant for. The calls list keeps the order in which the editor asked.
class AddressTreeFakeHost : public IAddressbookTreeHost {
public:
    // maxAdd is the largest number let through, so 0 refuses even a single addition.
    bool Check_Addressbook_MaxCount(int, int n) override { return n <= maxAdd; }
    int AddrMng_Group_Add(int, int64_t, const std::string &name, int64_t *pllNewNo, int *pnDetail) override
    {
        // The new number is handed out even when result is a failure, so the editor has to go by
        // the return code.
        calls.push_back("group add " + name);
        *pllNewNo = 77;
        *pnDetail = detail;
        return result;
    }
    int AddrMng_Group_Mod(int nAgType, int64_t llParent, int64_t llAgNo, const std::string &, int *pnDetail) override
    {
        calls.push_back("group mod " + std::to_string(nAgType) + "/" + std::to_string(llParent) + "/" +
                        std::to_string(llAgNo));
        *pnDetail = detail;
        return result;
    }
    int AddrMng_Address_Add(CAddressTbData *p, int *pnDetail) override
    {
        calls.push_back("entry add " + p->m_strArName);
        // The number goes into the caller's record; that is where the editor finds the 500 of a
        // new entry.
        p->m_llArNo = 500;
        *pnDetail = detail;
        return result;
    }
    int AddrMng_Address_Mod(CAddressTbData *p, int *pnDetail) override
    {
        calls.push_back("entry mod " + std::to_string(p->m_llArNo) + " to " + std::to_string(p->m_llAgNo));
        *pnDetail = detail;
        return result;
    }
    int Tellane_DelAddressData_Bulk(const ItemList &items, int *, bool *pbCancelled) override
    {
        // Only the number of items is recorded. Cancelling is reported apart from result, so a
        // cancelled delete can still return 0.
        calls.push_back("del entries " + std::to_string(items.size()));
        *pbCancelled = cancel;
        return result;
    }
    int Tellane_DelAddressGroup_Bulk(const ItemList &items, int *) override
    {
        calls.push_back("del groups " + std::to_string(items.size()));
        return result;
    }
    int Tellane_NewAddressbook(int, int64_t, const CAddressbookTreeInfo *, int64_t *, int *) override { return result; }
    int Tellane_ReGetAddress(int nAgType) override
    {
        calls.push_back("reget " + std::to_string(nAgType));
        return 0;
    }
    int AddressGroup_Get(int, int64_t llAgNo, CAddressGroupTbData *p) override
    {
        // Looked up with count first, because operator[] would add a null pointer for an unknown
        // number.
        if (!subtrees.count(llAgNo))
            return -1;
        *p = *subtrees[llAgNo]->m_pGroup;
        return 0;
    }
    int AddressGroup_Mod(const CAddressGroupTbData &) override { return 0; }
    // Makes up a record for whatever number is asked, named x, in group 10, with mobile and fax.
    // An x in calls therefore shows that the editor read the entry from the host and not from the
    // tree.
    int Address_Get(int nAgType, int64_t llArNo, CAddressTbData *p) override
    {
        *p = MakeEntry(nAgType, 10, llArNo, "x");
        p->m_strFaxPhone = "0299998888";
        return 0;
    }
    int Address_Mod(const CAddressTbData &e) override
    {
        calls.push_back("local priority " + std::to_string(e.m_nPhonePriority));
        return 0;
    }
    int Addressbook_GetSubTree(const CAddressGroupTbData &g, CAddressbookTreeInfo *p) override
    {
        if (!subtrees.count(g.m_llAgNo))
            return -1;
        p->Copy(subtrees[g.m_llAgNo]);
        return 0;
    }
    bool MessageBox(const std::string &text, Box box) override
    {
        boxes.push_back(text);
        // A notice returns true whatever answer says; the other boxes follow the field.
        return box == Box::Notice || answer;
    }
    void ShowToast(const std::string &text) override { toasts.push_back(text); }
    bool ChooseDestination(const std::string &, int *pnAgType, int64_t *pllAgNo) override
    {
        *pnAgType = destType;
        *pllAgNo = destNo;
        // The dialog is never cancelled. The choice is destType and destNo, by default the
        // personal root.
        return true;
    }
    void StartLabelEdit(AbTreeNode *) override { ++edits; }
    void OpenEntryAdd(AbTreeNode *, int, int64_t) override {}
    void OpenEntryMod(AbTreeNode *, int, int64_t) override {}
    void SetDialNumber(const std::string &n) override { dial.push_back(n); }
    // Keeps the last count only, not a sum.
    void SmsAddRecipients(const ItemList &entries) override { recipients = entries.size(); }
    void ShowSmsPanel() override {}
    void PostHomeCommand() override { ++homes; }
    void AfterCopyMove(bool bReload) override { reloads.push_back(bReload); }
    void Progress_Start(int, const std::string &) override {}
    void Progress_End() override {}
    void SetWaitCursor(bool) override {}
    void Log(const std::string &text) override { logs.push_back(text); }

    int result = 0, detail = 0, maxAdd = 1000, destType = 1, edits = 0, homes = 0;
    int64_t destNo = 0;
    bool answer = true, cancel = false;
    size_t recipients = 0;
    // Borrowed pointers, keyed by group number without the book type. The test's book must outlive
    // their use.
    std::map<int64_t, const CAddressbookTreeInfo *> subtrees;
    std::vector<std::string> calls, boxes, toasts, dial, logs;
    std::vector<bool> reloads;
};

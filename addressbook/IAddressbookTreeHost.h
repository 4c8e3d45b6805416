// What the tree's editing needs around it: the address-book facade and the
// local database (through the main window), and the windows (message boxes,
// the toast, the group selection, the entry windows, the label editor, the
// dial pad and message panel, the page's reload). The tree window implements
// it over the real objects; tests fake it.
#pragma once

#include "address_records.h"

#include <cstdint>
#include <list>
#include <string>

struct AbTreeNode;

class IAddressbookTreeHost {
public:
    using ItemList = std::list<const CAddressbookTree_Item_Data *>;
    enum class Box { Notice, Question, RefreshQuestion };

    virtual ~IAddressbookTreeHost() = default;

    // ---- the facade (results as CAddressbookService gives them) ----
    virtual bool Check_Addressbook_MaxCount(int nAgType, int nAddCount) = 0;
    virtual int AddrMng_Group_Add(int nAgType, int64_t llParentNo, const std::string &strName, int64_t *pllNewNo,
                                  int *pnDetail) = 0;
    virtual int AddrMng_Group_Mod(int nAgType, int64_t llParentNo, int64_t llAgNo, const std::string &strName,
                                  int *pnDetail) = 0;
    virtual int AddrMng_Address_Add(CAddressTbData *pEntry, int *pnDetail) = 0;
    virtual int AddrMng_Address_Mod(CAddressTbData *pEntry, int *pnDetail) = 0;
    virtual int Tellane_DelAddressData_Bulk(const ItemList &items, int *pnDetail, bool *pbCancelled) = 0;
    virtual int Tellane_DelAddressGroup_Bulk(const ItemList &items, int *pnDetail) = 0;
    virtual int Tellane_NewAddressbook(int nAgType, int64_t llParentNo, const CAddressbookTreeInfo *pNode,
                                       int64_t *pllNewNo, int *pnDetail) = 0;
    virtual int Tellane_ReGetAddress(int nAgType) = 0;

    // ---- the local database (0 success) ----
    virtual int AddressGroup_Get(int nAgType, int64_t llAgNo, CAddressGroupTbData *pGroup) = 0;
    virtual int AddressGroup_Mod(const CAddressGroupTbData &group) = 0;
    virtual int Address_Get(int nAgType, int64_t llArNo, CAddressTbData *pEntry) = 0;
    virtual int Address_Mod(const CAddressTbData &entry) = 0;
    virtual int Addressbook_GetSubTree(const CAddressGroupTbData &group, CAddressbookTreeInfo *pNode) = 0;

    // ---- windows ----
    // Caption "HV 누리벨 Plus", top-most; true for Yes (or OK).
    virtual bool MessageBox(const std::string &text, Box box) = 0;
    virtual void ShowToast(const std::string &text) = 0;
    // The group selection dialog of a copy or move; false when cancelled.
    virtual bool ChooseDestination(const std::string &strTitle, int *pnAgType, int64_t *pllAgNo) = 0;
    virtual void StartLabelEdit(AbTreeNode *pItem) = 0;
    virtual void OpenEntryAdd(AbTreeNode *pItem, int nAgType, int64_t llAgNo) = 0;
    virtual void OpenEntryMod(AbTreeNode *pItem, int nAgType, int64_t llArNo) = 0;
    // The dial pad's number (empty clears it).
    virtual void SetDialNumber(const std::string &strNumber) = 0;
    // The message panel takes the entries as recipients; then the device
    // area shows the dial pad and right after it the message panel.
    virtual void SmsAddRecipients(const ItemList &entries) = 0;
    virtual void ShowSmsPanel() = 0;
    // Command 1010 queued to the page (reload, empty the search box).
    virtual void PostHomeCommand() = 0;
    // After a copy or move: empty the page's search box, reload at once when
    // asked, and empty the message panel's recipients.
    virtual void AfterCopyMove(bool bReload) = 0;
    virtual void Progress_Start(int nTotal, const std::string &strText) = 0;
    virtual void Progress_End() = 0;
    virtual void SetWaitCursor(bool bWait) = 0;
    virtual void Log(const std::string &text) = 0;
};

// The address-book tree of the page: draws the rows of CAddressbookTreeModel
// (expand boxes, check boxes, pictures, labels and the phone icons of an
// entry's other numbers), hands clicks, keys and menu commands to
// CAddressbookTreeEditor, edits group labels in place, and owns the entry
// windows it opened. It is the editor's host over the facade and the
// database the main window gives it.
#pragma once

#include "CAddressbookTreeEditor.h"
#include "CAddressbookTreeModel.h"
#include "IAddressbookTreeHost.h"

#include <wx/vscroll.h>

#include <functional>
#include <vector>

class CAddressInputDlg;
class IAddressbookPageHost;
class wxTextCtrl;

class CAddressbookTree : public wxVScrolledWindow, public IAddressbookTreeHost {
public:
    static constexpr int kRowHeight = 18;

    CAddressbookTree(wxWindow *parent, wxWindowID id, IAddressbookPageHost &page);
    ~CAddressbookTree() override;

    void Init(const CAddressbookTreeInfo *pPersonal, const CAddressbookTreeInfo *pShared,
              const CAddressbookTreeInfo *pCompany, int nMode, int nAddressConfig);
    AbTreeNode *FindItem(int nAgType, int nItemKind, int64_t llItemNo) const;
    CAddressbookTreeModel &Model() { return m_model; }
    CAddressbookTreeEditor &Editor() { return m_editor; }

    // What the page does for the tree and its windows: command 1010, the
    // message button's blink, the end of a copy or move (reload or not), the
    // page's look-up (which leaves the search result when needed), and its
    // reload timer 21 (0 ms: the command at once; -1: killed).
    struct PageHooks {
        std::function<void()> postHome;
        std::function<void()> blinkSms;
        std::function<void(bool)> afterCopyMove;
        std::function<AbTreeNode *(int, int, int64_t)> findItem;
        std::function<void(int)> reloadTimer;
    };
    void SetPageHooks(PageHooks hooks) { m_hooks = std::move(hooks); }
    const PageHooks &Hooks() const { return m_hooks; }
    AbTreeNode *PageFindItem(int nAgType, int nItemKind, int64_t llItemNo);

    // Entry windows.
    void OpenAddressInputDlg_Add(AbTreeNode *pItem, int nAgType, int64_t llAgNo, const std::string &strMobile,
                                 const std::string &strOffice, const std::string &strHome, const std::string &strFax);
    void OpenAddressInputDlg_Mod(AbTreeNode *pItem, int nAgType, int64_t llArNo);
    void RefreshBlockMarksAll();
    void CloseAllInputDlgs();
    size_t InputDlgCount() const { return m_inputDlgs.size(); }
    const std::vector<CAddressInputDlg *> &InputDlgs() const { return m_inputDlgs; }

    // The row's rectangle of the label text (client coordinates); empty when
    // the node is not visible.
    wxRect TextRect(const AbTreeNode *pNode);
    int RowOf(const AbTreeNode *pNode);
    // The click handling of a left press at a point (also for tests).
    void ClickAt(const wxPoint &pt);
    void ShowContextMenu(const wxPoint &pt);
    bool IsEditingLabel() const { return m_pEditNode != nullptr; }
    void EndLabelEditNow(bool bKeep);
    wxTextCtrl *LabelEditor() { return m_pEdit; }

    // ---- IAddressbookTreeHost ----
    bool Check_Addressbook_MaxCount(int nAgType, int nAddCount) override;
    int AddrMng_Group_Add(int nAgType, int64_t llParentNo, const std::string &strName, int64_t *pllNewNo,
                          int *pnDetail) override;
    int AddrMng_Group_Mod(int nAgType, int64_t llParentNo, int64_t llAgNo, const std::string &strName,
                          int *pnDetail) override;
    int AddrMng_Address_Add(CAddressTbData *pEntry, int *pnDetail) override;
    int AddrMng_Address_Mod(CAddressTbData *pEntry, int *pnDetail) override;
    int Tellane_DelAddressData_Bulk(const ItemList &items, int *pnDetail, bool *pbCancelled) override;
    int Tellane_DelAddressGroup_Bulk(const ItemList &items, int *pnDetail) override;
    int Tellane_NewAddressbook(int nAgType, int64_t llParentNo, const CAddressbookTreeInfo *pNode, int64_t *pllNewNo,
                               int *pnDetail) override;
    int Tellane_ReGetAddress(int nAgType) override;
    int AddressGroup_Get(int nAgType, int64_t llAgNo, CAddressGroupTbData *pGroup) override;
    int AddressGroup_Mod(const CAddressGroupTbData &group) override;
    int Address_Get(int nAgType, int64_t llArNo, CAddressTbData *pEntry) override;
    int Address_Mod(const CAddressTbData &entry) override;
    int Addressbook_GetSubTree(const CAddressGroupTbData &group, CAddressbookTreeInfo *pNode) override;
    bool MessageBox(const std::string &text, Box box) override;
    void ShowToast(const std::string &text) override;
    bool ChooseDestination(const std::string &strTitle, int *pnAgType, int64_t *pllAgNo) override;
    void StartLabelEdit(AbTreeNode *pItem) override;
    void OpenEntryAdd(AbTreeNode *pItem, int nAgType, int64_t llAgNo) override;
    void OpenEntryMod(AbTreeNode *pItem, int nAgType, int64_t llArNo) override;
    void SetDialNumber(const std::string &strNumber) override;
    void SmsAddRecipients(const ItemList &entries) override;
    void ShowSmsPanel() override;
    void PostHomeCommand() override;
    void AfterCopyMove(bool bReload) override;
    void Progress_Start(int nTotal, const std::string &strText) override;
    void Progress_End() override;
    void SetWaitCursor(bool bWait) override;
    void Log(const std::string &text) override;

private:
    wxCoord OnGetRowHeight(size_t) const override { return kRowHeight; }
    void SyncRows();
    void OnPaint(wxPaintEvent &event);
    void OnLeftDown(wxMouseEvent &event);
    void OnLeftDClick(wxMouseEvent &event);
    void OnRightDown(wxMouseEvent &event);
    void OnKeyDown(wxKeyEvent &event);
    AbTreeNode *NodeAt(const wxPoint &pt, int *pnDepth = nullptr);
    int RowLeft(int nDepth) const { return 4 + nDepth * 18; }
    void Toggle(AbTreeNode *pNode);
    void PostCheckChanged(AbTreeNode *pNode);
    void EnsureVisible(AbTreeNode *pNode);

    IAddressbookPageHost &m_page;
    CAddressbookTreeModel m_model;
    CAddressbookTreeEditor m_editor{m_model, *this};
    uint64_t m_nShownVersion = ~0ull;
    std::vector<CAddressInputDlg *> m_inputDlgs;
    wxTextCtrl *m_pEdit = nullptr;
    AbTreeNode *m_pEditNode = nullptr;
    PageHooks m_hooks;
    bool m_bBusy = false;
};

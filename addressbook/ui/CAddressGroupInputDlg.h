// The modal window in which the user picks an address-book group (the entry
// window's "변경", the tree's copy and move), with in-place adding, renaming
// and deleting of groups when the caller allows it.
#pragma once

#include <wx/dialog.h>
#include <wx/treectrl.h>

#include <cstdint>
#include <functional>
#include <string>

class CAddressbookTreeInfo;
class IAddressbookPageHost;

// In a namespace of its own: the import wizard's library has a group
// dialog of the same name, and the two must never be mistaken for each other
// when both are loaded.
namespace addressbook_ui {

class CAddressGroupInputDlg : public wxDialog {
public:
    static constexpr int IDC_BTN_SELECT = 1056;
    static constexpr int IDC_GROUP_TREE = 1057;

    CAddressGroupInputDlg(wxWindow *parent, IAddressbookPageHost &page);

    int ShowModal() override;
    wxTreeCtrl *Tree() { return m_ctlGroupTree; }
    // The select button's action (also for tests).
    void OnBnClicked_btnSelect();
    void FillTree();
    // The page's reload timer: armed after a group was added or renamed.
    void SetReloadHook(std::function<void(int)> armReload) { m_armReload = std::move(armReload); }

    std::string m_strCaption = "주소록 그룹 선택";
    int m_bShowPersonal = 0, m_bShowShared = 0, m_bShowCompany = 0;
    int m_bRootSelectable = 0;
    int m_bGroupEdit = 1;
    int m_nAgType = 0;
    int64_t m_llAgNo = 0;
    std::string m_strAgName;

private:
    void OnContextMenu(wxTreeEvent &event);
    void OnGroupAdd();
    void OnGroupDel();
    void OnBeginEdit(wxTreeEvent &event);
    void OnEndEdit(wxTreeEvent &event);
    bool Notice(const std::string &text, long style = 0);
    void InsertNode(const wxTreeItemId &parent, const CAddressbookTreeInfo &node, bool bRoot);

    IAddressbookPageHost &m_page;
    wxTreeCtrl *m_ctlGroupTree = nullptr;
    wxImageList m_images;
    std::function<void(int)> m_armReload;
};

} // namespace addressbook_ui

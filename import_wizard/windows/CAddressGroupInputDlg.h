// The wizard's group selection: the groups of the books the caller allows,
// read from the work database; returns the chosen book and group.
#pragma once

#include <wx/dialog.h>
#include <wx/treectrl.h>

#include <cstdint>
#include <string>

class QExDBManager;
struct CAddressbookTreeInfo;

class CAddressGroupInputDlg : public wxDialog {
public:
    explicit CAddressGroupInputDlg(wxWindow *parent);

    std::string m_strCaption = "주소록 그룹 선택";
    QExDBManager *m_pDBManager = nullptr;  // not owned
    int m_bShowPersonal = 0;
    int m_bShowShared = 0;
    int m_bShowCompany = 0;
    int m_bRootSelectable = 0;
    int m_nAgType = 0;
    int64_t m_llAgNo = 0;
    std::string m_strAgName;

    int ShowModal() override;
    wxTreeCtrl *GetTree() const { return m_ctlGroupTree; }
    // "선택": true when the dialog ended with the selected item.
    bool OnBnClicked_btnSelect();

private:
    void Fill();
    void InsertNode(const wxTreeItemId &parent, const CAddressbookTreeInfo &node, bool top);

    wxTreeCtrl *m_ctlGroupTree;
};

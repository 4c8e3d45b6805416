#include "CWxImportUi.h"

#include "CAddressGroupInputDlg.h"
#include "CMessageBox.h"
#include "SorrelIds.h"

void CWxImportUi::Inform(const std::string &text)
{
    CMessageBox box(m_owner, text, kSorrelCaption, wxOK | wxICON_INFORMATION);
    box.ShowModal();
}

bool CWxImportUi::Ask(const std::string &text, bool defaultNo)
{
    CMessageBox box(m_owner, text, kSorrelCaption, wxYES_NO | wxICON_QUESTION | (defaultNo ? wxNO_DEFAULT : 0));
    return box.ShowModal() == wxID_YES;
}

std::optional<GroupChoice> CWxImportUi::ChooseGroup(QExDBManager &db)
{
    CAddressGroupInputDlg dlg(m_owner);
    dlg.m_pDBManager = &db;
    dlg.m_bShowPersonal = 1;
    dlg.m_bShowShared = 1;
    dlg.m_bRootSelectable = 1;
    if (dlg.ShowModal() != wxID_OK)
        return std::nullopt;
    return GroupChoice{dlg.m_nAgType, dlg.m_llAgNo, dlg.m_strAgName};
}

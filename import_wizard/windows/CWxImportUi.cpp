#include "CWxImportUi.h"

#include "CAddressGroupInputDlg.h"
#include "CMessageBox.h"
#include "SorrelIds.h"

#include <wx/utils.h>

// The boxes and the group window come in the middle of a step's work, under
// its busy cursor: they show the pointer as it is while they wait for the
// user.

void CWxImportUi::Inform(const std::string &text)
{
    const wxBusyCursorSuspender pointer;
    CMessageBox box(m_owner, text, kSorrelCaption, wxOK | wxICON_INFORMATION);
    box.ShowModal();
}

bool CWxImportUi::Ask(const std::string &text, bool defaultNo)
{
    const wxBusyCursorSuspender pointer;
    CMessageBox box(m_owner, text, kSorrelCaption, wxYES_NO | wxICON_QUESTION | (defaultNo ? wxNO_DEFAULT : 0));
    return box.ShowModal() == wxID_YES;
}

std::optional<GroupChoice> CWxImportUi::ChooseGroup(QExDBManager &db)
{
    const wxBusyCursorSuspender pointer;
    CAddressGroupInputDlg dlg(m_owner);
    dlg.m_pDBManager = &db;
    dlg.m_bShowPersonal = 1;
    dlg.m_bShowShared = 1;
    dlg.m_bRootSelectable = 1;
    if (dlg.ShowModal() != wxID_OK)
        return std::nullopt;
    return GroupChoice{dlg.m_nAgType, dlg.m_llAgNo, dlg.m_strAgName};
}

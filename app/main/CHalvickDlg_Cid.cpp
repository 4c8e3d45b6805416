// The main window's caller-popup manager: made once the database is open;
// it reads the options record in force, asks the facade which of the
// user's lines a number is, and hands its popups the main window's roads.
#include "CHalvickDlg.h"

#include "CCidManagerDlg.h"
#include "CMainCidActions.h"
#include "CTellaneService.h"

void CHalvickDlg::CreateCidManager()
{
    m_pCidManagerDlg = new CCidManagerDlg(
        this, m_ProgramUserOptData, m_QDBManager, m_log, [this](const std::string &strNumber) {
            const CUserPhone_Info_Data *line = m_pService ? m_pService->GetUserPhoneInfo(strNumber) : nullptr;
            if (line == nullptr)
                return std::optional<CidLineInfo>();
            return std::optional<CidLineInfo>(
                CidLineInfo{line->nUserPhoneState, line->nCallTermExecTime, line->nCallTermNotiTime});
        });
    m_pCidManagerDlg->SetCallEndService(m_pService.get());
    if (!m_pCidActions)
        m_pCidActions = std::make_unique<CMainCidActions>(*this);
    m_pCidManagerDlg->SetPopupActions(m_pCidActions.get());
    WriteLog("CHalvickDlg::OnInitDialog() m_CidManagerDlg 생성.");
}

// The main window's caller-popup manager: made once the database is open;
// it reads the options record in force and asks the facade which of the
// user's lines a number is.
#include "CHalvickDlg.h"

#include "CCidManagerDlg.h"
#include "CMainAddressbookHost.h"
#include "CMainDialPadHost.h"
#include "CPhoneDeviceDlg.h"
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
    m_pCidManagerDlg->SetAddressButtonHandler([this](const CidPopupData &data) { OpenCidAddressEntry(*this, data); });
    m_pCidManagerDlg->SetChatButtonHandler([this](const CidPopupData &data) { OpenSmsChatOfMessage(data.llLogNo); });
    m_pCidManagerDlg->SetAiScriptOpener([this](int64_t llCallLogNo, int nIndex, int bAiMemo) {
        if (m_pService)
            m_pService->TranscriptOpener().ShowAIScript(llCallLogNo, nIndex, bAiMemo);
    });
    m_pCidManagerDlg->SetClickToCallRequester([this](const std::string &strPeerPhone) {
        // The caller number is the one the dial pad shows; empty without it.
        const CPhoneDeviceDlg *pad = DialPadOf(*this);
        if (m_pService)
            m_pService->ClickToCall().CallStart(pad ? pad->GetCallerPhone() : std::string(), strPeerPhone);
    });
    WriteLog("CHalvickDlg::OnInitDialog() m_CidManagerDlg 생성.");
}

// The main window's conversation window: at most one, created on first use
// and reused for every conversation; the service's message events reach it
// while it is open.
#include "CHalvickDlg.h"

#include "CMainSmsChatHost.h"
#include "CSmsChatDlg.h"
#include "CSmsChatHtmlView.h"
#include "ModalWindows.h"
#include "text_util.h"

// Keeps one conversation window behind a raw pointer and routes events to it. GetSmsChatDlg()
// makes the window or resets the existing one and hands it out hidden either way; OpenSmsChat()
// then fills in the peer and the user's line, loads the rows and calls SetChat() last. The host
// object is made once and kept for later windows. The forwarding methods do nothing while the
// pointer is null.
CSmsChatDlg *CHalvickDlg::GetSmsChatDlg()
{
    if (!m_pSmsChatDlg) {
        if (!m_pSmsChatHost)
            m_pSmsChatHost = std::make_unique<CMainSmsChatHost>(*this);
        m_pSmsChatDlg = new CSmsChatDlg(this, *m_pSmsChatHost);
    } else {
        m_pSmsChatDlg->ResetForReuse();
    }
    m_pSmsChatDlg->Hide();
    return m_pSmsChatDlg;
}

void CHalvickDlg::ClearSmsChatDlg()
{
    // Deletes nothing: it forgets the pointer, so that the next GetSmsChatDlg() makes a new
    // window.
    m_pSmsChatDlg = nullptr;
}

void CHalvickDlg::OpenSmsChat(const CSmsLogTbData &rec, const std::string &strUserPhone)
{
    CSmsChatDlg *chat = GetSmsChatDlg();
    // With direction 1 the peer is the callee, otherwise the caller. OpenSmsChatOfMessage() picks
    // the user's own line by the opposite choice, so the two must change together.
    const std::string &peer = rec.m_nSmsDirect == 1 ? rec.m_strCalleePhone : rec.m_strCallerPhone;
    chat->m_strPeerName = rec.m_strPeerName;
    chat->m_strPeerPhone = FormatPhoneNumber(peer);
    chat->SetChatTitle();
    chat->m_strUserPhone = strUserPhone;
    m_QDBManager.SmsLog_GetList_ByPeerPhone(strUserPhone, peer, {}, *chat->m_pSmsLogList);
    chat->SetChat(rec.m_llSmsLogNo);
}

void CHalvickDlg::OpenSmsChatOfMessage(int64_t llSmsLogNo)
{
    CSmsLogTbData rec;
    // A return of 0 is not enough: the record must also carry the number asked for.
    if (m_QDBManager.SmsLog_Get(llSmsLogNo, rec) != 0 || rec.m_llSmsLogNo != llSmsLogNo) {
        WriteLog("CHalvickDlg::OpenSmsChatOfMessage() 저장된 문자 없음. llSmsLogNo=%lld",
                 static_cast<long long>(llSmsLogNo));
        return;
    }
    OpenSmsChat(rec, rec.m_nSmsDirect == 1 ? rec.m_strCallerPhone : rec.m_strCalleePhone);
    RaiseAndKeepAbove(this);
}

void CHalvickDlg::SmsChat_SetSmsMsg(const std::string &text)
{
    // A tool window that outlived the conversation window hands its text
    // to nothing.
    if (m_pSmsChatDlg)
        m_pSmsChatDlg->SetSmsMsg(text);
}

std::optional<SmsChatPeer> CHalvickDlg::SmsChat_Peer() const
{
    if (!m_pSmsChatDlg)
        return std::nullopt;
    return SmsChatPeer{m_pSmsChatDlg->m_strPeerPhone, m_pSmsChatDlg->m_strUserPhone, m_pSmsChatDlg->m_bSearchMode != 0};
}

void CHalvickDlg::SmsChat_AddRecvMessage(const CSmsLogTbData &record)
{
    if (m_pSmsChatDlg && m_pSmsChatDlg->m_pHtmlView)
        m_pSmsChatDlg->m_pHtmlView->AddRecvMessage(record);
}

void CHalvickDlg::SmsChat_RefreshMessageResult(int64_t llSmsLogNo, int nResult)
{
    if (m_pSmsChatDlg && m_pSmsChatDlg->m_pHtmlView)
        m_pSmsChatDlg->m_pHtmlView->RefreshMessageResult(llSmsLogNo, nResult);
}

void CHalvickDlg::DestroySmsChatDlg()
{
    if (m_pSmsChatDlg) {
        // Set before Destroy(), so that whatever the window still runs from then on sees it.
        m_pSmsChatDlg->m_bProgramExit = 1;
        m_pSmsChatDlg->Destroy();
        m_pSmsChatDlg = nullptr;
    }
}

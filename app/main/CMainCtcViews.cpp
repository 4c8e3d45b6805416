/*
 * Brings an announcement to the screen in two steps. CtcAnnounce_SetInfo picks the window by
 * nCidType, makes it if needed and hands it the data; the timer method of that window later sizes
 * it and has it shown. A timer that finds no window shows nothing. The weak references turn null
 * when wx deletes a window, so the next announcement makes a new one.
 */
#include "CMainCtcViews.h"

#include "CCtcAnnounceDlg.h"
#include "CCtcAnnounceThankyouDlg.h"
#include "CHalvickDlg.h"
#include "CMainDialPadHost.h"
#include "CMainSmsDeviceHost.h"
#include "CPhoneDeviceDlg.h"
#include "CSmsDeviceDlg.h"
#include "ctc_announce.h"
#include "daily_log.h"

CMainCtcViews::~CMainCtcViews()
{
    DestroyWindows();
}

void CMainCtcViews::CtcAnnounce_SetInfo(const CtcAnnouncement &info)
{
    if (info.nCidType == 2) {
        if (!m_pHtml)
            m_pHtml = new CCtcAnnounceThankyouDlg(&m_host, m_log);
        m_pHtml->SetInfo(info);
        return;
    }
    if (!m_pNative)
        m_pNative = new CCtcAnnounceDlg(&m_host);
    m_pNative->SetInfo(info);
}

void CMainCtcViews::ClearDialNumberAndRecipients()
{
    if (CPhoneDeviceDlg *pad = DialPadOf(m_host))
        pad->ClearDialNumber("");
    if (CSmsDeviceDlg *panel = SmsDeviceOf(m_host))
        panel->ClearRecipients();
}

void CMainCtcViews::OnTimer_AnnounceNative()
{
    if (!m_pNative)
        return;
    const CtcAnnounceLook look = *CtcAnnounceLookOf(1);
    m_pNative->SetSize(look.width, look.height);
    m_pNative->Show();
    m_pNative->Raise();
    m_pNative->SetFocus();
    m_pNative->ShowCtcInfo();
}

void CMainCtcViews::OnTimer_AnnounceDlg()
{
    m_log.WriteF("CHalvickDlg::OnTimer() TIMER_CTC_ANNOUNCE_DLG.");
    if (!m_pHtml)
        return;
    // Sized now but shown only once its page has been filled.
    const CtcAnnounceLook look = *CtcAnnounceLookOf(2);
    m_pHtml->SetSize(look.width, look.height);
    m_pHtml->ShowCtcInfo();
}

void CMainCtcViews::DestroyWindows()
{
    if (m_pNative)
        m_pNative->Destroy();
    // Destroy() can leave a top-level window alive until idle time, so the reference is emptied by
    // hand; otherwise a new announcement could go to the dying window.
    m_pNative = nullptr;
    if (m_pHtml)
        m_pHtml->Release();
    m_pHtml = nullptr;
}

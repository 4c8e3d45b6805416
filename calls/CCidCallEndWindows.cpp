/*
 * Opens the extension and forced-end windows of a caller popup and closes them when the call is
 * over. Both openers need the service first, then destroy the earlier window of their kind, fill
 * the new one with the call's data, and size it before Place centres and shows it.
 */
#include "CCidCallEndWindows.h"

#include "CCallExtendDlg.h"
#include "CCallForceEndDlg.h"
#include "CallSettingsWindows.h"
#include "ScreenPlacement.h"

CCidCallEndWindows::~CCidCallEndWindows() = default;

void CCidCallEndWindows::Place(wxWindow &window)
{
    CentreOverOnScreen(window, m_popup.GetScreenRect());
    window.Show();
    window.Raise();
}

CCallExtendDlg *CCidCallEndWindows::OpenExtend(int64_t llCallLogNo, const std::string &strCallId, int nCallType)
{
    if (!m_pService)
        return nullptr;
    // The weak reference goes null when the window is destroyed elsewhere, so no dead window is
    // destroyed a second time.
    if (m_pExtend)
        m_pExtend->Destroy();
    auto *dlg = new CCallExtendDlg(&m_popup, *m_pService, m_log);
    m_pExtend = dlg;
    dlg->m_llCallLogNo = llCallLogNo;
    dlg->m_strCallId = strCallId;
    dlg->m_nCallType = nCallType;
    dlg->SetSize(300, 270);
    Place(*dlg);
    return dlg;
}

CCallForceEndDlg *CCidCallEndWindows::OpenForceEnd(int64_t llCallLogNo, const std::string &strCallId,
                                                   const std::string &strSvcNum, int nCallType)
{
    if (!m_pService)
        return nullptr;
    if (m_pForceEnd)
        m_pForceEnd->Destroy();
    auto *dlg = new CCallForceEndDlg(&m_popup, *m_pService, m_log);
    m_pForceEnd = dlg;
    dlg->m_llCallLogNo = llCallLogNo;
    dlg->m_strCallId = strCallId;
    dlg->m_strSvcNum = strSvcNum;
    dlg->m_nCallType = nCallType;
    // Needs the call data set just above.
    dlg->LoadCallEndMents();
    dlg->SetSize(340, 347);
    Place(*dlg);
    return dlg;
}

void CCidCallEndWindows::CloseAll()
{
    // A hidden window is left alone, so a finished dialog is not ended twice.
    if (m_pExtend && m_pExtend->IsShown())
        EndModalOrHide(m_pExtend, wxID_CANCEL);
    if (m_pForceEnd && m_pForceEnd->IsShown())
        EndModalOrHide(m_pForceEnd, wxID_CANCEL);
}

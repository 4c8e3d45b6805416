#include "CCidCallEndWindows.h"

#include "CCallExtendDlg.h"
#include "CCallForceEndDlg.h"
#include "CallSettingsWindows.h"

#include <wx/display.h>

#include <algorithm>

CCidCallEndWindows::~CCidCallEndWindows() = default;

void CCidCallEndWindows::Place(wxWindow &window)
{
    const wxRect over = m_popup.GetScreenRect();
    const wxSize size = window.GetSize();
    wxPoint at(over.x + (over.width - size.x) / 2, over.y + (over.height - size.y) / 2);
    const int display = wxDisplay::GetFromWindow(&m_popup);
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    at.x = std::clamp(at.x, screen.x, std::max(screen.x, screen.GetRight() + 1 - size.x));
    at.y = std::clamp(at.y, screen.y, std::max(screen.y, screen.GetBottom() + 1 - size.y));
    window.Move(at);
    window.Show();
    window.Raise();
}

CCallExtendDlg *CCidCallEndWindows::OpenExtend(int64_t llCallLogNo, const std::string &strCallId, int nCallType)
{
    if (!m_pService)
        return nullptr;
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
    dlg->LoadCallEndMents();
    dlg->SetSize(340, 347);
    Place(*dlg);
    return dlg;
}

void CCidCallEndWindows::CloseAll()
{
    if (m_pExtend && m_pExtend->IsShown())
        EndModalOrHide(m_pExtend, wxID_CANCEL);
    if (m_pForceEnd && m_pForceEnd->IsShown())
        EndModalOrHide(m_pForceEnd, wxID_CANCEL);
}

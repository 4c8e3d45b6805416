#include "MainCallLogPage.h"


namespace {
constexpr char kCallLogPageName[] = "CCallLogMngDlg";
} // namespace

CMainCallLogPage::CMainCallLogPage(wxWindow *parent, CHalvickDlg &dlg)
    : HostHolder(dlg), CCallLogMngDlg(parent, m_historyHost)
{
    SetName(kCallLogPageName);
}

CCallLogMngDlg *FindCallLogPage()
{
    return dynamic_cast<CCallLogMngDlg *>(wxWindow::FindWindowByName(kCallLogPageName));
}

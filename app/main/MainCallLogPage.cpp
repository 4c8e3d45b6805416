/*
 * Makes the call-history page under a fixed window name, by which FindCallLogPage finds it again;
 * MakeCallLogPage asks the main area for the page instead.
 */
#include "MainCallLogPage.h"

#include "CHalvickDlg.h"
#include "CMainAreaDlg.h"
#include "MainAreaTabs.h"

namespace {
constexpr char kCallLogPageName[] = "CCallLogMngDlg";
} // namespace

CMainCallLogPage::CMainCallLogPage(wxWindow *parent, CHalvickDlg &dlg, CRefreshGate refreshGate)
    : HostHolder(dlg), CCallLogMngDlg(parent, m_historyHost, std::move(refreshGate))
{
    SetName(kCallLogPageName);
}

CCallLogMngDlg *FindCallLogPage()
{
    // Null both when no window has the name and when it is of another type.
    return dynamic_cast<CCallLogMngDlg *>(wxWindow::FindWindowByName(kCallLogPageName));
}

CCallLogMngDlg *MakeCallLogPage(CHalvickDlg &dlg)
{
    CMainAreaDlg *area = dlg.MainArea();
    const auto index = MainTabIndex(MAINTAB_CALLLOG);
    return area != nullptr && index ? dynamic_cast<CCallLogMngDlg *>(area->Page(*index)) : nullptr;
}

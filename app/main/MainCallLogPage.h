// The call-history page as the main window hosts it: the page with the main
// window's side of it, and how the main window finds it again to reload it.
#pragma once

#include "CCallLogMngDlg.h"
#include "MainHistoryHost.h"

class CHalvickDlg;

namespace main_call_log_page_detail {
// Made before the page, which keeps a reference to it.
struct HostHolder {
    explicit HostHolder(CHalvickDlg &dlg) : m_historyHost(dlg) {}
    CMainHistoryHost m_historyHost;
};
} // namespace main_call_log_page_detail

class CMainCallLogPage final : private main_call_log_page_detail::HostHolder, public CCallLogMngDlg {
public:
    CMainCallLogPage(wxWindow *parent, CHalvickDlg &dlg, CRefreshGate refreshGate);
};

// The call-history page of the main window; null before it exists.
CCallLogMngDlg *FindCallLogPage();
// The call-history page of this main window, made (and loaded) now if it was
// not yet: for what only the page keeps, such as a recording's state in its
// rows. Null while the window has no main area.
CCallLogMngDlg *MakeCallLogPage(CHalvickDlg &dlg);

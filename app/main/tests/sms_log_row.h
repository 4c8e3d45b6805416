// The message history page with one message's row on the screen, for the
// window tests that go through that row.
#pragma once

#include "CHalvickDlg.h"
#include "CMainAreaDlg.h"
#include "CQListDlg.h"
#include "CQListPageDlg.h"
#include "CSmsLogMngDlg.h"
#include "CSmsLogViewDlg.h"
#include "EventPump.h"
#include "MainAreaTabs.h"
#include "MainSmsLogPage.h"

#include <chrono>
#include <cstdint>

namespace main_window_test {

// Shows the message history page and waits until the message's row stands
// on the screen: its index in the page's list, -1 when it does not come.
inline int ShowSmsLogRowOf(CHalvickDlg &dlg, int64_t llSmsLogNo)
{
    dlg.MainArea()->ShowTab(MAINTAB_SMSLOG);
    CSmsLogMngDlg *page = FindSmsLogPage();
    if (!page)
        return -1;
    CSmsLogViewDlg &view = page->View();
    CQListPageDlg &list = view.List().Page();
    int nIndex = -1;
    const bool shown = PumpUntil(
        [&] {
            view.ReloadData(false);
            for (int i = list.FirstIndex(); i < list.FirstIndex() + list.Count(); ++i)
                if (const CSmsLogTbData *sms = view.Rows().Record(i); sms && sms->m_llSmsLogNo == llSmsLogNo)
                    nIndex = i;
            return nIndex >= 0 && list.IsShownOnScreen() && !list.RowArea(nIndex).IsEmpty();
        },
        std::chrono::seconds(30));
    return shown ? nIndex : -1;
}

} // namespace main_window_test

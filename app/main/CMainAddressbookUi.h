// The main window's side of the address-book facade: its progress window,
// with Cancel, and the wait cursor. The address-book page, the message
// panel's recipients and the backup confirmation window are not built yet;
// what they would do is logged (CAddressbookUiPlaceholder).
#pragma once

#include "AddressbookUiPlaceholder.h"

#include <functional>

class CAddressbookMngDlg;
class CProgressDlg;

class CMainAddressbookUi final : public CAddressbookUiPlaceholder {
public:
    // progress: the main window's progress window, or null while there is none.
    CMainAddressbookUi(CDailyLog &log, std::function<CProgressDlg *()> progress)
        : CAddressbookUiPlaceholder(log), m_progress(std::move(progress))
    {
    }

    void Progress_Start(int total, const std::string &text, bool bShowCancel) override;
    void Progress_SetText(const std::string &text) override;
    void Progress_SetPos(int position) override;
    void Progress_StepIt() override;
    bool Progress_PollCancel() override;
    void SetWaitCursor(bool bWait) override;

    // The address-book page, once the main area made it; null before.
    void SetPageLookup(std::function<CAddressbookMngDlg *()> page) { m_page = std::move(page); }
    void Addressbook_Reload(bool bClearSearch) override;
    void Addressbook_PostReloadCommand() override;

private:
    std::function<CProgressDlg *()> m_progress;
    bool m_bBusyCursor = false;
    std::function<CAddressbookMngDlg *()> m_page;
};

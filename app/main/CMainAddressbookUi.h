// The main window's side of the address-book facade: its progress window,
// with Cancel, the wait cursor and the backup confirmation window
// (CMainAddressbookUi_Backup.cpp), and the reloads of the address-book page.
// The message panel's recipients are not built yet; what it would do is
// logged (CAddressbookUiPlaceholder).
#pragma once

#include "AddressbookUiPlaceholder.h"

#include <functional>

#include <wx/weakref.h>

class CAddressbookBackupDlg;
class CAddressbookMngDlg;
class CProgressDlg;
class wxWindow;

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
    // The window the backup confirmation is centred on.
    void SetBackupDlgParent(wxWindow *parent) { m_pBackupDlgParent = parent; }
    void BackupDlg_ShowBackup(int nCount, const std::string &strTime, ConfirmFn onAnswer) override;
    void BackupDlg_ShowBackupNoData() override;
    void BackupDlg_ShowRestore(int nCount, const std::string &strLocation, const std::string &strDate,
                               ConfirmFn onAnswer) override;
    void BackupDlg_ShowRestoreNoData() override;
    void BackupDlg_Hide() override;

private:
    std::function<CProgressDlg *()> m_progress;
    bool m_bBusyCursor = false;
    std::function<CAddressbookMngDlg *()> m_page;
    wxWindow *m_pBackupDlgParent = nullptr;
    // The open confirmation; it destroys itself when answered.
    wxWeakRef<CAddressbookBackupDlg> m_pBackupDlg;
    CAddressbookBackupDlg *NewBackupDlg();
};

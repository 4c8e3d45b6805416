// The address-book backup confirmation: shown before a backup to the
// service or a restore from it; the answer goes back to the facade.
#include "CMainAddressbookUi.h"

#include "CAddressbookBackupDlg.h"

// Keeps at most one confirmation current: the open one is told to destroy itself, and the
// reference moves to the new window at once, even if the old one is deleted later.
CAddressbookBackupDlg *CMainAddressbookUi::NewBackupDlg()
{
    BackupDlg_Hide();
    m_pBackupDlg = new CAddressbookBackupDlg(m_pBackupDlgParent);
    return m_pBackupDlg.get();
}

void CMainAddressbookUi::BackupDlg_ShowBackup(int nCount, const std::string &strTime, ConfirmFn onAnswer)
{
    CAddressbookBackupDlg *dlg = NewBackupDlg();
    dlg->SetBackupInfo(nCount, strTime);
    dlg->Show();
    // Show() returns without waiting for the answer, so the function can still be set after it.
    dlg->m_fnResult = std::move(onAnswer);
}

// Takes no answer function: with no data there is nothing to confirm.
void CMainAddressbookUi::BackupDlg_ShowBackupNoData()
{
    CAddressbookBackupDlg *dlg = NewBackupDlg();
    dlg->SetBackupInfo_NoData();
    dlg->Show();
}

void CMainAddressbookUi::BackupDlg_ShowRestore(int nCount, const std::string &strLocation, const std::string &strDate,
                                               ConfirmFn onAnswer)
{
    CAddressbookBackupDlg *dlg = NewBackupDlg();
    dlg->SetRestoreInfo(nCount, strLocation, strDate);
    dlg->Show();
    dlg->m_fnResult = std::move(onAnswer);
}

void CMainAddressbookUi::BackupDlg_ShowRestoreNoData()
{
    CAddressbookBackupDlg *dlg = NewBackupDlg();
    dlg->SetRestoreInfo_NoData();
    dlg->Show();
}

void CMainAddressbookUi::BackupDlg_Hide()
{
    // The weak reference is null once the window has gone, so hiding twice does no harm.
    if (m_pBackupDlg)
        m_pBackupDlg->Destroy();
}

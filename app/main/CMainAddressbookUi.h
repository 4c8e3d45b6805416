// The main window's side of the address-book facade: its progress window,
// with Cancel, the wait cursor and the backup confirmation window
// (CMainAddressbookUi_Backup.cpp), the reloads of the address-book page and
// the compose panel's recipients.
#pragma once

#include "IAddressbookServiceUi.h"

#include <functional>

#include <wx/weakref.h>

class CAddressbookBackupDlg;
class CAddressbookMngDlg;
class CDailyLog;
class CPaintPace;
class CProgressDlg;
class CSmsDeviceDlg;
class wxWindow;

class CMainAddressbookUi final : public IAddressbookServiceUi {
public:
    // progress: the main window's progress window, or null while there is
    // none. pace: the main window's, which outlives this object.
    CMainAddressbookUi(CDailyLog &log, std::function<CProgressDlg *()> progress, CPaintPace &pace)
        : m_log(log), m_progress(std::move(progress)), m_pace(pace)
    {
    }
    // Ends the wait cursor's shows still held.
    ~CMainAddressbookUi() override;
    CMainAddressbookUi(const CMainAddressbookUi &) = delete;
    CMainAddressbookUi &operator=(const CMainAddressbookUi &) = delete;

    void Progress_Start(int total, const std::string &text, bool bShowCancel) override;
    void Progress_SetText(const std::string &text) override;
    void Progress_SetPos(int position) override;
    void Progress_StepIt() override;
    bool Progress_PollCancel() override;
    // Each show is ended by its own end: an operation that shows it around
    // another's show and end keeps it until its own end.
    void SetWaitCursor(bool bWait) override;
    void RunWhilePainting(const std::function<void()> &work) override;

    // The address-book page, once the main area made it; null before.
    void SetPageLookup(std::function<CAddressbookMngDlg *()> page) { m_page = std::move(page); }
    void Addressbook_Reload(bool bClearSearch) override;
    void Addressbook_PostReloadCommand() override;
    // The compose panel, once the device area made it; null before.
    void SetComposePanelLookup(std::function<CSmsDeviceDlg *()> panel) { m_panel = std::move(panel); }
    void SmsDevice_DeleteRecipient(const CAddressbookTree_Item_Data &item) override;
    // The window the backup confirmation is centred on.
    void SetBackupDlgParent(wxWindow *parent) { m_pBackupDlgParent = parent; }
    void BackupDlg_ShowBackup(int nCount, const std::string &strTime, ConfirmFn onAnswer) override;
    void BackupDlg_ShowBackupNoData() override;
    void BackupDlg_ShowRestore(int nCount, const std::string &strLocation, const std::string &strDate,
                               ConfirmFn onAnswer) override;
    void BackupDlg_ShowRestoreNoData() override;
    void BackupDlg_Hide() override;

private:
    CDailyLog &m_log;
    std::function<CProgressDlg *()> m_progress;
    CPaintPace &m_pace;
    // The wait cursor's shows not yet ended.
    int m_nWaitCursorShows = 0;
    std::function<CAddressbookMngDlg *()> m_page;
    std::function<CSmsDeviceDlg *()> m_panel;
    wxWindow *m_pBackupDlgParent = nullptr;
    // The open confirmation; it destroys itself when answered.
    wxWeakRef<CAddressbookBackupDlg> m_pBackupDlg;
    CAddressbookBackupDlg *NewBackupDlg();
};

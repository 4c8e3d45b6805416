// The address-book facade's window side while no window is attached: in
// headless runs (tests, tools) and before the main window hands its own in.
// Each request is written to the log, nothing is shown, a confirmation is
// never answered and no progress is ever cancelled. The main window replaces
// it as soon as it exists, so no user's click reaches it.
#pragma once

#include "IAddressbookServiceUi.h"

class CDailyLog;

class CAddressbookLoggingUi final : public IAddressbookServiceUi {
public:
    explicit CAddressbookLoggingUi(CDailyLog &log) : m_log(log) {}

    void Addressbook_Reload(bool bClearSearch) override;
    void Addressbook_PostReloadCommand() override;
    void SmsDevice_DeleteRecipient(const CAddressbookTree_Item_Data &item) override;
    void Progress_Start(int, const std::string &, bool) override {}
    void Progress_SetText(const std::string &) override {}
    void Progress_SetPos(int) override {}
    void Progress_StepIt() override {}
    bool Progress_PollCancel() override { return false; }
    void SetWaitCursor(bool) override {}
    void BackupDlg_ShowBackup(int nCount, const std::string &strTime, ConfirmFn onAnswer) override;
    void BackupDlg_ShowBackupNoData() override;
    void BackupDlg_ShowRestore(int nCount, const std::string &strLocation, const std::string &strDate,
                               ConfirmFn onAnswer) override;
    void BackupDlg_ShowRestoreNoData() override;
    void BackupDlg_Hide() override {}

private:
    CDailyLog &m_log;
};

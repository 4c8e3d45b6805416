// The restore of backed-up user data as the main window runs it: the
// restore functions, with the main window's databases, address-book import
// and the service's call-memo requests under them.
#pragma once

#include "IUserDataRestore.h"
#include "IUserDataRestoreHost.h"

class CHalvickDlg;

class CMainUserDataRestore final : public IUserDataRestore, private IUserDataRestoreHost {
public:
    explicit CMainUserDataRestore(CHalvickDlg &dlg) : m_dlg(dlg) {}

    int Import_PriAddress(const std::string &strUserId, const std::string &path) override;
    int Import_PriCallMemo(const std::string &path) override;
    int Import_TodoMemo(const std::string &path) override;

private:
    CDailyLog &Log() override;
    CQDBManager &Db() override;
    std::string WorkDbPath() override;
    int ImportWorkDatabase() override;
    bool CallKnown(int64_t llCallLogNo) override;
    int NewCallMemo(const CCallMemoTbData &memo, int64_t *pllNewCallMemoNo) override;
    bool AddLocalCallMemo(const CCallMemoTbData &memo) override;
    bool AddLocalCallMemos(const std::vector<CCallMemoTbData> &memos) override;
    int WorkAreaWidth() override;
    int WorkAreaHeight() override;
    std::time_t Now() override;
    std::string NowText() override;
    void RunAside(const std::function<void()> &work) override;

    CHalvickDlg &m_dlg;
};

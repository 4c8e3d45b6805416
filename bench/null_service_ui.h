// The facade's windows for the benchmarks: they do nothing, so only the
// facade's own work is measured.
#pragma once

#include "IServiceUi.h"

#include <string>
#include <utility>

// Answers the facade without showing or waiting for anything: message boxes return Ok at once,
// whatever their kind, and progress, status and tray calls are dropped. Its one piece of state is
// the user ID given at construction, which LoginDlg_GetUserID hands back as if typed into the
// login window.
class NullServiceUi final : public IServiceUi {
public:
    explicit NullServiceUi(std::string userId) : m_userId(std::move(userId)) {}

    MsgBoxAnswer MessageBox(const std::string &, const std::string &, MsgBoxKind) override { return MsgBoxAnswer::Ok; }
    void ShowUserMsg(const std::string &, int, int, int) override {}
    // No timer is started and PostMessage queues nothing, so no later call comes back from here.
    void SetTimer(int, int) override {}
    void KillTimer(int) override {}
    void PostMessage(int, intptr_t, intptr_t) override {}
    void Progress_Begin(int, const std::string &, int) override {}
    void Progress_End() override {}
    void LoadData() override {}
    void Logout_ResetUserSession() override {}
    void TrayIcon_Update() override {}
    void SetConnectStatusButton(int, const std::string &) override {}
    void SetUserPhoneStatusText(const std::string &) override {}
    void UserPhoneList_Changed() override {}
    void SessionDataReadAgain(unsigned) override {}
    void Addressbook_CloseEntryWindows() override {}
    std::string LoginDlg_GetUserID() override { return m_userId; }
    void LoginDlg_ClearPassword() override {}
    void LoginDlg_ShowNotice(const std::string &) override {}

private:
    std::string m_userId;
};

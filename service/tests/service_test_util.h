// What the facade's tests share: a fake of the windows that records every
// call, and a fixture with a fresh program folder (delivered database, daily
// log), the scripted control and an injected clock.
#pragma once

#include "CQDBManager.h"
#include "CTellaneEventDispatcher.h"
#include "CTellaneFake.h"
#include "CTellaneService.h"
#include "HVDTypes.h"
#include "IServiceUi.h"
#include "daily_log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class FakeServiceUi : public IServiceUi {
public:
    struct Box {
        std::string text;
        std::string caption;
        MsgBoxKind kind;
    };
    struct Toast {
        std::string text;
        int width, height, milliseconds;
    };
    struct Posted {
        int message;
        intptr_t wParam, lParam;
    };

    MsgBoxAnswer MessageBox(const std::string &text, const std::string &caption, MsgBoxKind kind) override;
    void ShowUserMsg(const std::string &text, int width, int height, int milliseconds) override;
    void SetTimer(int timerId, int milliseconds) override;
    void KillTimer(int timerId) override;
    void PostMessage(int message, intptr_t wParam, intptr_t lParam) override;
    void Progress_Begin(int total, const std::string &text, int position) override;
    void Progress_End() override;
    void PaceLongWork() override { ++paces; }
    void LoadData() override;
    void Logout_ResetUserSession() override;
    void TrayIcon_Update() override;
    void SetConnectStatusButton(int bitmapId, const std::string &tooltip) override;
    void SetUserPhoneStatusText(const std::string &text) override;
    void UserPhoneList_Changed() override;
    void SessionDataReadAgain(unsigned readKinds) override;
    void Addressbook_CloseEntryWindows() override;
    std::string LoginDlg_GetUserID() override { return userId; }
    void LoginDlg_ClearPassword() override;
    void LoginDlg_ShowNotice(const std::string &text) override;

    // Answers of the next question boxes, in order; No when none is left.
    std::deque<MsgBoxAnswer> answers;
    std::string userId = "demo01";

    // Every call in order, as "Name" or "Name(args)", for order checks.
    std::vector<std::string> journal;
    std::vector<Box> boxes;
    std::vector<Toast> toasts;
    std::vector<std::pair<int, int>> timersSet;
    std::vector<int> timersKilled;
    std::vector<Posted> posted;
    std::vector<std::pair<int, std::string>> buttons;
    std::vector<std::string> statusTexts;
    std::vector<std::string> loginNotices;
    // The bits of each SessionDataReadAgain, in order.
    std::vector<unsigned> readAgain;
    int loadData = 0;
    int paces = 0;
    int sessionResets = 0;
    int passwordCleared = 0;
};

// A fresh folder under the test's temporary directory, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::filesystem::path &Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

std::string ReadAllFiles(const std::filesystem::path &folder);

// A program folder with the delivered database, open, and the daily log on.
struct ProgramFolder {
    ProgramFolder();
    TempDir dir;
    std::string folder; // ends with "/"
    CQDBManager db;
    CDailyLog log;
    std::string ReadLog() const { return ReadAllFiles(dir.Path() / "Log"); }
};

class ServiceTest : public ::testing::Test {
protected:
    ServiceTest();

    CTellaneService::Environment Env();
    // A new facade over the same folder, control and windows (a new run).
    void Restart();
    void Pump() { m_events.Pump(*m_svc); }
    template <auto Fn, class... A> void FireAndPump(A &&...args)
    {
        m_fake.Fire<Fn>(std::forward<A>(args)...);
        Pump();
    }
    std::filesystem::path DataHome() const { return m_prog.dir.Path() / "data"; }
    std::filesystem::path ConfigHome() const { return m_prog.dir.Path() / "config"; }

    ProgramFolder m_prog;
    CTellaneEventDispatcher m_events;
    CTellaneFake m_fake{&m_events};
    FakeServiceUi m_ui;
    std::chrono::system_clock::time_point m_now;
    std::unique_ptr<CTellaneService> m_svc;
};

// A line object with every property, numbers counting up from first.
HVDUserPhoneData MakeLine(const std::string &userPhone, const std::string &hvPhone, int first = 1);

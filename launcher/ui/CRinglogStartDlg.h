// The launcher's only window. It stays out of sight unless a patch is
// downloaded, and ends in exactly one of two ways: it starts the main
// program with its full command line, or it runs a verified patch instead.
// Cancel, Escape and closing start the main program.
//
// The decisions (command line, version reply, download states) live in
// halvick_launcher_logic; this class lays out, wires and starts programs.
#pragma once

#include "PatchDownload.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDailyLog;
class CFocusButton;
class CProgressBar;
class wxStaticText;

// What the application object hands the window.
struct LauncherRun {
    std::string strProgramFolder;     // ends with "/"
    std::vector<std::string> ownArgs; // the launcher's own tokens, forwarded unchanged
    std::string strLauncherToken;     // the value of "[VerChk=]"
    LauncherCommandLine cmd;          // the launcher's own tokens, read
    std::string strPublicKeyHex;      // the patch signature key
    std::string strConfigHome;        // of the registry stand-in (tests: their own)
};

class CRinglogStartDlg : public wxDialog, private IPatchDownloadEvents {
public:
    // The designed one-second watchdog timer.
    static constexpr int kWatchdogTimerId = 1;

    CRinglogStartDlg(LauncherRun run, CDailyLog &log);
    ~CRinglogStartDlg() override;

    // The set-up of the designed OnInitDialog: skip the version check (the
    // marker file) or start it. Called once, after construction.
    void Start();

    // The handlers of the designed messages 6024 to 6028; window thread only.
    void On_VersionCheck_Show();
    void On_VersionCheck_Download(std::uint64_t total, std::uint64_t done);
    void On_VersionCheck_Exit(int nRet, int nErrDetail);
    void On_VersionCheck_Retry(int restartCount);
    void On_DownloadError(int code, const std::string &detail);
    // Cancel, Escape and close: the main program starts unless something
    // started already.
    void Check_CancelExit();

    bool IsNoVersionServer() const;
    // The command line the main program was started with.
    const std::vector<std::string> &MainArgs() const { return m_mainArgs; }
    bool AlreadyStarted() const { return m_bAlready_ExeMain; }

    // Tests replace the start of programs and the version client.
    using Starter = std::function<bool(const std::string &path, const std::vector<std::string> &args)>;
    void SetStarter(Starter starter) { m_starter = std::move(starter); }
    void SetVersionClient(std::shared_ptr<const CVersionServerClient> client) { m_client = std::move(client); }

private:
    // IPatchDownloadEvents: called on the worker thread (and the tick's
    // thread); each is handed to the window's thread.
    void OnVersionCheckShow() override;
    void OnVersionCheckDownload(std::uint64_t total, std::uint64_t done) override;
    void OnVersionCheckExit(int nRet) override;
    void OnVersionCheckRetry(int restartCount) override;
    void OnDownloadError(int code, const std::string &detail) override;
    template <typename F> void OnWindowThread(F f);

    void CreateControls();
    void VersionCheckStart();
    std::string GetClientVersion();
    std::filesystem::path MakeTempFolder();
    void StopVersionCheck();
    void ExeMain();
    void RegisterOcx(const std::string &strFilePath, bool bRegistered);
    void RunPatch();
    void CloseWindow();
    void ShowBox(const std::string &text);
    void OnPaint(wxPaintEvent &event);
    void OnClose(wxCloseEvent &event);
    void OnCharHook(wxKeyEvent &event);

    LauncherRun m_run;
    CDailyLog &m_log;
    std::vector<std::string> m_mainArgs;
    bool m_bNoVersionServer = false; // the marker file skipped the check
    bool m_bAlready_ExeMain = false;
    bool m_bClosing = false;
    bool m_bPatchStarted = false;
    std::filesystem::path m_tempFolder; // this run's own, made for the patch
    Starter m_starter;
    std::shared_ptr<const CVersionServerClient> m_client;
    std::unique_ptr<CPatchDownload> m_HttpDown;
    wxTimer m_watchdogTimer;

    wxBitmap m_background;
    CFocusButton *m_btnCancel = nullptr;
    CProgressBar *m_ctlProgress = nullptr;
    wxStaticText *m_staticVersion = nullptr;
    wxStaticText *m_staticProcess = nullptr;
    wxStaticText *m_staticDoneK = nullptr;
    wxStaticText *m_staticTotalK = nullptr;
};

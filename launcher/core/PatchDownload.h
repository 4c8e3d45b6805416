// One launcher run's version check and patch download (the version client).
//
// NewStartHTTPDown starts the run on a worker thread of its own and returns
// at once: version check; no update → OnVersionCheckExit(1); update due →
// the patch is downloaded into <tempFolder>/Halvick_Update (deleted first),
// resumed with "Range: bytes=<written>-" after a stall, its detached Ed25519
// signature fetched from the patch address + ".sig" and verified, and only
// then OnVersionCheckExit(2). A patch that is truncated, answered by an HTTP
// error, or fails its signature never runs: a WARN line and
// OnVersionCheckExit(1).
//
// The window's one-second timer calls TimerTick: after two seconds without
// data the current attempt is stopped and, up to four times, restarted after
// 2 s (a new version check, then the download resumed); OnVersionCheckRetry
// tells the count. The fifth stall gives OnDownloadError(102). A check that
// got no readable reply is not repeated: its stalls only count. While a
// version check waits for its reply the ticks do not count: a slow server is
// waited for up to the request's own timeout, and only silence after the
// check (a failed check, a stalled download) is a stall.
//
// Threads: OnVersionCheckShow, OnVersionCheckDownload, OnVersionCheckExit and
// OnDownloadError(103) come from the worker thread; the window marshals them
// to its own thread (CallAfter) and checks that it still lives. TimerTick's
// events come on the caller's thread. After the first Exit or Error event no
// further Exit or Error is reported. The destructor stops and joins the
// worker and reports nothing more; the events object must outlive this one
// (the window holds it as a member declared after whatever receives events,
// or resets it first in its destructor).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "LauncherCommandLine.h"
#include "StallWatchdog.h"
#include "VersionCheck.h"
#include "VersionServerClient.h"

class CDailyLog;

// nRet of OnVersionCheckExit.
inline constexpr int kExitStartMain = 1;
inline constexpr int kExitRunPatch = 2;
// Codes of OnDownloadError.
inline constexpr int kGetFileError = 102;
inline constexpr int kFileCreateError = 103;

class IPatchDownloadEvents {
public:
    virtual ~IPatchDownloadEvents() = default;
    virtual void OnVersionCheckShow() = 0;                                            // 6024
    virtual void OnVersionCheckDownload(std::uint64_t total, std::uint64_t done) = 0; // 6025
    virtual void OnVersionCheckExit(int nRet) = 0;                                    // 6026
    virtual void OnVersionCheckRetry(int restartCount) = 0;                           // 6027
    virtual void OnDownloadError(int code, const std::string &detail) = 0;            // 6028
};

struct PatchDownloadSettings {
    LauncherCommandLine cmd;          // server, test flags, banner height
    std::string clientVersion;        // 9 digits (kFallbackClientVersion when unreadable)
    std::filesystem::path tempFolder; // where the patch is written
    std::string machineId;            // ReadMachineId()
    std::string userId;               // ReadSavedUserId()
    std::string publicKeyHex;         // LoadPatchPublicKeyHex()
    std::chrono::milliseconds restartDelay{2000};
};

class CPatchDownload {
public:
    CPatchDownload(PatchDownloadSettings settings, IPatchDownloadEvents &events, CDailyLog &log,
                   std::shared_ptr<const CVersionServerClient> client = nullptr);
    ~CPatchDownload();
    CPatchDownload(const CPatchDownload &) = delete;
    CPatchDownload &operator=(const CPatchDownload &) = delete;

    // Starts the watchdog and the run; call once.
    void NewStartHTTPDown();
    // Every 1000 ms on the window's thread.
    void TimerTick();
    // The window stops the watchdog when it ends the run (Exit, Error, Cancel).
    void StopWatchdog() { m_watchdog.Stop(); }

    int RestartCount() const { return m_watchdog.RestartCount(); }
    std::string SrvVer() const;
    std::filesystem::path DownFilePath() const { return m_patchPath; }
    // Texts for the main program's command line (MainProgramCommandLine.h).
    VersionCheckTexts Texts() const;
    // Result of the last reply: kUpdateFlagDue, kUpdateFlagNone, kUpdateFlagUnreadable.
    int UpdateFlag() const { return m_nUpdateFlag.load(); }

private:
    enum class Job { None, Check, Restart };

    void WorkerLoop(std::stop_token st);
    void RunAttempt(bool restart);
    bool CheckVersion(); // true: update due and the patch address answers
    void Download();
    void FinishDownload(const std::string &patchUrl);
    template <class F> void Emit(F &&call)
    {
        if (!m_bShuttingDown.load())
            call();
    }
    void ReportExit(int nRet);
    void ReportError(int code, const std::string &detail);
    void ReStartDown();
    bool WaitBeforeRestart(std::chrono::milliseconds delay);

    PatchDownloadSettings m_settings;
    IPatchDownloadEvents &m_events;
    CDailyLog &m_log;
    std::shared_ptr<const CVersionServerClient> m_client;
    std::filesystem::path m_patchPath;
    CStallWatchdog m_watchdog;

    mutable std::mutex m_mutex; // guards the texts, srvVer, patch url, job
    std::condition_variable_any m_cv;
    VersionCheckTexts m_texts;
    std::string m_strSrvVer;
    std::string m_strPatchUrl;
    Job m_pendingJob = Job::None;

    std::atomic<int> m_nUpdateFlag{kUpdateFlagInitial};
    std::atomic<bool> m_bStop{false};         // ends the current attempt
    std::atomic<bool> m_bWorkerBusy{false};   // an attempt is running
    std::atomic<bool> m_bChecking{false};     // a version check waits for its reply
    std::atomic<bool> m_bFinished{false};     // Exit or Error was reported
    std::atomic<bool> m_bShown{false};        // 6024 was sent
    std::atomic<bool> m_bShuttingDown{false}; // the destructor runs: no events
    std::atomic<bool> m_bAbort{false};        // ends any request at once (destructor)
    std::atomic<std::uint64_t> m_nBytesWritten{0};
    std::atomic<std::uint64_t> m_nFileSize{0};
    std::jthread m_worker; // last member: joins first
};

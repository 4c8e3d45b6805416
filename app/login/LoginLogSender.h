// Runs the login log on worker threads: each job gets a copy of everything it
// sends, posts it (LoginLogHttp.h), writes the designed "[SEND]" and "[RECV]"
// lines to the daily log, parses a 200 reply in full, and hands the outcome
// to a callback on the worker thread. The caller's callback marshals it to the
// main thread (the login window does so with CallAfter and checks that it
// still lives). No wx here.
//
// Start and the destructor run on the main thread. The destructor asks every
// job still running to stop and waits for it; a job stops within a moment, as
// libcurl polls the stop request while it waits.
#pragma once

#include "LoginLogHttp.h"
#include "LoginLogReply.h"
#include "LoginLogRequest.h"

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <thread>

class CDailyLog;

struct LoginLogJob {
    std::string strUrl; // MakeLoginLogUrl; "" when the address was unusable
    LoginLogRequest request;
    LoginLogHttpOptions http;
};

struct LoginLogOutcome {
    bool bReceived = false;
    long nStatusCode = 0;
    // The parsed reply, when it was received with 200 and parsed whole.
    std::optional<LoginLogReply> reply;
};

class CLoginLogSender {
public:
    // Called on the worker thread, once per job that got as far as sending.
    using DoneFn = std::function<void(const LoginLogOutcome &)>;

    explicit CLoginLogSender(CDailyLog &log);
    ~CLoginLogSender();
    CLoginLogSender(const CLoginLogSender &) = delete;
    CLoginLogSender &operator=(const CLoginLogSender &) = delete;

    // Starts one job; onDone is kept by this object (not by the thread) and
    // released on the main thread once the job has ended.
    void Start(LoginLogJob job, DoneFn onDone);
    // Jobs started and not yet ended.
    int Running() const;

private:
    struct Worker {
        DoneFn onDone;
        std::atomic<bool> bEnded{false};
        std::jthread thread;
    };
    static void Run(CDailyLog &log, const LoginLogJob &job, const DoneFn &onDone, std::stop_token stop);
    void ForgetEnded();

    CDailyLog &m_log;
    std::list<std::unique_ptr<Worker>> m_workers;
};

/*
 * Gives each login-log job a thread of its own and keeps that thread's callback and end flag in a
 * list entry until the thread has been joined. Start joins and drops the ended workers before it
 * adds a new one, Run does the sending, logging and parsing on the worker, and the destructor
 * stops and joins whatever is left. The list has no lock, because the workers never touch it;
 * bEnded is atomic, because the worker sets it while the owner reads it.
 */
#include "LoginLogSender.h"

#include "ThreadCrashStack.h"
#include "daily_log.h"

CLoginLogSender::CLoginLogSender(CDailyLog &log) : m_log(log) {}

CLoginLogSender::~CLoginLogSender()
{
    // jthread's destructor asks for the stop and joins; the workers go before
    // the callbacks they use.
    for (auto &w : m_workers)
        w->thread.request_stop();
    // Every worker has its stop request by now, so they wind down side by side and the joins do
    // not add up their waits.
    for (auto &w : m_workers)
        if (w->thread.joinable())
            w->thread.join();
    m_workers.clear();
}

void CLoginLogSender::Start(LoginLogJob job, DoneFn onDone)
{
    ForgetEnded();
    auto worker = std::make_unique<Worker>();
    worker->onDone = std::move(onDone);
    Worker *w = worker.get();
    // The entry is in the list, at a heap address that stays put, before its thread starts, so the
    // raw pointer w holds good for the thread's whole run.
    m_workers.push_back(std::move(worker));
    // The thread owns its copy of the job; it shares only the callback and the
    // end flag with this object, both of which outlive it.
    w->thread = std::jthread([this, w, job = std::move(job)](std::stop_token stop) {
        // A stack overflow in this thread must still leave its crash report.
        const CThreadCrashStack crashStack;
        Run(m_log, job, w->onDone, stop);
        w->bEnded.store(true);
    });
}

int CLoginLogSender::Running() const
{
    int running = 0;
    for (const auto &w : m_workers)
        running += w->bEnded.load() ? 0 : 1;
    return running;
}

void CLoginLogSender::ForgetEnded()
{
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        // The flag is set after Run has returned, so the join here waits for little more than the
        // thread's exit.
        if ((*it)->bEnded.load()) {
            (*it)->thread.join();
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
}

void CLoginLogSender::Run(CDailyLog &log, const LoginLogJob &job, const DoneFn &onDone, std::stop_token stop)
{
    if (job.strUrl.empty()) {
        log.Write("CLoginDlg::NotiLoginLogThread() 로그인 로그 주소 오류. 전송하지 않음.");
        return;
    }
    log.WriteF("CLoginDlg::NotiLoginLogThread() [SEND] %s, %s", job.strUrl.c_str(),
               MakeLoginLogJsonForLog(job.request).c_str());

    const LoginLogHttpResult http = PostLoginLog(job.strUrl, MakeLoginLogJson(job.request), job.http, stop);
    if (!http.bReceived)
        log.WriteF("CLoginDlg::NotiLoginLogThread() ERROR. %s", http.strError.c_str());
    log.WriteF("CLoginDlg::NotiLoginLogThread() [RECV] bReceived=%d, nStatusCode=%ld, strResponse=%s",
               http.bReceived ? 1 : 0, http.nStatusCode, http.strReply.c_str());

    // Failures reach the callback too: a 404 gives bReceived true, nStatusCode 404 and no reply.
    LoginLogOutcome outcome;
    outcome.bReceived = http.bReceived;
    outcome.nStatusCode = http.nStatusCode;
    if (http.bReceived && http.nStatusCode == 200) {
        std::string error;
        outcome.reply = ParseLoginLogReply(http.strReply, &error);
        if (!outcome.reply) {
            log.WriteF("CHalvickDlg::ParseClientNotiResponse() ERROR. %s", error.c_str());
        } else {
            for (const LoginNotice &n : outcome.reply->notices)
                log.WriteF("CHalvickDlg::ParseClientNotiResponse() id=%s, caption=%s, resetSeq=%d, url=%s, "
                           "width=%d, height=%d",
                           n.strNotiId.c_str(), n.strCaption.c_str(), n.nResetSeq, n.strUrl.c_str(), n.nWidth,
                           n.nHeight);
        }
    }
    // A stop that arrived during the post or the parse drops the outcome, though its log lines are
    // already written.
    if (stop.stop_requested())
        return;
    onDone(outcome);
}

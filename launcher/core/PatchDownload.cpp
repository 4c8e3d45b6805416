/*
 * Runs a version check and a resumable patch download on one worker thread, while a timer on the
 * caller's thread watches for silence. The worker takes jobs from a one-slot mailbox; each attempt
 * checks the version, streams the patch and, once all bytes are there, verifies its signature. A
 * stall sets the stop flag and posts a restart, and the byte counter that outlives the attempt
 * tells the next one where to resume. Atomics carry the flags and counters between the threads,
 * the mutex guards the strings and the job, and m_bFinished lets one final event through.
 */
#include "PatchDownload.h"

#include "PatchSignature.h"
#include "ThreadCrashStack.h"
#include "daily_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace {

// A file descriptor that closes itself.
class CFileHandle {
public:
    // Takes ownership of fd; a negative one, from a failed open, is kept but not closed.
    explicit CFileHandle(int fd) : m_fd(fd) {}
    ~CFileHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Not copyable: two owners would close the same descriptor twice, and the second close could
    // hit a file opened meanwhile.
    CFileHandle(const CFileHandle &) = delete;
    CFileHandle &operator=(const CFileHandle &) = delete;
    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }

private:
    int m_fd;
};

// write may take fewer bytes than asked: of 10 bytes it may take 6, and the next round writes the
// other 4 from data + 6. An interrupted call is repeated; other errors end the write.
bool WriteAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

// m_patchPath is built from the member m_settings, not from the parameter, which has been moved
// from by then. This relies on m_settings being declared before m_patchPath.
CPatchDownload::CPatchDownload(PatchDownloadSettings settings, IPatchDownloadEvents &events, CDailyLog &log,
                               std::shared_ptr<const CVersionServerClient> client)
    : m_settings(std::move(settings)), m_events(events), m_log(log),
      m_client(client ? std::move(client) : std::make_shared<CVersionServerClient>()),
      m_patchPath(m_settings.tempFolder / std::string(kPatchFileName))
{
}

CPatchDownload::~CPatchDownload()
{
    // No event after this point: the window that receives them is going.
    m_bShuttingDown.store(true);
    m_bAbort.store(true);
    // Set before m_bStop on purpose: the worker clears m_bStop when it takes a job, but RunAttempt
    // then still finds m_bFinished set and returns.
    m_bFinished.store(true);
    m_bStop.store(true);
    m_watchdog.Stop();
    m_worker.request_stop();
    m_cv.notify_all();
    // Joined here, while the members the worker uses still exist; not joinable when the run was
    // never started.
    if (m_worker.joinable())
        m_worker.join();
}

void CPatchDownload::NewStartHTTPDown()
{
    // A joinable worker marks the run as started, so a second call does nothing.
    if (m_worker.joinable())
        return;
    m_watchdog.Start();
    std::error_code ec;
    std::filesystem::create_directories(m_settings.tempFolder, ec);
    // A patch left by an earlier run must not be resumed, as the byte counter starts at 0. Errors
    // are ignored here; a folder that cannot be used shows when the patch file is opened.
    std::filesystem::remove(m_patchPath, ec);
    m_log.WriteF("Q_HttpDown::NewStartHTTPDown() 버전체크서버=%s, 패치파일=%s",
                 FormatServerAddress(m_settings.cmd.verSrv).c_str(), m_patchPath.c_str());
    {
        std::lock_guard lock(m_mutex);
        m_pendingJob = Job::Check;
    }
    m_worker = std::jthread([this](std::stop_token st) { WorkerLoop(st); });
}

void CPatchDownload::WorkerLoop(std::stop_token st)
{
    // A stack overflow in this thread must still leave its crash report.
    const CThreadCrashStack crashStack;
    while (!st.stop_requested()) {
        Job job = Job::None;
        {
            std::unique_lock lock(m_mutex);
            // The wait also ends on a stop request with no job posted, hence the second look at
            // the token. The job is taken and cleared under the lock, so one post runs once; a
            // restart posted while the old attempt is still ending waits in the slot until the
            // loop comes back here.
            m_cv.wait(lock, st, [this] { return m_pendingJob != Job::None; });
            if (st.stop_requested())
                return;
            job = m_pendingJob;
            m_pendingJob = Job::None;
        }
        m_bStop.store(false);
        m_bWorkerBusy.store(true);
        RunAttempt(job == Job::Restart);
        m_bWorkerBusy.store(false);
    }
}

// Sleeps in 20 ms steps instead of once for the whole delay, so the destructor's join is not held
// up for the full delay. Returns false when the run is over.
bool CPatchDownload::WaitBeforeRestart(std::chrono::milliseconds delay)
{
    // The wait is no silence of the download: were it counted, a wait as
    // long as the stall time would stall every restart before it began.
    const auto until = std::chrono::steady_clock::now() + delay;
    while (std::chrono::steady_clock::now() < until) {
        if (m_bAbort.load() || m_bFinished.load())
            return false;
        m_watchdog.NoteRead();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_watchdog.NoteRead();
    return !m_bFinished.load();
}

// A restart goes through the version check again, so the patch address and server version are
// fresh before the download resumes.
void CPatchDownload::RunAttempt(bool restart)
{
    if (restart && !WaitBeforeRestart(m_settings.restartDelay))
        return;
    if (m_bFinished.load())
        return;
    if (!CheckVersion() || m_bStop.load() || m_bFinished.load())
        return;
    Download();
}

// Asks the server, publishes the reply for the other threads and decides whether a download
// follows. It reports an exit itself when no update is due; the other false returns send no event
// and leave the next step to the stall timer.
bool CPatchDownload::CheckVersion()
{
    const std::string url = MakeVersionCheckUrl(m_settings.cmd.verSrv);
    const std::string body = MakeVersionCheckBody(m_settings.clientVersion, m_settings.cmd);
    m_bChecking.store(true);
    const HttpReply http = m_client->PostVersionCheck(url, body, &m_bAbort);
    // The silence that counts starts when the reply is in.
    m_watchdog.NoteRead();
    // Cleared only after the NoteRead: the other way round, a tick between the two could take the
    // whole wait for the reply as silence.
    m_bChecking.store(false);
    if (!http.error.empty())
        m_log.WriteF("Q_HttpDown::GetNewFileVersion() WARN. 버전체크 요청 실패. url=%s, error=%s", url.c_str(),
                     http.error.c_str());
    const VersionReply reply = ParseVersionReply(http.bTransferred ? http.body : std::string());
    for (const std::string &warning : reply.warnings)
        m_log.WriteF("Q_HttpDown::GetNewResponse() WARN. %s", warning.c_str());
    for (const NoticeItem &n : reply.notices)
        m_log.WriteF("Q_HttpDown::GetNewResponse() notice id=%s, caption=%s", n.id.c_str(), n.caption.c_str());
    std::string patchUrl;
    {
        // The window's thread reads these through Texts and SrvVer, so they change under the lock;
        // the local patchUrl serves the rest of the method without it.
        std::lock_guard lock(m_mutex);
        m_texts.Apply(reply, m_settings.cmd.nAdvertisementHeight);
        m_strSrvVer = reply.strSrvVer;
        m_strPatchUrl = reply.strPatchUrl;
        patchUrl = m_strPatchUrl;
    }
    const int flag = reply.UpdateFlag();
    m_nUpdateFlag.store(flag);
    // The flag is stored before this return, so ReStartDown sees that no update is due and posts
    // no new job.
    if (flag == kUpdateFlagUnreadable) {
        m_log.Write("ERROR. 버전체크서버 응답 JSON 파싱에러 발생.");
        return false;
    }
    m_log.WriteF("Q_HttpDown::GetNewResponse() cliVer=%s, srvVer=%s, checkResult=%d", m_settings.clientVersion.c_str(),
                 reply.strSrvVer.c_str(), reply.nCheckResult);
    if (flag != kUpdateFlagDue) {
        ReportExit(kExitStartMain);
        return false;
    }
    // The flag is still kUpdateFlagDue here, so the following stalls do post restarts, and each
    // asks the server again.
    if (http.nStatus == 404)
        return false;
    if (patchUrl.empty()) {
        m_log.Write("Q_HttpDown::GetNewFileVersion() WARN. 업데이트 요청이지만 패치 주소가 없음.");
        return false;
    }
    m_log.WriteF("Q_HttpDown::NewStartHTTPDown() 패치 주소=%s", patchUrl.c_str());
    return true;
}

void CPatchDownload::Download()
{
    std::string patchUrl;
    std::string srvVer;
    {
        std::lock_guard lock(m_mutex);
        patchUrl = m_strPatchUrl;
        srvVer = m_strSrvVer;
    }
    const std::string url =
        MakePatchRequestUrl(patchUrl, srvVer, m_settings.cmd.nIsVerTest, m_settings.machineId, m_settings.userId);
    // 0 asks for the whole patch; any other value is the offset at which an earlier attempt of
    // this run broke off.
    const std::uint64_t from = m_nBytesWritten.load();
    std::unique_ptr<CFileHandle> file;
    bool bFileError = false;

    // Decides from status and length whether the body is wanted, and opens the file that sink
    // writes to; it must therefore accept the reply before the first data arrives. From offset 0
    // only 200 is accepted; from offset 4000, 206 appends and 200 starts over.
    auto headerCheck = [&](long status, long long contentLength) -> bool {
        if (status == 404) {
            m_log.Write("다운로드 받을 패치 파일이 존재하지 않음.");
            return false;
        }
        bool fromStart = from == 0;
        if (from > 0 && status == 200) {
            // The server ignored the Range: the whole file comes again, so
            // it is written again from its start rather than appended.
            m_log.Write("Q_HttpDown::Process() WARN. 이어받기 요청에 전체 파일 응답. 처음부터 다시 받음.");
            fromStart = true;
        } else if (from > 0 && status != 206) {
            m_log.WriteF("Q_HttpDown::Process() WARN. 이어받기 응답 상태 이상. status=%ld", status);
            return false;
        } else if (from == 0 && status != 200) {
            m_log.WriteF("Q_HttpDown::Process() WARN. 패치 응답 상태 이상. status=%ld", status);
            return false;
        }
        // A fresh body sets the total, so its length must be known. A resumed one must fit the
        // known total: with 4000 of 10000 bytes written, a stated length other than 6000 is
        // refused, while a negative length skips this test.
        if (fromStart) {
            if (contentLength <= 0) {
                m_log.Write("Q_HttpDown::Process() WARN. 패치 크기를 알 수 없음.");
                return false;
            }
            m_nFileSize.store(static_cast<std::uint64_t>(contentLength));
            m_nBytesWritten.store(0);
        } else if (contentLength >= 0 && from + static_cast<std::uint64_t>(contentLength) != m_nFileSize.load()) {
            m_log.Write("Q_HttpDown::Process() WARN. 이어받기 응답 크기가 패치 크기와 다름.");
            return false;
        }
        // O_TRUNC drops the old bytes when the file comes again in full; O_APPEND continues behind
        // them. The mode gives no execute right, which FinishDownload adds only after the
        // signature check.
        const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (fromStart ? O_TRUNC : O_APPEND);
        file = std::make_unique<CFileHandle>(::open(m_patchPath.c_str(), flags, 0600));
        if (!file->IsOpen()) {
            bFileError = true;
            return false;
        }
        // Each resumed attempt passes here too; the exchange lets the event out once per run.
        if (!m_bShown.exchange(true))
            Emit([this] { m_events.OnVersionCheckShow(); });
        return true;
    };
    auto sink = [&](const char *data, size_t size) -> bool {
        m_watchdog.NoteRead();
        const std::uint64_t total = m_nFileSize.load();
        const std::uint64_t done = m_nBytesWritten.load();
        // Refuses a chunk that would pass the announced size: with 9000 of 10000 bytes done, 2000
        // more are too many.
        if (done + size > total) {
            m_log.Write("Q_HttpDown::Process() WARN. 패치 크기보다 많은 데이터.");
            return false;
        }
        if (!WriteAll(file->Get(), data, size)) {
            m_log.Write("Q_HttpDown::Process() WARN. 패치 파일 쓰기 실패.");
            return false;
        }
        // Raised only after the chunk is written, since this counter is both the offset of the
        // next resume and the measure of completeness.
        m_nBytesWritten.store(done + size);
        Emit([this, total, done, size] { m_events.OnVersionCheckDownload(total, done + size); });
        return true;
    };

    m_watchdog.NoteRead();
    const HttpStreamResult result = m_client->GetStream(url, from, headerCheck, sink, m_bStop);
    // Closes the file before it is verified and handed on; Linux refuses to execute a file that is
    // still open for writing.
    file.reset();
    if (bFileError) {
        ReportError(kFileCreateError, m_patchPath.string());
        return;
    }
    if (m_bStop.load() || m_bFinished.load())
        return;
    const std::uint64_t size = m_nFileSize.load();
    // size > 0 matters: after a refused first reply both counters are 0 and would otherwise look
    // like a complete patch.
    if (size > 0 && m_nBytesWritten.load() == size) {
        FinishDownload(patchUrl);
        return;
    }
    // A short download ends without a message; the watchdog's next stall
    // restarts it with a Range request.
    m_log.WriteF("Q_HttpDown::Process() 다운로드 중단. %llu/%llu bytes, status=%ld %s",
                 static_cast<unsigned long long>(m_nBytesWritten.load()), static_cast<unsigned long long>(size),
                 result.nStatus, result.error.c_str());
}

// Runs once all bytes are written and always ends in an exit event, unless the run is already
// over. An address ending in "patch?v=3" has its signature at "patch.sig".
void CPatchDownload::FinishDownload(const std::string &patchUrl)
{
    // Fetching the signature and verifying the file report no reads, so the watchdog must not
    // count them as a stall.
    m_watchdog.Stop();
    // The signature lies next to the patch itself, not next to its query.
    const std::string signatureUrl = patchUrl.substr(0, patchUrl.find('?')) + std::string(kPatchSignatureSuffix);
    const HttpReply sig = m_client->GetSmall(signatureUrl, CVersionServerClient::kMaxSignatureBytes, &m_bAbort);
    // Starts as a failure, so a signature that could not be fetched takes the same way out as a
    // wrong one.
    PatchSignatureResult verdict = PatchSignatureResult::BadSignatureFile;
    if (sig.bTransferred && sig.nStatus == 200)
        verdict = VerifyPatchSignature(m_patchPath, sig.body, m_settings.publicKeyHex);
    else
        m_log.WriteF("Q_HttpDown::Process() WARN. 패치 서명을 받지 못함. status=%ld %s", sig.nStatus,
                     sig.error.c_str());
    std::error_code ec;
    if (verdict != PatchSignatureResult::Verified) {
        m_log.WriteF("Q_HttpDown::Process() WARN. 패치 서명 검증 실패(%s). 패치를 실행하지 않고 메인 프로그램 실행.",
                     PatchSignatureResultText(verdict));
        std::filesystem::remove(m_patchPath, ec);
        ReportExit(kExitStartMain);
        return;
    }
    // The file was created without the execute right; it is given before the event, whose receiver
    // may act at once.
    std::filesystem::permissions(m_patchPath, std::filesystem::perms::owner_all, ec);
    m_log.WriteF("Q_HttpDown::Process() 패치 다운로드 완료, 서명 확인. %s", m_patchPath.c_str());
    ReportExit(kExitRunPatch);
}

// The worker and the timer's thread can both reach a final event; the exchange lets the first one
// win, here and in ReportError.
void CPatchDownload::ReportExit(int nRet)
{
    if (m_bFinished.exchange(true))
        return;
    m_watchdog.Stop();
    Emit([this, nRet] { m_events.OnVersionCheckExit(nRet); });
}

void CPatchDownload::ReportError(int code, const std::string &detail)
{
    if (m_bFinished.exchange(true))
        return;
    m_watchdog.Stop();
    Emit([this, code, detail] { m_events.OnDownloadError(code, detail); });
}

void CPatchDownload::TimerTick()
{
    if (m_bChecking.load()) {
        m_watchdog.NoteRead();
        return;
    }
    if (m_bFinished.load() || !m_watchdog.Tick())
        return;
    // Two seconds without a read: the current attempt is told to end.
    m_bStop.store(true);
    // Must follow the setting of m_bStop: were the restart posted first, the worker could take it
    // and clear the flag, and the late stop would then end the new attempt.
    ReStartDown();
}

// Counts the stall first, then either gives up or posts a restart: stalls one to four report
// retries 1 to 4, the fifth ends with kGetFileError.
void CPatchDownload::ReStartDown()
{
    if (m_watchdog.NoteStall() == CStallWatchdog::StallDecision::GiveUp) {
        m_log.Write("GET_FILE_ERROR");
        ReportError(kGetFileError, std::string());
        return;
    }
    const int count = m_watchdog.RestartCount();
    m_log.WriteF("Q_HttpDown::ReStartDown() 재시도 %d/%d", count, CStallWatchdog::kMaxRestarts);
    // Only an update that is due is tried again; a check without a readable
    // reply is not repeated, its stalls only count.
    if (m_nUpdateFlag.load() == kUpdateFlagDue) {
        std::lock_guard lock(m_mutex);
        m_pendingJob = Job::Restart;
    }
    // Without a posted job the worker wakes, finds the slot empty and waits on; the retry event
    // goes out either way.
    m_cv.notify_all();
    Emit([this, count] { m_events.OnVersionCheckRetry(count); });
}

// Returns a copy made under the lock, because a restarted check may replace the string meanwhile;
// Texts does the same.
std::string CPatchDownload::SrvVer() const
{
    std::lock_guard lock(m_mutex);
    return m_strSrvVer;
}

VersionCheckTexts CPatchDownload::Texts() const
{
    std::lock_guard lock(m_mutex);
    return m_texts;
}

/*
 * Carries typed calls to a simulator over HTTP and brings its events back to a dispatcher. A
 * caller's thread goes through CallSimulator with a client of its own, while one worker thread
 * polls for events and, before it pushes a received MMS, fetches the pictures through the same
 * call path. Both take a link ticket before an exchange and hand it back with the outcome, so
 * Connect events come from one shared state. Stop ends the worker by setting a flag, waking its
 * wait and aborting its clients, and has to come before the farewell that Leave sends.
 */
#include "CTellaneSim.h"

#include "TellaneCallBody.h"
#include "TellaneDataFile.h"
#include "TellaneReplies.h"
#include "TellaneUiTexts.h"
#include "TellaneWire.h"
#include "ThreadCrashStack.h"
#include "work_beside.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <optional>
#include <random>
#include <utility>

namespace {

// The MMS event's message type and direction.
constexpr int16_t kMmsTypeShort = 1;
constexpr int16_t kMmsModeReceived = 2;

} // namespace

// Four draws of 32 bits give eight hex digits each, 32 in all. The lowest four bits are written
// first, so a draw of 0x1234abcd becomes dcba4321; the order does not matter for an identifier.
std::string MakeTellaneClientId()
{
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    id.reserve(32);
    for (int i = 0; i < 4; ++i) {
        uint32_t bits = rd();
        for (int j = 0; j < 8; ++j, bits >>= 4)
            id.push_back(kHex[bits & 0xF]);
    }
    return id;
}

// The base is constructed before the members, so options.log is read before options is moved. The
// body must use m_options, as options has been moved from by then.
CTellaneSim::CTellaneSim(std::string host, int port, CTellaneEventDispatcher &dispatcher, TellaneSimOptions options)
    : CTellaneInvoker(MakeTellaneLogHook(options.log)), m_dispatcher(dispatcher), m_options(std::move(options))
{
    m_target.host = std::move(host);
    m_target.port = port;
    m_target.clientId = MakeTellaneClientId();
    m_target.connectTimeout = m_options.connectTimeout;
    m_target.readTimeout = m_options.readTimeout;
    TellaneHttpTarget pollTarget = m_target;
    // The simulator is asked to hold a quiet poll for eventWait, so that time is added to the read
    // limit: with a limit of 5 s and a wait of 20 s it is 25 s. Without it, silence would count as
    // a lost link.
    pollTarget.readTimeout = m_options.readTimeout + m_options.eventWait;
    pollTarget.maxReplyBytes = tellane_wire::kMaxEventsReplyBytes;
    m_pollClient = std::make_unique<CTellaneHttpClient>(pollTarget);
    m_pictureTarget = m_target;
    m_pictureTarget.maxReplyBytes = m_options.maxPictureBytes;
    m_pictureClient = std::make_unique<CTellaneHttpClient>(m_pictureTarget);
    // The two stores are made together or not at all. KeptMmsData relies on this when it tests
    // m_mmsLists and then uses m_pictures.
    if (!m_options.pictureFolder.empty()) {
        m_pictures =
            std::make_unique<CTellanePictureStore>(m_options.pictureFolder, LogHook(), m_options.maxPictureBytes);
        m_mmsLists = std::make_unique<CTellaneMmsListStore>(m_options.pictureFolder, LogHook());
    }
    // Started last, because the worker uses the clients and stores from its first round on.
    m_worker = std::thread([this] { PollLoop(); });
}

CTellaneSim::~CTellaneSim()
{
    // The worker must be joined before the farewell, or it could still poll after it, and before
    // the members it uses are destroyed.
    Stop();
    Leave();
}

// Uses a new client, since Stop has aborted the kept ones. Both time limits are capped at
// kTellaneLeaveTimeout, so a silent simulator cannot hold up destruction for a full read timeout;
// a shorter configured limit stays as it is.
void CTellaneSim::Leave()
{
    TellaneHttpTarget target = m_target;
    target.connectTimeout = std::min(m_options.connectTimeout, kTellaneLeaveTimeout);
    target.readTimeout = std::min(m_options.readTimeout, kTellaneLeaveTimeout);
    CTellaneHttpClient client(target);
    const TellaneHttpOutcome outcome = client.Exchange("POST", tellane_wire::kLeavePath, {});
    // Not a fault of the program's: the simulator ends a silent login itself.
    if (!outcome.answered || outcome.status != 200)
        TellaneLog(LogHook(), TellaneLogLevel::Info,
                   "leaving: the simulator did not take it (" +
                       (outcome.answered ? "HTTP " + std::to_string(outcome.status) : outcome.error) + ")");
}

void CTellaneSim::Stop()
{
    {
        // Under the lock, so the worker cannot miss the notification between
        // its check of the flag and its wait.
        const std::lock_guard lock(m_waitMutex);
        m_stop.store(true);
    }
    m_waitCv.notify_all();
    // The worker may be blocked inside an exchange, where it cannot see the flag. Without the
    // aborts the join below would wait for that exchange to end by itself.
    m_pollClient->Abort();
    m_pictureClient->Abort();
    if (m_worker.joinable())
        m_worker.join();
}

int32_t CTellaneSim::Login(int32_t nServerType, const std::string &strAuthKey, const std::string &strUserID,
                           const std::string &strUserPassword)
{
    // Kept in a local because RefreshDataFile makes calls of its own, which replace the last
    // result of this thread.
    const int32_t result = CTellaneInvoker::Login(nServerType, strAuthKey, strUserID, strUserPassword);
    // 411 is an accepted login whose password the service advises changing.
    if (result == kTellaneResultOk || result == kTellaneLoginPasswordChange)
        RefreshDataFile();
    if (m_ui) {
        if (const auto text = LoginRefusalText(result))
            m_ui->ShowLoginRefusal(result, *text);
    }
    return result;
}

void CTellaneSim::RefreshDataFile()
{
    if (m_options.controlFolder.empty())
        return;
    // The whole text must be a number: "42" gives 42, while an empty text, "42x" or a value beyond
    // int64_t gives 0.
    const auto number = [this](const char *key) -> int64_t {
        const std::string text = GetEnv("AUTH", key);
        int64_t value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        return ec == std::errc() && end == text.data() + text.size() ? value : 0;
    };
    TellaneUserTeam team;
    team.llMemberNo = number("SEQNO");
    team.llTeamCode = number("CG_SEQNO");
    team.strTeamName = GetEnv("AUTH", "TEAM");
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Room for the 19 characters of YYYY-MM-DD HH:MM:SS and the terminating null.
    char stamp[20];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::string error;
    // A file that cannot be written costs only a log line; the login has already succeeded and its
    // result stands.
    if (!StoreUserTeam(m_options.controlFolder, team, stamp, &error))
        TellaneLog(LogHook(), TellaneLogLevel::Info, "CTellaneSim: 부서 정보를 데이터 파일에 쓰지 않음. " + error);
}

int32_t CTellaneSim::LineJoin(const std::string &strAuthKey)
{
    const int32_t result = CTellaneInvoker::LineJoin(strAuthKey);
    if (result == kTellaneResultOk)
        ShowWindowIfAccepted(ITellaneUi::Window::LineJoin);
    return result;
}

void CTellaneSim::FindPasswdEx(int32_t nType)
{
    CTellaneInvoker::FindPasswdEx(nType);
    // Must follow the call directly: the check reads the last result, which another call in
    // between would replace.
    ShowWindowIfAccepted(ITellaneUi::Window::FindPassword);
}

void CTellaneSim::UserJoinEx(int32_t nType)
{
    CTellaneInvoker::UserJoinEx(nType);
    ShowWindowIfAccepted(ITellaneUi::Window::UserJoin);
}

int32_t CTellaneSim::ShowMyInfo(int32_t nPage, int32_t nReserved)
{
    const int32_t accepted = CTellaneInvoker::ShowMyInfo(nPage, nReserved);
    // Without a UI or after a failed call the base's answer is returned. Otherwise the window's
    // own result takes its place, and the window gets this object to make further calls with.
    if (!m_ui || GetLastResult() != kTellaneResultOk)
        return accepted;
    return m_ui->ShowMyInfo(nPage, *this);
}

void CTellaneSim::ShowWindowIfAccepted(ITellaneUi::Window window)
{
    // The detail of this thread's call just made: a control that cannot
    // reach its service opens nothing.
    if (m_ui && GetLastResult() == kTellaneResultOk)
        m_ui->ShowWindow(window);
}

uint64_t CTellaneSim::LinkTicket()
{
    const std::lock_guard lock(m_linkMutex);
    return m_link.Ticket();
}

void CTellaneSim::ReportAnswer(uint64_t ticket)
{
    const std::lock_guard lock(m_linkMutex);
    if (const auto value = m_link.OnAnswer(ticket)) {
        TellaneLog(LogHook(), TellaneLogLevel::Info,
                   "simulator " + m_target.host + ":" + std::to_string(m_target.port) + " answers again");
        // Pushed under the lock so that Connect events keep the order of the
        // changes they report.
        m_dispatcher.Push(MakeTellaneEvent<&ITellaneEvents::OnConnect>(*value));
    }
}

void CTellaneSim::ReportNoAnswer(uint64_t ticket, const std::string &why)
{
    const std::lock_guard lock(m_linkMutex);
    // While the link is already down there is no value, so a long outage gives one warning and one
    // event, not one for each retry.
    if (const auto value = m_link.OnNoAnswer(ticket)) {
        TellaneWarn(LogHook(), "simulator " + m_target.host + ":" + std::to_string(m_target.port) +
                                   " does not answer (" + why + ")");
        m_dispatcher.Push(MakeTellaneEvent<&ITellaneEvents::OnConnect>(*value));
    }
}

TellaneReply CTellaneSim::Invoke(const TellaneMethod &method, const std::vector<TellaneArg> &args)
{
    return CallSimulator(method, args, nullptr);
}

TellaneReply CTellaneSim::InvokeCounting(const TellaneMethod &method, const std::vector<TellaneArg> &args,
                                         const std::string &strType)
{
    return CallSimulator(method, args, &strType);
}

TellaneReply CTellaneSim::CallSimulator(const TellaneMethod &method, const std::vector<TellaneArg> &args,
                                   const std::string *countType)
{
    const std::string name(method.name);
    // A bulk call's request and answer can be a whole book or a recording:
    // written and read beside the wait hook, as the exchange waits beside it.
    const std::function<void()> *hook = method.bBulk && OnWaitHookThread() ? &m_waitHook : nullptr;
    // The size is needed before the body exists, both for the limit and for Exchange.
    // PutTellaneCallBody must therefore later write the same number of bytes from the same name
    // and arguments.
    const std::size_t nBodyBytes = RunBesideHook(hook, [&] { return TellaneCallBodyBytes(name, args); });
    if (nBodyBytes > tellane_wire::kMaxBodyBytes) {
        // Not sent: the simulator would refuse it, possibly by closing the
        // connection, which would look like a lost link.
        TellaneWarn(LogHook(), name + ": request of " + std::to_string(nBodyBytes) + " bytes is over the limit");
        return {false, {}, kTellaneErrRejected};
    }

    // The worker's calls go on its own client, which Stop can cut short.
    std::optional<CTellaneHttpClient> own;
    // On a caller's thread the reference points into own, which must stay in scope until the
    // exchange is over.
    CTellaneHttpClient &client = OnWorker() ? *m_pollClient : own.emplace(CallTarget(method));
    const uint64_t ticket = LinkTicket();
    // The body is written as it is sent, beside the exchange's waits: a
    // whole book's document is never held a second time.
    TellaneHttpOutcome outcome =
        client.Exchange("POST", tellane_wire::kCallPath, nBodyBytes,
                        [&](const CTellaneHttpClient::BodySend &send) { return PutTellaneCallBody(name, args, send); });
    // An exchange cut short by Stop says nothing about the link, so it gives neither a warning nor
    // a Connect event.
    if (!outcome.answered && OnWorker() && m_stop.load())
        return {false, {}, kTellaneErrLinkDown};
    if (!outcome.answered) {
        TellaneWarn(LogHook(), name + ": no answer from the simulator (" + outcome.error + ")");
        ReportNoAnswer(ticket, outcome.error);
        return {false, {}, kTellaneErrLinkDown};
    }
    // Reported before the answer is decoded: a reply with an error status or an unusable body
    // still shows that the simulator is there.
    ReportAnswer(ticket);
    return RunBesideHook(hook,
                         [&] { return DecodeTellaneCallAnswer(name, std::move(outcome), LogHook(), countType); });
}

// Call it on the thread that is to run the hook, since that thread is remembered here. The hook
// runs inside Invoke, where the base holds its call mutex, so it must not make a call on this
// object: that would wait for itself.
void CTellaneSim::SetWaitHook(std::function<void()> hook)
{
    m_waitHook = std::move(hook);
    m_waitHookThread = std::this_thread::get_id();
}

TellaneHttpTarget CTellaneSim::CallTarget(const TellaneMethod &method) const
{
    TellaneHttpTarget target = m_target;
    if (method.bBulk) {
        // The larger of the two, so a bulk limit set below the normal one never shortens the wait:
        // 30 s and 10 s give 30 s.
        target.readTimeout = std::max(m_options.readTimeout, m_options.bulkReadTimeout);
        target.maxReplyBytes = tellane_wire::kMaxBulkReplyBytes;
    }
    // Applies to calls of any size on that thread, whereas the hook in CallSimulator is used for
    // bulk calls only.
    if (OnWaitHookThread())
        target.onWait = m_waitHook;
    return target;
}

void CTellaneSim::PollLoop()
{
    // A stack overflow in this thread must still leave its crash report.
    const CThreadCrashStack crashStack;
    // Stored by the worker itself, so it is set before its first call has to choose a client
    // through OnWorker.
    m_workerId.store(std::this_thread::get_id());
    while (!m_stop.load())
        PollOnce();
}

void CTellaneSim::WaitBeforeRetry()
{
    std::unique_lock lock(m_waitMutex);
    // The predicate is checked before waiting too, so a stop that came earlier ends this at once.
    m_waitCv.wait_for(lock, m_options.retryDelay, [this] { return m_stop.load(); });
}

void CTellaneSim::HoldWhileBacklogged()
{
    // A whole book's stream is tens of thousands of events, which the main
    // thread takes at its own pace (or not at all while it counts the book):
    // decoded all ahead of it they took several times the book.
    const auto end = std::chrono::steady_clock::now() + kTellaneBacklogHold;
    // Waits in slices of 100 ms so that a stop is noticed soon. After kTellaneBacklogHold polling
    // goes on even if the backlog has not shrunk.
    while (!m_stop.load() && std::chrono::steady_clock::now() < end &&
           !m_dispatcher.WaitUntilAtMost(kTellaneEventBacklog, std::chrono::milliseconds(100))) {
    }
}

void CTellaneSim::PollOnce()
{
    HoldWhileBacklogged();
    if (m_stop.load())
        return;
    const std::string path = std::string(tellane_wire::kEventsPath) + "?after=" + std::to_string(m_lastSeq) +
                             "&wait=" + std::to_string(m_options.eventWait.count());
    const uint64_t ticket = LinkTicket();
    const TellaneHttpOutcome outcome = m_pollClient->Exchange("GET", path, {});
    if (m_stop.load())
        return;
    if (!outcome.answered) {
        ReportNoAnswer(ticket, outcome.error);
        WaitBeforeRetry();
        return;
    }
    ReportAnswer(ticket);

    std::vector<TellaneEvent> events;
    // The link counts as up here, but the answer was unusable; without the pause the loop would
    // repeat the request at once.
    if (!DecodeTellaneEventsAnswer(outcome, m_lastSeq, events, LogHook())) {
        WaitBeforeRetry();
        return;
    }
    for (TellaneEvent &event : events) {
        // Pictures are fetched before the push, so a handler that reacts to the event finds them
        // already stored where that worked. After a stop the rest of the batch is still pushed,
        // only without fetching.
        if (!m_stop.load())
            FetchPicturesOf(event);
        m_dispatcher.Push(std::move(event));
    }
}

void CTellaneSim::FetchPicturesOf(const TellaneEvent &event)
{
    if (!m_pictures || event.id != TellaneEventId::MMS || event.args.size() != 7)
        return;
    // get_if gives null for another kind, so an event whose arguments are not of the expected
    // kinds is passed over instead of throwing.
    const auto *no = std::get_if<std::string>(&event.args[3]);
    const auto *type = std::get_if<int16_t>(&event.args[4]);
    const auto *mode = std::get_if<int16_t>(&event.args[6]);
    if (!no || !type || !mode || *mode != kMmsModeReceived || *type == kMmsTypeShort || !IsTellaneRecordNumber(*no))
        return;
    // The returned list is dropped; the call is made for what it stores on the way. It uses the
    // worker's picture client, which Stop can abort.
    MmsDataWithLocalPaths(
        *no, [this](const std::string &servicePath) { return m_pictureClient->Exchange("GET", servicePath, {}); });
}

HVDList CTellaneSim::GetMmsData(const std::string &strSmsLogNo)
{
    return MmsDataWithLocalPaths(strSmsLogNo, [this](const std::string &servicePath) {
        // A new client for each fetch, because m_pictureClient belongs to the worker.
        CTellaneHttpClient client(m_pictureTarget);
        return client.Exchange("GET", servicePath, {});
    });
}

HVDList CTellaneSim::MmsDataWithLocalPaths(const std::string &strSmsLogNo, const CTellanePictureStore::Fetch &fetch)
{
    HVDList list = CTellaneInvoker::GetMmsData(strSmsLogNo);
    if (!list) {
        // Null has three meanings here. With the link down, the kept copy answers; with a
        // successful call, there is no list any more and the copy is dropped; after any other
        // failure, the copy stays and null is returned.
        if (GetLastResult() == kTellaneErrLinkDown)
            return KeptMmsData(strSmsLogNo);
        if (GetLastResult() == kTellaneResultOk && m_mmsLists)
            m_mmsLists->Forget(strSmsLogNo);
        return list;
    }
    if (m_mmsLists) {
        // Kept with the service's paths, before they become the PC's.
        if (list->empty())
            m_mmsLists->Forget(strSmsLogNo);
        else
            m_mmsLists->Keep(strSmsLogNo, *list);
    }
    for (HVDObject &attachment : *list) {
        const std::string servicePath = attachment.GetText("Path");
        std::string local;
        if (m_pictures)
            local = m_pictures->LocalPath(servicePath, fetch);
        else if (!servicePath.empty())
            TellaneWarn(LogHook(), "GetMmsData: no folder for pictures; " + TellaneServicePathForLog(servicePath) +
                                       " shows as missing");
        // Set even when empty: the caller then sees a missing picture and not a service path that
        // means nothing on the PC.
        attachment.SetText("Path", std::move(local));
    }
    return list;
}

HVDList CTellaneSim::KeptMmsData(const std::string &strSmsLogNo)
{
    if (!m_mmsLists)
        return std::nullopt;
    HVDList list = m_mmsLists->Find(strSmsLogNo);
    if (!list)
        return list;
    for (HVDObject &attachment : *list) {
        const std::string servicePath = attachment.GetText("Path");
        // Only looks for a file already stored, unlike LocalPath, which is given a way to fetch:
        // the simulator has just failed to answer.
        std::string local = m_pictures->StoredPath(servicePath);
        if (local.empty() && !servicePath.empty())
            TellaneWarn(LogHook(), "GetMmsData(" + strSmsLogNo + "): picture " + TellaneServicePathForLog(servicePath) +
                                       " is not stored on this PC; it shows as missing");
        attachment.SetText("Path", std::move(local));
    }
    TellaneLog(LogHook(), TellaneLogLevel::Info,
               "GetMmsData(" + strSmsLogNo + "): the simulator does not answer; answered with the " +
                   std::to_string(list->size()) + " attachment(s) kept for it");
    // No call was made since the failed one, so GetLastResult still gives kTellaneErrLinkDown
    // although a list is returned.
    return list;
}

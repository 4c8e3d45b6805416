/*
 * Runs CTellaneSim against TinySim, a small HTTP server on the loopback address, and checks calls,
 * events, link reports, user windows and stored pictures end to end. A test usually sets replies,
 * files and events on the server and then builds the control, which polls for events from then on.
 * Events go from the server's queue through a poll into the dispatcher and reach the recording
 * sink when the test pumps. TinySim's handlers run on server threads and share its state under one
 * mutex. Some tests call the link state, the path rules or the kept-list format directly, without
 * a server.
 */
#include "CTellaneEventRecorder.h"
#include "CTellaneSim.h"
#include "HVDTypes.h"
#include "PeakMemory.h"
#include "TempFolder.h"
#include "TellaneJson.h"
#include "TellaneMmsListStore.h"
#include "TellanePictureStore.h"
#include "TellaneUiTexts.h"
#include "TellaneWire.h"
#include "tellane_test_util.h"

#include <httplib.h>
#include <json/value.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <sys/stat.h>

namespace {

// ---- which Connect events the link's changes call for -------------------

TEST(CTellaneLinkState, ReportsEachChangeOnceAndIgnoresStaleOutcomes)
{
    struct Step {
        bool answered;
        // Outcome of an exchange that began this many changes ago (0: now).
        int staleBy;
        // The Connect value the step must report; nullopt means that the step has to stay silent.
        std::optional<int32_t> connect;
    };
    struct Case {
        const char *label;
        std::vector<Step> steps;
    };
    // Both helpers build a step that expects silence, and with() adds the Connect value to a copy.
    // A row therefore shows its reports at a glance.
    const auto ok = [](int stale = 0) { return Step{true, stale, std::nullopt}; };
    const auto fail = [](int stale = 0) { return Step{false, stale, std::nullopt}; };
    const auto with = [](Step s, int32_t v) {
        s.connect = v;
        return s;
    };
    const Case cases[] = {
        {"first answer is silent", {ok(), ok()}},
        {"never reached", {with(fail(), kTellaneConnectFailed), fail(), fail()}},
        {"lost after up", {ok(), with(fail(), kTellaneConnectNotConnected), fail()}},
        {"back again", {ok(), with(fail(), kTellaneConnectNotConnected), with(ok(), kTellaneConnectConnected), ok()}},
        {"never reached, then up", {with(fail(), kTellaneConnectFailed), with(ok(), kTellaneConnectConnected)}},
        {"answer sent before the loss", {ok(), with(fail(), kTellaneConnectNotConnected), ok(1), fail()}},
        {"failure begun before the return",
         {ok(), with(fail(), kTellaneConnectNotConnected), with(ok(), kTellaneConnectConnected), fail(1), ok()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        CTellaneLinkState link;
        // Holds the tickets the link has given out so far, oldest first. A ticket is what an
        // exchange takes when it begins, so an outcome handed in with an older one plays an
        // exchange that was overtaken by a change.
        std::vector<uint64_t> tickets = {link.Ticket()};
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step &step = c.steps[i];
            // A staleBy of 0 picks the newest ticket and 1 the one before it. In "answer sent
            // before the loss" the third step answers with the ticket from before the loss, so it
            // must not report the link as back. A row may not go back further than the tickets
            // collected by then.
            const uint64_t ticket = tickets[tickets.size() - 1 - step.staleBy];
            const auto connect = step.answered ? link.OnAnswer(ticket) : link.OnNoAnswer(ticket);
            EXPECT_EQ(connect, step.connect) << "step " << i;
            // A new ticket is stored when the link changed its own, so staleBy counts changes and
            // not steps.
            if (link.Ticket() != tickets.back())
                tickets.push_back(link.Ticket());
        }
    }
}

// A stand-in for the simulator's operator side: canned replies per method and
// an event queue per run. Its state outlives Stop/Start, as the simulator's
// database does, so seq numbers keep growing across a restart.
class TinySim {
public:
    // Needed also when a test leaves early through an ASSERT: destroying a std::thread that is
    // still joinable ends the program.
    ~TinySim() { Stop(); }

    // Port 0: any free port. Returns false when the port could not be bound.
    bool Start(int port = 0)
    {
        // Stop destroys the server object, so each start builds a new one and registers the
        // handlers again. The short keep-alive limits how long an idle connection can occupy a
        // worker while the server shuts down.
        m_server = std::make_unique<httplib::Server>();
        m_server->set_keep_alive_timeout(1);
        m_server->Post(tellane_wire::kCallPath,
                       [this](const httplib::Request &req, httplib::Response &res) { OnCall(req, res); });
        m_server->Get(tellane_wire::kEventsPath,
                      [this](const httplib::Request &req, httplib::Response &res) { OnEvents(req, res); });
        // Matches any path, and httplib tries handlers in the order they were registered. It has
        // to come after the events path, or it would take the polls too.
        m_server->Get(".*", [this](const httplib::Request &req, httplib::Response &res) { OnFile(req, res); });
        // Binding happens on the caller's thread before the listener starts, so a port that is
        // taken is reported by the return value and the chosen port is known when Start returns.
        if (port == 0) {
            m_port = m_server->bind_to_any_port("127.0.0.1");
            if (m_port <= 0)
                return false;
        } else if (!m_server->bind_to_port("127.0.0.1", port)) {
            return false;
        }
        {
            // Stop left this set. Without the reset, polls and held requests after a restart would
            // return at once instead of waiting.
            const std::lock_guard lock(m_mutex);
            m_closing = false;
        }
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        // A stop before the server runs would be lost and leave it running.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Gives up after ten seconds, and the return value then tells the test that the server did
        // not come up.
        while (!m_server->is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return m_server->is_running();
    }

    // May be called again or without a start, since the missing server object ends it at once. The
    // replies, events and counters are left alone for the next Start.
    void Stop()
    {
        if (!m_server)
            return;
        {
            // Must come before the server is stopped. A handler waiting on m_cv occupies a worker,
            // and the join below would wait for that worker without end if nothing woke it.
            const std::lock_guard lock(m_mutex);
            m_closing = true;
        }
        m_cv.notify_all();
        m_server->stop();
        if (m_thread.joinable())
            m_thread.join();
        m_server.reset();
    }

    // Keeps its value after Stop, so a test can aim a control at a port that is now closed or
    // start again on the same one.
    int Port() const { return m_port; }

    // Replaces an earlier reply of the method. The result and lastResult are separate so that a
    // test can give them different values and see which one the control uses.
    void Reply(const std::string &method, const Json::Value &result, int lastResult)
    {
        const std::lock_guard lock(m_mutex);
        m_replies[method] = {result, lastResult};
    }

    void QueueEvent(const TellaneEvent &event) { QueueRawEvent(EncodeTellaneEvent(event, 0)); }
    // Any JSON as an event; its seq is set here.
    void QueueRawEvent(Json::Value event)
    {
        {
            // The number is drawn and the event appended under one lock, so the queue stays in
            // ascending order of seq even if two threads queue events.
            const std::lock_guard lock(m_mutex);
            event["seq"] = Json::Value(static_cast<Json::Int64>(++m_lastSeq));
            m_events.push_back(event);
        }
        m_cv.notify_all();
    }

    // The next poll is answered with this body as it is, whatever is queued;
    // seqsUsed: how many seq numbers the body gave out.
    void QueueRawPollReply(std::string body, int64_t seqsUsed = 0)
    {
        {
            // The stub does not look into the body, so the caller has to say how many numbers it
            // used. If the body carries an event with seq 1 and seqsUsed is 1, the next queued
            // event gets 2; with 0 it would get 1 again and the client would pass it over as old.
            const std::lock_guard lock(m_mutex);
            m_rawReplies.push_back(std::move(body));
            m_lastSeq += seqsUsed;
        }
        m_cv.notify_all();
    }
    // Counts a poll on arrival, including one answered with a raw body and one that is still held.
    size_t PollCount() const
    {
        const std::lock_guard lock(m_mutex);
        return m_polls;
    }

    // When set, an event poll is held until Stop instead of its wait.
    void HoldPolls(bool hold)
    {
        // Takes effect for polls that arrive from now on; one already in its normal wait is not
        // changed by it.
        const std::lock_guard lock(m_mutex);
        m_holdPolls = hold;
    }
    bool WaitForHeldPoll()
    {
        // Blocks until a poll has been held since this object was made, for at most 20 seconds,
        // and returns false if none came. The counter is not lowered again, so a second wait
        // returns at once.
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::seconds(20), [this] { return m_heldPolls > 0; });
    }
    // When set, a file's GET is held until Stop instead of answered.
    void HoldFiles(bool hold)
    {
        const std::lock_guard lock(m_mutex);
        m_holdFiles = hold;
    }
    bool WaitForHeldFile()
    {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::seconds(20), [this] { return m_heldFiles > 0; });
    }

    // When set, a call of the method is held until ReleaseCalls (or Stop)
    // before it is answered, as a service that prepares a long answer.
    void HoldCalls(const std::string &method)
    {
        // One method can be held at a time, and naming another replaces it. The release is taken
        // back here, but the count of held calls goes on, so WaitForHeldCall after a second
        // HoldCalls is satisfied by a call from the first.
        const std::lock_guard lock(m_mutex);
        m_heldMethod = method;
        m_bCallsReleased = false;
    }
    bool WaitForHeldCall()
    {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::seconds(20), [this] { return m_heldCalls > 0; });
    }
    void ReleaseCalls()
    {
        {
            // The release stays in force: later calls of the same method pass straight through
            // until HoldCalls is used again.
            const std::lock_guard lock(m_mutex);
            m_bCallsReleased = true;
        }
        m_cv.notify_all();
    }

    // What a GET of path answers; without it, 404.
    void Serve(const std::string &path, std::string body, int status = 200)
    {
        const std::lock_guard lock(m_mutex);
        m_files[path] = {status, std::move(body)};
    }
    size_t GetCount(const std::string &path) const
    {
        // Counts the requests that reached the server, also those answered with 404 or still held.
        // The key is the path without its query.
        const std::lock_guard lock(m_mutex);
        const auto it = m_gets.find(path);
        return it == m_gets.end() ? 0 : it->second;
    }
    size_t CallCount(const std::string &method) const
    {
        const std::lock_guard lock(m_mutex);
        return std::count_if(m_calls.begin(), m_calls.end(),
                             [&](const Json::Value &call) { return call["method"].asString() == method; });
    }

    std::vector<Json::Value> Calls() const
    {
        // Returns a copy, so the test can read it while further calls arrive on the server's
        // threads.
        const std::lock_guard lock(m_mutex);
        return m_calls;
    }
    std::vector<std::string> ClientIds() const
    {
        const std::lock_guard lock(m_mutex);
        return m_clientIds;
    }

private:
    // Answers a call in the order note, hold, look up. The call is stored before it is held, so a
    // test sees it while it waits, and the reply is looked up afterwards, so a Reply set in the
    // meantime is the one sent.
    void OnCall(const httplib::Request &req, httplib::Response &res)
    {
        Json::Value body;
        std::string error;
        std::unique_lock lock(m_mutex);
        // Noted before the body is checked, so a malformed call leaves its client id here although
        // it does not appear in m_calls.
        m_clientIds.push_back(req.get_header_value(tellane_wire::kClientHeader));
        if (!ParseTellaneJson(req.body, body, error, tellane_wire::kMaxBodyBytes) || !body["method"].isString()) {
            res.status = 400;
            res.set_content(R"({"error":"malformed call"})", "application/json");
            return;
        }
        m_calls.push_back(body);
        if (body["method"].asString() == m_heldMethod) {
            ++m_heldCalls;
            m_cv.notify_all();
            // Waiting lets go of the mutex, so other requests and the test itself go on while this
            // call is held. Stop ends the wait as well as ReleaseCalls.
            m_cv.wait(lock, [&] { return m_closing || m_bCallsReleased; });
        }
        const auto it = m_replies.find(body["method"].asString());
        // A method without a canned reply is refused with 400 and a reason, which the control
        // reports as kTellaneErrRejected. Tests use this for a method the service does not know.
        if (it == m_replies.end()) {
            res.status = 400;
            res.set_content(R"({"error":"unknown method"})", "application/json");
            return;
        }
        Json::Value reply(Json::objectValue);
        reply["result"] = it->second.first;
        reply["lastResult"] = it->second.second;
        res.set_content(WriteTellaneJson(reply), "application/json");
    }

    void OnFile(const httplib::Request &req, httplib::Response &res)
    {
        std::unique_lock lock(m_mutex);
        // Counted before the hold and before the lookup, so a fetch that is cut off while held
        // still shows up as one request.
        ++m_gets[req.path];
        if (m_holdFiles) {
            ++m_heldFiles;
            m_cv.notify_all();
            m_cv.wait(lock, [&] { return m_closing; });
        }
        const auto it = m_files.find(req.path);
        if (it == m_files.end()) {
            res.status = 404;
            return;
        }
        res.status = it->second.first;
        res.set_content(it->second.second, "application/octet-stream");
    }

    void OnEvents(const httplib::Request &req, httplib::Response &res)
    {
        const int64_t after = std::stoll(req.get_param_value("after"));
        // Caps the wait the client asks for, as the protocol's own limit does, so that no poll can
        // occupy a worker for longer than that.
        const int waitMs = std::min(std::stoi(req.get_param_value("wait")), tellane_wire::kMaxEventWaitMs);
        std::unique_lock lock(m_mutex);
        ++m_polls;
        // Raw bodies go first and at once, one per poll in the order they were queued. Neither the
        // after value nor the hold switch matters to them.
        if (!m_rawReplies.empty()) {
            // Sent from the queued text piece by piece, so that a huge
            // answer costs the stub no copy of its own.
            auto body = std::make_shared<std::string>(std::move(m_rawReplies.front()));
            m_rawReplies.erase(m_rawReplies.begin());
            // The provider runs after this handler has returned, so it shares ownership of the
            // text. httplib calls it with a rising offset until the whole length is sent; at 64
            // KiB a piece, a body of 10 MiB takes about 160 calls.
            res.set_content_provider(body->size(), "application/json",
                                     [body](size_t offset, size_t length, httplib::DataSink &sink) {
                                         return sink.write(body->data() + offset, std::min<size_t>(length, 64 << 10));
                                     });
            return;
        }
        // True when the server closes or when an event newer than the client's last one is queued.
        // An event queued before the poll arrived therefore answers it without a wait.
        const auto ready = [&] {
            return m_closing || std::any_of(m_events.begin(), m_events.end(),
                                            [&](const Json::Value &e) { return e["seq"].asInt64() > after; });
        };
        // A held poll does not look at new events and ends with Stop. A normal one ends with the
        // first newer event or after waitMs, in which case the list sent is empty.
        if (m_holdPolls) {
            ++m_heldPolls;
            m_cv.notify_all();
            m_cv.wait(lock, [&] { return m_closing; });
        } else {
            m_cv.wait_for(lock, std::chrono::milliseconds(waitMs), ready);
        }
        Json::Value reply(Json::objectValue);
        Json::Value &events = reply["events"] = Json::Value(Json::arrayValue);
        // Events are not removed once sent: each poll gets all those above its after value. A
        // client that failed to raise that value would receive the same events again, which is how
        // the tests notice repeated delivery.
        for (const Json::Value &e : m_events) {
            if (e["seq"].asInt64() > after)
                events.append(e);
        }
        res.set_content(WriteTellaneJson(reply), "application/json");
    }

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;

    // Guards the fields below it, and is mutable so that the const getters can lock it. The
    // server, the thread and the port above are set by Start and Stop without it.
    mutable std::mutex m_mutex;
    // Shared by waiters with different conditions: normal polls, held requests and the test's own
    // WaitForHeld calls. Waking just one could pick the wrong waiter, hence notify_all throughout.
    std::condition_variable m_cv;
    bool m_closing = false;
    bool m_holdPolls = false;
    int m_heldPolls = 0;
    bool m_holdFiles = false;
    int m_heldFiles = 0;
    std::string m_heldMethod;
    int m_heldCalls = 0;
    bool m_bCallsReleased = false;
    // Result and lastResult by method name.
    std::map<std::string, std::pair<Json::Value, int>> m_replies;
    std::vector<Json::Value> m_events;
    std::vector<std::string> m_rawReplies;
    size_t m_polls = 0;
    // Survives a restart. Starting over at 1 would make new events look old to a control that has
    // already read further.
    int64_t m_lastSeq = 0;
    std::vector<Json::Value> m_calls;
    std::vector<std::string> m_clientIds;
    std::map<std::string, std::pair<int, std::string>> m_files;
    std::map<std::string, size_t> m_gets;
};

// Short times keep the tests quick. eventWait has to stay well below readTimeout: the server
// answers an idle poll after 100 ms, and a read timeout shorter than that would make an idle link
// look like a lost one.
TellaneSimOptions FastOptions(LogCollector &log)
{
    TellaneSimOptions options;
    options.connectTimeout = std::chrono::seconds(2);
    options.readTimeout = std::chrono::seconds(5);
    options.eventWait = std::chrono::milliseconds(100);
    options.retryDelay = std::chrono::milliseconds(20);
    options.log = log.Fn();
    return options;
}

// Builds the wire form of a value object, {"type": ..., "props": {...}}. If a name is given twice,
// the later value stays.
Json::Value ValueObject(const char *type, std::initializer_list<std::pair<const char *, Json::Value>> props)
{
    Json::Value obj(Json::objectValue);
    obj["type"] = type;
    obj["props"] = Json::Value(Json::objectValue);
    for (const auto &[name, value] : props)
        obj["props"][name] = value;
    return obj;
}

// Compares whole events, so a Connect event with another value does not count.
size_t CountConnect(const CTellaneEventRecorder &sink, int32_t value)
{
    const TellaneEvent wanted = MakeTellaneEvent<&ITellaneEvents::OnConnect>(value);
    return std::count(sink.Events().begin(), sink.Events().end(), wanted);
}

// The pump refers to the dispatcher, so the dispatcher must be declared before it. A control made
// inside a test body is destroyed before these members, so the server, log and dispatcher it was
// given outlive it. If the server does not start, the ASSERT in SetUp keeps the test body from
// running.
class CTellaneSimTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_sim.Start()); }

    TinySim m_sim;
    LogCollector m_log;
    CTellaneEventDispatcher m_dispatcher;
    EventPump m_pump{m_dispatcher};
    CTellaneEventRecorder m_sink;
};

TEST_F(CTellaneSimTest, CallCarriesTheClientIdMethodAndArguments)
{
    m_sim.Reply("Login", 200, 200);
    CTellaneSim tellane("127.0.0.1", m_sim.Port(), m_dispatcher, FastOptions(m_log));

    EXPECT_EQ(tellane.Login(1, "KEY", "사용자", "pw"), 200);
    EXPECT_EQ(tellane.GetLastResult(), 200);

    const std::string &id = tellane.ClientId();
    // The id is 32 lowercase hexadecimal digits.
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    const auto calls = m_sim.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["method"].asString(), "Login");
    // The number has to arrive as a JSON number and the texts unchanged, non-ASCII ones included,
    // in the order of the parameters.
    Json::Value args(Json::arrayValue);
    args.append(1);
    args.append("KEY");
    args.append("사용자");
    args.append("pw");
    EXPECT_EQ(calls[0]["args"], args);
    // The stub notes ids for calls and not for polls, so there is exactly one entry here although
    // the control polls at the same time.
    EXPECT_EQ(m_sim.ClientIds(), std::vector<std::string>{id});
    EXPECT_NE(CTellaneSim("127.0.0.1", m_sim.Port(), m_dispatcher, FastOptions(m_log)).ClientId(), id);
}

TEST_F(CTellaneSimTest, ResultsAndLastResultComeFromTheReply)
{
    // The two numbers differ on purpose. With 402 and 7, a control that took the return value from
    // lastResult, or the other way round, would be found out.
    m_sim.Reply("ChangePasswdRequest", 402, 7);
    m_sim.Reply("GetEnv", "홍길동", 200);
    Json::Value lines(Json::arrayValue);
    lines.append(ValueObject("HVDUserPhoneData", {{"strUserPhone", "0212345678"}, {"nPermitSmsSend", 1}}));
    lines.append(ValueObject("HVDUserPhoneData", {{"strUserPhone", "0299998888"}, {"nPermitSmsSend", 0}}));
    m_sim.Reply("GetUserPhoneList", lines, 200);
    // A null result must give a list without a value, which is not the same as a list with no
    // elements.
    m_sim.Reply("GetSmsThankList", Json::Value(Json::nullValue), 200);
    m_sim.Reply("GetModulePath", 5, 200);
    CTellaneSim tellane("127.0.0.1", m_sim.Port(), m_dispatcher, FastOptions(m_log));

    EXPECT_EQ(tellane.ChangePasswdRequest("old", "new"), 402);
    EXPECT_EQ(tellane.GetLastResult(), 7);
    EXPECT_EQ(tellane.GetEnv("AUTH", "NAME"), "홍길동");
    EXPECT_EQ(tellane.GetLastResult(), 200);

    const HVDList list = tellane.GetUserPhoneList();
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 2u);
    const auto second = HVDAs<HVDUserPhoneData>((*list)[1]);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->GetText("strUserPhone"), "0299998888");
    EXPECT_EQ(second->GetLong("nPermitSmsSend"), 0);
    EXPECT_FALSE(tellane.GetSmsThankList().has_value());

    // A reply of the wrong kind, and a method the simulator refuses.
    EXPECT_EQ(tellane.GetModulePath(), "");
    // The number 5 came where a text was expected, so the call returns an empty text and the code
    // replaces the 200 the service had sent. LineJoin has no canned reply and is refused with 400.
    EXPECT_EQ(tellane.GetLastResult(), kTellaneErrBadReply);
    EXPECT_EQ(tellane.LineJoin("KEY"), kTellaneErrRejected);
    EXPECT_EQ(tellane.GetLastResult(), kTellaneErrRejected);
    const auto warnings = m_log.Warnings();
    // Two warnings for the two failed calls; the null list before them must not have added one.
    ASSERT_EQ(warnings.size(), 2u) << ::testing::PrintToString(warnings);
    EXPECT_NE(warnings[1].find("unknown method"), std::string::npos) << "the simulator's reason is not logged";
}

TEST_F(CTellaneSimTest, EventsReachTheSinkInOrderAndBadOnesAreDropped)
{
    HVDRTSummary summary;
    summary.SetText("summary", "통화 요약").SetNumber("nLen", 12);
    // The call number 9007199254740993 is 2^53 + 1, which a double cannot hold. It travels as a
    // text, and any detour through a floating-point number would show as a changed last digit.
    const std::vector<TellaneEvent> events = {
        MakeTellaneEvent<&ITellaneEvents::OnLogin>(200),
        MakeTellaneEvent<&ITellaneEvents::OnCID>("0101", "0212345678", "200", "9007199254740993", "{}"),
        MakeTellaneEvent<&ITellaneEvents::OnV2Summary>("9007199254740993", summary),
        MakeTellaneEvent<&ITellaneEvents::OnCallTerminate>("9007199254740993", 1, 35),
    };
    m_sim.QueueEvent(events[0]);
    m_sim.QueueEvent(events[1]);
    // An event with a name that is not known. Like the other queued events it gets a seq, so the
    // client has to move past it to reach the ones behind it.
    Json::Value unknown(Json::objectValue);
    unknown["name"] = "Ring";
    unknown["args"] = Json::Value(Json::arrayValue);
    m_sim.QueueRawEvent(unknown);
    m_sim.QueueEvent(events[2]);
    // A known event whose number argument is sent as the text "200". It must be dropped and not
    // converted.
    Json::Value badArgs = EncodeTellaneEvent(events[0], 0);
    badArgs["args"][0] = "200";
    m_sim.QueueRawEvent(badArgs);
    m_sim.QueueEvent(events[3]);

    CTellaneSim tellane("127.0.0.1", m_sim.Port(), m_dispatcher, FastOptions(m_log));
    ASSERT_TRUE(m_pump.PumpUntil(m_sink, [&] { return m_sink.Events().size() >= events.size(); }));
    // The four good events arrive in their order with the two bad ones missing between them, and
    // each bad one costs a single warning. Asking for the same events again would raise that
    // number.
    EXPECT_EQ(m_sink.Events(), events);
    EXPECT_EQ(m_log.WarningCount(), 2u) << ::testing::PrintToString(m_log.Warnings());

    // Later events keep coming on the same stream, each once.
    const TellaneEvent later = MakeTellaneEvent<&ITellaneEvents::OnLogin>(300);
    // The stub still holds the earlier events, so getting exactly one more shows that the control
    // polls with the last seq it has read.
    m_sim.QueueEvent(later);
    ASSERT_TRUE(m_pump.PumpUntil(m_sink, [&] { return m_sink.Events().size() > events.size(); }));
    ASSERT_EQ(m_sink.Events().size(), events.size() + 1);
    EXPECT_EQ(m_sink.Events().back(), later);
}

TEST_F(CTellaneSimTest, AHostilePollReplyIsDroppedWithAWarningAndTheNextPollGoesOn)
{
    // Puts the given number of arrays inside the outer object. The brackets are balanced, so the
    // text is valid JSON and its depth is the one reason to refuse it.
    const auto nested = [](int levels) {
        return R"({"events": )" + std::string(static_cast<size_t>(levels), '[') +
               std::string(static_cast<size_t>(levels), ']') + "}";
    };
    // Builds an answer with one OnChangePasswd event that has the padding as its text. Padding as
    // long as the limit is enough to exceed it, because the JSON around it comes on top.
    const auto loginEvent = [](int64_t seq, const std::string &padding) {
        Json::Value event = EncodeTellaneEvent(MakeTellaneEvent<&ITellaneEvents::OnChangePasswd>(padding), seq);
        return R"({"events":[)" + WriteTellaneJson(event) + "]}";
    };
    struct Case {
        const char *label;
        std::string reply;
        // Is 1 where the answer can be read and just its event is dropped: that event spent seq 1,
        // so the next must get 2. Answers refused as a whole spend nothing, and the next event
        // gets 1.
        int64_t seqsUsed;
        const char *warning;
    };
    const Case cases[] = {
        {"33 levels deep", nested(33), 0, "nested deeper than 32"},
        {"ten thousand levels deep", nested(10000), 0, "nested deeper than 32"},
        {"longer than a poll's answer may be", loginEvent(1, std::string(tellane_wire::kMaxEventsReplyBytes, 'x')), 0,
         "reply larger than"},
        {"one event longer than an event may be", loginEvent(1, std::string(tellane_wire::kMaxEventBytes, 'x')), 1,
         "over the limit; dropped"},
        {"not JSON at all", "<html>", 0, "unusable reply"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Each case has its own server, log and sink, so that poll counts, seq numbers and
        // warnings start from zero.
        TinySim sim;
        ASSERT_TRUE(sim.Start());
        LogCollector log;
        CTellaneEventDispatcher dispatcher;
        EventPump pump{dispatcher};
        CTellaneEventRecorder sink;
        sim.QueueRawPollReply(c.reply, c.seqsUsed);
        // The hostile body answers the first poll whatever is queued; the
        // event is the next poll's.
        const TellaneEvent next = MakeTellaneEvent<&ITellaneEvents::OnLogin>(200);
        sim.QueueEvent(next);
        CTellaneSim tellane("127.0.0.1", sim.Port(), dispatcher, FastOptions(log));
        ASSERT_TRUE(pump.PumpUntil(sink, [&] { return !sink.Events().empty(); }));
        // The first poll is used up by the bad body, so the event proves that a second one
        // followed.
        EXPECT_GE(sim.PollCount(), 2u);
        EXPECT_EQ(sink.Events(), std::vector<TellaneEvent>{next});
        const auto warnings = log.Warnings();
        ASSERT_FALSE(warnings.empty());
        EXPECT_NE(warnings.front().find(c.warning), std::string::npos) << warnings.front();
    }
}

TEST_F(CTellaneSimTest, FiveHugeEventTextsCostLittleMemory)
{
    // Five answers of one 10 MiB event each, then an ordinary event.
    constexpr int kHuge = 5;
    TinySim sim;
    ASSERT_TRUE(sim.Start());
    LogCollector log;
    CTellaneEventDispatcher dispatcher;
    EventPump pump{dispatcher};
    CTellaneEventRecorder sink;
    // Event i carries seq i + 1 and tells the stub that one number was used, so the ordinary event
    // queued afterwards gets seq 6. A dropped event still has to move the client on, or that order
    // would not hold.
    for (int i = 0; i < kHuge; ++i) {
        const Json::Value event = EncodeTellaneEvent(
            MakeTellaneEvent<&ITellaneEvents::OnChangePasswd>(std::string(10u << 20, char('a' + i))), i + 1);
        sim.QueueRawPollReply(R"({"events":[)" + WriteTellaneJson(event) + "]}", 1);
    }
    const TellaneEvent next = MakeTellaneEvent<&ITellaneEvents::OnLogin>(200);
    sim.QueueEvent(next);

    // The bodies are built and queued before the peak is reset. What is measured is the growth
    // while polling and not the cost of preparing the test's own data.
    ASSERT_TRUE(ResetPeakMemory());
    const long before = PeakMemoryKb();
    {
        CTellaneSim tellane("127.0.0.1", sim.Port(), dispatcher, FastOptions(log));
        ASSERT_TRUE(pump.PumpUntil(sink, [&] { return !sink.Events().empty(); }));
    }
    // Read after the control is gone, so its shutdown is part of the measurement as well.
    const long grown = PeakMemoryKb() - before;
    RecordProperty("peak_growth_kb", std::to_string(grown));
    EXPECT_EQ(sink.Events(), std::vector<TellaneEvent>{next});
    EXPECT_GE(sim.PollCount(), size_t{kHuge + 1});
    EXPECT_EQ(log.WarningCount(), size_t{kHuge}) << ::testing::PrintToString(log.Warnings());
    // A reader that kept or parsed the answers would need hundreds of MiB;
    // one answer's first 4 MiB is all the poll may hold.
    EXPECT_LT(grown, 32 * 1024) << "kB more at the peak while polling";
}

TEST_F(CTellaneSimTest, LostLinkFailsCallsCleanlyAndIsReportedOnceUntilItComesBack)
{
    m_sim.Reply("GetEnv", "1234", 200);
    m_sim.Reply("Login", 200, 200);
    const int port = m_sim.Port();
    CTellaneSim tellane("127.0.0.1", port, m_dispatcher, FastOptions(m_log));
    // A successful call first: the link has to be known as up, or its loss would be reported as
    // kTellaneConnectFailed instead of kTellaneConnectNotConnected.
    ASSERT_EQ(tellane.GetEnv("AUTH", "SEQNO"), "1234");

    m_sim.Stop();
    // What a caller gets without a link depends on the return type: an empty text, the error code,
    // 0 for the address book right, or a list without a value. GetLastResult gives the reason in
    // the cases where the value itself does not.
    EXPECT_EQ(tellane.GetEnv("AUTH", "SEQNO"), "");
    EXPECT_EQ(tellane.GetLastResult(), kTellaneErrLinkDown);
    EXPECT_EQ(tellane.Login(1, "K", "u", "p"), kTellaneErrLinkDown);
    EXPECT_EQ(tellane.GetAddressbookAuth(), 0);
    EXPECT_EQ(tellane.GetLastResult(), kTellaneErrLinkDown);
    EXPECT_FALSE(tellane.GetUserPhoneList().has_value());

    // The poller or one of the calls may be the first to notice the loss, so the test waits for
    // the event and does not assume which one reported it.
    ASSERT_TRUE(m_pump.PumpUntil(m_sink, [&] { return CountConnect(m_sink, kTellaneConnectNotConnected) > 0; }));
    // More failures, of calls and of the poller, report nothing more.
    EXPECT_EQ(tellane.LoginKickOut(), kTellaneErrLinkDown);
    // Fetches whatever the further failures may have queued; the sink must still hold the single
    // event.
    m_dispatcher.Pump(m_sink);
    EXPECT_EQ(m_sink.Events(),
              std::vector<TellaneEvent>{MakeTellaneEvent<&ITellaneEvents::OnConnect>(kTellaneConnectNotConnected)});

    // The control keeps its address, so the server has to come back on the same port. Its canned
    // replies and seq numbers are still there from before the stop.
    ASSERT_TRUE(m_sim.Start(port)) << "port " << port << " was taken meanwhile";
    EXPECT_EQ(tellane.GetEnv("AUTH", "SEQNO"), "1234");
    EXPECT_EQ(tellane.GetLastResult(), 200);
    const TellaneEvent afterRestart = MakeTellaneEvent<&ITellaneEvents::OnLogin>(300);
    m_sim.QueueEvent(afterRestart);
    ASSERT_TRUE(m_pump.PumpUntil(m_sink, [&] {
        return std::find(m_sink.Events().begin(), m_sink.Events().end(), afterRestart) != m_sink.Events().end();
    }));
    // Counted over the whole run: one loss and one return, although calls and polls both saw the
    // link fail and recover.
    EXPECT_EQ(CountConnect(m_sink, kTellaneConnectConnected), 1u);
    EXPECT_EQ(CountConnect(m_sink, kTellaneConnectNotConnected), 1u);
    EXPECT_EQ(m_sink.Events()[1], MakeTellaneEvent<&ITellaneEvents::OnConnect>(kTellaneConnectConnected))
        << "connected again must come before the events that follow it";
}

// The entry list counted as it is read: the number of its entries, as the
// list itself would give it, and no data when the service has none.
TEST_F(CTellaneSimTest, ACountedEntryListAnswersTheNumberOfItsEntries)
{
    // Three address entries and one group. The count must be 3, so elements of another type in the
    // same list are not counted.
    Json::Value entries(Json::arrayValue);
    for (const char *no : {"7", "8", "9"})
        entries.append(ValueObject("HVDAddressData", {{"ad_seqno", no}, {"ad_name", "홍길동"}}));
    entries.append(ValueObject("HVDAddressGroupData", {{"ag_seqno", "1"}}));
    m_sim.Reply("GetAddressDataList", entries, 200);
    CTellaneSim tellane("127.0.0.1", m_sim.Port(), m_dispatcher, FastOptions(m_log));
    // Uses the same service method as GetAddressDataList, which is why the canned reply of that
    // name answers it.
    EXPECT_EQ(tellane.CountAddressDataList(3, "0"), std::optional<std::size_t>(3));
    EXPECT_EQ(tellane.GetLastResult(), 200);
    // No data gives no number, yet lastResult is 200. A caller can therefore tell an answer
    // without data from a failed call, and neither is taken for a count of 0.
    m_sim.Reply("GetAddressDataList", Json::Value(), 200);
    EXPECT_EQ(tellane.CountAddressDataList(3, "0"), std::nullopt);
    EXPECT_EQ(tellane.GetLastResult(), 200);
}

// A call that carries a book or a history waits while the service prepares
// its answer, longer than any other call would; the thread that set the
// wait hook has it called meanwhile (its windows repaint), another thread
// not. A plain call still gives up after the short wait.
TEST_F(CTellaneSimTest, ABulkCallWaitsWhileTheServicePreparesItsAnswerAndTheHookRunsMeanwhile)
{
    Json::Value entries(Json::arrayValue);
    entries.append(ValueObject("HVDAddressData", {{"ad_seqno", "7"}, {"ad_name", "홍길동"}}));
    m_sim.Reply("GetAddressDataList", entries, 200);
    m_sim.Reply("GetEnv", "1234", 200);
    TellaneSimOptions options = FastOptions(m_log);
    // The two limits lie far apart, so the test shows which one applies: a call that waits longer
    // than 300 ms and still succeeds must have used the 30 seconds.
    options.readTimeout = std::chrono::milliseconds(300);
    options.bulkReadTimeout = std::chrono::seconds(30);
    CTellaneSim tellane("127.0.0.1", m_sim.Port(), m_dispatcher, options);
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> hooked{0};
    std::atomic<bool> hookedElsewhere{false};
    // Runs while a call waits. The counter is atomic because the service thread below reads it at
    // the same time.
    tellane.SetWaitHook([&] {
        if (std::this_thread::get_id() != caller)
            hookedElsewhere = true;
        ++hooked;
    });

    m_sim.HoldCalls("GetAddressDataList");
    // Released once the call has waited several times the short wait.
    std::thread service([&] {
        if (!m_sim.WaitForHeldCall())
            return;
        // Ends after 20 seconds even if the hook is not called. That is below the bulk limit of 30
        // seconds, so a missing hook shows up as too low a count and not as a failed call.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (hooked < 10 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        m_sim.ReleaseCalls();
    });
    const HVDList list = tellane.GetAddressDataList(3, "0");
    // Joined before the first ASSERT. Leaving the test through a failed one with the thread still
    // joinable would end the whole program.
    service.join();
    ASSERT_TRUE(list.has_value()) << tellane.GetLastResult();
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0].GetText("ad_name"), "홍길동");
    EXPECT_GE(hooked.load(), 10);
    EXPECT_TRUE(m_log.Warnings().empty()) << ::testing::PrintToString(m_log.Warnings());

    // A call from another thread lets the hook be.
    const int before = hooked;
    // Joined at once, so the counter can be compared directly afterwards. GetEnv is not the held
    // method and is answered without delay.
    std::thread([&] { EXPECT_EQ(tellane.GetEnv("AUTH", "SEQNO"), "1234"); }).join();
    EXPECT_EQ(hooked.load(), before);
    EXPECT_FALSE(hookedElsewhere.load());

    // Holding GetEnv now makes a plain call wait. It must give up after the 300 ms of readTimeout
    // and report the link as down, with no use of the longer limit.
    m_sim.HoldCalls("GetEnv");
    EXPECT_EQ(tellane.GetEnv("AUTH", "SEQNO"), "");
    EXPECT_EQ(tellane.GetLastResult(), kTellaneErrLinkDown);
    m_sim.ReleaseCalls();
}

// What the control showed its user.
class RecordingUi : public ITellaneUi {
public:
    void ShowLoginRefusal(int32_t result, const std::string &text) override
    {
        shown.push_back("refusal " + std::to_string(result) + " " + text);
    }
    // Written with the number of the enum value, so the expected texts "window 0" to "window 2"
    // depend on the order in which Window lists its values.
    void ShowWindow(Window window) override { shown.push_back("window " + std::to_string(static_cast<int>(window))); }
    // Calls back into the control while its ShowMyInfo is still running. A control that kept a
    // non-recursive mutex locked around this call would hang here. The returned flags are what the
    // test expects ShowMyInfo to hand to the program.
    int32_t ShowMyInfo(int32_t nPage, ITellane &tellane) override
    {
        shown.push_back("my info " + std::to_string(nPage));
        // The window reads through the control that opened it.
        tellane.GetEnv("CONF", "MAIN_NUM");
        return myInfoFlags;
    }
    std::vector<std::string> shown;
    int32_t myInfoFlags = 0;
};

TEST_F(CTellaneSimTest, TheControlTellsItsUserWhatTheProgramLeavesUnsaid)
{
    CTellaneSim tellane("127.0.0.1", m_sim.Port(), m_dispatcher, FastOptions(m_log));
    RecordingUi ui;
    tellane.SetUi(&ui);
    // The text has a line break inside, and the comparison below covers it exactly.
    const std::string wrongPassword = "비밀번호가 맞지 않습니다.\n5회 연속 틀리면 로그인이 제한됩니다.";
    struct Case {
        int32_t result;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {413, {"refusal 413 " + wrongPassword}},
        {403, {"refusal 403 이용이 일시 정지된 계정입니다.\n고객센터로 문의해 주십시오."}},
        // The program's own message covers these; the control adds nothing.
        {200, {}},
        {401, {}},
        {411, {}},
        {1504, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.result);
        ui.shown.clear();
        // Result and lastResult get the same code, so the table does not depend on which of the
        // two the control looks at.
        m_sim.Reply("Login", c.result, c.result);
        EXPECT_EQ(tellane.Login(1, "KEY", "user", "pw"), c.result);
        EXPECT_EQ(ui.shown, c.shown);
    }
    // Every silent result has a text of its own.
    for (const int32_t result : {403, 404, 405, 408, 409, 410, 413, 419, 420, 423})
        EXPECT_TRUE(LoginRefusalText(result).has_value()) << result;

    // The three calls ask for three different windows, and the order of the list follows the order
    // of the calls.
    ui.shown.clear();
    m_sim.Reply("UserJoinEx", Json::Value(), 200);
    m_sim.Reply("FindPasswdEx", Json::Value(), 200);
    m_sim.Reply("LineJoin", 200, 200);
    tellane.UserJoinEx(1);
    tellane.FindPasswdEx(1);
    EXPECT_EQ(tellane.LineJoin("KEY"), 200);
    EXPECT_EQ(ui.shown, (std::vector<std::string>{"window 0", "window 1", "window 2"}));

    // The my-information window opens once the service accepted the request;
    // its flags are the answer.
    ui.shown.clear();
    // 4 | 1 is 5. The service's own result is 0, so a return value of 5 can have come from the
    // window and from nowhere else.
    ui.myInfoFlags = 4 | 1;
    m_sim.Reply("ShowMyInfo", 0, 200);
    m_sim.Reply("GetEnv", "07045671001", 200);
    EXPECT_EQ(tellane.ShowMyInfo(36915, 0), 5);
    EXPECT_EQ(ui.shown, (std::vector<std::string>{"my info 36915"}));
    // Not logged in: nothing opens, nothing changed.
    ui.shown.clear();
    // The result is 0 as before and lastResult alone has changed from 200 to 2000, so it is
    // lastResult that decides whether the window opens.
    m_sim.Reply("ShowMyInfo", 0, 2000);
    EXPECT_EQ(tellane.ShowMyInfo(36897, 0), 0);
    EXPECT_TRUE(ui.shown.empty());

    // A control that cannot reach its service opens nothing.
    ui.shown.clear();
    // Without an answer there is neither a refusal to explain nor a request accepted, so even
    // Login shows nothing and just returns the error code.
    m_sim.Stop();
    EXPECT_EQ(tellane.ShowMyInfo(36897, 0), 0);
    tellane.UserJoinEx(1);
    EXPECT_EQ(tellane.LineJoin("KEY"), kTellaneErrLinkDown);
    EXPECT_EQ(tellane.Login(1, "KEY", "user", "pw"), kTellaneErrLinkDown);
    EXPECT_TRUE(ui.shown.empty());
}

TEST(CTellaneSim, NeverReachedReportsConnectFailedOnce)
{
    // Starting and stopping a server yields a port number that was free a moment ago and that
    // nobody listens on now.
    TinySim sim;
    ASSERT_TRUE(sim.Start());
    const int port = sim.Port();
    sim.Stop(); // the port is now closed

    LogCollector log;
    CTellaneEventDispatcher dispatcher;
    EventPump pump(dispatcher);
    CTellaneEventRecorder sink;
    CTellaneSim tellane("127.0.0.1", port, dispatcher, FastOptions(log));
    EXPECT_EQ(tellane.ChangePasswdLater(), kTellaneErrLinkDown);
    ASSERT_TRUE(pump.PumpUntil(sink, [&] { return !sink.Events().empty(); }));
    // A second failure must not queue a second event. The pump after it would bring one to the
    // sink if it existed.
    tellane.ChangePasswdLater();
    dispatcher.Pump(sink);
    EXPECT_EQ(sink.Events(),
              std::vector<TellaneEvent>{MakeTellaneEvent<&ITellaneEvents::OnConnect>(kTellaneConnectFailed)});
}

// Stop must end a poll the simulator holds open: with a read timeout this
// long, a Stop that only waited for the poll would run into the test's timeout.
TEST(CTellaneSim, StopEndsAPollInProgress)
{
    TinySim sim;
    ASSERT_TRUE(sim.Start());
    // Set before the control exists, because its first poll may go out as soon as it is built.
    sim.HoldPolls(true);
    LogCollector log;
    CTellaneEventDispatcher dispatcher;
    TellaneSimOptions options = FastOptions(log);
    options.readTimeout = std::chrono::seconds(300);
    CTellaneSim tellane("127.0.0.1", sim.Port(), dispatcher, options);
    // Makes sure that the poll is really waiting at the server. Stopping earlier could pass
    // without testing the interruption.
    ASSERT_TRUE(sim.WaitForHeldPoll());
    tellane.Stop();
    // A second Stop must return without harm, as the destructor may also follow an explicit Stop.
    tellane.Stop();
    EXPECT_EQ(dispatcher.Pending(), 0u) << "stopping is not a lost link";
}

// ---- the pictures of multimedia messages ---------------------------------

const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "rest of a picture";
// The kind of a picture is told from its first bytes, so plain text may stand behind them.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "rest of a photo";

TEST(TellanePictureStore, ServicePathsNamesAndKinds)
{
    struct PathCase {
        std::string servicePath;
        std::optional<std::string> relative;
    };
    // An accepted path loses its leading slash and is otherwise kept, with its query and percent
    // escapes as they are. Refused are relative paths, empty, "." and ".." segments, and blanks,
    // control characters, backslashes, # and non-ASCII letters. A segment may have 128 characters
    // but not 129, and 16 segments pass while 17 do not. The last case has five segments of at
    // most 110 characters and fails on its total length of 515.
    const PathCase paths[] = {
        {"/tellane/mms/picture.png", "tellane/mms/picture.png"},
        {"/p.jpg", "p.jpg"},
        {"/mms/get.php?id=7&s=%EC%82%AC", "mms/get.php?id=7&s=%EC%82%AC"},
        {"", std::nullopt},
        {"/", std::nullopt},
        {"relative/picture.png", std::nullopt},
        {"/a/../../etc/passwd", std::nullopt},
        {"/a/./b.png", std::nullopt},
        {"/a//b.png", std::nullopt},
        {"/a/", std::nullopt},
        {"/a b.png", std::nullopt},
        {"/a\r\nX-Header: 1", std::nullopt},
        {"/a\\b.png", std::nullopt},
        {"/a#b.png", std::nullopt},
        {"/사진.png", std::nullopt},
        {"/" + std::string(128, 'a'), std::string(128, 'a')},
        {"/" + std::string(129, 'a'), std::nullopt},
        {"/a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p", "a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p"},
        {"/a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q", std::nullopt},
        {"/" + std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(100, 'c') + "/" +
             std::string(100, 'd') + "/" + std::string(110, 'e'),
         std::nullopt},
    };
    for (const PathCase &c : paths)
        EXPECT_EQ(TellanePictureRelativePath(c.servicePath), c.relative) << c.servicePath;

    struct KindCase {
        std::string bytes;
        const char *extension;
    };
    // A start that is too short gives no extension: 7 of the 8 PNG bytes, two JPEG bytes or a bare
    // "BM" are not enough, and neither is an empty body.
    const KindCase kinds[] = {
        {kPng, ".png"},          {kJpeg, ".jpg"},   {"GIF89a...", ".gif"}, {"GIF87a...", ".gif"},
        {"BM6\x0c", ".bmp"},     {"BM", ""},        {"<html>", ""},        {"", ""},
        {kPng.substr(0, 7), ""}, {"\xFF\xD8", ""},
    };
    for (const KindCase &c : kinds)
        EXPECT_EQ(TellanePictureExtension(c.bytes), c.extension) << c.bytes;

    struct NameCase {
        const char *segment;
        const char *extension;
        const char *name;
    };
    // The extension is added unless the name already has a fitting one. Case does not matter and
    // .jpeg passes for .jpg, but photo.jpg with PNG bytes becomes photo.jpg.png, so the file's
    // ending agrees with its content.
    const NameCase names[] = {
        {"picture.png", ".png", "picture.png"}, {"PHOTO.JPG", ".jpg", "PHOTO.JPG"},
        {"photo.jpeg", ".jpg", "photo.jpeg"},   {"photo.jpg", ".png", "photo.jpg.png"},
        {"get.php?id=7", ".gif", "get.php?id=7.gif"},
    };
    for (const NameCase &c : names)
        EXPECT_EQ(TellanePictureFileName(c.segment, c.extension), c.name) << c.segment;
}

class TellanePictureTest : public CTellaneSimTest {
protected:
    TellaneSimOptions Options(std::size_t maxPictureBytes = kTellaneMaxPictureBytes)
    {
        TellaneSimOptions options = FastOptions(m_log);
        options.pictureFolder = Folder().string();
        options.maxPictureBytes = maxPictureBytes;
        return options;
    }
    // Lies inside the temporary folder and is not created here, so in most tests the control has
    // to make it itself.
    std::filesystem::path Folder() const { return m_data.Path() / "HV Halvick" / "MMS_Recv"; }
    // The service's answer to GetMmsData: one attachment per path.
    void Attachments(const std::vector<std::string> &paths)
    {
        // Type says image/png whatever the path serves. A control that trusted it over the bytes
        // would give the JPEG files the wrong extension.
        Json::Value list(Json::arrayValue);
        for (size_t i = 0; i < paths.size(); ++i)
            list.append(ValueObject("HVDMmsData", {{"DBID", std::to_string(7700 + i)},
                                                   {"Index", static_cast<int>(i + 1)},
                                                   {"Type", "image/png"},
                                                   {"Name", "picture" + std::to_string(i + 1) + ".png"},
                                                   {"Path", paths[i]}}));
        m_sim.Reply("GetMmsData", list, 200);
    }
    static std::vector<std::string> Paths(const HVDList &list)
    {
        // A list without a value and an empty list both give an empty vector, so a test that cares
        // about the difference must check the list itself.
        std::vector<std::string> out;
        if (list)
            for (const HVDObject &attachment : *list)
                out.push_back(attachment.GetText("Path"));
        return out;
    }
    static std::string Contents(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static unsigned Mode(const std::filesystem::path &path)
    {
        // lstat does not follow a symbolic link, so a link put in place of the file would show its
        // own mode. A missing file gives 0, which matches neither 0600 nor 0700.
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    TempFolder m_data;
};

// Each picture becomes a private file of the user's, named after the
// service's path, fetched once: again in the same run and in the next run
// the file is reported without a fetch.
TEST_F(TellanePictureTest, EachPictureIsFetchedOnceIntoAPrivateFile)
{
    // The second file has PNG bytes under a .jpg name and the third has no extension. Their stored
    // names become photo.jpg.png and photo.jpg.
    m_sim.Serve("/mms/2026/a.png", kPng);
    m_sim.Serve("/mms/2026/photo.jpg", kPng);
    m_sim.Serve("/mms/b/photo", kJpeg);
    Attachments({"/mms/2026/a.png", "/mms/2026/photo.jpg", "/mms/b/photo"});
    // The user's data folder exists already, open to others.
    std::filesystem::create_directories(Folder());
    // An existing folder with mode 0755 must end up as 0700, so setting the mode just when
    // creating a folder would not be enough.
    std::filesystem::permissions(Folder(), std::filesystem::perms(0755));
    const std::vector<std::string> expected = {(Folder() / "mms/2026/a.png").string(),
                                               (Folder() / "mms/2026/photo.jpg.png").string(),
                                               (Folder() / "mms/b/photo.jpg").string()};
    {
        CTellaneSim tellane("127.0.0.1", m_sim.Port(), m_dispatcher, Options());
        EXPECT_EQ(Paths(tellane.GetMmsData("77")), expected);
        EXPECT_EQ(tellane.GetLastResult(), 200);
        EXPECT_EQ(Paths(tellane.GetMmsData("77")), expected);
    }
    EXPECT_EQ(Contents(expected[0]), kPng);
    EXPECT_EQ(Contents(expected[1]), kPng);
    EXPECT_EQ(Contents(expected[2]), kJpeg);
    for (const std::string &file : expected)
        EXPECT_EQ(Mode(file), 0600u) << file;
    for (const auto &folder : {Folder(), Folder() / "mms", Folder() / "mms/2026", Folder() / "mms/b"})
        EXPECT_EQ(Mode(folder), 0700u) << folder;
    // A picture's temporary file has ".tmp." in its name; after a successful store none may
    // remain.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(Folder()))
        EXPECT_EQ(entry.path().string().find(".tmp."), std::string::npos) << "left behind: " << entry.path();

    // The next run of the program.
    CTellaneSim next("127.0.0.1", m_sim.Port(), m_dispatcher, Options());
    // A new control remembers nothing of the earlier fetches and has to find the files on the
    // disk. The counts of 1 below cover all three asks.
    EXPECT_EQ(Paths(next.GetMmsData("77")), expected);
    for (const char *path : {"/mms/2026/a.png", "/mms/2026/photo.jpg", "/mms/b/photo"})
        EXPECT_EQ(m_sim.GetCount(path), 1u) << path;
    EXPECT_EQ(m_log.WarningCount(), 0u) << ::testing::PrintToString(m_log.Warnings());
}

// A picture that cannot be had is reported with an empty path and a WARN
// that names it; one refused for what it is is not fetched again, one that
// failed on the way is.
TEST_F(TellanePictureTest, APictureThatCannotBeHadHasAnEmptyPathAndAWarning)
{
    // A small limit, so that both sides of it can be served with short bodies.
    constexpr std::size_t kCap = 4096;
    struct Case {
        const char *label;
        std::string servicePath;
        int status;
        std::string body;
        const char *warning;
        // Is 1 when the bytes were stored or refused for what they are, 2 when the fetch failed
        // and is tried again, and 0 when the path is turned down before any request.
        size_t getsAfterTwoAsks;
    };
    // kPng has 25 bytes. The first body has 4121 and is refused; the second is filled up to
    // exactly 4096 and accepted, so the limit itself is still allowed.
    const Case cases[] = {
        {"over the cap", "/big.png", 200, kPng + std::string(kCap, 'x'), "refused: larger than 4096 bytes", 1},
        {"just at the cap", "/full.png", 200, kPng + std::string(kCap - kPng.size(), 'x'), nullptr, 1},
        {"no picture", "/page.png", 200, "<html>not found</html>", "bytes are no picture", 1},
        {"empty", "/empty.png", 200, "", "bytes are no picture", 1},
        {"missing on the service", "/gone.png", 404, "", "not fetched (HTTP 404)", 2},
        {"a path that names no file", "/../../home/user/.ssh/id_rsa", 200, kPng, "names no file", 0},
    };
    CTellaneSim tellane("127.0.0.1", m_sim.Port(), m_dispatcher, Options(kCap));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        m_sim.Serve(c.servicePath, c.body, c.status);
        Attachments({c.servicePath});
        // The log is shared by all cases. Remembering its length lets the checks look at the first
        // warning this case added.
        const size_t warningsBefore = m_log.WarningCount();
        const std::vector<std::string> first = Paths(tellane.GetMmsData("78"));
        const std::vector<std::string> second = Paths(tellane.GetMmsData("78"));
        EXPECT_EQ(first, second);
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(m_sim.GetCount(c.servicePath), c.getsAfterTwoAsks);
        const auto warnings = m_log.Warnings();
        if (!c.warning) {
            EXPECT_EQ(Contents(first[0]), c.body);
            EXPECT_EQ(warnings.size(), warningsBefore);
            continue;
        }
        EXPECT_EQ(first[0], "");
        // Fatal on purpose, because the lines below index the first new warning and need it to
        // exist.
        ASSERT_GT(warnings.size(), warningsBefore);
        EXPECT_NE(warnings[warningsBefore].find(c.warning), std::string::npos) << warnings[warningsBefore];
        EXPECT_NE(warnings[warningsBefore].find(c.servicePath), std::string::npos) << warnings[warningsBefore];
    }
    // Nothing of the refused pictures was left on the disk.
    size_t files = 0;
    // Files in the folder of the kept lists are left out. What remains is the one accepted
    // picture, full.png.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(Folder()))
        files += entry.is_regular_file() && entry.path().parent_path().filename() != kTellaneMmsListFolderName;
    EXPECT_EQ(files, 1u);

    // Without a folder for them, no picture is fetched.
    TellaneSimOptions bare = FastOptions(m_log);
    CTellaneSim without("127.0.0.1", m_sim.Port(), m_dispatcher, bare);
    Attachments({"/mms/other.png"});
    m_sim.Serve("/mms/other.png", kPng);
    // The attachment is still reported, just with an empty path, and the service is not asked for
    // the file.
    EXPECT_EQ(Paths(without.GetMmsData("79")), std::vector<std::string>{""});
    EXPECT_EQ(m_sim.GetCount("/mms/other.png"), 0u);
}

// The event worker fetches a received message's pictures before it hands the
// event on, so that the program's own ask finds them stored; a sent
// message's result and a short message fetch nothing.
TEST_F(TellanePictureTest, AReceivedMessagesPicturesAreStoredBeforeItsEventArrives)
{
    m_sim.Serve("/mms/in.png", kPng);
    Attachments({"/mms/in.png"});
    CTellaneSim tellane("127.0.0.1", m_sim.Port(), m_dispatcher, Options());
    // The third event alone must lead to a fetch. The second has 1 instead of 2 as its fifth
    // argument, and the first has "200" and 1 at the end where the others have "1200" and 2. All
    // three must reach the sink in any case.
    const std::vector<TellaneEvent> events = {
        MakeTellaneEvent<&ITellaneEvents::OnMMS>("0101", "0212345678", "결과", "90", 2, "200", 1),
        MakeTellaneEvent<&ITellaneEvents::OnMMS>("0101", "0212345678", "짧은 문자", "91", 1, "1200", 2),
        MakeTellaneEvent<&ITellaneEvents::OnMMS>("0101", "0212345678", "사진 문자", "92", 2, "1200", 2),
    };
    for (const TellaneEvent &event : events)
        m_sim.QueueEvent(event);
    // Read as soon as the picture message's event is there.
    std::optional<size_t> getsWhenDelivered;
    // The number of fetches is recorded the moment the last event is seen. Checked later, after
    // the test's own GetMmsData, a count of 1 would not tell who had fetched the picture.
    ASSERT_TRUE(m_pump.PumpUntil(m_sink, [&] {
        if (m_sink.Events().size() >= events.size() && !getsWhenDelivered)
            getsWhenDelivered = m_sim.GetCount("/mms/in.png");
        return getsWhenDelivered.has_value();
    }));
    EXPECT_EQ(m_sink.Events(), events);
    EXPECT_EQ(getsWhenDelivered, 1u);
    EXPECT_EQ(m_sim.CallCount("GetMmsData"), 1u) << "only the received picture message is asked for";
    // The program's own ask gets the stored file, and the count of fetches below stays at 1.
    EXPECT_EQ(Paths(tellane.GetMmsData("92")), std::vector<std::string>{(Folder() / "mms/in.png").string()});
    EXPECT_EQ(m_sim.GetCount("/mms/in.png"), 1u);
}

// While the service does not answer, a message whose attachments the
// control was told keeps them, with the pictures it stored: in the same run
// and in the next. A picture whose file is gone has an empty path; a
// message it was told nothing of, or told has no pictures, gets no answer.
TEST_F(TellanePictureTest, WhileTheServiceIsAwayTheKeptAttachmentsAnswerWithTheStoredPictures)
{
    m_sim.Serve("/mms/a.png", kPng);
    m_sim.Serve("/mms/b", kJpeg);
    m_sim.Serve("/mms/gone.png", kPng);
    const std::string a = (Folder() / "mms/a.png").string();
    const std::string b = (Folder() / "mms/b.jpg").string();
    // Holds what the service answered for each message, to be compared with what the control gives
    // once the service is away.
    std::map<std::string, HVDList> answered;
    auto first = std::make_unique<CTellaneSim>("127.0.0.1", m_sim.Port(), m_dispatcher, Options());
    // The canned reply is the same for any message number, so Attachments has to be called before
    // the ask it is meant for.
    const auto ask = [&](const std::string &no) { answered[no] = first->GetMmsData(no); };
    Attachments({"/mms/a.png", "/mms/b"});
    ask("77");
    Attachments({"/mms/gone.png"});
    ask("78");
    // Told pictures once, then that it has none any more.
    ask("80");
    // The second answer for message 80 takes back the first. The kept list has to go with it, or
    // the control would later report pictures the service has withdrawn.
    m_sim.Reply("GetMmsData", Json::Value(), 200);
    ask("80");
    EXPECT_EQ(Paths(answered["77"]), (std::vector<std::string>{a, b}));
    // Makes sure that the file was there, so that the removal below is what empties the path.
    ASSERT_EQ(Paths(answered["78"]), std::vector<std::string>{(Folder() / "mms/gone.png").string()});
    std::filesystem::remove(Folder() / "mms/gone.png");

    m_sim.Stop();
    struct Case {
        const char *label;
        std::string no;
        // No value means that no list is given at all. A vector with one empty text means that the
        // attachment is known but its picture is not there.
        std::optional<std::vector<std::string>> paths;
    };
    // "../77" differs from a valid number by a path step. It must not lead to the list kept for
    // message 77.
    const Case cases[] = {
        {"pictures stored", "77", std::vector<std::string>{a, b}},
        {"a picture's file gone", "78", std::vector<std::string>{""}},
        {"never told", "79", std::nullopt},
        {"told it has none", "80", std::nullopt},
        {"no message number", "../77", std::nullopt},
    };
    // The same run knew the gone file from its fetch.
    for (const char *run : {"the same run", "the next run"}) {
        SCOPED_TRACE(run);
        if (std::string(run) == "the next run")
            first = std::make_unique<CTellaneSim>("127.0.0.1", m_sim.Port(), m_dispatcher, Options());
        CTellaneSim &tellane = *first;
        for (const Case &c : cases) {
            SCOPED_TRACE(c.label);
            const HVDList list = tellane.GetMmsData(c.no);
            // The kept list comes with kTellaneErrLinkDown, so a list with a value does not mean
            // that the service has answered.
            EXPECT_EQ(tellane.GetLastResult(), kTellaneErrLinkDown);
            ASSERT_EQ(list.has_value(), c.paths.has_value());
            if (!list)
                continue;
            EXPECT_EQ(Paths(list), *c.paths);
            // Everything else as the service answered it.
            ASSERT_EQ(list->size(), answered[c.no]->size());
            // The path is blanked on both sides because it may differ, as for the removed file.
            // All other properties must equal the service's answer.
            for (size_t i = 0; i < list->size(); ++i) {
                HVDObject kept = (*list)[i];
                HVDObject service = (*answered[c.no])[i];
                kept.SetText("Path", "");
                service.SetText("Path", "");
                EXPECT_EQ(kept, service);
            }
        }
    }
    const auto warnings = m_log.Warnings();
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string &w) {
        return w.find("/mms/gone.png is not stored") != std::string::npos;
    })) << ::testing::PrintToString(warnings);
    // Covers the kept lists as well as the pictures: folders are 0700 and files 0600.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(Folder()))
        EXPECT_EQ(Mode(entry.path()), entry.is_directory() ? 0700u : 0600u) << entry.path();
}

// A kept list is read back as input from the disk: only the kept form of
// that message's attachments, within its bounds, is answered.
TEST(TellaneMmsList, OnlyAKeptListOfThatMessageWithinItsBoundsIsReadBack)
{
    const auto attachment = [](const std::string &path) {
        HVDObject obj(std::string(HVDMmsData::kTypeName));
        obj.SetText("DBID", "7700").SetNumber("Index", 1).SetText("Type", "image/png");
        obj.SetText("Name", "사진.png").SetText("Path", path);
        return obj;
    };
    // The second attachment has an empty path, which is a valid form and must survive writing and
    // reading.
    const std::vector<HVDObject> two = {attachment("/mms/a.png"), attachment("")};
    const std::string kept = FormatKeptMmsList("8000000001", two);
    std::string error;
    EXPECT_EQ(ParseKeptMmsList(kept, "8000000001", error), std::optional(two)) << error;

    // Replaces the first match. If the searched text is missing, the result is no kept list at
    // all, so a case does not run unnoticed on the unchanged text when the format changes.
    const auto replaced = [&](const std::string &from, const std::string &to) {
        std::string text = kept;
        const size_t at = text.find(from);
        return at == std::string::npos ? std::string("(no ") + from + ")" : text.replace(at, from.size(), to);
    };
    const auto many = [&](size_t n) {
        return FormatKeptMmsList("8000000001", std::vector<HVDObject>(n, attachment("/mms/a.png")));
    };
    // The five properties every attachment here has and the twelve extra ones make 17, one more
    // than the 16 allowed.
    HVDObject crowded = attachment("/mms/a.png");
    for (int i = 0; i < 12; ++i)
        crowded.SetNumber("extra" + std::to_string(i), i);
    struct Case {
        const char *label;
        std::string text;
        const char *why;
    };
    // The first case uses the unchanged text and is refused for the number it is asked for. The
    // last one is the valid text followed by blanks, so its length is what counts against it.
    const Case cases[] = {
        {"another message's", kept, "another message"},
        {"a climbing path", replaced("/mms/a.png", "/../../.ssh/id_rsa"), "names no picture"},
        {"a relative path", replaced("/mms/a.png", "mms/a.png"), "names no picture"},
        {"a path that is a number", replaced("\"/mms/a.png\"", "7"), "no \"Path\" text"},
        {"another kind of object", replaced("HVDMmsData", "HVDSmsData"), "not an HVDMmsData"},
        {"a property of another kind", replaced("\"Index\":1", "\"Index\":[1]"), "neither a text nor a number"},
        {"too many attachments", many(kTellaneMaxKeptAttachments + 1), "more than 32 attachments"},
        {"too many properties", FormatKeptMmsList("8000000001", {crowded}), "more than 16 properties"},
        {"no list", R"({"no":"8000000001"})", "not a kept list"},
        {"not JSON", kept.substr(0, kept.size() / 2), ""},
        {"too long", kept + std::string(kTellaneMaxKeptListBytes, ' '), ""},
    };
    // Exactly the highest number of attachments is still read; the table has the case with one
    // more.
    EXPECT_TRUE(ParseKeptMmsList(many(kTellaneMaxKeptAttachments), "8000000001", error)) << error;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared for each case, so a message left over from the case before cannot satisfy the
        // checks.
        error.clear();
        const std::string no = std::string(c.label) == "another message's" ? "8000000002" : "8000000001";
        EXPECT_EQ(ParseKeptMmsList(c.text, no, error), std::nullopt);
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

// Stop ends a picture fetch of the worker that the simulator holds open, as
// it ends a held poll, and reports no lost link.
TEST_F(TellanePictureTest, StopEndsAPictureFetchInProgress)
{
    // The attachments, the event and the hold are in place before the control is built, as its
    // worker starts on the event by itself and this test makes no call of its own.
    Attachments({"/mms/slow.png"});
    m_sim.QueueEvent(MakeTellaneEvent<&ITellaneEvents::OnMMS>("0101", "0212345678", "사진", "93", 2, "1200", 2));
    TellaneSimOptions options = Options();
    options.readTimeout = std::chrono::seconds(300);
    m_sim.HoldFiles(true);
    CTellaneSim tellane("127.0.0.1", m_sim.Port(), m_dispatcher, options);
    // Waits until the fetch hangs at the server, so Stop meets it in progress. With a read timeout
    // of 300 seconds, it has to be broken off and cannot just run out.
    ASSERT_TRUE(m_sim.WaitForHeldFile());
    tellane.Stop();
    // One request shows that the interrupted fetch was not tried again.
    EXPECT_EQ(m_sim.GetCount("/mms/slow.png"), 1u);
    // Whether the message's own event still arrives is left open; what must not be among the
    // events is a Connect report.
    m_dispatcher.Pump(m_sink);
    for (const TellaneEvent &event : m_sink.Events())
        EXPECT_NE(event.id, TellaneEventId::Connect) << "stopping is not a lost link";
}

} // namespace

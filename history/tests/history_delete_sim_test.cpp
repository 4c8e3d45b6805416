// Deletions by period through the facade against the simulator, cut short
// between the service's deletes and the commit of ours: by a stop thrown
// right after the service deleted a row, and by the program killed in the
// middle. Once the next run has logged in, the PC holds exactly what the
// service holds, and a second deletion deletes the rest of the period.
#include "history_delete.h"
#include "period_delete.h"

#include "CTellaneSim.h"
#include "DemoSeed.h"
#include "SimTestServer.h"
#include "TellaneDailyLog.h"
#include "deletes_under_way.h"
#include "schema_upgrade.h"
#include "service_test_util.h"
#include "sim_process.h"

#include <csignal>
#include <iostream>
#include <optional>
#include <set>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Every row the seeded histories and the demo account hold.
const PeriodDeleteFilter kWholePeriod{"2020-01-01", "2035-12-31", 0, "", "", true};

struct Stop {};

// What the delete asks of the service, as the main window's history host
// hands it to the facade. With cutAfter set, the run stops right after the
// service deleted that many rows, before the rows here are committed.
class FacadeDeletes final : public IHistoryDeleteService {
public:
    explicit FacadeDeletes(CTellaneService &svc, int nCutAfter = 0) : m_svc(svc), m_nCutAfter(nCutAfter) {}
    int GetCall(int64_t llCallLogNo, CCallLogTbData &detail) override
    {
        return m_svc.CallLog().Tellane_GetCallForDelete(llCallLogNo, detail);
    }
    int DelCall(int64_t llCallLogNo) override
    {
        int nErr = 0;
        return Done(m_svc.CallLog().Tellane_DelCall(llCallLogNo, &nErr));
    }
    int DelRecord(int64_t llCallLogNo) override
    {
        int nErr = 0;
        return m_svc.CallLog().Tellane_DelRecord(llCallLogNo, &nErr);
    }
    int DelSms(int64_t llSmsLogNo) override
    {
        int nErr = 0;
        return Done(m_svc.CallLog().Tellane_DelSms(llSmsLogNo, &nErr));
    }
    int FindSms(int64_t llSmsLogNo, bool &bHeld) override
    {
        return m_svc.CallLog().Tellane_GetSmsForDelete(llSmsLogNo, bHeld);
    }
    std::map<std::string, int> RecordSvcTypes() override { return m_svc.GetUserPhoneMap_RecordSvcType(); }
    std::map<std::string, int> RecordPermissions() override { return m_svc.GetUserPhoneMap_RecordPermission(); }

private:
    int Done(int nRet)
    {
        if (nRet == 0 && ++m_nDone == m_nCutAfter)
            throw Stop{};
        return nRet;
    }
    CTellaneService &m_svc;
    int m_nCutAfter;
    int m_nDone = 0;
};

// One run of the program over a folder: its control and its facade.
class ProgramRun {
public:
    ProgramRun(int port, ProgramFolder &prog) : m_prog(prog)
    {
        TellaneSimOptions o;
        o.connectTimeout = 1000ms;
        // A whole history's page on a busy machine: a bound, never reached
        // by a sound answer.
        o.readTimeout = 120000ms;
        o.eventWait = 200ms;
        o.retryDelay = 100ms;
        o.log = TellaneLogToDailyLog(prog.log);
        m_sim.emplace("127.0.0.1", port, m_events, o);
        CTellaneService::Environment env;
        env.strProgramFolder = prog.folder;
        env.strUserDataHome = (prog.dir.Path() / "data").string();
        env.strRegistryConfigHome = (prog.dir.Path() / "config").string();
        m_svc = std::make_unique<CTellaneService>(*m_sim, m_ui, prog.db, prog.log, env);
    }
    ~ProgramRun()
    {
        m_svc.reset();
        m_sim.reset();
    }

    // The login, pushing out one a killed run left at the service. False
    // when the login did not come.
    bool LogIn()
    {
        m_prog.db.SetUserID(hvsim::kDemoUser);
        int detail = 0;
        m_ui.answers.push_back(IServiceUi::MsgBoxAnswer::Yes);
        int nRet = m_svc->Tellane_Login(kServerTypeService, m_svc->GetServiceKey(), hvsim::kDemoUser,
                                        hvsim::kDemoPassword, &detail);
        if (nRet == kLoginRequestKickedOut)
            nRet = m_svc->Tellane_Login(kServerTypeService, m_svc->GetServiceKey(), hvsim::kDemoUser,
                                        hvsim::kDemoPassword, &detail);
        if (nRet != kLoginRequestAccepted || !PumpUntil([&] { return m_svc->IsLogined(); }))
            return false;
        m_svc->Reload_GetUserPhoneList();
        return true;
    }
    // The login and the loading as the main window runs it, with the
    // reading again of what an earlier run left owed.
    bool LogInAndLoad()
    {
        if (!LogIn())
            return false;
        m_svc->BeginSessionLoading();
        m_svc->NoteHistoryHealDue();
        m_svc->EndSessionLoading(hvsim::kDemoUser);
        m_svc->ReadAgainHistoriesSinceAbruptEnd();
        return true;
    }
    bool PumpUntil(const std::function<bool()> &done)
    {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        for (;;) {
            m_events.Pump(*m_svc);
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(10ms);
        }
    }
    CTellaneService &Svc() { return *m_svc; }
    ITellane &Control() { return *m_sim; }

private:
    ProgramFolder &m_prog;
    CTellaneEventDispatcher m_events;
    std::optional<CTellaneSim> m_sim;
    FakeServiceUi m_ui;
    std::unique_ptr<CTellaneService> m_svc;
};

// A history of either kind, on the service and here.
struct History {
    DeletedHistory kind;

    const char *Method() const { return kind == DeletedHistory::Calls ? "call DelCall " : "call DelSms "; }
    Json::Value Seed(int nRows) const
    {
        Json::Value seed(Json::objectValue);
        seed["calls"] = kind == DeletedHistory::Calls ? nRows : 0;
        seed["messages"] = kind == DeletedHistory::Messages ? nRows : 0;
        return seed;
    }
    bool Download(CTellaneService &svc) const
    {
        return kind == DeletedHistory::Calls ? svc.CallLog().Download_CallLogAll(1)
                                             : svc.CallLog().Download_SmsLogAll(1);
    }
    int ServiceCount(ITellane &control) const
    {
        return kind == DeletedHistory::Calls ? control.GetCallCount(1) : control.GetSmsCount(1);
    }
    // The numbers the service holds, in one list.
    std::set<int64_t> ServiceRows(ITellane &control) const
    {
        const HVDList list =
            kind == DeletedHistory::Calls ? control.GetCallList(1, 0, 30000) : control.GetSmsList(1, 0, 30000);
        std::set<int64_t> numbers;
        for (const HVDObject &record : list.value_or(std::vector<HVDObject>{}))
            numbers.insert(record.GetInt64("DBID"));
        return numbers;
    }
    // The period's rows here, as the window reads them.
    std::vector<int64_t> PeriodRows(CQDBManager &db) const
    {
        std::vector<int64_t> numbers;
        if (kind == DeletedHistory::Calls) {
            CCallLogTbDataList list;
            QueryPeriodCalls(db, kWholePeriod, list);
            for (const auto &call : list.m_listData)
                numbers.push_back(call->m_llCallLogNo);
        } else {
            QueryPeriodSms(db, kWholePeriod, numbers);
        }
        return numbers;
    }
    HistoryDeleteResult DeletePeriod(IHistoryDeleteService &service, CQDBManager &db, CDailyLog &log) const
    {
        CHistoryDeleter deleter(service, db, log);
        if (kind == DeletedHistory::Messages)
            return deleter.DeleteSms(PeriodRows(db), {});
        CCallLogTbDataList list;
        QueryPeriodCalls(db, kWholePeriod, list);
        std::vector<const CCallLogTbData *> calls;
        for (const auto &call : list.m_listData)
            calls.push_back(call.get());
        return deleter.DeleteCalls(calls, "CDateDeleteDlg::OnBnClickedbtndelete()", {});
    }
};

// A new connection to the data file, as a new run of the program opens it.
void ReopenDataFile(ProgramFolder &prog)
{
    prog.db.CloseDB();
    std::string error;
    ASSERT_TRUE(prog.db.OpenDB(prog.folder, "Halvick.dat", error)) << error;
    PrepareDatabaseAtStart(prog.db);
}

// After the next run's login: the period's rows here are exactly those the
// service holds, and no deletion is left to finish.
void ExpectTheServicesRows(const History &history, ProgramRun &run, CQDBManager &db, int nServiceRows)
{
    const std::vector<int64_t> here = history.PeriodRows(db);
    EXPECT_EQ(static_cast<int>(here.size()), nServiceRows);
    const std::set<int64_t> there = history.ServiceRows(run.Control());
    std::vector<int64_t> gone;
    for (const int64_t no : here)
        if (there.count(no) == 0)
            gone.push_back(no);
    EXPECT_TRUE(gone.empty()) << gone.size() << " rows here are gone from the service";
    EXPECT_TRUE(DeletesUnderWay(db, history.kind).empty());
    EXPECT_TRUE(run.Svc().Gaps().Empty()) << run.Svc().Gaps().Describe();
}

// The second deletion of the period deletes every row it reads, and the
// service and the PC are left without the period's rows: the service holds
// nServiceAfter rows of the kind.
void ExpectASecondDeletionDeletesTheRest(const History &history, ProgramFolder &prog, ProgramRun &run,
                                         int nServiceAfter)
{
    const int nHere = static_cast<int>(history.PeriodRows(prog.db).size());
    ASSERT_GT(nHere, 0);
    FacadeDeletes service(run.Svc());
    const HistoryDeleteResult again = history.DeletePeriod(service, prog.db, prog.log);
    EXPECT_EQ(again.nDeleted, nHere);
    EXPECT_EQ(again.nNotDeleted, 0);
    EXPECT_TRUE(history.PeriodRows(prog.db).empty());
    EXPECT_TRUE(DeletesUnderWay(prog.db, history.kind).empty());
    EXPECT_EQ(history.ServiceCount(run.Control()), nServiceAfter);
}

TEST(HistoryDeleteOnSimulator, ADeletionStoppedAfterTheServicesDeleteIsFinishedByTheNextLoginOrDeletion)
{
    std::signal(SIGPIPE, SIG_IGN);
    struct Case {
        const char *name;
        DeletedHistory kind;
        int nRows;
        // The run stops right after the service deleted this many rows.
        int nCutAfter;
        // The next run logs in before the period is deleted again.
        bool bLoginBetween;
    };
    const Case cases[] = {
        {"messages, the next login", DeletedHistory::Messages, 2000, 1250, true},
        {"messages, the next deletion", DeletedHistory::Messages, 2000, 1250, false},
        {"calls, the next login", DeletedHistory::Calls, 1200, 700, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const History history{c.kind};
        hvsim_test::TempFolder simDir;
        hvsim_test::SimTestServer server(simDir.Path());
        hvsim_test::SimClient admin(server.Port(), hvsim_test::kClientB);
        Json::Value seed = history.Seed(c.nRows);
        seed["user"] = hvsim::kDemoUser;
        ASSERT_EQ(admin.Admin("seed-history", seed).status, 200);
        ProgramFolder prog;
        PrepareDatabaseAtStart(prog.db);

        int nService = 0;
        std::size_t nPeriod = 0;
        {
            ProgramRun run(server.Port(), prog);
            ASSERT_TRUE(run.LogInAndLoad());
            ASSERT_TRUE(history.Download(run.Svc()));
            nService = history.ServiceCount(run.Control());
            nPeriod = history.PeriodRows(prog.db).size();
            ASSERT_GE(nPeriod, std::size_t(c.nRows));
            FacadeDeletes cut(run.Svc(), c.nCutAfter);
            EXPECT_THROW(history.DeletePeriod(cut, prog.db, prog.log), Stop);
            // The service deleted its rows; the batch in progress here did
            // not commit.
            EXPECT_EQ(history.ServiceCount(run.Control()), nService - c.nCutAfter);
            EXPECT_EQ(history.PeriodRows(prog.db).size(), nPeriod - c.nCutAfter / 500 * 500);
        }
        ReopenDataFile(prog);
        ProgramRun next(server.Port(), prog);
        if (c.bLoginBetween) {
            ASSERT_TRUE(next.LogInAndLoad());
            ExpectTheServicesRows(history, next, prog.db, static_cast<int>(nPeriod) - c.nCutAfter);
        } else {
            ASSERT_TRUE(next.LogIn());
        }
        ExpectASecondDeletionDeletesTheRest(history, prog, next, nService - static_cast<int>(nPeriod));
    }
}

// The program killed (SIGKILL) in the middle of a deletion by period,
// while the service deletes row after row: the next run's login leaves the
// PC holding exactly what the service holds.
TEST(HistoryDeleteOnSimulator, AProgramKilledInTheMiddleOfADeletionHoldsWhatTheServiceHoldsAfterItsNextLogin)
{
    std::signal(SIGPIPE, SIG_IGN);
    for (const History history : {History{DeletedHistory::Messages}, History{DeletedHistory::Calls}}) {
        SCOPED_TRACE(history.Method());
        hvsim_test::TempFolder simDir;
        main_window_test::SimProcess sim(simDir.Path() / "hvsim.db");
        ASSERT_GT(sim.Port(), 0);
        hvsim_test::SimClient admin(sim.Port(), hvsim_test::kClientB);
        Json::Value seed = history.Seed(5000);
        seed["user"] = hvsim::kDemoUser;
        ASSERT_EQ(admin.Admin("seed-history", seed).status, 200);
        ProgramFolder prog;
        PrepareDatabaseAtStart(prog.db);
        std::size_t nPeriod = 0;
        int nServiceBefore = 0;
        {
            ProgramRun run(sim.Port(), prog);
            ASSERT_TRUE(run.LogInAndLoad());
            ASSERT_TRUE(history.Download(run.Svc()));
            nPeriod = history.PeriodRows(prog.db).size();
            nServiceBefore = history.ServiceCount(run.Control());
            ASSERT_GE(nPeriod, 5000u);
        }
        prog.db.CloseDB();
        const int nDeletesBefore = sim.LogLinesWith(history.Method());

        // The program that deletes: a process of its own on the same folder.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::string error;
            if (!prog.db.OpenDB(prog.folder, "Halvick.dat", error))
                ::_exit(2);
            ProgramRun run(sim.Port(), prog);
            if (!run.LogInAndLoad())
                ::_exit(3);
            FacadeDeletes service(run.Svc());
            history.DeletePeriod(service, prog.db, prog.log);
            ::_exit(0);
        }
        // Killed once the service has deleted 1,250 rows for it.
        const auto deadline = std::chrono::steady_clock::now() + 180s;
        int status = 0;
        bool bExited = false;
        while (sim.LogLinesWith(history.Method()) < nDeletesBefore + 1250 &&
               std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                bExited = true;
                break;
            }
            std::this_thread::sleep_for(5ms);
        }
        if (!bExited) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        ASSERT_FALSE(bExited) << "the deleting program ended by itself: " << status;
        ASSERT_TRUE(WIFSIGNALED(status));

        ReopenDataFile(prog);
        const std::size_t nHereAfterKill = history.PeriodRows(prog.db).size();
        ProgramRun next(sim.Port(), prog);
        ASSERT_TRUE(next.LogInAndLoad());
        const int nService = history.ServiceCount(next.Control());
        const int nGone = nServiceBefore - nService;
        std::cout << history.Method() << ": the service deleted " << nGone << " of " << nPeriod
                  << "; the killed run left " << nHereAfterKill - (nPeriod - nGone)
                  << " of them here until the next login\n";
        EXPECT_GE(nGone, 1250);
        EXPECT_LT(nGone, static_cast<int>(nPeriod)) << "the kill came after the last row";
        ExpectTheServicesRows(history, next, prog.db, static_cast<int>(nPeriod) - nGone);
        ExpectASecondDeletionDeletesTheRest(history, prog, next, nServiceBefore - static_cast<int>(nPeriod));
    }
}

} // namespace

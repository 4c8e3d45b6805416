// The address-book facade against the simulator over the real control
// stand-in: two programs of one company share the shared book, each change
// of one reaches the other as events; the personal backup copy goes to the
// service and comes back; a hostile copy is refused and changes nothing.
#include "addressbook_test_util.h"

#include "CTellaneSim.h"
#include "DemoSeed.h"
#include "HttpServer.h"
#include "SeedTexts.h"
#include "ServiceUiIds.h"
#include "SimTestServer.h"
#include "TellaneDailyLog.h"

#include <algorithm>
#include <csignal>
#include <thread>

namespace {

using namespace std::chrono_literals;

TellaneSimOptions FastOptions(CDailyLog &log, std::chrono::milliseconds readTimeout)
{
    TellaneSimOptions o;
    o.connectTimeout = 1000ms;
    o.readTimeout = readTimeout;
    o.eventWait = 200ms;
    o.retryDelay = 100ms;
    o.log = TellaneLogToDailyLog(log);
    return o;
}

// One running program logged in as `user`, with the real retry and pacing.
struct Program {
    Program(int port, const std::string &user, std::chrono::milliseconds readTimeout = 3000ms)
        : sim("127.0.0.1", port, events, FastOptions(prog.log, readTimeout)), svc(sim, ui, prog.db, prog.log, Env())
    {
        ui.userId = user;
        svc.Addressbook().SetAddressbookUi(&abUi);
        int detail = 0;
        if (svc.Tellane_Login(kServerTypeService, svc.GetServiceKey(), user, "demo1234!", &detail) != 0 ||
            !PumpUntil([this] { return svc.IsLogined(); }))
            throw std::runtime_error("login of " + user + " failed");
    }
    CTellaneService::Environment Env()
    {
        CTellaneService::Environment env;
        env.strProgramFolder = prog.folder;
        env.strUserDataHome = (prog.dir.Path() / "data").string();
        env.strRegistryConfigHome = (prog.dir.Path() / "config").string();
        return env;
    }
    bool PumpUntil(const std::function<bool()> &done, std::chrono::seconds limit = 20s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            events.Pump(svc);
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(10ms);
        }
    }
    int SyncTimersArmed() const
    {
        return static_cast<int>(std::count_if(ui.timersSet.begin(), ui.timersSet.end(),
                                              [](const auto &t) { return t.first == TIMER_SYNC_ADDRESSBOOK; }));
    }
    // The address-book timer as the main window runs it: each time the
    // program arms it, it comes after the delay the program asked for, while
    // the events go on arriving. True once done() holds.
    bool RunSyncTimerUntil(const std::function<bool()> &done, std::chrono::seconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        constexpr auto kUnarmed = std::chrono::steady_clock::time_point::max();
        std::size_t nextSet = 0;
        auto due = kUnarmed;
        for (;;) {
            events.Pump(svc);
            if (done())
                return true;
            const auto now = std::chrono::steady_clock::now();
            if (now > deadline)
                return false;
            for (; due == kUnarmed && nextSet < ui.timersSet.size(); ++nextSet)
                if (ui.timersSet[nextSet].first == TIMER_SYNC_ADDRESSBOOK)
                    due = now + std::chrono::milliseconds(ui.timersSet[nextSet].second);
            if (now >= due) {
                due = kUnarmed;
                svc.Addressbook().Sync().OnTimer_SyncAddressbook();
                continue;
            }
            std::this_thread::sleep_for(10ms);
        }
    }
    int Count(int kind)
    {
        int n = 0;
        prog.db.Address_GetCount(kind, -1, &n);
        return n;
    }

    ProgramFolder prog;
    CTellaneEventDispatcher events;
    CTellaneSim sim;
    FakeServiceUi ui;
    FakeAddressbookUi abUi;
    CTellaneService svc;
};

class AddressSimulator : public ::testing::Test {
protected:
    AddressSimulator() : server(simDir.Path()), admin(server.Port(), hvsim_test::kClientB)
    {
        std::signal(SIGPIPE, SIG_IGN);
        Json::Value second(Json::objectValue);
        second["user"] = "demo02";
        second["password"] = "demo1234!";
        if (admin.Admin("add-account", second).status != 200)
            throw std::runtime_error("second account");
    }
    int AdminCommand(const std::string &command, Json::Value body) { return admin.Admin(command, body).status; }

    hvsim_test::TempFolder simDir;
    hvsim_test::SimTestServer server;
    hvsim_test::SimClient admin;
};

TEST_F(AddressSimulator, ABurstOfAnotherProgramsChangesArrivesAsOneBatch)
{
    Program first(server.Port(), hvsim::kDemoUser);
    Program second(server.Port(), "demo02");

    // The second program adds three shared entries, changes one and deletes
    // one, each paced as the service asks (real time).
    std::vector<CAddressTbData> entries(3);
    CAddressbookService::EntryList list;
    for (int i = 0; i < 3; ++i) {
        entries[i].m_nAgType = 2;
        entries[i].m_strArName = "공유" + std::to_string(i);
        entries[i].m_strMobilePhone = "0101234000" + std::to_string(i);
        list.push_back(&entries[i]);
    }
    const auto start = std::chrono::steady_clock::now();
    int nPrivate = 0, nPublic = 0, nResult = 0;
    ASSERT_EQ(second.svc.Addressbook().AddrMng_Address_Add(list, &nPrivate, &nPublic, &nResult), kAddrOk);
    EXPECT_EQ(nPublic, 3);
    entries[0].m_strArName = "바뀐이름";
    ASSERT_EQ(second.svc.Addressbook().AddrMng_Address_Mod(&entries[0], &nResult), kAddrOk);
    CAddressTbData gone = entries[2];
    bool bCancelled = false;
    ASSERT_EQ(second.svc.Addressbook().AddrMng_Address_Del({&gone}, &nPrivate, &nPublic, &nResult, &bCancelled),
              kAddrOk);
    // Four paced requests of 700 ms and one of 100 ms at least.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 2900ms);
    EXPECT_EQ(second.Count(2), 2);

    // The first program gets the five events; the first one armed the timer.
    ASSERT_TRUE(first.PumpUntil([&] { return first.svc.Addressbook().Sync().QueuedCount() == 5; }));
    EXPECT_EQ(first.SyncTimersArmed(), 1);
    first.svc.Addressbook().Sync().OnTimer_SyncAddressbook();
    EXPECT_EQ(first.Count(2), 2);
    CAddressTbData stored;
    first.prog.db.Address_Get(2, entries[0].m_llArNo, &stored);
    EXPECT_EQ(stored.m_strArName, "바뀐이름");
    EXPECT_EQ(first.abUi.reloads, std::vector<bool>{false});

    // An entry changed elsewhere (the admin plays a third program).
    Json::Value change(Json::objectValue);
    change["user"] = hvsim::kDemoUser;
    change["mode"] = 0;
    change["name"] = "밖에서";
    ASSERT_EQ(AdminCommand("change-address", change), 200);
    ASSERT_TRUE(first.PumpUntil([&] { return first.svc.Addressbook().Sync().QueuedCount() == 1; }));
    first.svc.Addressbook().Sync().OnTimer_SyncAddressbook();
    EXPECT_EQ(first.Count(2), 3);
}

TEST_F(AddressSimulator, TransientRefusalsAreRetried)
{
    Program first(server.Port(), hvsim::kDemoUser);
    Json::Value refuse(Json::objectValue);
    refuse["user"] = hvsim::kDemoUser;
    refuse["count"] = 1;
    ASSERT_EQ(AdminCommand("refuse-address-requests", refuse), 200);
    CAddressTbData e;
    e.m_nAgType = 2;
    e.m_strArName = "재시도";
    int nResult = 0;
    ASSERT_EQ(first.svc.Addressbook().AddrMng_Address_Add(&e, &nResult), kAddrOk);
    EXPECT_GE(e.m_llArNo, 100001);
    EXPECT_NE(first.prog.ReadLog().find("연속실패=1"), std::string::npos);
}

TEST_F(AddressSimulator, PersonalBackupGoesToTheServiceAndComesBack)
{
    Program first(server.Port(), hvsim::kDemoUser);
    CAddressGroupTbData g;
    g.m_nAgType = 1;
    g.m_llAgNo = 3;
    g.m_strAgName = "가족";
    ASSERT_EQ(first.prog.db.AddressGroup_Add(g), 0);
    CAddressTbData e;
    e.m_nAgType = 1;
    e.m_llAgNo = 3;
    e.m_llArNo = 8;
    e.m_strArName = "엄마";
    e.m_strMobilePhone = "01099998888";
    e.m_strRelatedName = "가족";
    ASSERT_EQ(first.prog.db.Address_Add(e), 0);

    first.svc.Addressbook().AddMng_Address_ExportToCloud();
    ASSERT_TRUE(first.abUi.confirm);
    first.abUi.confirm(1);
    EXPECT_EQ(first.ui.boxes.back().text, "개인 주소록 백업을 완료하였습니다.");

    // A personal row added after the backup goes at the restore.
    e.m_llArNo = 9;
    e.m_strArName = "나중";
    ASSERT_EQ(first.prog.db.Address_Add(e), 0);
    first.abUi.confirm = nullptr;
    first.svc.Addressbook().AddMng_Address_ImportFromCloud();
    ASSERT_TRUE(first.abUi.confirm);
    EXPECT_EQ(first.abUi.shown.back().rfind("restore 1 hvsim ", 0), 0u);
    first.abUi.confirm(1);
    EXPECT_EQ(first.ui.boxes.back().text, "개인 주소록 복원을 완료하였습니다.");
    EXPECT_EQ(first.Count(1), 1);
    CAddressTbData restored;
    first.prog.db.Address_Get(1, 8, &restored);
    EXPECT_EQ(restored.m_strArName, "엄마");
    EXPECT_EQ(restored.m_llAgNo, 3);
    EXPECT_EQ(restored.m_strMobilePhone, "01099998888");
}

// The personal book's entries, nGroups groups shared out among them; with
// bFull every text at the entry window's limit (Korean, the kind that takes
// the most room in the backup document).
void FillPersonalBook(CQDBManager &db, int nEntries, int nGroups, bool bFull)
{
    CDbTransaction tx(db, "FillPersonalBook");
    for (int g = 1; g <= nGroups; ++g) {
        CAddressGroupTbData group;
        group.m_nAgType = 1;
        group.m_llAgNo = g;
        group.m_strAgName = hvsim::KoreanSeedText(30, g);
        ASSERT_EQ(db.AddressGroup_Add(group), 0);
    }
    for (int i = 1; i <= nEntries; ++i) {
        CAddressTbData e;
        e.m_nAgType = 1;
        e.m_llAgNo = nGroups == 0 ? 0 : 1 + i % nGroups;
        e.m_llArNo = i;
        const std::string number = std::to_string(i);
        e.m_strMobilePhone = "010" + std::string(10 - number.size(), '0') + number;
        if (!bFull) {
            e.m_strArName = "연락처 " + number;
            ASSERT_EQ(db.Address_Add(e), 0);
            continue;
        }
        e.m_strArName = hvsim::KoreanSeedText(30 - number.size(), i) + number;
        e.m_strOfficePhone = e.m_strHomePhone = e.m_strFaxPhone = e.m_strMobilePhone;
        e.m_strCompany = hvsim::KoreanSeedText(100, i);
        e.m_strTeam = hvsim::KoreanSeedText(100, i + 1);
        e.m_strTitle = hvsim::KoreanSeedText(50, i + 2);
        e.m_strBusiness = hvsim::KoreanSeedText(100, i + 3);
        e.m_strZipCode = "123456";
        e.m_strAddress = hvsim::KoreanSeedText(100, i + 4);
        e.m_strEMail = hvsim::KoreanSeedText(100, i + 5);
        e.m_strMemo = hvsim::KoreanSeedText(256, i + 6);
        e.m_strBirthday = "19800101";
        e.m_strRelatedName = hvsim::KoreanSeedText(50, i + 7);
        e.m_strHowKnow = hvsim::KoreanSeedText(256, i + 8);
        e.m_strRecommender = hvsim::KoreanSeedText(100, i + 9);
        e.m_strFavority = hvsim::KoreanSeedText(256, i + 10);
        ASSERT_EQ(db.Address_Add(e), 0);
    }
    ASSERT_TRUE(tx.Commit());
}

// The largest book the service backs up, every text at its limit: the
// backup document travels whole, and the restore brings every entry back
// with its texts.
TEST_F(AddressSimulator, APersonalBookOfTenThousandEntriesIsBackedUpAndRestoredWhole)
{
    Program first(server.Port(), hvsim::kDemoUser);
    ASSERT_NO_FATAL_FAILURE(FillPersonalBook(first.prog.db, 10000, 10, true));
    CAddressTbData before;
    ASSERT_EQ(first.prog.db.Address_Get(1, 9999, &before), 0);

    first.svc.Addressbook().AddMng_Address_ExportToCloud();
    ASSERT_TRUE(first.abUi.confirm);
    first.abUi.confirm(1);
    EXPECT_EQ(first.ui.boxes.back().text, "개인 주소록 백업을 완료하였습니다.");

    ASSERT_EQ(first.prog.db.Address_DelAll(1), 0);
    first.abUi.confirm = nullptr;
    first.svc.Addressbook().AddMng_Address_ImportFromCloud();
    ASSERT_TRUE(first.abUi.confirm);
    EXPECT_EQ(first.abUi.shown.back().rfind("restore 10000 hvsim ", 0), 0u) << first.abUi.shown.back();
    first.abUi.confirm(1);
    EXPECT_EQ(first.ui.boxes.back().text, "개인 주소록 복원을 완료하였습니다.");
    EXPECT_EQ(first.Count(1), 10000);
    CAddressTbData after;
    ASSERT_EQ(first.prog.db.Address_Get(1, 9999, &after), 0);
    EXPECT_EQ(after.m_llAgNo, before.m_llAgNo);
    for (const auto &[text, restored] : {std::pair{before.m_strArName, after.m_strArName},
                                         {before.m_strFaxPhone, after.m_strFaxPhone},
                                         {before.m_strCompany, after.m_strCompany},
                                         {before.m_strMemo, after.m_strMemo},
                                         {before.m_strHowKnow, after.m_strHowKnow},
                                         {before.m_strFavority, after.m_strFavority}})
        EXPECT_EQ(restored, text);
}

// A personal book at its own limit goes to the service, which refuses to
// keep more than 10000 entries and says so; the program does not refuse the
// document as too long.
TEST_F(AddressSimulator, APersonalBookAtItsLimitIsRefusedByTheServiceWithItsOwnWord)
{
    Program first(server.Port(), hvsim::kDemoUser);
    ASSERT_NO_FATAL_FAILURE(FillPersonalBook(first.prog.db, 30000, 0, false));
    first.svc.Addressbook().AddMng_Address_ExportToCloud();
    ASSERT_TRUE(first.abUi.confirm);
    first.abUi.confirm(1);
    EXPECT_EQ(first.ui.boxes.back().text,
              "개인 주소록 백업을 실패하였습니다.\n개인주소록은 최대 10000건까지 백업이 가능합니다.\n\n오류 코드: "
              "400(400)");
}

TEST_F(AddressSimulator, HostileOrMalformedCopiesAreRefusedAndChangeNothing)
{
    Program first(server.Port(), hvsim::kDemoUser);
    CAddressTbData e;
    e.m_nAgType = 1;
    e.m_llArNo = 8;
    e.m_strArName = "그대로";
    ASSERT_EQ(first.prog.db.Address_Add(e), 0);

    std::string deep = "<contact><address_data><item><ad_seqno>";
    for (int i = 0; i < 200; ++i)
        deep += "<x>";
    const std::string copies[] = {
        "<!DOCTYPE contact [<!ENTITY a \"aaaaaaaaaa\">]><contact><address_data/></contact>",
        deep,
        "<contact><address_data><item x=\"" + std::string(100000, 'a') + "\"/></address_data></contact>",
        "<contact><address_data><item><ad_seqno>1</ad_seqno><ad_mnumber>65009</ad_mnumber></item>"
        "</address_data></contact>",
        "<contact><address_data>",
        "<other/>",
    };
    for (const std::string &xml : copies) {
        Json::Value plant(Json::objectValue);
        plant["user"] = hvsim::kDemoUser;
        plant["xml"] = xml;
        ASSERT_EQ(AdminCommand("set-address-backup", plant), 200);
        first.abUi.confirm = nullptr;
        first.svc.Addressbook().AddMng_Address_ImportFromCloud();
        ASSERT_TRUE(first.abUi.confirm);
        first.abUi.confirm(1);
        EXPECT_EQ(first.ui.boxes.back().text, "복원에 실패하였습니다.\n복원 데이터에 오류가 있습니다.");
        EXPECT_EQ(first.Count(1), 1);
    }
    // Sent by a program, the same texts are refused at once.
    EXPECT_EQ(first.sim.AddressXmlImport(6, copies[0]), 401);

    // Without the backup right nothing is asked of the service.
    Json::Value rights(Json::objectValue);
    rights["user"] = hvsim::kDemoUser;
    rights["bits"] = 3;
    ASSERT_EQ(AdminCommand("set-addressbook-auth", rights), 200);
    first.abUi.shown.clear();
    first.svc.Addressbook().AddMng_Address_ImportFromCloud();
    EXPECT_TRUE(first.abUi.shown.empty());
    EXPECT_EQ(first.ui.boxes.back().text, "현재 이용할 수 없는 기능입니다.\n관리자에게 문의해주시기 바랍니다.");
}

TEST_F(AddressSimulator, ResendStreamsTheWholeBookAsEvents)
{
    Json::Value seed(Json::objectValue);
    seed["user"] = hvsim::kDemoUser;
    seed["count"] = 5000;
    ASSERT_EQ(AdminCommand("seed-addresses", seed), 200);
    // The service sends the whole book's events before it answers the
    // request, and the program counts the service's book with requests of
    // the whole book: on a busy machine either takes seconds, more than the
    // short waits of the other cases.
    Program first(server.Port(), hvsim::kDemoUser, 30000ms);
    ASSERT_EQ(first.svc.Addressbook().Tellane_ReSyncAddress(2, false), 0);
    ASSERT_TRUE(first.PumpUntil([&] { return first.svc.Addressbook().Sync().QueuedCount() == 5000; }, 60s));
    EXPECT_EQ(first.SyncTimersArmed(), 1);
    // The first turn gathers the stream aside and leaves the stored book.
    first.svc.Addressbook().Sync().OnTimer_SyncAddressbook();
    EXPECT_EQ(first.Count(2), 0);
    // The timer comes again until a turn finds the stream quiet and the
    // gathered book whole against the service's; only then does the stored
    // book make way for it, and the re-download ends.
    EXPECT_TRUE(first.RunSyncTimerUntil([&] { return !first.svc.Addressbook().IsRedownloadPending(2); }, 120s));
    EXPECT_EQ(first.Count(2), 5000);
    EXPECT_TRUE(first.ui.boxes.empty()) << first.ui.boxes.front().text;
}

} // namespace

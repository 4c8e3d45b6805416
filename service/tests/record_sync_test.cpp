// The recording records the service streams: written to the work file in the
// user's data folder, applied on the timer, kept for a later apply when they
// cannot be applied yet.
#include "service_test_util.h"

#include "CRecordService.h"
#include "ServiceUiIds.h"
#include "UserDataFolder.h"
#include "schema_upgrade.h"

#include <fstream>
#include <set>
#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;

// The call look-up installed here answers from the fixture's own fields, which it reads at the
// time of the call, so a test can change them between events. Restart() makes a new service
// without this look-up; a test that restarts has to install it again.
class RecordSyncTest : public ServiceTest {
protected:
    RecordSyncTest()
    {
        PrepareDatabaseAtStart(m_prog.db);
        m_prog.db.SetUserID("demo01");
        m_svc->SetCallFetcher([this](int64_t no, CCallLogTbData &rec) {
            // Refused calls count too, so m_fetches tells how often the service was asked, not how
            // often it answered.
            ++m_fetches;
            if (!m_serviceCalls.count(no))
                return -1;
            rec.m_strUserID = "demo01";
            rec.m_llCallLogNo = no;
            rec.m_nCallDirect = 2;
            rec.m_nCallKind = 1;
            rec.m_nAiMemo = m_aiMemo;
            rec.m_strCallTime = Stamp(m_now - m_callAge);
            rec.m_strCallerPhone = "01011112222";
            rec.m_strCalleePhone = "0212345678";
            return 0;
        });
    }

    // Built from the DataHome() that Env() hands to the service, so test and service look at the
    // same file.
    std::string FilePath() const { return SyncRecordDataFileOf(DataHome().string()); }

    // Local "YYYY-MM-DD HH:MM:SS".
    static std::string Stamp(std::chrono::system_clock::time_point when)
    {
        const std::time_t t = std::chrono::system_clock::to_time_t(when);
        std::tm tm{};
        localtime_r(&t, &tm);
        char buf[32];
        std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
        return buf;
    }

    // One record as file text, lasting one minute. The last character of the CSV, its line end, is
    // cut off because WriteFile() adds one and FileLines() returns lines without it; otherwise
    // comparisons with the file would fail.
    std::string Line(int64_t call, int id, std::chrono::system_clock::time_point begin) const
    {
        CRecordLogTbData rec;
        rec.m_llCallLogNo = call;
        rec.m_nRecordingId = id;
        rec.m_strBeginTime = Stamp(begin);
        rec.m_strEndTime = Stamp(begin + 1min);
        rec.m_nSource = 1;
        std::string line = rec.SaveAsCsv();
        line.pop_back();
        return line;
    }

    void WriteFile(const std::vector<std::string> &lines)
    {
        std::filesystem::create_directories(std::filesystem::path(FilePath()).parent_path());
        std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
        for (const std::string &l : lines)
            out << l << "\n";
    }

    // A missing file gives an empty list just as an empty file does, so tests check exists() where
    // the difference matters.
    std::vector<std::string> FileLines()
    {
        std::vector<std::string> lines;
        std::ifstream in(FilePath());
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        return lines;
    }

    int RecordRows(int64_t call)
    {
        CRecordLogTbDataList list;
        EXPECT_EQ(m_prog.db.RecordLog_GetList(call, list), DBRET_OK);
        return list.GetCount();
    }

    // -1 means the call has no row: the look-up is expected to answer DBRET_OK for it too, and the
    // number in rec then differs from the one asked for.
    int IsRecordFile(int64_t call)
    {
        CCallLogTbData rec;
        EXPECT_EQ(m_prog.db.CallLog_Get(call, rec), DBRET_OK);
        return rec.m_llCallLogNo == call ? rec.m_bIsRecordFile : -1;
    }

    std::set<int64_t> m_serviceCalls;
    int m_fetches = 0;
    int m_aiMemo = 0;
    std::chrono::minutes m_callAge{60};
};

TEST_F(RecordSyncTest, EventsAreWrittenPrivatelyAndAppliedOnTheTimer)
{
    m_serviceCalls = {101, 102};
    // The text has a line break inside, so the two lines counted below also show that it does not
    // split the record.
    FireAndPump<&ITellaneEvents::OnSyncRecord>(0, std::string("101"), 0, Stamp(m_now - 1h), Stamp(m_now - 59min), 1,
                                               std::string("{\"a\":1,\n\"b\":2}"));
    FireAndPump<&ITellaneEvents::OnSyncRecord>(0, std::string("102"), 1, Stamp(m_now - 1h), Stamp(m_now - 59min), 1,
                                               std::string(""));
    ASSERT_EQ(FileLines().size(), 2u);
    struct stat st {};
    ASSERT_EQ(::stat(FilePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(m_svc->Records().GetSyncRecordAddCount(), 2);
    ASSERT_FALSE(m_ui.timersSet.empty());
    EXPECT_EQ(m_ui.timersSet.back(), std::make_pair(TIMER_SYNC_RECORD, 1500));
    EXPECT_EQ(std::count(m_ui.timersKilled.begin(), m_ui.timersKilled.end(), TIMER_REFRESH_CALLLOG), 2);

    // The fake windows only note timers, so the test plays the timer's part itself.
    m_svc->Records().OnTimer_SyncRecord();
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    EXPECT_EQ(RecordRows(101), 1);
    EXPECT_EQ(RecordRows(102), 1);
    EXPECT_EQ(IsRecordFile(101), 1);
    EXPECT_EQ(m_ui.timersSet.back(), std::make_pair(TIMER_REFRESH_CALLLOG, 200));
    EXPECT_EQ(m_svc->Records().GetSyncRecordAddCount(), 0);
}

TEST_F(RecordSyncTest, LinesThatCannotBeAppliedYetStayForTheNextApplyUpToSevenDays)
{
    // Call 201 is missing from m_serviceCalls, so its record can be applied only through this
    // local row.
    CCallLogTbData local;
    local.m_llCallLogNo = 201;
    local.m_nCallDirect = 2;
    local.m_strCallTime = Stamp(m_now - 2h);
    ASSERT_EQ(m_prog.db.CallLog_Add(local), DBRET_OK);
    m_serviceCalls = {202};

    struct Case {
        const char *name;
        std::string line;
        bool applied; // a RecordLog row
        bool kept;    // still in the file
    };
    // Around the seven day limit, 203 at six days stays and 205 at eight days is dropped, though
    // the service gives neither call. The record of call 204 names 30 February, and the one after
    // it has call number 0; waiting would not help these, so they go at once.
    const std::vector<Case> cases = {
        {"call stored locally", Line(201, 0, m_now - 2h), true, false},
        {"call fetched from the service", Line(202, 0, m_now - 3h), true, false},
        {"call the service cannot give yet", Line(203, 0, m_now - 6 * 24h), false, true},
        {"unparsable", "garbage without fields", false, false},
        {"bad begin time", ",204,0,2024-02-30 10:00:00,2024-02-30 10:01:00,1,", false, false},
        {"no call number", ",0,0," + Stamp(m_now) + "," + Stamp(m_now) + ",1,", false, false},
        {"unfetchable and older than seven days", Line(205, 0, m_now - 8 * 24h), false, false},
    };
    std::vector<std::string> lines;
    for (const Case &c : cases)
        lines.push_back(c.line);
    WriteFile(lines);

    m_svc->Records().InsertRecordDataFromFile();

    const std::vector<std::string> left = FileLines();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CRecordLogTbData rec;
        if (rec.LoadFromCsv(c.line.c_str()) && rec.m_llCallLogNo > 0) {
            EXPECT_EQ(RecordRows(rec.m_llCallLogNo), c.applied ? 1 : 0);
        }
        // Whole lines are compared, so a kept record has to be in the file unchanged and once.
        EXPECT_EQ(std::count(left.begin(), left.end(), c.line), c.kept ? 1 : 0);
    }
    EXPECT_EQ(IsRecordFile(201), 1);
    EXPECT_EQ(IsRecordFile(202), 1);
    EXPECT_EQ(IsRecordFile(203), -1);
    EXPECT_EQ(m_svc->Records().GetSyncRecordInsertCount(), 0); // reset after the apply
    EXPECT_NE(m_prog.ReadLog().find("WARN"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(FilePath().c_str(), &st), 0);
    // WriteFile() made the file with default permissions, so the apply that keeps the line of call
    // 203 has to narrow them.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Once the service has the call, the next apply takes the kept line.
    m_serviceCalls.insert(203);
    m_svc->Records().InsertRecordDataFromFile();
    EXPECT_EQ(RecordRows(203), 1);
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(RecordSyncTest, AFileLeftByAnEarlierRunIsAppliedBeforeTheFirstNewRecord)
{
    m_serviceCalls = {301, 302};
    WriteFile({Line(301, 0, m_now - 1h)});
    FireAndPump<&ITellaneEvents::OnSyncRecord>(0, std::string("302"), 0, Stamp(m_now - 1h), Stamp(m_now - 59min), 1,
                                               std::string(""));
    EXPECT_EQ(RecordRows(301), 1);
    EXPECT_EQ(RecordRows(302), 0);
    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), 1u);
    // The commas make 302 match as a whole field, not as part of a longer number.
    EXPECT_NE(lines[0].find(",302,"), std::string::npos);
}

TEST_F(RecordSyncTest, ARecordWhoseCallTheServiceCannotGiveWritesNothing)
{
    FireAndPump<&ITellaneEvents::OnSyncRecord>(0, std::string("401"), 0, Stamp(m_now), Stamp(m_now), 1,
                                               std::string(""));
    // 12x is no call number and has to be refused before the look-up; the one fetch counted below
    // belongs to 401.
    FireAndPump<&ITellaneEvents::OnSyncRecord>(0, std::string("12x"), 0, Stamp(m_now), Stamp(m_now), 1,
                                               std::string(""));
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    EXPECT_EQ(m_fetches, 1);
}

// Counts memo popups and answers the transcript window questions as if no such window were open.
class CountingPopups : public IRecordUi {
public:
    void ShowAiMemoPopup(const CCallLogTbData &, const std::string &) override { ++popups; }
    bool AIScript_Exists() override { return false; }
    bool AIScript_Shows(int64_t, int) override { return false; }
    bool AIScript_IsSaving() override { return false; }
    void AIScript_BringToFront() override {}
    void AIScript_Open(const AIScriptWindowFields &) override {}
    int popups = 0;
};

TEST_F(RecordSyncTest, ATranscriptMemoOfARecentCallPopsUp)
{
    struct Case {
        int aiMemo;
        std::chrono::minutes age;
        int popups;
    };
    // The limit is ten minutes, exclusive: 9 pops up and 10 does not. A call stamped five minutes
    // ahead of the clock, age -5, still counts as recent, and without the memo flag even a one
    // minute old call stays quiet.
    const Case cases[] = {{1, 9min, 1}, {1, 10min, 0}, {1, -5min, 1}, {0, 1min, 0}};
    int64_t call = 500;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.aiMemo << " " << c.age.count());
        CountingPopups popups;
        m_svc->SetRecordUi(&popups);
        m_aiMemo = c.aiMemo;
        m_callAge = c.age;
        // Each case takes a new number, 501 to 504, so none finds a call row left by the case
        // before.
        m_serviceCalls.insert(++call);
        FireAndPump<&ITellaneEvents::OnSyncRecord>(0, std::to_string(call), 0, Stamp(m_now), Stamp(m_now), 1,
                                                   std::string(""));
        EXPECT_EQ(popups.popups, c.popups);
        // popups ends with this pass of the loop, so the service must let go of its address first.
        m_svc->SetRecordUi(nullptr);
    }
}

} // namespace

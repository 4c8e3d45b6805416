#include "CUserData_GetImportList.h"
#include "IUserDataRestoreHost.h"
#include "fake_restore_host.h"
#include "restore_csv.h"
#include "restore_records.h"

#include "CQDBManager.h"
#include "cp949.h"
#include "daily_log.h"
#include "text_util.h"
#include "db_fixture.h"
#include "write_lock_held.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <thread>
#include <vector>

namespace {


class RestoreTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "kim'o");
        m_host = std::make_unique<FakeRestoreHost>(&m_db, m_folder + "AddressbookImport.dat");
    }
    std::string Csv(const std::vector<std::string> &lines)
    {
        const std::string path = m_folder + "backup.csv";
        WriteCsv(path, lines);
        return path;
    }
    CQDBManager m_db;
    std::unique_ptr<FakeRestoreHost> m_host;
};

// Every number field the restores read is its digits alone: a minus sign
// goes with the other non-digits, so "-1" reads as 1.
TEST(RestoreRecords, EveryNumberFieldIsReadFromItsDigitsAlone)
{
    const TodoRestoreScreen screen{1000, 700, 6 * 1000 + 4, "now"};
    const auto todo = [&](const char *x, const char *y, const char *w, const char *h, const char *c) {
        return TodoMemoFromRecord({"m", x, y, w, h, c, "t"}, screen);
    };
    const auto memo = [](const char *peer, const char *call) {
        return CallMemoFromRecord({"0701", peer, "", "", "", "", "", "1", call});
    };
    struct Case {
        const char *field;
        std::function<int64_t()> read;
        int64_t expected;
    };
    const Case cases[] = {
        {"X 좌표", [&] { return todo("-1", "20", "300", "250", "1").m_nPosX; }, 1},
        {"Y 좌표", [&] { return todo("10", "-5", "300", "250", "1").m_nPosY; }, 5},
        {"너비", [&] { return todo("10", "20", "-300", "250", "1").m_nWidth; }, 300},
        {"높이", [&] { return todo("10", "20", "300", "-250", "1").m_nHeight; }, 250},
        {"색상", [&] { return todo("10", "20", "300", "250", "-1").m_nBgColorIdx; }, 1},
        {"색상 beyond 5, from the clock", [&] { return todo("10", "20", "300", "250", "-6").m_nBgColorIdx; }, 4},
        {"X 좌표 beyond an int", [&] { return todo("99999999999", "20", "300", "250", "1").m_nPosX; }, 700},
        {"통화내역번호", [&] { return memo("0212345678", "-5").m_llCallLogNo; }, 5},
        {"통화내역번호 with separators", [&] { return memo("0212345678", "1,234").m_llCallLogNo; }, 1234},
        {"통화내역번호 without digits", [&] { return memo("0212345678", "없음").m_llCallLogNo; }, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.read(), c.expected) << c.field;
    EXPECT_EQ(memo("-010-7777-2360", "").m_strPeerPhone, "01077772360");
}

TEST(RestoreRecords, ToDoMemosAreKeptInsideTheWorkArea)
{
    const TodoRestoreScreen screen{1000, 700, 6 * 1000 + 4, "2026-12-13 08:00:00.000"};
    struct Case {
        const char *name;
        RestoreFields fields;
        int x, y, w, h, colour;
        const char *insTime;
    };
    const Case cases[] = {
        {"as written", {"m", "10", "20", "300", "250", "5", "2024-01-01 10:00:00"}, 10, 20, 300, 250, 5, "2024-01-01 10:00:00"},
        {"colour 0 stays", {"m", "10", "20", "300", "250", "0", "t"}, 10, 20, 300, 250, 0, "t"},
        {"colour 6 from the clock", {"m", "10", "20", "300", "250", "6", "t"}, 10, 20, 300, 250, 4, "t"},
        {"colour 7 from the clock", {"m", "10", "20", "300", "250", "7", "t"}, 10, 20, 300, 250, 4, "t"},
        {"narrow becomes 200", {"m", "10", "20", "150", "150", "1", "t"}, 10, 20, 200, 200, 1, "t"},
        {"wider than the screen", {"m", "10", "20", "1200", "900", "1", "t"}, 10, 20, 200, 200, 1, "t"},
        {"beyond the right edge", {"m", "900", "20", "300", "250", "1", "t"}, 700, 20, 300, 250, 1, "t"},
        {"below the bottom", {"m", "10", "600", "300", "250", "1", "t"}, 10, 0, 300, 250, 1, "t"},
        {"minus signs dropped", {"m", "-1", "-5", "300", "250", "1", "t"}, 1, 5, 300, 250, 1, "t"},
        {"empty time is now", {"m", "10", "20", "300", "250", "1", ""}, 10, 20, 300, 250, 1, "2026-12-13 08:00:00.000"},
        {"short record", {"m"}, 0, 0, 200, 200, 0, "2026-12-13 08:00:00.000"},
    };
    for (const Case &c : cases) {
        const CTodoMemoTbData memo = TodoMemoFromRecord(c.fields, screen);
        EXPECT_EQ(memo.m_nPosX, c.x) << c.name;
        EXPECT_EQ(memo.m_nPosY, c.y) << c.name;
        EXPECT_EQ(memo.m_nWidth, c.w) << c.name;
        EXPECT_EQ(memo.m_nHeight, c.h) << c.name;
        EXPECT_EQ(memo.m_nBgColorIdx, c.colour) << c.name;
        EXPECT_EQ(memo.m_strInsTime, c.insTime) << c.name;
        EXPECT_EQ(memo.m_strModTime, screen.strNowText) << c.name;
    }
}

TEST(RestoreRecords, CallMemoFieldsAndTitle)
{
    const CCallMemoTbData memo =
        CallMemoFromRecord({"0701", "010-1234-5678", "홍길동", "제목", "진행", "2024-01-01 10:00:00", "a\nb\r\nc", "2", "77"});
    EXPECT_EQ(memo.m_nMemoType, 1);
    EXPECT_EQ(memo.m_strPeerPhone, "01012345678");
    EXPECT_EQ(memo.m_strCallTitle, "홍길동\r\n(" + FormatPhoneNumber("01012345678") + ")");
    EXPECT_EQ(memo.m_strMemo, "a\r\nb\r\nc");
    EXPECT_EQ(memo.m_llCallLogNo, 77);
    EXPECT_EQ(CallMemoFromRecord({"", "0212345678", "", "", "", "", "", "", ""}).m_llCallLogNo, 0);
    EXPECT_EQ(RestoredCallTitle("", "0212345678"), FormatPhoneNumber("0212345678"));
}

TEST_F(RestoreTest, CallMemosGoToTheServiceOrTheLocalRange)
{
    m_host->knownCalls = {77};
    const std::string path = Csv({
        "0701,010-1234-5678,홍길동,제목1,진행,2024-01-01 10:00:00.000,내용1,1,77",
        "0701,0212345678,,제목2,완료,,줄1\n줄2,2,88",
        "0701,0311112222,김,제목3,,2024-02-02 11:00:00.000,내용3,1,",
    });
    CUserData_GetImportList restore(*m_host);
    ASSERT_EQ(restore.Import_PriCallMemo(path), 0);
    CCallMemoTbDataList all;
    m_db.CallMemo_GetList_ByMemoType(1, CallMemoOrder::None, 0, all);
    std::map<int64_t, CCallMemoTbData> byNo;
    for (const auto &memo : all.m_listData)
        byNo[memo->m_llCallMemoNo] = *memo;
    ASSERT_EQ(byNo.size(), 3u);
    // The memo of the call takes the first local number, as the service's
    // request gives it; the memos of no call the next ones.
    ASSERT_TRUE(byNo.count(500001));
    EXPECT_EQ(byNo[500001].m_llCallLogNo, 77);
    EXPECT_EQ(byNo[500001].m_strInsTime, "2024-01-01 10:00:00");
    const CCallMemoTbData &second = byNo[500002];
    EXPECT_EQ(second.m_llCallLogNo, 0);
    EXPECT_EQ(second.m_strInsTime, "2026-12-13 08:00:00");
    EXPECT_EQ(second.m_strModTime, second.m_strInsTime);
    EXPECT_EQ(second.m_strCallTitle, FormatPhoneNumber("0212345678"));
    EXPECT_EQ(second.m_strMemo, "줄1\r\n줄2");
    EXPECT_EQ(byNo[500003].m_strCallTitle, "김\r\n(" + FormatPhoneNumber("0311112222") + ")");
    EXPECT_EQ(byNo[500003].m_strModTime, "2024-02-02 11:00:00");
}

// A restore of thousands of memos logs a line for each block of rows
// beside its first and last record, not the statements of every memo.
TEST_F(RestoreTest, TheRowsOfTheMemoRestoresAreLoggedABlockAtATime)
{
    constexpr int kRows = 2500;
    std::vector<std::string> memos, todos;
    for (int i = 0; i < kRows; ++i) {
        memos.push_back("0701,0212345678,홍길동,제목" + std::to_string(i) + ",진행,2024-01-01 10:00:00,내용,1,");
        todos.push_back("할 일 " + std::to_string(i) + ",10,20,300,250,1,2024-01-01 10:00:00");
    }
    m_db.SetLogEnable(true);
    CUserData_GetImportList restore(*m_host);
    ASSERT_EQ(restore.Import_PriCallMemo(Csv(memos)), 0);
    ASSERT_EQ(restore.Import_TodoMemo(Csv(todos)), 0);
    m_db.SetLogEnable(false);
    EXPECT_EQ(RowCount(m_db, "CallMemo"), kRows);
    EXPECT_EQ(RowCount(m_db, "TodoMemo"), kRows);
    const std::string log = ReadLogFile();
    EXPECT_LT(std::count(log.begin(), log.end(), '\n'), 40) << log.substr(0, 2000);
}

TEST_F(RestoreTest, MemoRestoresReportWhatTheyCouldNotStore)
{
    CUserData_GetImportList restore(*m_host);
    EXPECT_EQ(restore.Import_PriCallMemo(m_folder + "missing.csv"), kRestoreFileUnread);
    EXPECT_EQ(restore.Import_TodoMemo(m_folder + "missing.csv"), kRestoreFileUnread);
    m_host->knownCalls = {77};
    m_host->failNewMemo = true;
    EXPECT_EQ(restore.Import_PriCallMemo(Csv({"0701,010,홍,t,s,,m,1,77", "0701,011,김,t,s,,m,1,0"})), kRestoreMemosLost);
}

TEST_F(RestoreTest, TheFilesAreReadAndTheWorkDatabaseFilledWhereTheHostRunsItsLongWork)
{
    // The host runs that work on a thread of its own, as the main window
    // does while it keeps its windows painted; the rows are stored after.
    std::vector<std::thread::id> runners;
    m_host->runAside = [&](const std::function<void()> &work) {
        std::thread runner(work);
        runners.push_back(runner.get_id());
        runner.join();
    };
    CUserData_GetImportList restore(*m_host);
    ASSERT_EQ(restore.Import_PriCallMemo(Csv({"0701,010,홍,제목,진행,2024-01-01 10:00:00,메모,1,0"})), 0);
    const int nAfterMemos = m_host->nAside;
    EXPECT_GE(nAfterMemos, 1);
    ASSERT_EQ(restore.Import_TodoMemo(Csv({"할 일,10,10,200,200,1,2024-01-01 10:00:00"})), 0);
    const int nAfterTodos = m_host->nAside;
    EXPECT_GT(nAfterTodos, nAfterMemos);
    ASSERT_EQ(restore.Import_PriAddress("kim'o", m_folder + "missing.csv"), 0);
    EXPECT_EQ(m_host->nAside, nAfterTodos + 1);
    EXPECT_EQ(runners.size(), static_cast<size_t>(m_host->nAside));
    EXPECT_TRUE(std::filesystem::exists(m_folder + "AddressbookImport.dat"));
    int nMemos = 0, nTodos = 0;
    m_db.GetCount_ByQuery("SELECT COUNT(*) FROM CallMemo WHERE szUserID = ?", {std::string("kim'o")}, &nMemos);
    m_db.GetCount_ByQuery("SELECT COUNT(*) FROM TodoMemo WHERE szUserID = ?", {std::string("kim'o")}, &nTodos);
    EXPECT_EQ(nMemos, 1);
    EXPECT_EQ(nTodos, 1);
}

// A backup of more records than a batch is read a batch at a time while
// its rows are stored, so memory never holds the whole file's records: the
// reading goes on after the first rows were stored, and every record is
// stored, in the file's order, under consecutive local numbers. A file that
// breaks a limit in its last record stores nothing and asks the service for
// nothing, as when the whole file was read first.
TEST_F(RestoreTest, ALargeBackupIsReadInBatchesWhileItsRowsAreStoredAndARefusedOneStoresNothing)
{
    constexpr int kRecords = 4500;
    std::vector<std::string> lines;
    for (int i = 0; i < kRecords; ++i)
        lines.push_back(StringFormat("0701,010,홍,제목%d,진행,2024-01-01 10:00:00,메모,1,0", i));
    const auto storedMemos = [&] {
        int n = 0;
        m_db.GetCount_ByQuery("SELECT COUNT(*) FROM CallMemo WHERE szUserID = ?", {std::string("kim'o")}, &n);
        return n;
    };
    int nReadsAfterStoring = 0;
    m_host->runAside = [&](const std::function<void()> &work) {
        if (storedMemos() > 0)
            ++nReadsAfterStoring;
        work();
    };
    CUserData_GetImportList restore(*m_host);
    ASSERT_EQ(restore.Import_PriCallMemo(Csv(lines)), 0);
    EXPECT_GE(nReadsAfterStoring, 2);
    CCallMemoTbDataList all;
    ASSERT_EQ(m_db.CallMemo_GetList_ByMemoType(1, CallMemoOrder::None, 0, all), DBRET_OK);
    ASSERT_EQ(all.m_listData.size(), static_cast<size_t>(kRecords));
    std::map<int64_t, std::string> titleByNo;
    for (const auto &memo : all.m_listData)
        titleByNo[memo->m_llCallMemoNo] = memo->m_strMemoTitle;
    ASSERT_EQ(titleByNo.size(), static_cast<size_t>(kRecords));
    const int64_t llFirst = titleByNo.begin()->first;
    EXPECT_EQ(titleByNo.rbegin()->first, llFirst + kRecords - 1);
    for (int i : {0, 1999, 2000, 4001, kRecords - 1})
        EXPECT_EQ(titleByNo[llFirst + i], StringFormat("제목%d", i)) << i;

    ASSERT_EQ(m_db.CallMemo_DelAll(1), DBRET_OK);
    m_host->runAside = nullptr;
    m_host->knownCalls = {77};
    lines.front() = "0701,010,홍,제목,진행,2024-01-01 10:00:00,메모,1,77";
    lines.back() = "0701,010,홍,제목,진행,2024-01-01 10:00:00," + std::string(40000, 'm') + ",1,0";
    EXPECT_EQ(restore.Import_PriCallMemo(Csv(lines)), kRestoreFileUnread);
    EXPECT_EQ(storedMemos(), 0);
    EXPECT_EQ(m_host->nNewMemos, 0);
}

// A backup is read once while its rows are stored: only a memo that asks
// the service for something has the whole file read through before it.
// One that breaks a limit in its last record leaves nothing of its memos
// or to-dos, whose first rows were stored before the refusal was met.
TEST_F(RestoreTest, ABackupIsReadOnceUnlessAMemoAsksTheService)
{
    constexpr int kRecords = 4500;
    std::vector<std::string> memos, todos;
    for (int i = 0; i < kRecords; ++i) {
        memos.push_back(StringFormat("0701,010,홍,제목%d,진행,2024-01-01 10:00:00,메모,1,0", i));
        todos.push_back(StringFormat("할 일 %d,10,20,300,250,1,2024-01-01 10:00:00", i));
    }
    std::vector<std::string> linkedMemos = memos, refusedMemos = memos, refusedTodos = todos;
    linkedMemos[3000] = "0701,010,홍,제목,진행,2024-01-01 10:00:00,메모,1,77";
    refusedMemos.back() = "0701,010,홍,제목,진행,2024-01-01 10:00:00," + std::string(40000, 'm') + ",1,0";
    refusedTodos.back() = std::string(40000, 't') + ",10,20,300,250,1,2024-01-01 10:00:00";
    m_host->knownCalls = {77};
    m_host->Log().SetProgramFolder(m_folder);
    m_host->Log().SetEnabled(true);
    const auto readings = [this] {
        const std::string log = ReadLogFile();
        int n = 0;
        for (size_t at = log.find("LoadFromCsv() 인코딩"); at != std::string::npos;
             at = log.find("LoadFromCsv() 인코딩", at + 1))
            ++n;
        return n;
    };
    const struct {
        const char *what;
        const std::vector<std::string> &lines;
        bool bTodos;
        int nResult, nReadings, nStored;
    } cases[] = {
        {"memos of no call", memos, false, kRestoreOk, 1, kRecords},
        {"to-dos", todos, true, kRestoreOk, 1, kRecords},
        {"a memo of a call", linkedMemos, false, kRestoreOk, 2, kRecords},
        {"memos refused at the end", refusedMemos, false, kRestoreFileUnread, 1, 0},
        {"to-dos refused at the end", refusedTodos, true, kRestoreFileUnread, 1, 0},
    };
    CUserData_GetImportList restore(*m_host);
    for (const auto &c : cases) {
        ASSERT_EQ(m_db.CallMemo_DelAll(1), DBRET_OK);
        ASSERT_TRUE(m_db.ExecQuery("DELETE FROM TodoMemo"));
        const int nBefore = readings();
        const std::string path = Csv(c.lines);
        EXPECT_EQ(c.bTodos ? restore.Import_TodoMemo(path) : restore.Import_PriCallMemo(path), c.nResult) << c.what;
        EXPECT_EQ(readings() - nBefore, c.nReadings) << c.what;
        EXPECT_EQ(RowCount(m_db, c.bTodos ? "TodoMemo" : "CallMemo"), c.nStored) << c.what;
    }
    EXPECT_EQ(m_host->nNewMemos, 1);
}

// The memos of no call are stored many together, under the same numbers in
// the file's order as one at a time; a refused block is stored a memo at a
// time, and the memos past the last local number are skipped either way.
TEST_F(RestoreTest, MemosOfNoCallAreStoredTogetherUnderTheNumbersTheyHadAlone)
{
    constexpr int kRecords = 1000;
    std::vector<std::string> lines;
    for (int i = 0; i < kRecords; ++i)
        lines.push_back(StringFormat("0701,010,홍,제목%d,진행,2024-01-01 10:00:00,메모,1,%d", i, i == 500 ? 77 : 0));
    m_host->knownCalls = {77};
    const struct {
        const char *what;
        bool bRefused;
        int64_t llStoredAlready; // a memo stored before, 0 for none
        int nResult, nStored;
        int64_t llFirst;
    } cases[] = {
        {"blocks stored", false, 0, kRestoreOk, kRecords, 500001},
        {"blocks refused", true, 0, kRestoreOk, kRecords, 500001},
        {"past the local numbers", false, 699990, kRestoreMemosLost, 9, 699991},
        {"refused, past the local numbers", true, 699990, kRestoreMemosLost, 9, 699991},
    };
    CUserData_GetImportList restore(*m_host);
    for (const auto &c : cases) {
        ASSERT_EQ(m_db.CallMemo_DelAll(0), DBRET_OK);
        if (c.llStoredAlready > 0) {
            CCallMemoTbData stored = CallMemoFromRecord({"0701", "010", "", "", "", "", "", "1", "0"});
            stored.m_llCallMemoNo = c.llStoredAlready;
            ASSERT_TRUE(m_host->AddLocalCallMemo(stored));
        }
        m_host->failMemoBlocks = c.bRefused;
        m_host->nMemoBlocks = 0;
        EXPECT_EQ(restore.Import_PriCallMemo(Csv(lines)), c.nResult) << c.what;
        // A few blocks, not a statement a memo.
        EXPECT_GT(m_host->nMemoBlocks, 0) << c.what;
        EXPECT_LE(m_host->nMemoBlocks, kRecords / 100) << c.what;
        CCallMemoTbDataList all;
        ASSERT_EQ(m_db.CallMemo_GetList_ByMemoType(1, CallMemoOrder::None, 0, all), DBRET_OK);
        std::map<int64_t, std::string> titleByNo;
        for (const auto &memo : all.m_listData)
            if (memo->m_llCallMemoNo != c.llStoredAlready)
                titleByNo[memo->m_llCallMemoNo] = memo->m_strMemoTitle;
        // The memo of the call, made at the service, takes its local number
        // in the file's order among the others.
        ASSERT_EQ(titleByNo.size(), static_cast<size_t>(c.nStored)) << c.what;
        EXPECT_EQ(titleByNo.begin()->first, c.llFirst) << c.what;
        for (int i = 0; i < c.nStored; ++i)
            EXPECT_EQ(titleByNo[c.llFirst + i], StringFormat("제목%d", i)) << c.what << " " << c.llFirst + i;
    }
}

// A memo the database refuses is lost on its own and counted: the memos
// after it keep their numbers in order, the log counts the failure and the
// result says that memos were lost (so the kind is tried again).
TEST_F(RestoreTest, ARefusedMemoIsCountedAsLost)
{
    m_host->refusedTitles = {"제목2"};
    m_host->Log().SetProgramFolder(m_folder);
    m_host->Log().SetEnabled(true);
    CUserData_GetImportList restore(*m_host);
    EXPECT_EQ(restore.Import_PriCallMemo(Csv({"0701,010,홍,제목1,진행,2024-01-01 10:00:00,메모,1,",
                                              "0701,010,홍,제목2,진행,2024-01-01 10:00:00,메모,1,",
                                              "0701,010,홍,제목3,진행,2024-01-01 10:00:00,메모,1,"})),
              kRestoreMemosLost);
    CCallMemoTbDataList all;
    ASSERT_EQ(m_db.CallMemo_GetList_ByMemoType(1, CallMemoOrder::None, 0, all), DBRET_OK);
    std::map<int64_t, std::string> titleByNo;
    for (const auto &memo : all.m_listData)
        titleByNo[memo->m_llCallMemoNo] = memo->m_strMemoTitle;
    EXPECT_EQ(titleByNo, (std::map<int64_t, std::string>{{500001, "제목1"}, {500002, "제목3"}}));
    EXPECT_NE(ReadLogFile().find("CUserData_GetImportList::Import_PriCallMemo() 레코드=3, 실패=1"), std::string::npos)
        << ReadLogFile();
}

// While another connection holds the data file's write lock past the busy
// wait, the restore's batch cannot begin (the lock is let go right after):
// it stores nothing and asks the service nothing, and says that nothing was
// committed, so that the next login restores the whole copy.
TEST_F(RestoreTest, ARestoreWhoseBatchCannotBeginStoresNothingAndAsksNothing)
{
    m_host->knownCalls = {77};
    CUserData_GetImportList restore(*m_host);
    {
        CWriteLockHeldPastTheWait held(m_db, m_folder + "Halvick.dat");
        EXPECT_EQ(restore.Import_PriCallMemo(Csv({"0701,010,홍,제목,진행,2024-01-01 10:00:00,메모,1,77",
                                                  "0701,010,홍,제목,진행,2024-01-01 10:00:00,메모,1,"})),
                  kRestoreMemosUncommitted);
        EXPECT_EQ(held.Refusals(), 1);
    }
    {
        CWriteLockHeldPastTheWait held(m_db, m_folder + "Halvick.dat");
        EXPECT_EQ(restore.Import_TodoMemo(Csv({"할 일,10,20,300,250,1,2024-01-01 10:00:00"})),
                  kRestoreMemosUncommitted);
        EXPECT_EQ(held.Refusals(), 1);
    }
    EXPECT_EQ(m_host->nNewMemos, 0);
    EXPECT_FALSE(m_db.InTransaction());
    EXPECT_EQ(RowCount(m_db, "CallMemo"), 0);
    EXPECT_EQ(RowCount(m_db, "TodoMemo"), 0);
}

TEST_F(RestoreTest, ToDoMemosAreStoredInsideTheScreen)
{
    CUserData_GetImportList restore(*m_host);
    ASSERT_EQ(restore.Import_TodoMemo(Csv({"할 일 하나,900,20,150,300,7,2024-01-01 10:00:00", "둘,-1,10,300,300,2,"})), 0);
    CTodoMemoTbDataList all;
    m_db.TodoMemo_GetList(all);
    ASSERT_EQ(all.m_listData.size(), 2u);
    const CTodoMemoTbData *one = nullptr;
    for (const auto &memo : all.m_listData)
        if (memo->m_strTodoMemo == "할 일 하나")
            one = memo.get();
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->m_nWidth, 200);
    EXPECT_EQ(one->m_nPosX, 800);
    EXPECT_EQ(one->m_nBgColorIdx, 4);
}

} // namespace

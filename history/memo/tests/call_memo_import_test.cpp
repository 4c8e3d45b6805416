// The import grid's call-memo import against the database, with the
// facade's requests faked.
#include "call_memo_import.h"
#include "daily_log.h"
#include "db_fixture.h"
#include "import_ui_fake.h"

#include <gtest/gtest.h>

namespace {

// Knows only call 77 and reports success for every request. New memos are merely counted and edits
// noted by number, but private memos really go into the test database, so the tests can read them
// back.
class FakeService : public ICallMemoImportService {
public:
    explicit FakeService(CQDBManager &db) : m_db(db) {}
    CallFound GetCall(int64_t llCallLogNo) override { return llCallLogNo == 77 ? CallFound::Yes : CallFound::No; }
    int NewCallMemo(int, int64_t, const std::string &, const std::string &, int64_t *pllNewNo, int *) override
    {
        *pllNewNo = 9001;
        ++nNew;
        return 0;
    }
    int EditCallMemo(int, int64_t llCallMemoNo, const std::string &, const std::string &, int *) override
    {
        edited.push_back(llCallMemoNo);
        return 0;
    }
    void SyncAddPrivateMemo(const CCallMemoTbData &memo) override
    {
        // The memo arrives const, so a copy is changed: its call number is cleared before it is
        // stored. The number recorded is the one the import assigned.
        CCallMemoTbData copy = memo;
        copy.m_llCallLogNo = 0;
        m_db.CallMemo_Add(copy);
        privates.push_back(memo.m_llCallMemoNo);
    }
    void ProgressStart(int, const std::string &) override {}
    void ProgressSetPos(int) override {}
    void ProgressEnd() override {}

    CQDBManager &m_db;
    int nNew = 0;
    std::vector<int64_t> edited, privates;
};

class CallMemoImportTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "user01");
    }
    // A row in the grid's default column order (NO ... 통화내역번호).
    static std::vector<std::string> Row(const std::string &peer, const std::string &text, const std::string &call,
                                        const std::string &kind = "1")
    {
        // Thirteen values; the grid counts these columns from 1, so the call number, last here, is
        // column 13.
        return {"1", "", "0212345678", peer, "홍길동", "민원", "완료", "김", "30", "제목", text, kind, call};
    }
    CQDBManager m_db;
    CDailyLog m_log{"", "test"};
    // Declared after m_db, whose reference it holds, so the database is built first and destroyed
    // last.
    FakeService m_service{m_db};
};

TEST_F(CallMemoImportTest, UnknownCallsBecomePrivateMemosAndMissingFieldsAreToldOnce)
{
    // Row 0 names call 55, which the service doesn't know; row 1 lacks the phone number, row 2 the
    // text; row 3 names the known call 77. Two rows should therefore survive, each by a different
    // path.
    CImportGridModel grid(kImportCallMemo, {Row("01011112222", "첫째, \"줄\"\n둘째", "55", "2"), Row("", "x", "1"),
                                            Row("01033334444", "", "1"), Row("01055556666", "새 메모", "77")});
    grid.SetAllTicked(true);
    ScriptedUi ui;
    ASSERT_TRUE(ImportCallMemos(grid, m_db, ui, m_service, m_log, {{1, "민원"}}, "2026-12-13 05:00:00.000"));
    const auto count = [&ui](const char *part) {
        return std::count_if(ui.shown.begin(), ui.shown.end(),
                             [part](const std::string &s) { return s.find(part) != std::string::npos; });
    };
    // Two rows lack a field, yet the message comes once.
    EXPECT_EQ(count("전화번호나 내용, 통화내역번호가 없습니다"), 1);
    EXPECT_EQ(count("통화내역에 없습니다"), 1);
    // Rows that can't be imported lose their tick, which leaves 4 - 2 = 2 for the question and the
    // closing message.
    EXPECT_FALSE(grid.IsTicked(1));
    EXPECT_FALSE(grid.IsTicked(2));
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0], "총 2 건을 가져오기(추가) 합니다.");
    EXPECT_EQ(ui.shown.back(), "2 건을 가져오기 완료 하였습니다.");
    // Only the row with call 77 goes through NewCallMemo; the one with call 55 is handed over as a
    // private memo.
    EXPECT_EQ(m_service.nNew, 1);
    ASSERT_EQ(m_service.privates.size(), 1u);

    // The memo without a call is private (whatever its kind column said), from
    // 500001, with its text's line breaks as CR LF and its own class.
    CCallMemoTbData memo;
    ASSERT_EQ(m_db.CallMemo_Get(m_service.privates[0], memo), DBRET_OK);
    EXPECT_EQ(m_service.privates[0], 500001);
    EXPECT_EQ(memo.m_nMemoType, 1);
    EXPECT_EQ(memo.m_strMemo, "첫째, \"줄\"\r\n둘째");
    EXPECT_EQ(memo.m_strCallTitle, "홍길동(010-1111-2222)");
    CCallMemoTbData side;
    // Class, progress and author are read from the memo's own side values. The grid held names, so
    // "민원" has become 1 through the class map and "완료" 3.
    m_db.CallMemoOwnSide_Get(500001, side);
    EXPECT_EQ(side.m_nClass, 1);
    EXPECT_EQ(side.m_nProgress, 3);
    EXPECT_EQ(side.m_strEditor, "김");
}

TEST_F(CallMemoImportTest, RequiredColumnsAndManyRows)
{
    CImportGridModel refused(kImportCallMemo, {Row("010", "t", "1")});
    refused.SetColumnTitle(1, 13);  // "통화내역번호" moves to column 1: column 13 has none ...
    refused.SetColumnTitle(1, 1);   // ... and then column 1 takes "NO" back
    refused.SetAllTicked(true);
    ScriptedUi ui;
    // All fields of the row are filled, so the refusal comes from the missing column title alone.
    EXPECT_FALSE(ImportCallMemos(refused, m_db, ui, m_service, m_log, {}, "now"));
    EXPECT_EQ(ui.shown.back(), "전화번호와 내용, 통화내역번호는 반드시 지정되어야 합니다.");

    ImportRows rows;
    // Builds 51 rows with distinct numbers, 01012341000 to 01012341050, enough to bring up the
    // warning about a long import.
    for (int i = 0; i < 51; ++i)
        rows.push_back(Row("0101234" + std::to_string(1000 + i), "memo", "0"));
    CImportGridModel many(kImportCallMemo, rows);
    many.SetAllTicked(true);
    // A fresh recorder makes asked[0] the question of this second import; its default answer of
    // true lets the import go on.
    ScriptedUi ui2;
    ASSERT_TRUE(ImportCallMemos(many, m_db, ui2, m_service, m_log, {}, "now"));
    EXPECT_NE(ui2.asked[0].find("\n\n가져오기 건 수가 많아 시간이 상당히 걸립니다."), std::string::npos);
}

} // namespace

// The call-memo editor's save against the database, with the facade's memo
// requests faked the way the facade handles private memos.
#include "CCallMemoEditorCore.h"
#include "daily_log.h"
#include "db_fixture.h"

#include <gtest/gtest.h>

namespace {

class FakeRequests : public ICallMemoRequests {
public:
    explicit FakeRequests(CQDBManager &db) : m_db(db) {}
    int EditCallMemo(int, int64_t, const std::string &, const std::string &, int *pnErrDetail) override
    {
        *pnErrDetail = 0;
        return nEditResult;
    }
    // A private memo is written locally at once, under a number from 500001.
    int NewCallMemo(int nMemoType, int64_t llCallLogNo, const std::string &strTitle, const std::string &strText,
                    int64_t *pllNo, int *pnErrDetail) override
    {
        *pnErrDetail = 0;
        CCallMemoTbData memo;
        memo.m_nMemoType = nMemoType;
        memo.m_llCallLogNo = llCallLogNo;
        memo.m_strMemoTitle = strTitle;
        memo.m_strMemo = strText;
        memo.m_strInsTime = memo.m_strModTime = "2026-12-13 05:00:00";
        const int nRet = m_db.CallMemo_AddPrivate(memo);
        *pllNo = memo.m_llCallMemoNo;
        return nRet;
    }
    int nEditResult = 0;
    CQDBManager &m_db;
};

class CallMemoEditorTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "user01");
        m_core.SetCallClassNames({{1, "민원"}, {2, "상담"}});
    }
    CQDBManager m_db;
    CDailyLog m_log{"", "test"};
    FakeRequests m_requests{m_db};
    CCallMemoEditorCore m_core{m_db, m_log, m_requests};
};

// Two memos without a call each keep their own class, progress, author and
// age: editing one leaves the other as it was.
TEST_F(CallMemoEditorTest, MemosWithoutACallKeepTheirOwnSideValues)
{
    struct Case {
        const char *title;
        const char *classRow;
        int progress;
        const char *author;
        const char *age;
    } cases[] = {{"first", " 민원", 1, "김", "30"}, {"second", " 상담", 3, "이", "41"}};
    std::vector<int64_t> numbers;
    for (const Case &c : cases) {
        CallMemoEditorView view = m_core.SetCallMemoData(0, 0, nullptr);
        view.input.nKind = 1;
        view.input.strTitle = c.title;
        view.input.strText = "text";
        view.input.strClassRow = c.classRow;
        view.input.nProgressRow = c.progress;
        view.input.strAuthor = c.author;
        view.input.strAge = c.age;
        const CallMemoSaveResult result = m_core.Save(view.input);
        ASSERT_TRUE(result.bSaved) << result.strMessage;
        EXPECT_TRUE(result.bSideStored);
        numbers.push_back(m_core.CallMemoNo());
    }
    EXPECT_EQ(numbers[0], 500001);
    for (size_t i = 0; i < numbers.size(); ++i) {
        CCallMemoTbData memo;
        ASSERT_EQ(m_db.CallMemoOwnSide_Get(numbers[i], memo), DBRET_OK);
        EXPECT_EQ(memo.m_nClass, i == 0 ? 1 : 2);
        EXPECT_EQ(memo.m_nProgress, cases[i].progress);
        EXPECT_EQ(memo.m_strEditor, cases[i].author);
        EXPECT_EQ(memo.m_strAge, cases[i].age);
    }
    // The class filter of the list sees them per memo too.
    CCallMemoTbDataList list;
    m_db.CallMemo_GetList_ByMemoType(0, CallMemoOrder::InsTimeDesc, 0, 2, 0, list);
    ASSERT_EQ(list.m_listData.size(), 1u);
    EXPECT_EQ(list.m_listData.front()->m_llCallMemoNo, numbers[1]);
    EXPECT_EQ(list.m_listData.front()->m_strEditor, "이");

    // Reopening the first memo shows its own class.
    CCallMemoTbData first;
    m_db.CallMemo_Get(numbers[0], first);
    EXPECT_EQ(m_core.SetCallMemoData(numbers[0], 0, &first).input.strClassRow, " 민원");
}

TEST_F(CallMemoEditorTest, UnsavedInputAndAuthorsAndFailures)
{
    CallMemoEditorView view = m_core.SetCallMemoData(0, 0, nullptr);
    EXPECT_FALSE(m_core.HasUnsavedInput(view.input));
    EXPECT_EQ(view.input.nKind, 2);
    view.input.strText = "typed";
    EXPECT_TRUE(m_core.HasUnsavedInput(view.input));

    view.input.nKind = 1;
    view.input.strAuthor = "A";
    ASSERT_TRUE(m_core.Save(view.input).bSaved);
    // The next new memo starts with the kind and the author just used.
    const CallMemoEditorView next = m_core.SetCallMemoData(0, 0, nullptr);
    EXPECT_EQ(next.input.nKind, 1);
    EXPECT_EQ(next.input.strAuthor, "A");
    EXPECT_TRUE(next.bKindEnabled);

    CCallMemoTbData saved;
    m_db.CallMemo_Get(500001, saved);
    const CallMemoEditorView opened = m_core.SetCallMemoData(500001, 0, &saved);
    EXPECT_FALSE(opened.bKindEnabled);
    m_requests.nEditResult = 1;
    CallMemoEditorInput in = opened.input;
    in.strTitle = "t";
    const CallMemoSaveResult refused = m_core.Save(in);
    EXPECT_FALSE(refused.bSaved);
    EXPECT_NE(refused.strMessage.find("서버에서 't' 통화메모 건을 찾을 수 없습니다."), std::string::npos);
}

// Whatever line breaks the text brings (typed, pasted from anywhere, or an
// earlier version's doubled ones), the limit counts and the memo keeps each
// one as CR LF.
TEST_F(CallMemoEditorTest, EveryLineBreakIsSavedAndCountedAsCrLf)
{
    struct Case {
        std::string text;
        std::string stored;
    } cases[] = {
        {"1줄\r2줄\n3줄\r\n4줄\n\r5줄", "1줄\r\n2줄\r\n3줄\r\n4줄\r\n\r\n5줄"},
        {"a\r\r\nb", "a\r\n\r\nb"},
        {"한 줄", "한 줄"},
    };
    int64_t llNo = 500000;
    for (const Case &c : cases) {
        CallMemoEditorView view = m_core.SetCallMemoData(0, 0, nullptr);
        view.input.nKind = 1;
        view.input.strText = c.text;
        ASSERT_TRUE(m_core.Save(view.input).bSaved) << c.text;
        CCallMemoTbData saved;
        m_db.CallMemo_Get(++llNo, saved);
        EXPECT_EQ(saved.m_strMemo, c.stored);
        // A memo an earlier version stored with the text as it came opens
        // with the same breaks.
        saved.m_strMemo = c.text;
        EXPECT_EQ(m_core.SetCallMemoData(llNo, 0, &saved).input.strText, c.stored);
    }

    // 256 bytes with a lone LF are 257 once the break is CR LF.
    CallMemoEditorView view = m_core.SetCallMemoData(0, 0, nullptr);
    view.input.strText = std::string(254, 'a') + "\n" + "b";
    const CallMemoSaveResult refused = m_core.Save(view.input);
    EXPECT_FALSE(refused.bSaved);
    EXPECT_EQ(refused.strMessage, "통화메모 내용은 128자(256 Byte)를 초과할 수 없습니다.");
    view.input.strText = std::string(253, 'a') + "\r" + "b";
    EXPECT_TRUE(m_core.Save(view.input).bSaved);
}

} // namespace

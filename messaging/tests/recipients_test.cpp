/*
 * Checks how the recipients of a message are gathered: the rows of a send, the short list of
 * recently used numbers, the hit area of that list's delete marks, and the lookup that turns typed
 * text into a number. The tests of rows, merging and hits work on plain values. Those on
 * RecipientDbTest fill a database first and then query it. The current user held by m_db decides
 * whose entries and recent numbers are seen, so AddEntry puts it back after filing an entry for
 * somebody else.
 */
#include "CQDBManager.h"
#include "db_fixture.h"
#include "recent_box_hit.h"
#include "recent_recipients.h"
#include "recipient_lookup.h"
#include "recipient_rows.h"

#include <gtest/gtest.h>

namespace {

// In these tests type and item number identify an entry, the priority picks between mobile and
// office number, and a null hItem stands for a row that is not from the tree.
CAddressbookTree_Item_Data Entry(int nAgType, int64_t llNo, const std::string &name, const std::string &mobile,
                                 const std::string &office = {}, int nPriority = 1, void *hItem = nullptr)
{
    CAddressbookTree_Item_Data item;
    item.m_nAgType = nAgType;
    item.m_nItemKind = 2;
    item.m_llItemNo = llNo;
    item.m_strItemName = name;
    item.m_nPhonePriority = nPriority;
    item.m_strMobilePhone = mobile;
    item.m_strOfficePhone = office;
    item.m_hItem = hItem;
    return item;
}

TEST(RecipientRows, AddDeduplicateDelete)
{
    // Only its address matters, as an hItem that is not null: row 0 then shows name and number,
    // while row 1 with a null one shows the name alone.
    int treeItem = 0;
    CRecipientRows rows;
    EXPECT_EQ(rows.AddRecipient(Entry(1, 10, "홍길동", "01011112222", {}, 1, &treeItem), true), kRecipientAdded);
    EXPECT_EQ(rows.AddRecipient(Entry(1, 11, "김철수", "0212345678", "01099998888", 2), true), kRecipientAdded);
    // The number alone makes a duplicate: name, type and item number all differ from row 0. With
    // false as the second argument the same entry is taken, so 01011112222 then stands in rows 0
    // and 2.
    EXPECT_EQ(rows.AddRecipient(Entry(2, 12, "다른 이름", "01011112222"), true), kRecipientDuplicate);
    EXPECT_EQ(rows.AddRecipient(Entry(2, 12, "다른 이름", "01011112222"), false), kRecipientAdded);
    ASSERT_EQ(rows.Count(), 3);
    EXPECT_EQ(rows.DisplayText(0), "홍길동(01011112222)");
    EXPECT_EQ(rows.DisplayText(1), "김철수") << "names of rows not from the tree are shown as they are";
    EXPECT_EQ(rows.Number(1), "01099998888") << "office is preferred by code 2";

    // Many at once: numbers already listed or repeated in the call are skipped.
    EXPECT_EQ(rows.AddRecipients({Entry(1, 20, "a", "01000000001"), Entry(1, 21, "b", "01099998888"),
                                  Entry(1, 22, "c", "01000000001"), Entry(1, 23, "d", "01000000002")}),
              2);
    // Three rows plus a and d: b has the office number of row 1, which is the one preferred there,
    // and c repeats a.
    EXPECT_EQ(rows.Count(), 5);

    // The row is found by type and item number, so blank name and phone do not matter: (1, 11)
    // takes out row 1, while (3, 11) differs in type and gives -1. Index 9 lies beyond the four
    // rows left and gives -1 too.
    EXPECT_EQ(rows.DeleteRecipient(Entry(1, 11, "", ""), -1), 0);
    EXPECT_EQ(rows.DeleteRecipient(Entry(3, 11, "", ""), -1), -1);
    EXPECT_EQ(rows.DeleteRecipient(Entry(0, 0, "", ""), 9), -1);
    EXPECT_EQ(rows.Numbers(), (std::vector<std::string>{"01011112222", "01011112222", "01000000001", "01000000002"}));
    // Both positions count from the list before the call: of four rows 1 and 3 go, 0 and 2 stay.
    // Were 1 removed first and the rest renumbered, 3 would no longer be a position.
    rows.DeleteRows({1, 3});
    EXPECT_EQ(rows.Numbers(), (std::vector<std::string>{"01011112222", "01000000001"}));
    rows.ClearRecipients();
    EXPECT_EQ(rows.Count(), 0);
}

TEST(RecipientRows, ColumnNarrowsFromEightRows)
{
    // 7 and 8 are the two sides of the step; 0 and 30 show the same widths farther from it.
    const struct {
        int rows;
        int width;
    } cases[] = {{0, 120}, {7, 120}, {8, 107}, {30, 107}};
    for (const auto &c : cases)
        EXPECT_EQ(CRecipientRows::DisplayColumnWidth(c.rows), c.width) << c.rows;
}

TEST(RecentRecipients, KeepsFiveNewestOldestFirst)
{
    struct Case {
        const char *name;
        std::string stored;
        std::vector<std::string> sent;
        std::string expected;
    };
    // Stored text is split at semicolons, trimmed and rid of blanks, so " 1 ;;2;" gives 1 and 2. A
    // sent number leaves its old place for the end, and the oldest beyond five drop out: 1 to 6
    // lose the 1, and 7, 8, 7 end as 8, 7 because the second 7 displaces the first.
    const Case cases[] = {
        {"first send", "", {"01011112222"}, "01011112222;"},
        {"six distinct keep the last five", "", {"1", "2", "3", "4", "5", "6"}, "2;3;4;5;6;"},
        {"again moves to the newest place", "1;2;3;4;5;", {"2"}, "1;3;4;5;2;"},
        {"stored text is trimmed", " 1 ;;2;", {"3"}, "1;2;3;"},
        {"duplicates within a send", "", {"7", "8", "7"}, "8;7;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatRecentRecipients(MergeRecentRecipients(ParseRecentRecipients(c.stored), c.sent)), c.expected);
    }
}

class RecipientDbTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "alice");
    }
    void AddEntry(const std::string &user, int nAgType, int64_t llArNo, const std::string &name,
                  const std::string &mobile, const std::string &office = {})
    {
        CAddressTbData entry;
        entry.m_strUserID = user;
        entry.m_nAgType = nAgType;
        entry.m_llArNo = llArNo;
        entry.m_strArName = name;
        entry.m_strMobilePhone = mobile;
        entry.m_strOfficePhone = office;
        // The entry is filed as its owner, then the former user is restored; otherwise lookups
        // after an entry of mallory would run as mallory.
        const std::string current = m_db.GetUserID();
        m_db.SetUserID(user);
        ASSERT_EQ(m_db.Address_Add(entry), 0);
        m_db.SetUserID(current);
    }
    // In the rows filed here the other party is the callee for direct 1 and the caller for direct
    // 2, and that is the number the lookup is to find.
    void AddCall(int64_t no, int direct, const std::string &caller, const std::string &callee,
                 const std::string &peer, const std::string &time)
    {
        CCallLogTbData call;
        call.m_strUserID = "alice";
        call.m_llCallLogNo = no;
        call.m_nCallDirect = direct;
        call.m_strCallerPhone = caller;
        call.m_strCalleePhone = callee;
        call.m_strPeerName = peer;
        call.m_strCallTime = time;
        ASSERT_EQ(m_db.CallLog_Add(call), 0);
    }
    void AddSms(int64_t no, int direct, const std::string &caller, const std::string &callee, const std::string &peer)
    {
        CSmsLogTbData sms;
        sms.m_strUserID = "alice";
        sms.m_llSmsLogNo = no;
        sms.m_nSmsDirect = direct;
        sms.m_strCallerPhone = caller;
        sms.m_strCalleePhone = callee;
        sms.m_strPeerName = peer;
        sms.m_strSmsTime = sms.m_strReserveTime = "2026-12-01 10:00:00";
        ASSERT_EQ(m_db.SmsLog_Add(sms), 0);
    }

    CQDBManager m_db;
};

TEST(RecentRecipients, DeleteMarkOfTheDropDownRows)
{
    // The edit part is 22 high: row k's mark spans y 24+16k .. 36+16k, x 95 .. 108.
    const struct Case {
        // A row of -1 means no mark is hit. The edges belong to the mark, so y 36 hits row 0 and y
        // 40 row 1, with 37 and 39 in the gap. y 56 would be row 2, but only two rows exist; y 104
        // would be row 5, which has no mark even when 9 rows are given.
        int x, y, rows, row;
    } cases[] = {
        {95, 24, 5, 0},  {108, 36, 5, 0}, {100, 40, 5, 1},  {100, 88, 5, 4},  {94, 24, 5, -1},
        {109, 24, 5, -1}, {100, 23, 5, -1}, {100, 37, 5, -1}, {100, 39, 5, -1}, {100, 10, 5, -1},
        {100, 56, 2, -1}, {100, 104, 9, -1}, {100, 24, 0, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RecentBoxDeleteMarkRow(c.x, c.y, 22, c.rows), c.row) << c.x << "," << c.y << " of " << c.rows;
}

TEST_F(RecipientDbTest, LookupCascade)
{
    // Two entries share one name so that the order shows: type 1 wins over type 2. The entry of
    // mallory has the same type and item number as the first, so only the user tells them apart.
    AddEntry("alice", 1, 5, "홍길동", "01012345678");
    AddEntry("alice", 2, 9, "홍길동", "01087654321");
    AddEntry("alice", 1, 6, "김영희 과장", "", "0311112222");
    AddEntry("alice", 1, 7, "번호없음", "");
    AddEntry("alice", 3, 8, "박사장", "", "0299995555");
    AddEntry("mallory", 1, 5, "비밀", "01055554444");
    AddCall(1, 1, "07011110000", "01033337777", "통화상대", "2026-12-01 09:00:00");
    AddCall(2, 2, "01066668888", "07011110000", "", "2026-12-01 09:30:00");
    AddSms(1, 2, "01044443131", "07011110000", "문자상대");

    struct Case {
        const char *name;
        std::string typed;
        bool found;
        std::string number;
        std::string display;
    };
    // A name match shows its number with dashes, a number match shows plain digits after the name,
    // and a number without a name stands alone. 4444 ends mallory's number and lies inside
    // 01044443131, yet neither counts, so it comes back as typed. The quoted text keeps its digits
    // 1 and 1 as 11, while "%" has none and gives nothing.
    const Case cases[] = {
        {"exact name, personal book first", "홍길동", true, "01012345678", "홍길동(010-1234-5678)"},
        {"name contains", "영희", true, "0311112222", "김영희 과장(031-111-2222)"},
        {"exact number", "010-8765-4321", true, "01087654321", "홍길동(01087654321)"},
        {"four-digit suffix of an office number", "5555", true, "0299995555", "박사장(0299995555)"},
        {"suffix only the call history knows", "7777", true, "01033337777", "통화상대(01033337777)"},
        {"call history without a name", "8888", true, "01066668888", "010-6666-8888"},
        {"suffix only the message history knows", "3131", true, "01044443131", "문자상대(01044443131)"},
        {"three digits are taken as typed", "010", true, "010", "010"},
        {"unknown digits", "01099990000", true, "01099990000", "010-9999-0000"},
        {"entry without a number and no digits", "번호없음", false, "", ""},
        {"nothing and no digits", "아무개", false, "", ""},
        {"another user's entry stays hidden", "비밀", false, "", ""},
        {"another user's number is only digits", "4444", true, "4444", "4444"},
        {"LIKE wildcards match themselves", "%", false, "", ""},
        {"quote is plain text", "' OR 1=1 --", true, "11", "11"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<RecipientPick> pick = LookupTypedRecipient(m_db, c.typed);
        ASSERT_EQ(pick.has_value(), c.found);
        // A miss that gets here was expected, and an empty optional has no number or display to
        // compare.
        if (!pick)
            continue;
        EXPECT_EQ(pick->number, c.number);
        EXPECT_EQ(pick->display, c.display);
    }
    EXPECT_FALSE(LookupTypedRecipient(m_db, ""));
}

TEST_F(RecipientDbTest, RecentListIsStoredPerUser)
{
    CRecentRecipients recent(m_db);
    recent.Add({"01011112222", "01033334444"});
    // Sending to a listed number moves it behind 01033334444 and adds no second copy.
    recent.Add({"01011112222"});
    std::string stored;
    // Reads the stored text directly, under alice's name, to fix its form: oldest first, a
    // semicolon after each number.
    ASSERT_EQ(m_db.SysConfig_Get("alice", kSmsReuseGroup, kSmsReuseName, stored), 0);
    EXPECT_EQ(stored, "01033334444;01011112222;");
    recent.Remove("01033334444");
    EXPECT_EQ(recent.Load(), std::vector<std::string>{"01011112222"});
    // Alice still has one number stored, so an empty list here shows that the current user selects
    // what is loaded.
    m_db.SetUserID("bob");
    EXPECT_TRUE(CRecentRecipients(m_db).Load().empty());
}

} // namespace

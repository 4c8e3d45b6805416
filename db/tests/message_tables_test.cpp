/*
 * Checks the message calls of CQDBManager against a real database: the history, the lists and
 * searches built on it, the grouping of scheduled sends, the conversation with one peer and the
 * blocked messages. The fixtures build on one base that opens the database as user1, and Msg
 * derives direction, phones and result from the message kind. Messages and group membership are
 * stored separately: SmsLog_Add stores the message, ReserveSmsLog_SetData ties numbers into
 * groups, and the grouped reads combine the two for the logged-in user. Several tests therefore
 * plant a second user's rows, or remove one side of the pair, to see that the other side is
 * handled correctly.
 */
#include "db_fixture.h"

#include "schema_upgrade.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

// Two lines of the same user, so that the tests can tell a filter on the line from one on the
// user.
const std::string kLine = "0215880000";
const std::string kOtherLine = "0215889999";

// A current database, logged in as "user1".
class MessageTableTest : public DbFolderTest {
protected:
    // The database has to be open before the schema calls can work on it. Derived fixtures call
    // this first and then add their messages, which are stored under the user set here.
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenDelivered(m_db);
        Fix_Halvick_Table(m_db);
        Create_MessageSideTables(m_db);
        m_db.SetUserID("user1");
    }

    // A message of the given kind between kLine and peer; sent kinds (2, 5,
    // 6) go from the line, the others to it.
    static CSmsLogTbData Msg(int64_t no, int kind, const std::string& time, const std::string& peer = "01012345678",
                             const std::string& text = "hello", const std::string& line = kLine)
    {
        CSmsLogTbData m;
        m.m_llSmsLogNo = no;
        m.m_nSmsKind = kind;
        // Direction and phones follow from the kind: a sent message has the line as caller and
        // reply number and the peer as callee, any other kind the reverse. The line filters tested
        // below depend on this.
        const bool sent = kind == 2 || kind == 5 || kind == 6;
        m.m_nSmsDirect = sent ? 1 : 2;
        m.m_strCallerPhone = sent ? line : peer;
        m.m_strCalleePhone = sent ? peer : line;
        m.m_strReplyPhone = sent ? line : peer;
        m.m_nSmsType = 1;
        m.m_strMessage = text;
        // Gives each kind a result of its own; kind 6 gets 2900, one of the two results the count
        // of waiting sends looks for. A test that needs another result overrides it.
        m.m_nSmsResult = kind == 3 ? 1200 : kind == 6 ? 2900 : kind == 5 ? 2400 : 2200;
        m.m_strPeerName = "peer";
        // The display time equals the message time unless a test changes it, so lists ordered by
        // either come out the same.
        m.m_strSmsTime = time;
        m.m_strReserveTime = time;
        return m;
    }
    void Add(const CSmsLogTbData& m) { ASSERT_EQ(m_db.SmsLog_Add(m), DBRET_OK) << m.m_llSmsLogNo; }
    // Goes back to user1, not to whoever was logged in before, so a test working as another user
    // has to log in again afterwards. A failed ASSERT inside Add leaves only Add, so the user is
    // still switched back.
    void AddAs(const std::string& user, const CSmsLogTbData& m)
    {
        m_db.SetUserID(user);
        Add(m);
        m_db.SetUserID("user1");
    }
    // Keeps the list's order, so that comparing the numbers also checks the sorting.
    static std::vector<int64_t> Numbers(const CSmsLogTbDataList& list)
    {
        std::vector<int64_t> numbers;
        for (const auto& m : list.m_listData)
            numbers.push_back(m->m_llSmsLogNo);
        return numbers;
    }
    // Lets SQLite work out a single value. The expression becomes part of the statement, so a text
    // in it has to bring its own quotes, as the DATETIME calls below do.
    std::string SqlText(const std::string& expression)
    {
        CppSQLite3Query q;
        EXPECT_TRUE(m_db.ExecSelect(q, "SELECT " + expression));
        return q.eof() ? std::string() : q.getStringField(0);
    }

    // The logged-in user is part of this connection's state and decides whose rows the message
    // calls see.
    CQDBManager m_db;
};

// ---- message history ---------------------------------------------------------

using SmsLogTable = MessageTableTest;

TEST_F(SmsLogTable, EveryFieldRoundTripsWithSixtyFourBitNumbers)
{
    // The message, address and group numbers all exceed 32 bits, and no two are alike, so a value
    // that was cut short or stored in the wrong column would be noticed.
    CSmsLogTbData m = Msg(9000000001LL, 3, "2024-05-05 10:20:30", "01099998888", "it's 오늘 50%_off");
    m.m_nSmsType = 2;
    m.m_nAgType = 2;
    m.m_llArNo = 8000000002LL;
    m.m_llReserveGroupNo = 7000000003LL;
    m.m_strReserveTime = "2024-05-06 11:00:00";
    m.m_strPeerName = "O'Neil 김";
    // The user named in the record is ignored: the row is stored under the logged-in user, as the
    // read below shows.
    m.m_strUserID = "someone else";
    Add(m);

    CSmsLogTbData read;
    ASSERT_EQ(m_db.SmsLog_Get(9000000001LL, read), DBRET_OK);
    m.m_strUserID = "user1";
    EXPECT_EQ(read.m_llSmsLogNo, m.m_llSmsLogNo);
    EXPECT_EQ(read.m_strUserID, "user1");
    EXPECT_EQ(read.m_strMessage, m.m_strMessage);
    EXPECT_EQ(read.m_strPeerName, m.m_strPeerName);
    EXPECT_EQ(read.m_llArNo, m.m_llArNo);
    EXPECT_EQ(read.m_llReserveGroupNo, m.m_llReserveGroupNo);
    EXPECT_EQ(read.m_strSmsTime, "2024-05-05 10:20:30");
    EXPECT_EQ(read.m_strReserveTime, "2024-05-06 11:00:00");
    EXPECT_EQ(read.m_nSmsType, 2);
    EXPECT_EQ(read.m_nSmsResult, 1200);
    EXPECT_EQ(read.m_nSmsDirect, 2);
    EXPECT_EQ(read.m_strCallerPhone, "01099998888");
    EXPECT_EQ(read.m_strReplyPhone, "01099998888");
}

// The refused add leaves the first text in place. A number is unique per user, not in the whole
// table, so the same number under user2 is accepted.
TEST_F(SmsLogTable, AStoredNumberIsADuplicateAndTheRowStays)
{
    Add(Msg(1, 3, "2024-01-01 10:00:00", "010", "original"));
    EXPECT_EQ(m_db.SmsLog_Add(Msg(1, 3, "2024-01-02 10:00:00", "010", "again")), DBRET_PK_DUPLICATE);
    CSmsLogTbData read;
    m_db.SmsLog_Get(1, read);
    EXPECT_EQ(read.m_strMessage, "original");

    // Another user may hold the same number.
    m_db.SetUserID("user2");
    EXPECT_EQ(m_db.SmsLog_Add(Msg(1, 3, "2024-01-02 10:00:00", "010", "theirs")), DBRET_OK);
}

TEST_F(SmsLogTable, AMessageWithoutAReadableTimeIsStoredAtTheCurrentTime)
{
    struct Case {
        int64_t no;
        std::string smsTime, reserveTime;
        bool smsNow;            // the message time becomes now
        std::string reserveIs;  // "sms": the message time; "now"; or the given text
    };
    // The message time is settled first and the display time falls back on it: case 3 without a
    // display time and case 4 with an unreadable one both take the message time. In case 5 the
    // message time becomes now, while the readable display time is kept.
    const Case cases[] = {
        {1, "", "", true, "now"},
        {2, "not a time", "", true, "now"},
        {3, "2024-01-01 10:00:00", "", false, "sms"},
        {4, "2024-01-01 10:00:00", "garbage", false, "sms"},
        {5, "", "2024-02-02 09:00:00", true, "2024-02-02 09:00:00"},
    };
    for (const Case& c : cases) {
        CSmsLogTbData m = Msg(c.no, 3, c.smsTime);
        m.m_strReserveTime = c.reserveTime;
        ASSERT_EQ(m_db.SmsLog_Add(m), DBRET_OK) << c.no;
        CSmsLogTbData read;
        m_db.SmsLog_Get(c.no, read);
        // A stored time reads back as its own DATETIME text.
        EXPECT_EQ(SqlText("DATETIME('" + read.m_strSmsTime + "')"), read.m_strSmsTime) << c.no;
        // Both texts are local times and strftime reads both as if they were UTC, so the offset
        // cancels out and the difference is right in any time zone. An hour's tolerance is still
        // far from the fixed dates used in the cases.
        int secondsFromNow = -1;
        m_db.GetCount_ByQuery("SELECT ABS(strftime('%s', ?) - strftime('%s', DATETIME('NOW', 'LOCALTIME')))",
                              {read.m_strSmsTime}, &secondsFromNow);
        if (c.smsNow)
            EXPECT_LT(secondsFromNow, 3600) << c.no;
        else
            EXPECT_EQ(read.m_strSmsTime, c.smsTime) << c.no;
        if (c.reserveIs == "sms")
            EXPECT_EQ(read.m_strReserveTime, read.m_strSmsTime) << c.no;
        else if (c.reserveIs == "now")
            EXPECT_EQ(SqlText("DATETIME('" + read.m_strReserveTime + "')"), read.m_strReserveTime) << c.no;
        else
            EXPECT_EQ(read.m_strReserveTime, c.reserveIs) << c.no;
    }

    // An update without a readable time is not refused either.
    CSmsLogTbData changed = Msg(3, 2, "");
    // Row 3 was stored with a proper time. The change passes an empty one, which must neither
    // refuse the update nor leave the row without a time.
    changed.m_strMessage = "changed";
    ASSERT_EQ(m_db.SmsLog_Mod(changed), DBRET_OK);
    CSmsLogTbData read;
    m_db.SmsLog_Get(3, read);
    EXPECT_EQ(read.m_strMessage, "changed");
    EXPECT_NE(read.m_strSmsTime, "");
}

// Follows a scheduled message that has gone out: kind, text and time change under the same number
// 5. The other user's message 5 has to keep its text, and changing a number that does not exist
// returns DBRET_OK.
TEST_F(SmsLogTable, ModChangesTheUsersRowOnly)
{
    Add(Msg(5, 6, "2024-01-01 10:00:00", "010", "scheduled"));
    AddAs("user2", Msg(5, 6, "2024-01-01 10:00:00", "010", "theirs"));
    CSmsLogTbData sent = Msg(5, 2, "2024-01-01 10:05:00", "010", "sent now");
    sent.m_nSmsResult = 2200;
    EXPECT_EQ(m_db.SmsLog_Mod(sent), DBRET_OK);
    EXPECT_EQ(m_db.SmsLog_Mod(Msg(404, 2, "2024-01-01 10:05:00")), DBRET_OK);  // no such row
    CSmsLogTbData read;
    m_db.SmsLog_Get(5, read);
    EXPECT_EQ(read.m_nSmsKind, 2);
    EXPECT_EQ(read.m_strMessage, "sent now");
    EXPECT_EQ(read.m_strSmsTime, "2024-01-01 10:05:00");
    m_db.SetUserID("user2");
    m_db.SmsLog_Get(5, read);
    EXPECT_EQ(read.m_strMessage, "theirs");
}

TEST_F(SmsLogTable, DeletesKeepOtherKindsAndOtherUsers)
{
    Add(Msg(1, 2, "2024-01-01 10:00:00"));
    Add(Msg(2, 3, "2024-01-01 10:00:00"));
    Add(Msg(3, 3, "2024-01-01 10:00:00"));
    AddAs("user2", Msg(4, 3, "2024-01-01 10:00:00"));

    // Removes user1's messages 2 and 3, both of kind 3, and leaves message 1 of kind 2 and the
    // other user's message of kind 3.
    EXPECT_EQ(m_db.SmsLog_DelAll(3), DBRET_OK);
    int count = -1;
    EXPECT_EQ(m_db.SmsLog_GetCount(count), DBRET_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(m_db.SmsLog_Del(1), DBRET_OK);
    // Deleting a message that is already gone is no error, so the return code does not say whether
    // a row was removed.
    EXPECT_EQ(m_db.SmsLog_Del(1), DBRET_OK);
    Add(Msg(5, 5, "2024-01-01 10:00:00"));
    // The argument 1 removes a message of kind 5, so the parameter is not simply the stored kind.
    EXPECT_EQ(m_db.SmsLog_DelAll(1), DBRET_OK);
    EXPECT_EQ(m_db.SmsLog_GetCount(count), DBRET_OK);
    EXPECT_EQ(count, 0);
    // Counted over the whole table, unlike SmsLog_GetCount: what remains is the other user's
    // message 4.
    EXPECT_EQ(RowCount(m_db, "SmsLog"), 1);
}

TEST_F(SmsLogTable, WaitingSendsCountByStateAndScheduledWindow)
{
    struct Case {
        int result;
        std::string offset;  // from now, for the display time
        bool counts;
    };
    // Result 2000 counts however far away the display time is. Result 2900 counts only near now:
    // 47 hours back and 23 ahead are in, 49 back and 25 ahead are out. The offsets keep an hour's
    // distance from the edges, so the run time of the test cannot tip a case. Results 2200 and
    // 2901 do not count even inside the window.
    const Case cases[] = {
        {2000, "-300 days", true},  {2000, "+300 days", true},  {2900, "-47 hours", true}, {2900, "+23 hours", true},
        {2900, "-49 hours", false}, {2900, "+25 hours", false}, {2200, "+1 hours", false}, {2901, "+1 hours", false},
    };
    int expected = 0;
    int64_t no = 1;
    for (const Case& c : cases) {
        CSmsLogTbData m = Msg(no++, 6, "2024-01-01 10:00:00");
        m.m_nSmsResult = c.result;
        // The time comes from SQLite's own clock in local time, in the form the rows are stored
        // in. All messages share one message time, so only the display time can decide whether a
        // case counts.
        m.m_strReserveTime = SqlText("DATETIME('NOW', 'LOCALTIME', '" + c.offset + "')");
        Add(m);
        expected += c.counts ? 1 : 0;
    }
    CSmsLogTbData theirs = Msg(no, 2, "2024-01-01 10:00:00");
    theirs.m_nSmsResult = 2000;
    // Its result is 2000, which would count at any time, so it shows if the count is not limited
    // to the user.
    AddAs("user2", theirs);

    int count = -1;
    EXPECT_EQ(m_db.SmsLog_GetCount_SendWait(count), DBRET_OK);
    EXPECT_EQ(count, expected);
}

class SmsLogLists : public MessageTableTest {
protected:
    // Message n is dated the nth of January, so newest first means falling numbers. Messages 5 and
    // 7 differ only in a_b against axb, which exposes an underscore treated as a wildcard; message
    // 6 is on the other line and message 8 belongs to user2.
    void SetUp() override
    {
        MessageTableTest::SetUp();
        Add(Msg(1, 2, "2024-01-01 10:00:00", "01011110001", "sent one"));
        Add(Msg(2, 3, "2024-01-02 10:00:00", "01011110002", "받은 문자 it's here"));
        Add(Msg(3, 6, "2024-01-03 10:00:00", "01011110003", "scheduled"));
        Add(Msg(4, 5, "2024-01-04 10:00:00", "01011110004", "failed 100%"));
        Add(Msg(5, 3, "2024-01-05 10:00:00", "01011110005", "a_b"));
        Add(Msg(6, 2, "2024-01-06 10:00:00", "01011110006", "from the other line", kOtherLine));
        Add(Msg(7, 3, "2024-01-07 10:00:00", "01011110007", "axb"));
        AddAs("user2", Msg(8, 3, "2024-01-08 10:00:00", "01011110008", "not mine"));
    }
};

TEST_F(SmsLogLists, KindListMapsTheTabsToStoredKinds)
{
    struct Case {
        int logKind;
        std::string line;
        std::vector<int64_t> expected;
    };
    // Tab numbers are not stored kinds: 0 lists all, 1 shows kind 2, 2 shows kind 3, 3 shows kind
    // 6 and 4 shows kind 5. Tabs 5 and 7 succeed with an empty list. The line is compared with the
    // caller of a sent message and the callee of a received one, so {1, kOtherLine} gives message
    // 6 only.
    const Case cases[] = {
        {0, "", {7, 6, 5, 4, 3, 2, 1}},
        {1, "", {6, 1}},
        {2, "", {7, 5, 2}},
        {3, "", {3}},
        {4, "", {4}},
        {5, "", {}},
        {7, "", {}},
        {0, kLine, {7, 5, 4, 3, 2, 1}},
        {1, kLine, {1}},
        {1, kOtherLine, {6}},
        {2, kOtherLine, {}},
    };
    for (const Case& c : cases) {
        CSmsLogTbDataList list;
        ASSERT_EQ(m_db.SmsLog_GetList_BySmsKind(c.line, c.logKind, "", list), DBRET_OK);
        EXPECT_EQ(Numbers(list), c.expected) << c.logKind << " " << c.line;
    }
}

// The same text has to give the same rows in the same order through three reads. The grouped read
// can take part because no group is stored here, so each message stands for itself.
TEST_F(SmsLogLists, SearchTextsMatchLiterallyInEveryList)
{
    struct Case {
        std::string text;
        std::vector<int64_t> expected;  // among all kinds
    };
    // The search covers the text, the phone and the peer name: 0006 matches the phone of message
    // 6, and PEER matches the name of all seven without regard to case. The percent sign finds
    // only message 4, and a_b does not find the axb of message 7.
    const Case cases[] = {
        {"it's", {2}}, {"받은", {2}}, {"100%", {4}},
        {"%", {4}},    {"a_b", {5}},  {"_", {5}},
        {"0006", {6}}, {"없음", {}},  {"PEER", {7, 6, 5, 4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        CSmsLogTbDataList kindList, searchList, grouped;
        ASSERT_EQ(m_db.SmsLog_GetList_BySmsKind("", 0, c.text, kindList), DBRET_OK);
        ASSERT_EQ(m_db.SmsLog_SearchList("", 0, c.text, searchList), DBRET_OK);
        ASSERT_EQ(m_db.SmsLog_GetList_ByLogKind_ForReserve("", 0, c.text, grouped), DBRET_OK);
        EXPECT_EQ(Numbers(kindList), c.expected) << c.text;
        EXPECT_EQ(Numbers(searchList), c.expected) << c.text;
        EXPECT_EQ(Numbers(grouped), c.expected) << c.text;
    }
    // Combines all three conditions: message 6 is also a sent one but is on the other line, so
    // message 1 is left. An empty text, as below, sets no condition and lists the whole tab.
    CSmsLogTbDataList sentOnLine;
    ASSERT_EQ(m_db.SmsLog_SearchList(kLine, 1, "sent", sentOnLine), DBRET_OK);
    EXPECT_EQ(Numbers(sentOnLine), (std::vector<int64_t>{1}));
    CSmsLogTbDataList emptyText;
    ASSERT_EQ(m_db.SmsLog_SearchList("", 2, "", emptyText), DBRET_OK);
    EXPECT_EQ(Numbers(emptyText), (std::vector<int64_t>{7, 5, 2}));
}

TEST_F(SmsLogLists, ListsAppendToWhatTheCallerHolds)
{
    CSmsLogTbDataList list;
    // Message 100 was never stored; it stands for what the caller already holds. It has to stay
    // first, with message 4, the only one of tab 4, added behind it.
    CSmsLogTbData kept = Msg(100, 3, "2024-01-01 10:00:00");
    list.AddTail_Copy(&kept);
    ASSERT_EQ(m_db.SmsLog_GetList_BySmsKind("", 4, "", list), DBRET_OK);
    EXPECT_EQ(Numbers(list), (std::vector<int64_t>{100, 4}));
    EXPECT_EQ(list.m_listData.back()->m_strUserID, "user1");
    // Rows from the ordinary history carry 0 here; the conversation list, by contrast, mixes in
    // blocked messages with their own value.
    EXPECT_EQ(list.m_listData.back()->m_nBlock, 0);
}

// ---- scheduled sends shown as one row -------------------------------------------

class ReservedGroups : public MessageTableTest {
protected:
    // Messages 101 to 103 share a time and are tied together by the last call; 200 is scheduled
    // alone, and 50 is received. The group call comes after the messages, but it stores numbers
    // only, so either side can later be removed without the other.
    void SetUp() override
    {
        MessageTableTest::SetUp();
        Add(Msg(50, 3, "2024-02-01 09:00:00", "01050505050", "received"));
        for (int64_t no : {101, 102, 103})
            Add(Msg(no, 6, "2024-02-03 09:00:00", "0101000" + std::to_string(no), "group send"));
        Add(Msg(200, 6, "2024-02-02 09:00:00", "01020002000", "single scheduled"));
        ASSERT_EQ(m_db.ReserveSmsLog_SetData("101", {"101", "102", "103"}), DBRET_OK);
    }
    // Pairs each listed number with its recipient count, in list order. EXPECT is used because a
    // function with a result cannot use ASSERT.
    std::vector<std::pair<int64_t, int>> Rows(int logKind, const std::string& search = "")
    {
        CSmsLogTbDataList list;
        EXPECT_EQ(m_db.SmsLog_GetList_ByLogKind_ForReserve("", logKind, search, list), DBRET_OK);
        std::vector<std::pair<int64_t, int>> rows;
        for (const auto& m : list.m_listData)
            rows.emplace_back(m->m_llSmsLogNo, m->m_nReserveCount);
        return rows;
    }
    using Rows_t = std::vector<std::pair<int64_t, int>>;
};

// The group takes one row through its lowest number with 3 recipients; messages outside a group
// show 0, which tells them from a group. The received message 50 appears on tab 0 but not on tab
// 3.
TEST_F(ReservedGroups, AGroupShowsOnceWithItsRecipientCount)
{
    EXPECT_EQ(Rows(0), (Rows_t{{101, 3}, {200, 0}, {50, 0}}));
    EXPECT_EQ(Rows(3), (Rows_t{{101, 3}, {200, 0}}));
}

// Deleting a message leaves its membership row behind, so the list has to go by the messages that
// still exist. The group moves from 101 to 102 and then 103 while its count falls from 3 to 1, and
// it disappears with the last message.
TEST_F(ReservedGroups, AGroupStaysListedWhileAnyMemberRemains)
{
    ASSERT_EQ(m_db.SmsLog_Del(101), DBRET_OK);
    EXPECT_EQ(Rows(3), (Rows_t{{102, 2}, {200, 0}}));
    ASSERT_EQ(m_db.SmsLog_Del(102), DBRET_OK);
    EXPECT_EQ(Rows(3), (Rows_t{{103, 1}, {200, 0}}));
    ASSERT_EQ(m_db.SmsLog_Del(103), DBRET_OK);
    EXPECT_EQ(Rows(3), (Rows_t{{200, 0}}));
}

// Only the phone of message 102 matches. The row is then shown through 102 and not through the
// group's usual lead, but the count stays 3, because it tells the size of the group and not the
// number of matches.
TEST_F(ReservedGroups, ASearchThatMatchesOneMemberShowsTheGroupThroughIt)
{
    EXPECT_EQ(Rows(0, "0101000102"), (Rows_t{{102, 3}}));
}

// Pages of the grouped tabs where many messages share one display time, in
// an order their numbers do not follow, and the pages' edges fall among
// them: every split into pages joins into the list, and the count agrees.
TEST_F(MessageTableTest, GroupedPagesJoinIntoTheListWhereMessagesShareATime)
{
    // Most messages share t1; t2 is an hour earlier and t3 an hour later, which places some rows
    // right after and right before the burst.
    const std::string t1 = "2024-03-01 09:00:00", t2 = "2024-03-01 08:00:00", t3 = "2024-03-01 10:00:00";
    // Stored from 311 down to 300, against the order in which they are listed. Kinds 2 and 3 and
    // the two lines are mixed, so each line filter gets a different part of the burst.
    for (int64_t no = 311; no >= 300; --no)
        Add(Msg(no, no % 3 ? 3 : 2, t1, "0103000" + std::to_string(no), "burst", no % 2 ? kLine : kOtherLine));
    for (int64_t no : {404, 400, 403, 401, 402})
        Add(Msg(no, 6, t1, "0104000" + std::to_string(no), "group at the burst's time"));
    // The first argument is the group's number, and here it is not the first member of the list.
    // The group is later shown through 402, although 400 has the same time and a lower number.
    ASSERT_EQ(m_db.ReserveSmsLog_SetData("402", {"400", "401", "402", "403", "404"}), DBRET_OK);
    for (int64_t no : {501, 500})
        Add(Msg(no, 6, t2, "0105000" + std::to_string(no), "second group", kOtherLine));
    ASSERT_EQ(m_db.ReserveSmsLog_SetData("500", {"500", "501"}), DBRET_OK);
    // A group whose members were given different times shows through its
    // newest member.
    Add(Msg(600, 6, t3, "01060000600", "moved"));
    Add(Msg(601, 6, t1, "01060000601", "moved"));
    ASSERT_EQ(m_db.ReserveSmsLog_SetData("600", {"600", "601"}), DBRET_OK);
    // Six single messages on the days after the burst, alternating between kind 6 and kind 3, so
    // they come before everything else on the first tab and by halves on the scheduled one.
    for (int i = 0; i < 6; ++i)
        Add(Msg(700 + i, 6 - i % 2 * 3, "2024-03-0" + std::to_string(2 + i) + " 09:00:00", "01070000000", "alone"));
    // A kind no tab of its own names, which the first tab lists all the same.
    Add(Msg(800, 9, t2, "01080000800", "other kind"));

    for (const int logKind : {0, 3}) {
        for (const std::string& line : {std::string(), kLine, kOtherLine}) {
            const std::string name = std::to_string(logKind) + " " + line;
            CSmsLogTbDataList whole;
            ASSERT_EQ(m_db.SmsLog_GetList_ByLogKind_ForReserve(line, logKind, "", whole), DBRET_OK) << name;
            // The complete list serves as the reference for the counts and the pages, so nothing
            // here depends on a row total written out by hand.
            std::vector<std::pair<int64_t, int>> expected;
            for (const auto& m : whole.m_listData)
                expected.emplace_back(m->m_llSmsLogNo, m->m_nReserveCount);
            const int n = static_cast<int>(expected.size());
            const SmsLogListFilter filter{line, logKind, "", false, true};
            // The count stops at the limit: it is the smaller of limit and n, and a limit of 0
            // counts everything. Where n is 1, as on tab 3 for the other line, n - 1 is 0 and so
            // means no limit, which the expected value allows for.
            for (const int limit : {1, 3, n - 1, n, n + 1, 0}) {
                int count = -1;
                ASSERT_EQ(m_db.SmsLog_CountUpTo(filter, limit, count), DBRET_OK) << name;
                EXPECT_EQ(count, limit > 0 && limit < n ? limit : n) << name << " up to " << limit;
            }
            for (const int pageSize : {1, 2, 3, 4, 5, 7, 50}) {
                std::vector<std::pair<int64_t, int>> paged;
                // Runs up to and including n, so whenever the page size divides n the last request
                // starts just past the end. It has to return DBRET_OK with an empty page, or extra
                // rows would show up in paged.
                for (int first = 0; first <= n; first += pageSize) {
                    CSmsLogTbDataList page;
                    ASSERT_EQ(m_db.SmsLog_GetPage(filter, first, pageSize, page), DBRET_OK) << name;
                    for (const auto& m : page.m_listData)
                        paged.emplace_back(m->m_llSmsLogNo, m->m_nReserveCount);
                }
                EXPECT_EQ(paged, expected) << name << " pages of " << pageSize;
            }
        }
    }
    // The burst is listed by number, the group first through its lead.
    CSmsLogTbDataList page;
    // Seven rows come first: the six single messages of the later days and the group 600, shown at
    // t3 through its newer member. Row 7 is therefore the first at t1: the group led by 402,
    // counting 5, then 300, 301 and 302 by rising number.
    ASSERT_EQ(m_db.SmsLog_GetPage({"", 0, "", false, true}, 7, 4, page), DBRET_OK);
    EXPECT_EQ(Numbers(page), (std::vector<int64_t>{402, 300, 301, 302}));
    EXPECT_EQ(page.m_listData.front()->m_nReserveCount, 5);
}

// The grouped read fails for any tab but 0 and 3 instead of returning ungrouped rows, and it
// leaves the caller's list as it was. Other tabs have to be read with SmsLog_GetList_BySmsKind.
TEST_F(ReservedGroups, OnlyTheAllAndScheduledTabsAreGrouped)
{
    CSmsLogTbDataList list;
    CSmsLogTbData kept = Msg(1, 3, "2024-01-01 10:00:00");
    list.AddTail_Copy(&kept);
    for (int kind : {1, 2, 4, 5, -1})
        EXPECT_EQ(m_db.SmsLog_GetList_ByLogKind_ForReserve("", kind, "", list), DBRET_FAILED) << kind;
    EXPECT_EQ(list.m_listData.size(), 1u);
}

TEST_F(ReservedGroups, AnotherUsersMessagesNeitherShowNorCount)
{
    // The other user has a message under a member's number in their own
    // history; it is not a member of this user's group.
    AddAs("user2", Msg(103, 6, "2024-02-03 09:00:00", "010", "theirs"));
    // User1's message 103 goes while its membership row and user2's message 103 both stay.
    // Counting members without asking whose message they are would still give 3; the right answer
    // is 2. Seen as user2, the group consists of their one message.
    ASSERT_EQ(m_db.SmsLog_Del(103), DBRET_OK);
    EXPECT_EQ(Rows(3), (Rows_t{{101, 2}, {200, 0}}));
    m_db.SetUserID("user2");
    EXPECT_EQ(Rows(3), (Rows_t{{103, 1}}));
}

// ---- the conversation with one peer -----------------------------------------------

class Conversation : public MessageTableTest {
protected:
    // Each message tests one condition: 3 is still scheduled, 4 has another peer, 5 is on the
    // other line, 6 is stored only among the blocked messages and 7 belongs to user2.
    void SetUp() override
    {
        MessageTableTest::SetUp();
        Add(Msg(1, 2, "2024-03-01 10:00:00", kPeer, "my question"));
        Add(Msg(2, 3, "2024-03-02 10:00:00", kPeer, "their answer 100%"));
        Add(Msg(3, 6, "2024-03-03 10:00:00", kPeer, "scheduled"));
        Add(Msg(4, 3, "2024-03-04 10:00:00", "01099999999", "someone else"));
        Add(Msg(5, 2, "2024-03-05 10:00:00", kPeer, "from the other line", kOtherLine));
        CSmsLogTbData blocked = Msg(6, 3, "2024-03-06 10:00:00", kPeer, "blocked spam");
        blocked.m_nBlock = 2;
        ASSERT_EQ(m_db.SmsBlockedLog_Add(blocked), DBRET_OK);
        AddAs("user2", Msg(7, 3, "2024-03-07 10:00:00", kPeer, "not mine", kLine));
    }
    // Being inline, the constant needs no separate definition outside the class.
    static inline const std::string kPeer = "01077778888";
};

TEST_F(Conversation, BothDirectionsAndBlockedMessagesNewestFirst)
{
    struct Case {
        std::string line, search;
        std::vector<std::pair<int64_t, int>> expected;  // number, nBlock
    };
    // Rows from the history and from the blocked messages come merged by time, so the blocked
    // message 6 leads with its value 2 while the rest carry 0. The scheduled message 3 appears in
    // none of the cases. An empty line covers both lines, which adds message 5.
    const Case cases[] = {
        {kLine, "", {{6, 2}, {2, 0}, {1, 0}}},
        {"", "", {{6, 2}, {5, 0}, {2, 0}, {1, 0}}},
        {kOtherLine, "", {{5, 0}}},
        {kLine, "100%", {{2, 0}}},
        {kLine, "%", {{2, 0}}},
        {kLine, "question", {{1, 0}}},
    };
    for (const Case& c : cases) {
        CSmsLogTbDataList list;
        ASSERT_EQ(m_db.SmsLog_GetList_ByPeerPhone(c.line, kPeer, c.search, list), DBRET_OK);
        std::vector<std::pair<int64_t, int>> rows;
        for (const auto& m : list.m_listData)
            rows.emplace_back(m->m_llSmsLogNo, m->m_nBlock);
        EXPECT_EQ(rows, c.expected) << c.line << " / " << c.search;
    }
}

// ---- the typed searches of the delete-by-period window and the compose panel -------

class SmsLogSearch : public MessageTableTest {
protected:
    // Messages 1 and 3 sit on the first and the last second of a day, to test the ends of a
    // period. The callee of message 5 contains a percent sign for the lookup by ending, and its
    // date is after the period used below.
    void SetUp() override
    {
        MessageTableTest::SetUp();
        Add(Msg(1, 2, "2024-04-01 00:00:00", "01011112222"));
        Add(Msg(2, 3, "2024-04-02 12:00:00", "01011112222"));
        Add(Msg(3, 2, "2024-04-03 23:59:59", "01033334444"));
        Add(Msg(4, 3, "2024-04-04 08:00:00", "01033334444", "x", kOtherLine));
        Add(Msg(5, 2, "2024-04-05 08:00:00", "0101111%222"));
        AddAs("user2", Msg(6, 2, "2024-04-02 08:00:00", "01011112222"));
    }
};

TEST_F(SmsLogSearch, DeleteByPeriodCriteria)
{
    // The limits carry thousandths while stored times do not. Compared as plain text, the time of
    // message 1 would sort before the lower limit, being a shorter beginning of it, yet the
    // message has to be included.
    auto period = [](int direct, std::string line, std::string peer) {
        SmsLogSearchFilter f;
        f.strSmsTimeFrom = "2024-04-01 00:00:00.000";
        f.strSmsTimeTo = "2024-04-04 23:59:59.999";
        f.nSmsDirect = direct;
        f.strUserPhone = std::move(line);
        f.strPeerPhone = std::move(peer);
        return f;
    };
    SmsLogSearchFilter narrow = period(0, "", "");
    narrow.strSmsTimeFrom = "2024-04-02 00:00:00.000";
    narrow.strSmsTimeTo = "2024-04-03 23:59:59.999";
    struct Case {
        const char* name;
        SmsLogSearchFilter filter;
        std::vector<int64_t> expected;
    };
    // Direction 0 means either. The line is the caller of a sent message and the callee of a
    // received one, the peer the reverse. The filter without criteria also returns message 5,
    // which lies outside the period, but still not the other user's message.
    const Case cases[] = {
        {"period only", period(0, "", ""), {1, 2, 3, 4}},
        {"narrow period, day ends included", narrow, {2, 3}},
        {"sent", period(1, "", ""), {1, 3}},
        {"received", period(2, "", ""), {2, 4}},
        {"sent from the line", period(1, kLine, ""), {1, 3}},
        {"received on the other line", period(2, kOtherLine, ""), {4}},
        {"sent to a peer", period(1, "", "01033334444"), {3}},
        {"received from a peer", period(2, "", "01011112222"), {2}},
        {"either direction, line", period(0, kOtherLine, ""), {4}},
        {"either direction, peer", period(0, "", "01011112222"), {1, 2}},
        {"a typed quote is only text", period(0, "' OR '1'='1", ""), {}},
        {"no criteria", SmsLogSearchFilter{}, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        CSmsLogTbDataList list;
        // No order is asked for, so the numbers are sorted before comparing; the expected lists
        // rise for that reason.
        ASSERT_EQ(m_db.SmsLog_Search(c.filter, SmsLogOrder::None, list), DBRET_OK) << c.name;
        std::vector<int64_t> numbers = Numbers(list);
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(numbers, c.expected) << c.name;
        // The numbers alone, as the delete by period reads them.
        std::vector<int64_t> alone;
        // Both searches take the same filter and have to agree, since a delete working from the
        // numbers would otherwise remove something other than what the list showed.
        ASSERT_EQ(m_db.SmsLog_SearchNumbers(c.filter, alone), DBRET_OK) << c.name;
        std::sort(alone.begin(), alone.end());
        EXPECT_EQ(alone, c.expected) << c.name;
    }
}

TEST_F(SmsLogSearch, ComposeLookupByNumberEnding)
{
    struct Case {
        std::string suffix;
        int maxRows;
        std::vector<int64_t> expected;
    };
    // The ending 2222 finds 1 and 2, newest first, and one row at most leaves 2; a maximum of 0
    // sets no limit. %222 finds only message 5, while as a wildcard it would match 1 and 2 as
    // well. 1111 stands in the middle of several numbers but ends none, so nothing is found.
    const Case cases[] = {
        {"2222", 0, {2, 1}}, {"2222", 1, {2}}, {"4444", 0, {4, 3}}, {"%222", 0, {5}}, {"1111", 0, {}},
    };
    for (const Case& c : cases) {
        SmsLogSearchFilter f;
        f.strPeerPhoneSuffix = c.suffix;
        f.nMaxRows = c.maxRows;
        CSmsLogTbDataList list;
        ASSERT_EQ(m_db.SmsLog_Search(f, SmsLogOrder::ReserveTimeDesc, list), DBRET_OK);
        EXPECT_EQ(Numbers(list), c.expected) << c.suffix << " " << c.maxRows;
    }
}

// ---- members of scheduled sends ------------------------------------------------------

class ReserveSmsLogTable : public MessageTableTest {
protected:
    // The defaulted comparison lets whole vectors of rows be compared with one EXPECT_EQ.
    struct Row {
        int64_t no, batch, group;
        bool operator==(const Row&) const = default;
    };
    // Reads the whole membership table, whoever is logged in, sorted by message number so that the
    // expected rows can be written in a fixed order.
    std::vector<Row> Rows()
    {
        std::vector<Row> rows;
        CppSQLite3Query q;
        EXPECT_TRUE(m_db.ExecSelect(q, "SELECT nSmsLogNo, nReserveLogNo, nReserveGroupNo FROM ReserveSmsLog "
                                       "ORDER BY nSmsLogNo"));
        for (; !q.eof(); q.nextRow())
            rows.push_back({q.getInt64Field(0), q.getInt64Field(1), q.getInt64Field(2)});
        return rows;
    }
};

// A batch is named after the first member of its own list, a group after the first argument. The
// second call adds 104 and 105 to group 101, so their batch is 104 while the group stays 101. The
// last call repeats this with numbers beyond 32 bits.
TEST_F(ReserveSmsLogTable, BatchesRecordTheirFirstMemberAndTheGroup)
{
    ASSERT_EQ(m_db.ReserveSmsLog_SetData("101", {"101", "102", "103"}), DBRET_OK);
    ASSERT_EQ(m_db.ReserveSmsLog_SetData("101", {"104", "105"}), DBRET_OK);
    ASSERT_EQ(m_db.ReserveSmsLog_SetData("9000000000", {"9000000000", "9000000001"}), DBRET_OK);
    EXPECT_EQ(Rows(), (std::vector<Row>{{101, 101, 101},
                                        {102, 101, 101},
                                        {103, 101, 101},
                                        {104, 104, 101},
                                        {105, 104, 101},
                                        {9000000000LL, 9000000000LL, 9000000000LL},
                                        {9000000001LL, 9000000000LL, 9000000000LL}}));
}

// Message 102 already belongs to batch 101 and keeps that row, while 300 and 301 around it are
// stored as a batch of their own. The call still returns DBRET_OK.
TEST_F(ReserveSmsLogTable, ARepeatedMemberKeepsItsRowAndTheRestAreStored)
{
    ASSERT_EQ(m_db.ReserveSmsLog_SetData("101", {"101", "102"}), DBRET_OK);
    // The repeated member must not disturb a transaction the caller has open: the to-do row
    // written before it has to be there after the commit.
    CDbTransaction batch(m_db, "test batch");
    ASSERT_TRUE(m_db.ExecQuery("INSERT INTO TodoMemo(szUserID, nTodoMemoNo) VALUES('user1', 1)"));
    ASSERT_EQ(m_db.ReserveSmsLog_SetData("300", {"300", "102", "301"}), DBRET_OK);
    ASSERT_TRUE(batch.Commit());
    EXPECT_EQ(Rows(), (std::vector<Row>{{101, 101, 101}, {102, 101, 101}, {300, 300, 300}, {301, 300, 300}}));
    EXPECT_EQ(RowCount(m_db, "TodoMemo"), 1);
}

// A call without members, or with a group that is not a number, fails and stores nothing: a row
// for 101 left by the second call would have kept its place and shown another group. Unreadable
// members only are skipped, so 101 and 102 are stored and the call succeeds.
TEST_F(ReserveSmsLogTable, EmptyOrUnreadableBatchesAreRefused)
{
    EXPECT_EQ(m_db.ReserveSmsLog_SetData("101", {}), DBRET_SQL_ERROR);
    EXPECT_EQ(m_db.ReserveSmsLog_SetData("abc", {"101"}), DBRET_SQL_ERROR);
    EXPECT_EQ(m_db.ReserveSmsLog_SetData("101", {"101", "x1", "", "102"}), DBRET_OK);
    EXPECT_EQ(Rows(), (std::vector<Row>{{101, 101, 101}, {102, 101, 101}}));
}

TEST_F(ReserveSmsLogTable, MembersOfAGroupThroughAnyOfTheUsersMessages)
{
    // Messages 101 and 104 go to the same callee, so the group has fewer recipients than messages.
    // 103 is held only by user2, 106 is a member without any message, and 900 is a message without
    // a group.
    Add(Msg(101, 6, "2024-02-03 09:00:00", "01010000001", "g", kLine));
    CSmsLogTbData named = Msg(102, 6, "2024-02-03 09:00:00", "01010000002");
    named.m_strPeerName = "김철수";
    Add(named);
    Add(Msg(104, 6, "2024-02-03 09:00:00", "01010000001"));  // a second message to the same callee
    Add(Msg(105, 6, "2024-02-03 09:00:00", "01010000005"));
    AddAs("user2", Msg(103, 6, "2024-02-03 09:00:00", "01010000003"));
    Add(Msg(900, 6, "2024-02-03 09:00:00", "01090000000"));
    ASSERT_EQ(m_db.ReserveSmsLog_SetData("101", {"101", "102", "103"}), DBRET_OK);
    ASSERT_EQ(m_db.ReserveSmsLog_SetData("101", {"104", "105", "106"}), DBRET_OK);  // 106 never arrived

    // Any message of the group leads to the same answer, whether it opens a batch (101) or not
    // (102, 105). The recipients are keyed by phone, so the four messages give three entries, and
    // neither 103 nor 106 adds one.
    for (int64_t asked : {101, 102, 105}) {
        std::set<int64_t> batches;
        std::map<std::string, std::string> recipients;
        ASSERT_EQ(m_db.ReserveSmsLog_GetList_ByGroup(asked, batches, recipients), DBRET_OK);
        EXPECT_EQ(batches, (std::set<int64_t>{101, 104})) << asked;
        // Every message of the group this user holds, not only each batch's first.
        std::set<int64_t> messages;
        ASSERT_EQ(m_db.ReserveSmsLog_GetMessages_ByGroup(asked, messages), DBRET_OK);
        EXPECT_EQ(messages, (std::set<int64_t>{101, 102, 104, 105})) << asked;
        EXPECT_EQ(recipients, (std::map<std::string, std::string>{
                                  {"01010000001", "peer"}, {"01010000002", "김철수"}, {"01010000005", "peer"}}))
            << asked;
    }
    // Not in a group, not in the table, or another user's message.
    for (int64_t asked : {900, 777, 103}) {
        std::set<int64_t> batches;
        std::map<std::string, std::string> recipients;
        ASSERT_EQ(m_db.ReserveSmsLog_GetList_ByGroup(asked, batches, recipients), DBRET_OK);
        EXPECT_TRUE(batches.empty()) << asked;
        EXPECT_TRUE(recipients.empty()) << asked;
        std::set<int64_t> messages;
        ASSERT_EQ(m_db.ReserveSmsLog_GetMessages_ByGroup(asked, messages), DBRET_OK);
        EXPECT_TRUE(messages.empty()) << asked;
    }
}

TEST_F(ReserveSmsLogTable, CleanUpKeepsOnlyStillScheduledMembers)
{
    Add(Msg(101, 6, "2024-02-03 09:00:00"));
    Add(Msg(102, 2, "2024-02-03 09:00:00"));  // sent meanwhile
    Add(Msg(103, 6, "2024-02-03 09:00:00"));
    AddAs("user2", Msg(201, 6, "2024-02-03 09:00:00"));
    AddAs("user2", Msg(202, 2, "2024-02-03 09:00:00"));
    // Message 102 has been sent and 104 does not exist, so both of these membership rows are out
    // of date for user1, while 101 and 103 are still scheduled.
    ASSERT_EQ(m_db.ReserveSmsLog_SetData("101", {"101", "102", "103", "104"}), DBRET_OK);  // 104 gone
    ASSERT_EQ(m_db.ReserveSmsLog_SetData("201", {"201", "202"}), DBRET_OK);

    EXPECT_EQ(m_db.ReserveSmsLog_DelUnnecessary(), DBRET_OK);
    std::vector<int64_t> left;
    for (const Row& r : Rows())
        left.push_back(r.no);
    // The other user's sent member waits for that user's own login.
    EXPECT_EQ(left, (std::vector<int64_t>{101, 103, 201, 202}));

    // Run as user2, the same call removes 202, whose message has been sent. It must keep 101 and
    // 103 although user2 has no such messages, because they are still scheduled for user1.
    m_db.SetUserID("user2");
    EXPECT_EQ(m_db.ReserveSmsLog_DelUnnecessary(), DBRET_OK);
    left.clear();
    for (const Row& r : Rows())
        left.push_back(r.no);
    EXPECT_EQ(left, (std::vector<int64_t>{101, 103, 201}));
}

// Both create calls are repeated on a database that already has the tables. They have to return
// DBRET_OK and keep the stored row, so they can be run again at any time.
TEST_F(ReserveSmsLogTable, CreateStatementsAreHarmlessOnAnExistingFile)
{
    ASSERT_EQ(m_db.ReserveSmsLog_SetData("101", {"101"}), DBRET_OK);
    EXPECT_EQ(m_db.ReserveSmsLog_CreateTable(), DBRET_OK);
    EXPECT_EQ(m_db.SmsBlockedLog_CreateTable(), DBRET_OK);
    EXPECT_EQ(Rows().size(), 1u);
}

// ---- blocked messages ----------------------------------------------------------------

using SmsBlockedLogTable = MessageTableTest;

TEST_F(SmsBlockedLogTable, OnlyBlockedMessagesAreStoredAndAgainReplaces)
{
    struct Case {
        int block;
        int expected;
    };
    // Only the values 1 and 2 count as blocked; anything else is refused with its own code and
    // stores nothing. All cases use number 1, so the last accepted one replaces the one before and
    // a single row with "block 2" remains, unlike in SmsLog_Add, where the stored row wins.
    const Case cases[] = {
        {0, DBRET_NOT_BLOCKED}, {3, DBRET_NOT_BLOCKED}, {-1, DBRET_NOT_BLOCKED}, {1, DBRET_OK}, {2, DBRET_OK}};
    for (const Case& c : cases) {
        CSmsLogTbData m = Msg(1, 3, "2024-01-01 10:00:00", "010", "block " + std::to_string(c.block));
        m.m_nBlock = c.block;
        EXPECT_EQ(m_db.SmsBlockedLog_Add(m), c.expected) << c.block;
    }
    EXPECT_EQ(RowCount(m_db, "SmsBlockedLog"), 1);
    CSmsLogTbDataList list;
    ASSERT_EQ(m_db.SmsBlockedLog_GetList("", "", list), DBRET_OK);
    ASSERT_EQ(list.m_listData.size(), 1u);
    EXPECT_EQ(list.m_listData.front()->m_strMessage, "block 2");
    EXPECT_EQ(list.m_listData.front()->m_nBlock, 2);
    EXPECT_EQ(list.m_listData.front()->m_strUserID, "user1");

    // A message without a time is accepted here too, as in the ordinary history.
    CSmsLogTbData noTime = Msg(2, 3, "", "010", "no time");
    noTime.m_nBlock = 1;
    EXPECT_EQ(m_db.SmsBlockedLog_Add(noTime), DBRET_OK);
}

TEST_F(SmsBlockedLogTable, ListByLineAndLiteralSearch)
{
    // Stores under whichever user is logged in at the time, which is how message 5 becomes
    // user2's. The peer's phone ends in the message number, so a search by phone can pick out one
    // message.
    auto blocked = [&](int64_t no, int kind, const std::string& time, const std::string& text,
                       const std::string& line) {
        CSmsLogTbData m = Msg(no, kind, time, "0107777000" + std::to_string(no), text, line);
        m.m_nBlock = 1;
        ASSERT_EQ(m_db.SmsBlockedLog_Add(m), DBRET_OK);
    };
    blocked(1, 3, "2024-01-01 10:00:00", "광고 it's spam", kLine);
    blocked(2, 3, "2024-01-02 10:00:00", "100% 당첨", kLine);
    blocked(3, 3, "2024-01-03 10:00:00", "other line", kOtherLine);
    blocked(4, 2, "2024-01-04 10:00:00", "sent from the line", kLine);
    m_db.SetUserID("user2");
    blocked(5, 3, "2024-01-05 10:00:00", "광고 not mine", kLine);
    m_db.SetUserID("user1");

    struct Case {
        std::string line, search;
        std::vector<int64_t> expected;
    };
    // The line is compared with the callee only: message 4 was sent from kLine and is missing from
    // {kLine, ""}, but it is listed when no line is given. Line and text have to hold together, so
    // "other" finds nothing on kLine, and the lone underscore matches no row because none contains
    // one.
    const Case cases[] = {
        {"", "", {4, 3, 2, 1}}, {kLine, "", {2, 1}}, {"", "it's", {1}},    {"", "광고", {1}},
        {"", "%", {2}},         {"", "_", {}},       {kLine, "other", {}}, {"", "77770003", {3}},
    };
    for (const Case& c : cases) {
        CSmsLogTbDataList list;
        ASSERT_EQ(m_db.SmsBlockedLog_GetList(c.line, c.search, list), DBRET_OK);
        EXPECT_EQ(Numbers(list), c.expected) << c.line << " / " << c.search;
    }
}

}  // namespace

// Row commands: the class change, the reservation cancel and edit, the row
// menu, the manual recording sync and the refresh button's pace.
#include "call_class_change.h"
#include "record_sync_lines.h"
#include "refresh_gate.h"
#include "reserve_cancel.h"
#include "reserved_row_commands.h"
#include "row_menu.h"

#include "db_fixture.h"

#include <string>
#include <vector>

namespace {

// Each member's reservation as a table says: listed, sent already (the
// service lists it no more and reports it sent), refused at the cancel.
class FakeReserveService final : public IReserveCancelService {
public:
    // A number in gone answers -1, which sends the caller on to GetSms. The group number is left
    // as the caller made it, so the cancels recorded for listed members show whatever group the
    // caller's fresh record holds.
    int GetReserveLms(int, int64_t no, CSmsLogTbData &detail) override
    {
        if (gone.count(no))
            return -1;
        detail.m_llSmsLogNo = no;
        detail.m_nSmsType = 2;
        // The last digit makes each member's phone its own: 31 gives 01011110001 and 32 gives
        // 01011110002. A cancel sent with the row's phone instead of the member's would therefore
        // show in the recorded list.
        detail.m_strCalleePhone = "0101111000" + std::to_string(no % 10);
        return 0;
    }
    // Answers 2200 for every number, so a member in gone counts as sent and is skipped, not as a
    // failure.
    int GetSms(int64_t, CSmsLogTbData &detail, int &nError) override
    {
        nError = 0;
        detail.m_nSmsResult = 2200;
        return 0;
    }
    int CancelReserveLms(int, const std::string &callee, int64_t no, int64_t group) override
    {
        // Recorded before the refusal is decided, so cancels holds the requests made, including
        // the refused ones.
        cancels.push_back(std::to_string(no) + "/" + std::to_string(group) + "/" + callee);
        return refused.count(no) ? -1 : 0;
    }
    void Log(const std::string &) override {}
    std::set<int64_t> gone, refused;
    std::vector<std::string> cancels;
};

// What the service says of one member of a recorded group.
struct MemberOutcome {
    // NoList makes the listing call fail with -1. EmptyList makes it return 0 without touching the
    // record, so the return value alone does not tell that a reservation was read.
    enum class Listed { Yes, NoList, EmptyList } listed = Listed::Yes;
    // When it is not listed: the message's status as the service answers
    // it (0 also when it has no such message), or no answer at all.
    int nSmsResult = 0;
    // Wins over nSmsResult: the look-up then reports an error and leaves the status in the
    // caller's record unwritten.
    bool bNoAnswer = false;
    bool bRefused = false; // the cancel request is refused
};

// Answers for each member from its own table entry. The look-ups use at(), which throws for a
// number that is not in the table, so a request for a wrong member ends the test instead of
// getting a default answer.
class ScriptedMembers final : public IReserveCancelService {
public:
    explicit ScriptedMembers(std::map<int64_t, MemberOutcome> members) : m_members(std::move(members)) {}
    int GetReserveLms(int, int64_t no, CSmsLogTbData &detail) override
    {
        const MemberOutcome &m = m_members.at(no);
        if (m.listed == MemberOutcome::Listed::NoList)
            return -1;
        if (m.listed == MemberOutcome::Listed::EmptyList)
            return 0; // the record stays as it was made
        detail.m_llSmsLogNo = no;
        detail.m_nSmsType = 1;
        // Each member is given its own number as group, which is why the expected cancels read
        // 41/41 and 42/42. The group in a cancel has to come from the member's listing, as the row
        // in the test sets none.
        detail.m_llReserveGroupNo = no;
        detail.m_strCalleePhone = "0102222000" + std::to_string(no % 10);
        return 0;
    }
    // The return value is 0 even without an answer; only nError tells the two apart. A caller that
    // looks at the return value alone would take the untouched status for a real one.
    int GetSms(int64_t no, CSmsLogTbData &detail, int &nError) override
    {
        const MemberOutcome &m = m_members.at(no);
        nError = m.bNoAnswer ? -1001 : 0;
        if (!m.bNoAnswer)
            detail.m_nSmsResult = m.nSmsResult;
        return 0;
    }
    int CancelReserveLms(int, const std::string &callee, int64_t no, int64_t group) override
    {
        // Noted before the answer is chosen, so a refused member still appears among the cancels,
        // as the case "a cancel refused" expects for 42.
        cancels.push_back(std::to_string(no) + "/" + std::to_string(group) + "/" + callee);
        return m_members.at(no).bRefused ? -101 : 0;
    }
    void Log(const std::string &) override {}
    std::vector<std::string> cancels;

private:
    std::map<int64_t, MemberOutcome> m_members;
};

// Flattens one menu level into its texts for comparison. An item with command 0 and no submenu
// reads as a separator; the submenu check keeps an entry that merely opens a submenu from being
// taken for one.
std::vector<std::string> Texts(const std::vector<RowMenuItem> &items)
{
    std::vector<std::string> out;
    for (const auto &item : items)
        out.push_back(item.nCommand == 0 && item.submenu.empty() ? "-" : item.strText);
    return out;
}

} // namespace

using CallClassChangeTest = DbFolderTest;

// Walks one call through a class that is stored, the same class chosen again, and a class that
// cannot be stored. The record in memory and the text returned have to agree with the database
// after each step.
TEST_F(CallClassChangeTest, TheRowShowsAClassOnlyOnceItIsStored)
{
    CQDBManager db;
    OpenCurrent(db, "u1");
    CCallLogTbData call;
    call.m_llCallLogNo = 42;
    call.m_strCallTime = "2026-12-01 10:00:00";
    ASSERT_EQ(db.CallLog_Add(call), 0);
    const std::map<int, std::string> names = {{1, "상담"}, {2, "불만"}};

    CallClassChange change = ChangeCallClass(db, call, 2, names);
    EXPECT_TRUE(change.bChanged);
    EXPECT_EQ(change.strClassText, "불만");
    // A fresh record with nothing but the number set, so the class read back can come only from
    // the database and not from the call changed in memory.
    CCallLogTbData stored;
    stored.m_llCallLogNo = 42;
    db.CallClass_Get(stored);
    EXPECT_EQ(stored.m_nClass, 2);

    // The call already holds class 2, so choosing 2 again reports no change.
    change = ChangeCallClass(db, call, 2, names);
    EXPECT_FALSE(change.bChanged);

    // Without its table the class cannot be stored. The call must then keep class 2, and the text
    // returned must be that of 2, not that of the requested 1, or the row would show a class the
    // database does not hold.
    ASSERT_TRUE(db.ExecQuery("DROP TABLE CallClass", {}));
    change = ChangeCallClass(db, call, 1, names);
    EXPECT_TRUE(change.bFailed);
    EXPECT_EQ(call.m_nClass, 2);
    EXPECT_EQ(change.strClassText, "불만");
}

// The set of recorded members decides the way: with members, each one is looked up and cancelled
// by its own number; with an empty set, one request goes out with the row's number and the
// detail's group and phone. Either way a single question comes first, with a different text for
// each.
TEST(ReserveCancel, ARecordedGroupIsCancelledPerMemberAndAnUnrecordedOneAsAWhole)
{
    CSmsLogTbData row;
    row.m_llSmsLogNo = 30;
    row.m_nSmsType = 2;
    CSmsLogTbData detail = row;
    detail.m_llReserveGroupNo = 900;
    detail.m_strCalleePhone = "01099990000";

    FakeReserveService recorded;
    std::vector<std::string> asked;
    const auto yes = [&](const char *q) {
        asked.push_back(q);
        return true;
    };
    // The numbers are given as 33, 31, 32 but the set hands them out in ascending order, so the
    // cancels are expected as 31, 32, 33. The group is 0 because this fake sets none, and the
    // detail's 900 must not be used for members.
    EXPECT_EQ(CancelReservation(row, detail, {33, 31, 32}, recorded, yes), ReserveCancelOutcome::Cancelled);
    EXPECT_EQ(recorded.cancels, (std::vector<std::string>{"31/0/01011110001", "32/0/01011110002", "33/0/01011110003"}));
    EXPECT_EQ(asked, (std::vector<std::string>{kReserveCancelMembersQuestion}));

    FakeReserveService whole;
    asked.clear();
    // No recorded members: the request carries 30 from the row, and 900 and 01099990000 from the
    // detail.
    EXPECT_EQ(CancelReservation(row, detail, {}, whole, yes), ReserveCancelOutcome::Cancelled);
    EXPECT_EQ(whole.cancels, (std::vector<std::string>{"30/900/01099990000"}));
    EXPECT_EQ(asked, (std::vector<std::string>{kReserveCancelGroupQuestion}));

    FakeReserveService partly;
    partly.gone = {31};    // already sent: skipped, not a failure
    partly.refused = {33};
    EXPECT_EQ(CancelReservation(row, detail, {31, 32, 33}, partly, yes), ReserveCancelOutcome::PartlyFailed);
    // The two requests are those for 32 and 33. Nothing is asked for 31, as the service no longer
    // lists it, and the refused 33 still counts as a request.
    EXPECT_EQ(partly.cancels.size(), 2u);

    FakeReserveService declined;
    // A declined question must end the command before any request reaches the service.
    EXPECT_EQ(CancelReservation(row, detail, {31}, declined, [](const char *) { return false; }),
              ReserveCancelOutcome::Declined);
    EXPECT_TRUE(declined.cancels.empty());
}

// A member the service no longer lists counts by what the service says of
// the message: sent (2200) or gone (0) is skipped; still waiting, or a
// look-up without an answer, is a failure; an empty list is never turned
// into a cancel. Nothing cancelled and nothing failed is no success.
TEST(ReserveCancel, EachMemberCountsByWhatTheServiceSaysOfIt)
{
    using L = MemberOutcome::Listed;
    const MemberOutcome listed{};
    // The values follow the order of the fields: listed, nSmsResult, bNoAnswer, bRefused.
    const MemberOutcome refused{L::Yes, 0, false, true};
    const MemberOutcome sent{L::NoList, 2200};
    const MemberOutcome gone{L::NoList, 0};
    const MemberOutcome waiting{L::NoList, 2900};
    // Its status is 0, the same as for a gone member, so only the error of the look-up separates a
    // failure from a skip.
    const MemberOutcome unanswered{L::NoList, 0, true};
    const MemberOutcome emptyWaiting{L::EmptyList, 2900};
    const MemberOutcome emptySent{L::EmptyList, 2200};
    const MemberOutcome emptyUnanswered{L::EmptyList, 0, true};
    struct Case {
        const char *name;
        std::vector<MemberOutcome> members; // numbers 41, 42, ...
        ReserveCancelOutcome outcome;
        std::vector<std::string> cancels;
    };
    const Case cases[] = {
        {"all listed", {listed, listed}, ReserveCancelOutcome::Cancelled,
         {"41/41/01022220001", "42/42/01022220002"}},
        {"one sent meanwhile", {sent, listed}, ReserveCancelOutcome::Cancelled, {"42/42/01022220002"}},
        {"one gone with its group", {listed, gone}, ReserveCancelOutcome::Cancelled, {"41/41/01022220001"}},
        {"a cancel refused", {listed, refused}, ReserveCancelOutcome::PartlyFailed,
         {"41/41/01022220001", "42/42/01022220002"}},
        {"a look-up without an answer", {unanswered}, ReserveCancelOutcome::PartlyFailed, {}},
        {"unread but still waiting", {listed, waiting}, ReserveCancelOutcome::PartlyFailed, {"41/41/01022220001"}},
        {"an empty list of a waiting member", {emptyWaiting}, ReserveCancelOutcome::PartlyFailed, {}},
        {"an empty list without an answer", {emptyUnanswered, listed}, ReserveCancelOutcome::PartlyFailed,
         {"42/42/01022220002"}},
        {"an empty list of a sent member", {emptySent}, ReserveCancelOutcome::NothingLeft, {}},
        {"every member sent or gone", {sent, gone}, ReserveCancelOutcome::NothingLeft, {}},
    };
    // Serves as both row and detail below. Its phone and group stay unset, so the values in the
    // expected cancels can come only from the members' own listings.
    CSmsLogTbData row;
    row.m_llSmsLogNo = 41;
    row.m_nSmsType = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::map<int64_t, MemberOutcome> members;
        std::set<int64_t> numbers;
        // Numbers run from 41 in the order of the case's list: the first member is 41, the second
        // 42. The table and the set get the same numbers, so each member asked for has an entry.
        for (size_t i = 0; i < c.members.size(); ++i) {
            members.emplace(41 + static_cast<int64_t>(i), c.members[i]);
            numbers.insert(41 + static_cast<int64_t>(i));
        }
        ScriptedMembers service(members);
        EXPECT_EQ(CancelReservation(row, row, numbers, service, [](const char *) { return true; }), c.outcome);
        EXPECT_EQ(service.cancels, c.cancels);
    }
}

// Positions matter here: the checks reach entries by index, so a new or moved entry shifts the
// numbers used below as well as the lists of texts.
TEST(RowMenu, EntriesFollowTheRowsMemoEntryClassesAndTemplates)
{
    CCallLogTbData call;
    call.m_nClass = 5;
    const std::map<int, std::string> names = {{1, "상담"}, {2, "불만"}, {5, "기타"}};
    const std::vector<RowMenuItem> menu = BuildCallRowMenu(call, names, {"감사1", "감사2"});
    EXPECT_EQ(Texts(menu), (std::vector<std::string>{"통화 구분 선택", "-", "전화걸기", "문자 보내기", "땡큐 문자 보내기",
                                                     "-", "통화메모 등록", "통화메모 삭제", "-", "프로필 보기/수정",
                                                     "친구 추가", "-", "통화/문자 수신 차단"}));
    // The classes come in the order of their keys 1, 2, 5, followed by the entry for no class.
    // Class 5 is therefore at index 2, and that is the entry expected to carry the check mark.
    EXPECT_EQ(Texts(menu[0].submenu), (std::vector<std::string>{"상담", "불만", "기타", "선택 안함", "-", "통화 구분 설정"}));
    EXPECT_TRUE(menu[0].submenu[2].bChecked);
    EXPECT_EQ(menu[0].submenu[2].nCommand, 32883);
    EXPECT_FALSE(menu[7].bEnabled);   // no memo to delete
    EXPECT_FALSE(menu[9].bEnabled);   // no address-book entry
    EXPECT_TRUE(menu[10].bEnabled);
    // Two template texts were given, so the third place at index 2 shows a placeholder and cannot
    // be chosen.
    EXPECT_EQ(menu[4].submenu[2].strText, "없음");
    EXPECT_FALSE(menu[4].submenu[2].bEnabled);

    CSmsLogTbData sms;
    // A nonzero entry number turns the two address-book entries round: the profile can be opened
    // and adding a friend is disabled, the reverse of the call above.
    sms.m_llArNo = 9;
    const std::vector<RowMenuItem> smsMenu = BuildSmsRowMenu(sms, {});
    EXPECT_EQ(Texts(smsMenu), (std::vector<std::string>{"전화걸기", "문자 보내기", "문자 내용 전달하기", "땡큐 문자 보내기",
                                                        "-", "프로필 보기/수정", "친구 추가", "-", "통화/문자 수신 차단"}));
    EXPECT_TRUE(smsMenu[5].bEnabled);
    EXPECT_FALSE(smsMenu[6].bEnabled);
}

// Each line is a pair: the service is asked with the second number, while the report shows the
// first one with hyphens, so 0222220000 appears as 02-2222-0000.
TEST(RecordSync, AllLinesAreAskedAndTheReportNamesTheFailedOnes)
{
    const std::vector<RecordSyncLine> lines = {
        {"0211110000", "07011110000"}, {"0222220000", "07022220000"}, {"0233330000", "07033330000"}};
    std::vector<std::string> asked;
    const std::string report = SyncAllRecordLines(lines, [&](const std::string &hv) {
        asked.push_back(hv);
        // Only the first line succeeds. The two after it are still asked, so a failure must not
        // end the round.
        return hv == "07011110000" ? 0 : -1;
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"07011110000", "07022220000", "07033330000"}));
    EXPECT_EQ(report, "레코딩 동기화를 완료하였습니다.\n\n동기화를 실패한 회선이 있습니다.\n02-2222-0000, 02-3333-0000");
    // With every line answering 0, the report is the first sentence alone, without the paragraph
    // on failed lines.
    EXPECT_EQ(SyncAllRecordLines(lines, [](const std::string &) { return 0; }), "레코딩 동기화를 완료하였습니다.");
    EXPECT_EQ(RecordSyncRequestNumber("0222220000", lines), "07022220000");
    // A number that belongs to no line is passed through unchanged, not dropped or replaced.
    EXPECT_EQ(RecordSyncRequestNumber("0299990000", lines), "0299990000");
}

TEST(RefreshGate, RefusesWithinThreeSecondsAndAsksWithinTen)
{
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    // The gate reads the time through this function, which refers to now, so the test moves the
    // clock by hand and needs no waiting.
    CRefreshGate gate([&] { return now; });
    struct Step {
        int nAfterMs;
        CRefreshGate::Answer answer;
    };
    // Each delay is added to the one before. The 9999 step shows that a press answered with Ask
    // restarts the count too: measured from the refused press it would be 14999 ms and give Go.
    // The last two steps fix the limit: 9999 ms still asks, exactly 10000 ms goes.
    const std::vector<Step> steps = {
        {12000, CRefreshGate::Answer::Go},
        {2000, CRefreshGate::Answer::Refuse},
        {5000, CRefreshGate::Answer::Ask}, // counted from the refused press
        {9999, CRefreshGate::Answer::Ask},
        {10000, CRefreshGate::Answer::Go},
    };
    for (const Step &s : steps) {
        now += std::chrono::milliseconds(s.nAfterMs);
        EXPECT_EQ(gate.Press(), s.answer) << s.nAfterMs;
    }
}

namespace {

// Records what a reserved row's command did, in order.
class FakeReservedRowHost final : public IReservedRowHost {
public:
    int GetReserveLms(int, int64_t no, CSmsLogTbData &detail) override
    {
        // bGone holds for every number, goneMembers for single ones. With the latter the row's own
        // reservation is still listed while its members are not, so the command gets past its
        // first check and meets the loss later.
        if (bGone || goneMembers.count(no))
            return -1;
        if (bEmptyList)
            return 0;
        detail.m_llSmsLogNo = no;
        detail.m_nSmsType = 2;
        detail.m_llReserveGroupNo = 900;
        detail.m_strCalleePhone = "01011112222";
        // Mixes a lone \n with a \r\n. The edit is expected to get \r\n for both, so the lone one
        // is completed and the existing pair is not doubled.
        detail.m_strMessage = "내일\n\r\n오전 방문";
        return 0;
    }
    int CancelReserveLms(int, const std::string &callee, int64_t no, int64_t group) override
    {
        done.push_back("cancel " + std::to_string(no) + "/" + std::to_string(group) + "/" + callee);
        return 0;
    }
    int GetSms(int64_t, CSmsLogTbData &detail, int &nError) override
    {
        nError = nSmsError;
        if (nSmsError == 0)
            detail.m_nSmsResult = nSentResult;
        return 0;
    }
    void GroupMembers(int64_t, std::set<int64_t> &out, std::map<std::string, std::string> &outNames) override
    {
        out = members;
        outNames = names;
    }
    void GroupMessages(int64_t, std::set<int64_t> &out) override { out = messages; }
    bool Ask(const std::string &question) override
    {
        // Keeps the first 12 bytes of the question, which may end inside a character. The expected
        // texts are cut in the same way, so both sides still match.
        done.push_back("ask " + question.substr(0, 12));
        return bYes;
    }
    void Box(const std::string &text, HistoryBox) override { done.push_back("box " + text); }
    void Log(const std::string &) override {}
    void EndReserveEditMode() override { done.push_back("end edit"); }
    void BeginReserveEdit(int nSmsType, const std::set<int64_t> &numbers, const std::string &text) override
    {
        // The numbers follow in the set's ascending order and the text stands in brackets, which
        // makes its line breaks and its end visible: "begin 2 31 32 [...]".
        std::string line = "begin " + std::to_string(nSmsType);
        for (const int64_t n : numbers)
            line += " " + std::to_string(n);
        done.push_back(line + " [" + text + "]");
    }
    void AddressOne(const std::string &label, const std::string &phone) override
    {
        done.push_back("to " + label + " " + phone);
    }
    void AddressMembers(const std::vector<std::pair<std::string, std::string>> &list) override
    {
        std::string line = "to members";
        for (const auto &[label, number] : list)
            line += " " + label + "=" + number;
        done.push_back(line);
    }
    void ReloadReserved() override { done.push_back("reload"); }

    bool bGone = false;
    bool bEmptyList = false;
    std::set<int64_t> goneMembers;
    int nSentResult = 0;
    int nSmsError = 0;
    bool bYes = true;
    std::set<int64_t> members;
    std::set<int64_t> messages; // every recorded message of the group
    std::map<std::string, std::string> names;
    std::vector<std::string> done;
};

// Runs both commands on one row and compares everything the host was told, in order, so a missing,
// extra or misplaced step fails the case. A cancel that got its yes ends the edit mode and reloads
// even when some members failed; an edit leaves the earlier edit mode before anything else, even
// if it is then declined.
TEST(ReservedRow, CancelAndEditFollowTheReservationAsTheServiceListsIt)
{
    CSmsLogTbData row;
    row.m_llSmsLogNo = 30;
    row.m_nSmsType = 2;
    row.m_strCalleePhone = "01011112222";
    row.m_strPeerName = "홍길동";
    const std::string groupAsk = std::string("ask ") + std::string(kReserveCancelGroupQuestion).substr(0, 12);
    const std::string membersAsk = std::string("ask ") + std::string(kReserveCancelMembersQuestion).substr(0, 12);
    const std::string editAsk = std::string("ask ") + std::string(kReserveEditGroupQuestion).substr(0, 12);
    const std::string text = "[내일\r\n\r\n오전 방문]";
    // The fields after done have defaults, so a case lists them only as far as it needs them.
    struct Case {
        const char *name;
        bool bEdit;
        bool bGone;
        int nSentResult;
        bool bYes;
        std::set<int64_t> members;
        std::vector<std::string> done;
        // The service answers an empty list; the look-up of the message
        // gets no answer; members it lists no more (sent already).
        bool bEmptyList = false;
        int nSmsError = 0;
        std::set<int64_t> goneMembers = {};
        std::set<int64_t> messages = {};
    };
    const std::string sentAlready = "box 이미 발송됐거나 취소된 예약 문자입니다.";
    const std::string unreadable = "box 예약 문자 정보를 불러오는데 실패하였습니다.";
    // The row itself is looked up before any question. If it is not listed, status 2200 or 0 gives
    // the sent-already text, while 500 or no answer gives the unreadable one. Recorded messages
    // take precedence over members: members 31 and 34 with messages 31 to 34 lead to four cancels,
    // and without messages the members themselves are cancelled.
    const Case cases[] = {
        {"cancel sent already", false, true, 2200, true, {}, {sentAlready}},
        {"cancel, the message gone", false, true, 0, true, {}, {sentAlready}},
        {"cancel, the look-up unanswered", false, true, 0, true, {}, {unreadable}, false, -1001},
        {"cancel, an empty list", false, false, 0, true, {}, {unreadable}, true, -1001},
        {"cancel, an empty list of a sent one", false, false, 2200, true, {31}, {sentAlready}, true},
        {"cancel members all sent meanwhile", false, false, 2200, true, {31, 32},
         {membersAsk, sentAlready, "end edit", "reload"}, false, 0, {31, 32}},
        {"cancel members, one unread and waiting", false, false, 2900, true, {31, 32},
         {membersAsk, "cancel 31/900/01011112222",
          "box 예약 문자 취소에 실패한 이력이 있습니다.\n프로그램 재시작 후 다시 시도해주십시오.", "end edit", "reload"},
         false, 0, {32}},
        {"edit, an empty list", true, false, 0, true, {}, {"end edit", sentAlready}, true},
        {"cancel long members, each message", false, false, 0, true, {31, 34},
         {membersAsk, "cancel 31/900/01011112222", "cancel 32/900/01011112222", "cancel 33/900/01011112222",
          "cancel 34/900/01011112222", "box 예약 문자 발송이 취소되었습니다.", "end edit", "reload"},
         false, 0, {}, {31, 32, 33, 34}},

        {"cancel unreadable", false, true, 500, true, {}, {"box 예약 문자 정보를 불러오는데 실패하였습니다."}},
        {"cancel group", false, false, 0, true, {},
         {groupAsk, "cancel 30/900/01011112222", "box 예약 문자 발송이 취소되었습니다.", "end edit", "reload"}},
        {"cancel members", false, false, 0, true, {32, 31},
         {membersAsk, "cancel 31/900/01011112222", "cancel 32/900/01011112222", "box 예약 문자 발송이 취소되었습니다.",
          "end edit", "reload"}},
        {"cancel declined", false, false, 0, false, {31}, {membersAsk}},
        {"edit gone", true, true, 0, true, {}, {"end edit", "box 이미 발송됐거나 취소된 예약 문자입니다."}},
        {"edit group", true, false, 0, true, {},
         {"end edit", editAsk, "begin 2 30 " + text, "to 홍길동(01011112222) 01011112222"}},
        {"edit group declined", true, false, 0, false, {}, {"end edit", editAsk}},
        {"edit members", true, false, 0, true, {31, 32},
         {"end edit", "begin 2 31 32 " + text, "to members 01033334444=01033334444 김철수(01055556666)=01055556666"}},
    };
    for (const Case &c : cases) {
        FakeReservedRowHost host;
        host.bGone = c.bGone;
        host.bEmptyList = c.bEmptyList;
        host.goneMembers = c.goneMembers;
        host.nSmsError = c.nSmsError;
        host.messages = c.messages;
        host.nSentResult = c.nSentResult;
        host.bYes = c.bYes;
        host.members = c.members;
        // One member has a name and one an empty name: the first is labelled with name and number,
        // the second with the number alone. The map sorts by phone, so 01033334444 comes first in
        // the expected line.
        if (!c.members.empty())
            host.names = {{"01055556666", "김철수"}, {"01033334444", ""}};
        if (c.bEdit)
            EditReservedRow(row, host);
        else
            CancelReservedRow(row, host);
        EXPECT_EQ(host.done, c.done) << c.name;
    }
}

} // namespace

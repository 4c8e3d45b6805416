// The call settings' decisions: the line-state menu and its commands, the
// forwarding-number check, the call-end choices, the block-list save and
// the call classes.
#include "CallSettingNumbers.h"
#include "block_save.h"
#include "call_class_save.h"
#include "call_end_choices.h"
#include "call_setting_menu.h"
#include "db_fixture.h"
#include "forward_number_check.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace {

// Fills the slots from the first in the order given. An empty text still takes up its slot, which
// lets a case put a gap before a number.
RegisteredForwardNumbers Registered(std::initializer_list<const char *> numbers)
{
    RegisteredForwardNumbers r;
    std::size_t i = 0;
    for (const char *n : numbers)
        r[i++] = n;
    return r;
}

// "text=id*" per item ("*" checked), sub-items in brackets.
std::string Describe(const std::vector<CallSettingMenuItem> &items)
{
    // Sub-items are described by the same function, so one text pins the order, ids and check
    // marks of the whole menu, and a parent with a sub-menu shows id 0.
    std::string out;
    for (const CallSettingMenuItem &item : items) {
        out += item.text + "=" + std::to_string(item.id) + (item.checked ? "*" : "");
        if (!item.sub.empty())
            out += "[" + Describe(item.sub) + "]";
        out += ";";
    }
    return out;
}

} // namespace

TEST(CallSettingMenu, ItemsAndSubMenusFollowTheLinesTargetAndTheRegisteredNumbers)
{
    // A sub-menu appears once a registered number differs from the line's current target: the
    // second case registers the same number and keeps plain items, while the last has no target
    // and gets a sub-menu for its single number. The current target comes first and empty slots
    // are skipped. With state 2, both the parent and the current target's sub-item are checked.
    const struct Case {
        const char *forward;
        int state;
        RegisteredForwardNumbers registered;
        const char *expected;
    } cases[] = {
        {"", 0, Registered({}),
         "정상통화=32816*;착신전환(미지정)=32817;부재중 착전(미지정)=32818;부재중 멘트=32819;부재중 AI메모=32820;"},
        {"01011112222", 2, Registered({"010-1111-2222"}),
         "정상통화=32816;착신전환(010-1111-2222)=32817;부재중 착전(010-1111-2222)=32818*;부재중 멘트=32819;"
         "부재중 AI메모=32820;"},
        {"01011112222", 2, Registered({"", "0212345678"}),
         "정상통화=32816;착신전환(010-1111-2222)=0[010-1111-2222=32826;02-1234-5678=32827;];"
         "부재중 착전(010-1111-2222)=0*[010-1111-2222=32836*;02-1234-5678=32837;];부재중 멘트=32819;"
         "부재중 AI메모=32820;"},
        {"", 5, Registered({"0212345678"}),
         "정상통화=32816;착신전환(미지정)=0[02-1234-5678=32826;];부재중 착전(미지정)=0[02-1234-5678=32836;];"
         "부재중 멘트=32819;부재중 AI메모=32820*;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Describe(BuildCallSettingMenu(c.forward, c.state, c.registered).items), c.expected);
    }
}

TEST(CallSettingMenu, AtMostTenTargetsSoNoIdReachesTheNextSubMenu)
{
    // With the line's own number there are eleven different targets for ten places, so the last
    // registered one drops out. The tenth forwarding id is 32826 + 9 = 32835; an eleventh would be
    // 32836, which already means the first target of the unanswered sub-menu.
    const RegisteredForwardNumbers ten = Registered({"01000000000", "01000000001", "01000000002", "01000000003",
                                                     "01000000004", "01000000005", "01000000006", "01000000007",
                                                     "01000000008", "01000000009"});
    const CallSettingMenu menu = BuildCallSettingMenu("0212345678", 1, ten);
    ASSERT_EQ(menu.targets.size(), 10u);
    EXPECT_EQ(menu.targets.front(), "0212345678");
    EXPECT_EQ(menu.items[1].sub.back().id, kCallSettingCmdForwardFirst + 9);
    EXPECT_LT(menu.items[1].sub.back().id, kCallSettingCmdUnansweredFirst);
    EXPECT_EQ(menu.items[2].sub.back().id, kCallSettingCmdUnansweredFirst + 9);
}

TEST(CallSettingMenu, CommandsDecodeToTheStateAndTarget)
{
    // The plain commands 32817 and 32818 take the first target. Sub-menu ids count from 32826 and
    // 32836, so 32827 is the second target, and 32828 points past the two given and yields
    // NoTarget. States 0 and 3 keep the number passed as the current one. 32850 matches no item
    // but lies inside the accepted range, and gives state 0.
    const std::vector<std::string> targets{"01011112222", "0212345678"};
    const struct Case {
        unsigned id;
        CallSettingAction action;
        int state;
        const char *forward;
    } cases[] = {
        {32816, CallSettingAction::SetState, 0, "01099990000"},
        {32817, CallSettingAction::SetState, 1, "01011112222"},
        {32818, CallSettingAction::SetState, 2, "01011112222"},
        {32819, CallSettingAction::SetState, 3, "01099990000"},
        {32820, CallSettingAction::AiMemo, 0, ""},
        {32827, CallSettingAction::SetState, 1, "0212345678"},
        {32837, CallSettingAction::SetState, 2, "0212345678"},
        {32828, CallSettingAction::NoTarget, 1, ""},
        {32850, CallSettingAction::SetState, 0, "01099990000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const auto choice = DecodeCallSettingCommand(c.id, targets, "01099990000");
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->action, c.action);
        // State and number are compared for SetState alone; in the other rows those two columns
        // are fillers.
        if (c.action == CallSettingAction::SetState) {
            EXPECT_EQ(choice->state, c.state);
            EXPECT_EQ(choice->forward, c.forward);
        }
    }
    // Ids outside the menu's range give no choice at all, so a caller can tell them from a command
    // without a target.
    EXPECT_FALSE(DecodeCallSettingCommand(32815, targets, ""));
    EXPECT_FALSE(DecodeCallSettingCommand(33001, targets, ""));
    EXPECT_EQ(DecodeCallSettingCommand(32817, {}, "")->action, CallSettingAction::NoTarget);
}

TEST(CallSettingMenu, FailureTextNamesTheDetail)
{
    // The detail code 1600 has an explanation that is added to the text. A code without one, such
    // as 77, leaves just its number.
    EXPECT_EQ(CallSettingFailureText("02-1234-5678", -101, 1600),
              "02-1234-5678 전화의 통화상태 설정에 실패했습니다.\n\n에러번호 = -101 (1600)\n네트웍 요청 에러. "
              "(인터넷 접속 가능 여부 확인 필요)");
    EXPECT_EQ(CallSettingFailureText("02-1234-5678", -101, 77),
              "02-1234-5678 전화의 통화상태 설정에 실패했습니다.\n\n에러번호 = -101 (77)\n");
}

TEST(ForwardNumberCheck, AllowedPrefixesAndLengths)
{
    const std::string prefixText =
        "착신전환 전화번호가 올바르지 않습니다.\n저장할 전화번호는 아래 번호들로 시작되어야 합니다.\n\n010, 011, 012, "
        "016, 017, 018, 019, 02, 031, 032, 033, 041, 042, 043, 044, 051, 052, 053, 054, 055, 061, 062, 063, 064, 070";
    const std::string lengthText = "착신전환 전화번호는 9 ~ 11자 사이로 입력되어야 합니다.";
    const std::string hint = "\n번호 저장을 원하지 않는 경우, 모두 지운 후에 '저장' 하십시오.";
    const struct Case {
        const char *box;
        const char *stored;
        ForwardNumberVerdict verdict;
        std::string digitsOrMessage;
    } cases[] = {
        {"02-1234-5678", "", ForwardNumberVerdict::Store, "0212345678"},
        {"0212345678", "0212345678", ForwardNumberVerdict::Unchanged, "0212345678"},
        {"0801234567", "", ForwardNumberVerdict::Refused, prefixText},
        {"01012345", "", ForwardNumberVerdict::Refused, lengthText + hint},
        {"010123456789", "", ForwardNumberVerdict::Refused, lengthText},
        {"", "0212345678", ForwardNumberVerdict::Store, ""},
        {"---", "", ForwardNumberVerdict::Refused, prefixText},
        {"070-1234-5678", "", ForwardNumberVerdict::Store, "07012345678"},
        {"064-123-4567", "", ForwardNumberVerdict::Store, "0641234567"},
        {"0131234567", "", ForwardNumberVerdict::Refused, prefixText},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        const ForwardNumberCheck check = CheckForwardNumber(c.box, c.stored);
        EXPECT_EQ(check.verdict, c.verdict);
        // A refusal is compared by its message, any other verdict by the digits to be stored.
        EXPECT_EQ(c.verdict == ForwardNumberVerdict::Refused ? check.message : check.digits, c.digitsOrMessage);
    }
}

TEST(CallEndChoices, ChoicesSendSecondsAndFailuresHaveTheirTexts)
{
    const auto &choices = CallExtendChoices();
    ASSERT_EQ(choices.size(), 5u);
    EXPECT_EQ(choices[0].request, CallExtendRequest::None);
    // The waiting times are in seconds: 5, 10 and 15 minutes.
    EXPECT_EQ(std::make_tuple(choices[1].seconds, choices[2].seconds, choices[3].seconds), std::make_tuple(300, 600, 900));
    EXPECT_EQ(choices[4].request, CallExtendRequest::Cancel);
    EXPECT_STREQ(choices[4].text, "계속 통화(통화 자동 종료 취소)");

    // The flag tells whether the code has a text of its own. It is true after 301, so the false
    // after 1600 shows that the function sets it both ways.
    bool known = false;
    EXPECT_EQ(CallExtendFailureText(301, &known), "통화 연장을 실패했습니다.\n권한이 없습니다.");
    EXPECT_TRUE(known);
    EXPECT_EQ(CallForceEndFailureText(1600, &known), "통화 강제 종료를 실패했습니다.\n알 수 없는 오류입니다.");
    EXPECT_FALSE(known);

    // Starts with a text so that choice 0, which stands for no announcement, is seen to clear it.
    // Other choices count from 1: 2 picks "b", and 3 is past the end of the two and fails.
    std::string ment = "x";
    EXPECT_TRUE(CallForceEndMentId(0, {}, ment));
    EXPECT_EQ(ment, "");
    EXPECT_TRUE(CallForceEndMentId(2, {"a", "b"}, ment));
    EXPECT_EQ(ment, "b");
    EXPECT_FALSE(CallForceEndMentId(3, {"a", "b"}, ment));
}

namespace {

// A scripted service: answers by (kind, line), records every request.
struct BlockService {
    // Kind 1 is the call block and kind 2 the block of text notifications, as the failure texts
    // below show. The line is keyed by its digits.
    std::map<std::pair<int, std::string>, int> answers;
    std::vector<std::string> requests;

    BlockRequestFn Fn(const char *what)
    {
        // The function returned holds a pointer to this service, so the service has to outlive the
        // save it is passed to.
        return [this, what](int16_t kind, int16_t mode, const std::string &line, const std::string &number) {
            requests.push_back(std::string(what) + " " + std::to_string(kind) + " " + std::to_string(mode) + " " +
                               line + " " + number);
            const auto it = answers.find({kind, line});
            // A request without a scripted answer succeeds with 0, so a case lists just the
            // answers that differ.
            return it == answers.end() ? 0 : it->second;
        };
    }
};

} // namespace

TEST(BlockSave, EveryRowSendsItsRequestsAndTheOutcomeIsReported)
{
    const std::string noPermission =
        "통화 차단 권한이 없습니다\n아래 회선은 문자 팝업 차단만 적용됩니다.\n\n차단 권한이 없는 회선 : ";
    // The row texts carry a leading space and hyphens; requests use the digits, reports the
    // hyphenated number. Lines answered with 4110 are gathered in one permission text, other
    // errors get a line each, and -1 on a removal counts as done. The success text stays empty
    // once anything was refused or failed, and speaks of setting the block if at least one row is
    // checked.
    const struct Case {
        const char *name;
        std::vector<BlockRow> rows;
        std::map<std::pair<int, std::string>, int> answers;
        std::string noPermission;
        std::string failure;
        std::string success;
    } cases[] = {
        {"all unchecked", {{" 02-1234-5678", false}, {" 010-1234-5678", false}}, {}, "", "",
         "차단 해제 요청을 성공하였습니다."},
        {"not listed is no failure", {{" 02-1234-5678", false}}, {{{1, "0212345678"}, -1}}, "", "",
         "차단 해제 요청을 성공하였습니다."},
        {"checked", {{" 02-1234-5678", true}, {" 010-1234-5678", false}}, {}, "", "",
         "차단 설정 요청을 성공하였습니다."},
        {"two without permission",
         {{" 02-1234-5678", true}, {" 010-1234-5678", true}},
         {{{1, "0212345678"}, 4110}, {{1, "01012345678"}, 4110}},
         noPermission + "02-1234-5678, 010-1234-5678", "", ""},
        {"failures per row and kind",
         {{" 02-1234-5678", true}, {" 010-1234-5678", true}},
         {{{1, "0212345678"}, 500}, {{2, "01012345678"}, 1600}},
         "",
         "\n02-1234-5678 회선 통화 차단 설정을 실패했습니다.(500)\n010-1234-5678 회선 문자 알림 차단 설정을 "
         "실패했습니다.(1600)",
         ""},
        {"network error on a removal",
         {{" 02-1234-5678", false}},
         {{{2, "0212345678"}, 1600}},
         "",
         "\n02-1234-5678 회선 문자 알림 차단 해제를 실패했습니다.(1600)",
         ""},
        {"no rows", {}, {}, "", "", "차단 해제 요청을 성공하였습니다."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each case keeps the request count below to that case.
        BlockService service{c.answers, {}};
        const BlockSaveReport report = SaveBlockRows(c.rows, "01099998888", service.Fn("add"), service.Fn("del"));
        EXPECT_EQ(report.noPermissionText, c.noPermission);
        EXPECT_EQ(report.failureText, c.failure);
        EXPECT_EQ(report.successText, c.success);
        // Two requests per row whatever the answers are: a refused call block must not keep the
        // text block from being sent.
        EXPECT_EQ(service.requests.size(), c.rows.size() * 2);
    }
    BlockService service;
    SaveBlockRows({{" 02-1234-5678", true}, {" 010-1234-5678", false}}, "01099998888", service.Fn("add"),
                  service.Fn("del"));
    // Rows go out in their order, kind 1 before kind 2, and the check mark decides between add and
    // del.
    EXPECT_EQ(service.requests, (std::vector<std::string>{"add 1 1 0212345678 01099998888",
                                                          "add 2 1 0212345678 01099998888",
                                                          "del 1 1 01012345678 01099998888",
                                                          "del 2 1 01012345678 01099998888"}));
}

class CallClassTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "user1");
    }
    CQDBManager m_db;
};

// The calls' classes are shared by every user of the file: clearing a
// class's name removes it from every call, whoever's; a class the save leaves
// unnamed, as it was, stays on the calls another user gave it.
TEST_F(CallClassTest, ClearingAClassRemovesItFromEveryCallAndAnUntouchedUnnamedClassStays)
{
    // A name's position gives its class number, counted from 1, so index 2 is class 3. Places not
    // filled stay empty, which means unnamed.
    const CallClassNames before{"고객", "협력사", "민원"};
    ASSERT_TRUE(SaveCallClasses(m_db, "user1", CallClassNames{}, before));
    // The call is added under its owner's id, and then user1 is set again, as the class calls
    // below are meant to run as user1. The lambda returns nothing because ASSERT_EQ needs a void
    // function.
    const auto addCall = [&](const std::string &user, int64_t no) {
        m_db.SetUserID(user);
        CCallLogTbData call;
        call.m_llCallLogNo = no;
        call.m_nCallDirect = 2;
        call.m_strCallTime = "2026-12-01 10:00:00";
        call.m_strCallerPhone = "01099998888";
        call.m_strCalleePhone = "0212345678";
        ASSERT_EQ(m_db.CallLog_Add(call), DBRET_OK);
        m_db.SetUserID("user1");
    };
    addCall("user1", 11);
    addCall("user1", 12);
    addCall("user2", 21);
    addCall("user2", 22);
    ASSERT_EQ(m_db.CallClass_Set(11, 3), DBRET_OK);
    ASSERT_EQ(m_db.CallClass_Set(12, 1), DBRET_OK);
    ASSERT_EQ(m_db.CallClass_Set(21, 3), DBRET_OK);
    // user2 has named class 5, which user1 has not.
    ASSERT_EQ(m_db.CallClass_Set(22, 5), DBRET_OK);
    // Class 3 is the one cleared. Class 5 is empty in both lists, so the save sees no change there
    // and must leave it alone.
    CallClassNames names = before;
    names[2].clear();
    EXPECT_TRUE(CallClassesChanged(before, names));
    ASSERT_TRUE(SaveCallClasses(m_db, "user1", before, names));
    EXPECT_EQ(LoadCallClasses(m_db, "user1"), (std::map<int, std::string>{{1, "고객"}, {2, "협력사"}}));
    // Calls 11 and 21 had class 3 and drop to 0 though they belong to different users. Call 12
    // keeps its named class, and call 22 keeps class 5.
    const std::map<int64_t, int> expected{{11, 0}, {12, 1}, {21, 0}, {22, 5}};
    for (const auto &[no, nClass] : expected) {
        CCallLogTbData call;
        call.m_llCallLogNo = no;
        EXPECT_EQ(m_db.CallClass_Get(call), DBRET_OK);
        EXPECT_EQ(call.m_nClass, nClass) << no;
    }
}

TEST_F(CallClassTest, AFailedStoreChangesNothing)
{
    const CallClassNames before{"고객", "협력사"};
    ASSERT_TRUE(SaveCallClasses(m_db, "user1", CallClassNames{}, before));
    // Removing class 2 from the calls fails: the stored names stay as they were.
    ASSERT_TRUE(m_db.ExecQuery("DROP TABLE CallClass"));
    // This save would both clear class 2 and name class 3. Neither shows in the stored names
    // afterwards, so the save takes effect as a whole or not at all.
    EXPECT_FALSE(SaveCallClasses(m_db, "user1", before, CallClassNames{"고객", "", "새 구분"}));
    EXPECT_EQ(LoadCallClasses(m_db, "user1"), (std::map<int, std::string>{{1, "고객"}, {2, "협력사"}}));
}

TEST(CallClassName, PlaceholderIsNoNameAndNamesAreCutAtFifteenBytes)
{
    // Seven syllables pass whole and the eighth is cut. That fits fifteen bytes at two bytes a
    // syllable: seven take 14, eight would take 16. In UTF-8 the seven alone would take 21.
    EXPECT_EQ(CallClassNameOf(kCallClassPlaceholder), "");
    EXPECT_EQ(CallClassNameOf("가나다라마바사"), "가나다라마바사");
    EXPECT_EQ(CallClassNameOf("가나다라마바사아"), "가나다라마바사");
}

TEST_F(CallClassTest, RegisteredForwardNumbersAreKeptPerSlot)
{
    CCallSettingNumbers numbers;
    ASSERT_TRUE(numbers.Store(m_db, "user1", 9, "0212345678"));
    // A second object reads the number back, so it must have come from the database and not from
    // the memory of the first. Slot 0 stays empty, as storing one slot does not fill another.
    CCallSettingNumbers again;
    again.Load(m_db, "user1");
    EXPECT_EQ(again.At(9), "0212345678");
    EXPECT_EQ(again.At(0), "");
}

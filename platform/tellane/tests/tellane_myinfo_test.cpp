// The control's own my-information window without its wx side: the rules it
// shares with the service, the checks of what the user typed, what it reads
// and the order in which it stores, against the scripted control.
#include "CTellaneFake.h"
#include "TellaneMyInfo.h"
#include "TellaneResult.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace tmeth = tellane_method;

// Builds texts of an exact length for the limits below. The count is in copies of the text, not in
// bytes.
std::string Repeat(const std::string &text, size_t count)
{
    std::string out;
    for (size_t i = 0; i < count; ++i)
        out += text;
    return out;
}

// The limits count a Korean syllable as two bytes and a Latin letter as one, whatever the length
// of the string in memory.
TEST(TellaneMyInfoRules, ThankTemplatesAndForwardingNumbers)
{
    // A template and the verdict expected for it. Cases that test one half keep the other half
    // valid, so that the verdict can only come from the half under test.
    struct TemplateCase {
        const char *label;
        TellaneThankTemplate t;
        ThankTemplateCheck expected;
    };
    // Blanks and line breaks alone count as empty, and a template with both halves empty is an
    // unused slot, not a mistake. The subject may have 40 bytes: 20 syllables just fit, 21 make
    // 42. The body may have 2000: 1000 syllables fit, and one more letter makes 2001.
    const TemplateCase templates[] = {
        {"both given", {"감사", "고맙습니다"}, ThankTemplateCheck::Ok},
        {"both blank", {" ", "\n "}, ThankTemplateCheck::Unused},
        {"no subject", {"", "고맙습니다"}, ThankTemplateCheck::SubjectMissing},
        {"blank body", {"감사", "  "}, ThankTemplateCheck::BodyMissing},
        {"subject of 20 syllables", {Repeat("가", 20), "b"}, ThankTemplateCheck::Ok},
        {"subject of 21 syllables", {Repeat("가", 21), "b"}, ThankTemplateCheck::SubjectTooLong},
        {"subject of 40 letters", {Repeat("a", 40), "b"}, ThankTemplateCheck::Ok},
        {"body of 1000 syllables", {"s", Repeat("가", 1000)}, ThankTemplateCheck::Ok},
        {"body of 2001 bytes", {"s", Repeat("가", 1000) + "a"}, ThankTemplateCheck::BodyTooLong},
    };
    for (const TemplateCase &c : templates)
        EXPECT_EQ(CheckThankTemplate(c.t), c.expected) << c.label;

    struct NumberCase {
        const char *number;
        bool acceptable;
    };
    // Nine to eleven digits and nothing else; the cases with 8 and 12 digits lie just outside. The
    // empty number is accepted, as it means that no forwarding number is kept. Dashes are refused
    // here because ForwardPhoneDigits has to take them out first.
    const NumberCase numbers[] = {
        {"", true},
        {"021234567", true},
        {"01012345678", true},
        {"02123456", false},
        {"010123456789", false},
        {"010-1234-5678", false},
        {"0101234567a", false},
    };
    for (const NumberCase &c : numbers)
        EXPECT_EQ(IsForwardPhoneAcceptable(c.number), c.acceptable) << c.number;
}

TEST(TellaneMyInfo, PagesTypedNumbersAndTemplatesAsSent)
{
    // The two known pages open their own sections; 0 and any number that is not a page fall back
    // to the general section instead of failing.
    EXPECT_EQ(MyInfoSectionOfPage(kMyInfoPageGeneral), MyInfoSection::General);
    EXPECT_EQ(MyInfoSectionOfPage(kMyInfoPageThankTemplates), MyInfoSection::ThankTemplates);
    EXPECT_EQ(MyInfoSectionOfPage(0), MyInfoSection::General);
    EXPECT_EQ(MyInfoSectionOfPage(12345), MyInfoSection::General);

    // No value means that the text holds something other than digits, dashes and blanks. That
    // differs from an empty text, which gives an empty number.
    struct DigitsCase {
        const char *typed;
        std::optional<std::string> digits;
    };
    // Only the characters are judged here, not the length. Dots, a leading plus sign and Korean
    // numerals are refused rather than dropped, so a number is never quietly turned into another
    // one.
    const DigitsCase typed[] = {
        {"010-1234-5678", "01012345678"}, {" 02 1234 5678 ", "0212345678"}, {"", ""},
        {"010.1234.5678", std::nullopt},  {"공일공", std::nullopt},         {"+821012345678", std::nullopt},
    };
    for (const DigitsCase &c : typed)
        EXPECT_EQ(ForwardPhoneDigits(c.typed), c.digits) << c.typed;

    // Used slots move up, subjects lose their blanks, bodies stay as typed.
    const TellaneThankTemplates sent = NormalizeThankTemplates({{{"", ""}, {" 방문 ", " 또 오세요 "}, {"감사", "네"}}});
    // The empty first slot is closed up and the order of the others is kept: slots two and three
    // become one and two, and the third is left empty. The blanks around the first body are still
    // there.
    EXPECT_EQ(sent, (TellaneThankTemplates{{{"방문", " 또 오세요 "}, {"감사", "네"}, {}}}));
}

// Two lines as the service lists them: the office line normal, the mobile
// line forwarding unanswered calls to the office.
MyInfoStored TwoLines()
{
    MyInfoStored stored;
    // Each line holds the user's number, the operator's number, the forwarding number and the
    // state. The state 2 of the second line is what forbids clearing its forwarding number in the
    // checks below.
    stored.lines = {{"0212345678", "07045671001", "", 0}, {"01012345678", "07045671002", "0212345678", 2}};
    // An index into lines, not a phone number.
    stored.nMainLine = 0;
    // One slot is used and two are free, so cases can both change a stored template and fill a new
    // one.
    stored.templates = {{{"방문 감사", "감사합니다"}, {}, {}}};
    return stored;
}

// The form as it stands before the user touches it: equal to what is stored, with the three
// password fields empty. The cases below start from it, so whatever is reported comes from their
// own edit.
MyInfoForm FormOf(const MyInfoStored &stored)
{
    MyInfoForm form;
    form.nMainLine = stored.nMainLine;
    // Forwarding numbers are matched to lines by position, so there is one entry for each line, in
    // the same order, even where it is empty.
    for (const MyInfoLine &line : stored.lines)
        form.forwardPhones.push_back(line.strForwardPhone);
    form.templates = stored.templates;
    return form;
}

// CheckMyInfoForm returns the first problem it meets, going through the general section, the
// templates and the password in that order, or nothing when the form may be saved.
TEST(TellaneMyInfo, TheFormIsCheckedSectionBySectionBeforeAnythingIsSent)
{
    // An edit of the unchanged form and the problem it must lead to; no value means the form
    // passes.
    struct Case {
        const char *label;
        std::function<void(MyInfoForm &)> edit;
        std::optional<MyInfoProblem> expected;
    };
    using S = MyInfoSection;
    using F = MyInfoField;
    // The index in a problem is the zero-based line or slot, or -1 where the field is not one of
    // several. The message counts slots from one, so templates[1] is reported with index 1 and
    // named 문자2. Numbers are checked after their dashes are removed: "1234-5678" has eight digits
    // and is too short, not wrongly written.
    const Case cases[] = {
        {"nothing changed", [](MyInfoForm &) {}, std::nullopt},
        {"a forwarding number with dashes", [](MyInfoForm &f) { f.forwardPhones[0] = "010-9876-5432"; }, std::nullopt},
        {"a forwarding number with letters", [](MyInfoForm &f) { f.forwardPhones[0] = "010-98a6"; },
         MyInfoProblem{S::General, F::ForwardPhone, 0, "02-1234-5678 회선의 착신전환 번호는 숫자로만 입력하십시오."}},
        {"a forwarding number too short", [](MyInfoForm &f) { f.forwardPhones[0] = "1234-5678"; },
         MyInfoProblem{S::General, F::ForwardPhone, 0,
                       "02-1234-5678 회선의 착신전환 번호는 숫자 9~11자리로 입력하십시오.\n"
                       "착신전환 번호를 쓰지 않으려면 모두 지우십시오."}},
        {"the number of a forwarding line cleared", [](MyInfoForm &f) { f.forwardPhones[1] = ""; },
         MyInfoProblem{S::General, F::ForwardPhone, 1,
                       "010-1234-5678 회선은 지금 착신전환 중이라 착신전환 번호를 지울 수 없습니다.\n"
                       "통화설정에서 정상통화로 바꾼 뒤 지우십시오."}},
        {"a main line past the list", [](MyInfoForm &f) { f.nMainLine = 2; },
         MyInfoProblem{S::General, F::MainNumber, -1, "대표번호로 쓸 회선을 고르십시오."}},
        {"a template without its body",
         [](MyInfoForm &f) {
             // Given a subject only, the slot counts as begun, so the problem points at the half
             // that is still to be filled in.
             f.templates[1] = {"통화 감사", ""};
         },
         MyInfoProblem{S::ThankTemplates, F::ThankBody, 1,
                       "땡큐 문자2의 내용을 입력하십시오.\n문자를 지우려면 제목과 내용을 모두 지우십시오."}},
        {"a template without its subject",
         [](MyInfoForm &f) {
             // The subject is a blank and not empty, which must be treated the same way.
             f.templates[2] = {" ", "고맙습니다"};
         },
         MyInfoProblem{S::ThankTemplates, F::ThankSubject, 2,
                       "땡큐 문자3의 제목을 입력하십시오.\n문자를 지우려면 제목과 내용을 모두 지우십시오."}},
        {"a subject too long", [](MyInfoForm &f) { f.templates[0].subject = Repeat("가", 21); },
         MyInfoProblem{S::ThankTemplates, F::ThankSubject, 0,
                       "땡큐 문자1의 제목은 40바이트(한글 20자)까지 쓸 수 있습니다."}},
        {"a body too long", [](MyInfoForm &f) { f.templates[0].body = Repeat("가", 1001); },
         MyInfoProblem{S::ThankTemplates, F::ThankBody, 0,
                       "땡큐 문자1의 내용은 2000바이트(한글 1000자)까지 쓸 수 있습니다."}},
        {"a template cleared", [](MyInfoForm &f) { f.templates[0] = {}; }, std::nullopt},
        {"the old password missing",
         [](MyInfoForm &f) {
             // One filled password field is enough to have the whole section checked. With all
             // three empty, as in the first case, the password is left alone.
             f.strNewPassword = "Nuri#2580x";
             f.strConfirmPassword = "Nuri#2580x";
         },
         MyInfoProblem{S::Password, F::OldPassword, -1, "현재 비밀번호를 입력하십시오."}},
        {"the new password missing", [](MyInfoForm &f) { f.strOldPassword = "demo1234!"; },
         MyInfoProblem{S::Password, F::NewPassword, -1, "새 비밀번호를 입력하십시오."}},
        {"the confirmation missing",
         [](MyInfoForm &f) {
             f.strOldPassword = "demo1234!";
             f.strNewPassword = "Nuri#2580x";
         },
         MyInfoProblem{S::Password, F::ConfirmPassword, -1, "새 비밀번호를 한 번 더 입력하십시오."}},
        {"the confirmation differs",
         [](MyInfoForm &f) {
             // All three fields are filled, so the check gets past the missing ones and compares
             // the new password with its confirmation, which differs in the last letter.
             f.strOldPassword = "demo1234!";
             f.strNewPassword = "Nuri#2580x";
             f.strConfirmPassword = "Nuri#2580y";
         },
         MyInfoProblem{S::Password, F::ConfirmPassword, -1, "새 비밀번호와 비밀번호 확인이 서로 다릅니다."}},
        {"the same password again",
         [](MyInfoForm &f) { f.strOldPassword = f.strNewPassword = f.strConfirmPassword = "demo1234!"; },
         MyInfoProblem{S::Password, F::NewPassword, -1, "새 비밀번호가 현재 비밀번호와 같습니다."}},
        {"the general section is checked first",
         [](MyInfoForm &f) {
             // A mistake in each of the three sections at once; only the first one is reported.
             f.forwardPhones[0] = "x";
             f.templates[1] = {"a", ""};
             f.strOldPassword = "p";
         },
         MyInfoProblem{S::General, F::ForwardPhone, 0, "02-1234-5678 회선의 착신전환 번호는 숫자로만 입력하십시오."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Built anew for each case, so an edit cannot carry over into the next one.
        const MyInfoStored stored = TwoLines();
        MyInfoForm form = FormOf(stored);
        c.edit(form);
        // The stored state is needed beside the form: it tells which lines are forwarding and
        // which templates were changed.
        EXPECT_EQ(CheckMyInfoForm(form, stored), c.expected);
    }

    // A template the service holds half empty stops nothing else.
    MyInfoStored halfEmpty = TwoLines();
    // Set before the form is made, so form and stored state hold the same half-empty template and
    // it does not count as an edit.
    halfEmpty.templates[1] = {"빈 내용", ""};
    MyInfoForm form = FormOf(halfEmpty);
    form.forwardPhones[0] = "01098765432";
    EXPECT_EQ(CheckMyInfoForm(form, halfEmpty), std::nullopt);
}

// A line as the service sends it, with the keys that Load reads. A main of 1 marks the main caller
// line, which is the fallback when the main number matches no line.
HVDObject Line(const char *user, const char *hv, const char *forward, int state, int main)
{
    HVDObject line("HVDUserPhoneData");
    line.SetText("strUserPhone", user).SetText("strHVPhone", hv).SetText("strForwardPhone", forward);
    line.SetNumber("nUserPhoneState", state).SetNumber("nIsMainCallerPhone", main);
    return line;
}

// One thank-you template as the service lists it; its position in the list decides its slot.
HVDObject Template(const char *subject, const char *body)
{
    HVDObject t("HVDValueData");
    t.SetText("subject", subject).SetText("body", body);
    return t;
}

// Queues one answer for each of the three reads that Load makes. They are used up by that Load, so
// a test scripts the account again for each new fake.
void ScriptAccount(CTellaneFake &fake, const char *mainNum)
{
    // The same two lines as in TwoLines, in the form of service objects. The first is marked as
    // the main caller line.
    fake.Script(tmeth::GetUserPhoneList, TellaneValue::List({Line("0212345678", "07045671001", "", 0, 1),
                                                             Line("01012345678", "07045671002", "0212345678", 2, 0)}));
    fake.Script(tmeth::GetEnv, TellaneValue::Text(mainNum));
    // Two templates for three slots, so that the third must come out empty after loading.
    fake.Script(tmeth::GetSmsThankList,
                TellaneValue::List({Template("방문 감사", "감사합니다"), Template("통화 감사", "전화 감사합니다")}));
}

TEST(CTellaneMyInfo, ReadsTheLinesTheMainNumberAndTheTemplates)
{
    // The main number as the service gives it and the index of the line it should select.
    struct Case {
        const char *mainNum;
        int mainLine;
    };
    // The main number is the operator's or the line's own; without one the
    // line marked as the main caller line is taken.
    const Case cases[] = {{"07045671002", 1}, {" 01012345678 ", 1}, {"07045671001", 0}, {"(null)", 0}, {"099", 0}};
    // " 01012345678 " matches the second line's own number once its blanks are gone. "(null)" and
    // "099" match no line, so the marked one, index 0, is taken.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mainNum);
        CTellaneFake fake;
        ScriptAccount(fake, c.mainNum);
        CTellaneMyInfo info(fake);
        ASSERT_TRUE(info.Load());
        EXPECT_EQ(info.Stored().nMainLine, c.mainLine);
        // Stops the test if a line is missing, because the second one is indexed below.
        ASSERT_EQ(info.Stored().lines.size(), 2u);
        // What is stored keeps plain digits; dashes are added only in the form for the window.
        EXPECT_EQ(info.Stored().lines[1].strForwardPhone, "0212345678");
        EXPECT_EQ(info.Stored().lines[1].nState, 2);
        EXPECT_EQ(info.Stored().templates,
                  (TellaneThankTemplates{{{"방문 감사", "감사합니다"}, {"통화 감사", "전화 감사합니다"}, {}}}));
        // The window shows the forwarding numbers with dashes.
        EXPECT_EQ(info.InitialForm().forwardPhones, (std::vector<std::string>{"", "02-1234-5678"}));
    }
}

// Load fails when a part could not be read, as an empty part would otherwise look like something
// the user had cleared.
TEST(CTellaneMyInfo, AnUnreadPartIsAFailedLoad)
{
    struct Case {
        const char *label;
        std::function<void(CTellaneFake &)> script;
        bool loaded;
    };
    // An answer without data and an answer that never came are told apart: no templates at all is
    // a valid account, while a link that is down fails the load.
    const Case cases[] = {
        {"everything read", [](CTellaneFake &) {}, true},
        {"no templates at all", [](CTellaneFake &f) { f.Script(tmeth::GetSmsThankList, TellaneValue()); }, true},
        {"templates unread", [](CTellaneFake &f) { f.ScriptLinkDown(tmeth::GetSmsThankList); }, false},
        {"lines unread", [](CTellaneFake &f) { f.ScriptLinkDown(tmeth::GetUserPhoneList); }, false},
        {"main number unread", [](CTellaneFake &f) { f.ScriptLinkDown(tmeth::GetEnv); }, false},
        {"more templates than slots",
         [](CTellaneFake &f) {
             // Four templates do not fit the three slots, and the load fails rather than dropping
             // the fourth.
             f.Script(tmeth::GetSmsThankList, TellaneValue::List({Template("a", "1"), Template("b", "2"),
                                                                  Template("c", "3"), Template("d", "4")}));
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        CTellaneFake fake;
        c.script(fake);
        // Gives the cases that do not script GetEnv a main number. Where the link is scripted as
        // down, that scripted answer comes first and the default does not hide it.
        fake.SetDefault(tmeth::GetEnv, TellaneValue::Text("07045671001"));
        CTellaneMyInfo info(fake);
        EXPECT_EQ(info.Load(), c.loaded);
    }
}

// Starts each test with a loaded account, a form equal to it and an empty call record, so the
// record shows only what Save sends.
class CTellaneMyInfoSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptAccount(m_fake, "07045671001");
        // If the load fails here, the test body is not run, so its results cannot mislead.
        ASSERT_TRUE(m_info.Load());
        // Drops the three reads of Load from the record; otherwise Methods() would list them
        // before the stores.
        m_fake.ClearCalls();
        m_form = m_info.InitialForm();
    }
    // The names of the recorded calls in the order they were made, for comparing a whole save at
    // once.
    std::vector<std::string> Methods() const
    {
        std::vector<std::string> out;
        for (const auto &call : m_fake.Calls())
            out.push_back(call.method);
        return out;
    }

    // Has to stay above m_info, which is constructed with it and calls it: members are built in
    // the order of declaration and destroyed in reverse.
    CTellaneFake m_fake;
    CTellaneMyInfo m_info{m_fake};
    MyInfoForm m_form;
};

TEST_F(CTellaneMyInfoSave, StoresWhatChangedInOrderAndReportsIt)
{
    // The form shows the second line's forwarding number as 02-1234-5678 while 0212345678 is
    // stored. That nothing is sent shows that the comparison is made on the digits.
    EXPECT_EQ(m_info.Save(m_form), std::nullopt);
    EXPECT_TRUE(m_fake.Calls().empty()) << "nothing changed, nothing sent";
    EXPECT_EQ(m_info.Flags(), 0);

    // One change in each part that can be stored, so that the order of all four calls can be seen
    // in a single save.
    m_form.nMainLine = 1;
    m_form.forwardPhones[0] = "010-9876-5432";
    m_form.templates[2] = {" 부재 안내 ", "연락드리겠습니다."};
    m_form.strOldPassword = "demo1234!";
    m_form.strNewPassword = m_form.strConfirmPassword = "Nuri#2580x";
    EXPECT_EQ(m_info.Save(m_form), std::nullopt);
    // SetForwardPhone appears once although there are two lines: only the line whose number
    // changed is sent.
    EXPECT_EQ(Methods(),
              (std::vector<std::string>{"SetMainNum", "SetForwardPhone", "SetSmsThankList", "ChangePasswdRequest"}));
    const auto calls = m_fake.Calls();
    // The main number as the service keeps it: the operator number.
    EXPECT_EQ(calls[0].args, (std::vector<TellaneArg>{std::string("07045671002")}));
    // The line is named by the user's number, not the operator's, and the new forwarding number
    // goes without the dashes typed above.
    EXPECT_EQ(calls[1].args, (std::vector<TellaneArg>{std::string("0212345678"), std::string("01098765432")}));
    // The three slots go together in one call, the two unchanged ones included. The new subject
    // has lost its blanks.
    EXPECT_EQ(calls[2].args, (std::vector<TellaneArg>{std::string("방문 감사"), std::string("감사합니다"),
                                                      std::string("통화 감사"), std::string("전화 감사합니다"),
                                                      std::string("부재 안내"), std::string("연락드리겠습니다.")}));
    EXPECT_EQ(calls[3].args, (std::vector<TellaneArg>{std::string("demo1234!"), std::string("Nuri#2580x")}));
    // One flag for each part that was stored, combined into the value that tells the caller what
    // to read again.
    EXPECT_EQ(m_info.Flags(), kMyInfoChangedMainNumber | kMyInfoChangedForwardPhones | kMyInfoChangedThankTemplates |
                                  kMyInfoChangedPassword);
}

TEST_F(CTellaneMyInfoSave, ARefusalStopsTheSaveAndTheNextOneSendsOnlyTheRest)
{
    m_form.nMainLine = 1;
    m_form.forwardPhones[0] = "01098765432";
    m_form.templates[0] = {};
    // Refuses one call only; the next SetForwardPhone finds the queue empty and gets the default
    // success.
    m_fake.Script(tmeth::SetForwardPhone, TellaneValue::Number(1600), 1600);
    const std::optional<MyInfoProblem> problem = m_info.Save(m_form);
    // Stops the test before the problem is read through the optional.
    ASSERT_TRUE(problem);
    EXPECT_EQ(*problem, (MyInfoProblem{MyInfoSection::General, MyInfoField::ForwardPhone, 0,
                                       "02-1234-5678 회선의 착신전환 번호를 저장하지 못했습니다. (에러번호 = 1600)"}));
    // The templates were changed as well but are not sent, because the save ends at the first
    // refusal.
    EXPECT_EQ(Methods(), (std::vector<std::string>{"SetMainNum", "SetForwardPhone"}));
    // The main number was stored before the refusal, and its flag stays although the save as a
    // whole failed.
    EXPECT_EQ(m_info.Flags(), kMyInfoChangedMainNumber);

    m_fake.ClearCalls();
    // The same form again. The main number is now held as stored and no longer counts as changed,
    // so the save goes on from the number that was refused.
    EXPECT_EQ(m_info.Save(m_form), std::nullopt);
    EXPECT_EQ(Methods(), (std::vector<std::string>{"SetForwardPhone", "SetSmsThankList"}));
    // The flags add up over both saves, so the main number from the first one is still reported.
    EXPECT_EQ(m_info.Flags(), kMyInfoChangedMainNumber | kMyInfoChangedForwardPhones | kMyInfoChangedThankTemplates);
}

TEST_F(CTellaneMyInfoSave, TheServicesAnswersBecomeTheUsersMessages)
{
    // A failing store: the method that fails, its result, the edit that leads to the call, and the
    // problem the user is shown.
    struct Case {
        const char *label;
        const TellaneMethod &method;
        int32_t result;
        std::function<void(MyInfoForm &)> edit;
        MyInfoProblem expected;
    };
    // Passes the form's own checks, so the problem can only come from the service's answer.
    const auto password = [](MyInfoForm &f) {
        f.strOldPassword = "demo1234!";
        f.strNewPassword = f.strConfirmPassword = "Nuri#2580x";
    };
    using S = MyInfoSection;
    using F = MyInfoField;
    // Each edit touches a single part, so the failing call is the only one made. A result with a
    // known meaning gets its own wording. The templates are stored in one call, so a failure there
    // points at the first subject, even though it was a body that changed.
    const Case cases[] = {
        {"old password wrong",
         tmeth::ChangePasswdRequest,
         300,
         password,
         {S::Password, F::OldPassword, -1, "현재 비밀번호가 맞지 않습니다."}},
        {"rules broken",
         tmeth::ChangePasswdRequest,
         409,
         password,
         {S::Password, F::NewPassword, -1,
          "새 비밀번호가 규칙에 맞지 않습니다.\n영문, 숫자, 특수문자를 모두 섞어 8자 이상으로 정하고, 연속된 문자나 "
          "숫자, 아이디, 회선번호는 넣지 마십시오."}},
        {"logged out",
         tmeth::SetMainNum,
         2000,
         [](MyInfoForm &f) { f.nMainLine = 1; },
         {S::General, F::MainNumber, -1,
          "대표번호를 저장하지 못했습니다.\n로그인 상태가 아닙니다. 다시 로그인한 뒤 저장해 주십시오."}},
        {"service unreachable",
         tmeth::SetSmsThankList,
         kTellaneErrLinkDown,
         [](MyInfoForm &f) { f.templates[0].body = "새 내용"; },
         {S::ThankTemplates, F::ThankSubject, 0,
          "땡큐 문자를 저장하지 못했습니다.\n서비스에 연결할 수 없습니다. 잠시 후 다시 저장해 주십시오. "
          "(에러번호 = -1001)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        CTellaneFake fake;
        ScriptAccount(fake, "07045671001");
        CTellaneMyInfo info(fake);
        ASSERT_TRUE(info.Load());
        MyInfoForm form = info.InitialForm();
        c.edit(form);
        // A link that is down means no reply at all, which has to be scripted differently from a
        // service that answers with a number.
        if (c.result == kTellaneErrLinkDown)
            fake.ScriptLinkDown(c.method);
        else
            fake.Script(c.method, TellaneValue::Number(c.result), c.result);
        EXPECT_EQ(info.Save(form), c.expected);
        // The only store failed, so no part may be reported as changed.
        EXPECT_EQ(info.Flags(), 0);
    }
}

} // namespace

// The login window's input checks and what it does with each login result.
#include "CTellaneService.h"
#include "LoginInput.h"

#include <gtest/gtest.h>

namespace {

using Verdict = LoginInputCheck::Verdict;
using Step = LoginFollowUp::Step;

TEST(LoginInput, ChecksIdentifierThenPassword)
{
    struct Case {
        const char *userID;
        const char *password;
        Verdict verdict;
        const char *trimmed;
    };
    const Case cases[] = {
        {"demo01", "demo1234!", Verdict::Ok, "demo01"},
        {"  demo01\t", "demo1234!", Verdict::Ok, "demo01"},
        {"", "x", Verdict::NoUserID, ""},
        {"   ", "x", Verdict::NoUserID, ""}, // spaces only: refused, the box left empty
        {"user@example.com", "x", Verdict::NoUserID, "user@example.com"},
        {" USER@Example.COM ", "x", Verdict::NoUserID, "USER@Example.COM"},
        {"demo01", "", Verdict::NoPassword, "demo01"},
        {" demo01 ", "비밀번호 입력", Verdict::NoPassword, "demo01"},
        {"demo01", " ", Verdict::Ok, "demo01"}, // a password is taken as typed
        {"", "", Verdict::NoUserID, ""},        // the identifier is checked first
        {"홍길동", "비밀번호", Verdict::Ok, "홍길동"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.userID) + "/" + c.password);
        const LoginInputCheck check = CheckLoginInput(c.userID, c.password);
        EXPECT_EQ(check.verdict, c.verdict);
        EXPECT_EQ(check.strUserID, c.trimmed);
    }
    EXPECT_EQ(LoginInputMessage(Verdict::NoUserID), "아이디를 입력하십시오.");
    EXPECT_EQ(LoginInputMessage(Verdict::NoPassword), "비밀번호(암호)를 입력하십시오.");
    EXPECT_EQ(LoginInputMessage(Verdict::Ok), "");
}

TEST(LoginInput, IdentifierBeforeAt)
{
    const std::pair<const char *, const char *> cases[] = {
        {"kim@corp.example", "kim"}, {"kim", "kim"}, {"@x", ""}, {"a@b@c", "a"}, {"", ""}};
    for (const auto &[id, part] : cases)
        EXPECT_EQ(IdentifierBeforeAt(id), part) << id;
}

TEST(LoginInput, FollowUpOfEachLoginResult)
{
    struct Case {
        int result;
        int detail;
        bool autoLogin;
        Step step;
        bool enable;
        bool clear;
    };
    const Case cases[] = {
        // Pushed out the other PC's login: press the button again, still disabled.
        {kLoginRequestKickedOut, 200, false, Step::LoginAgain, false, false},
        {kLoginRequestKickedOut, 200, true, Step::LoginAgain, false, false},
        // Kick-out that did not end in a login: finish, the typed password goes.
        {kLoginRequestKickedOut, 301, false, Step::Finish, true, true},
        {kLoginRequestKickedOut, 301, true, Step::Finish, true, false},
        {kLoginRequestPasswordChange, 411, false, Step::PasswordChange, true, false},
        // Refused: the main window shows the window again (and may put the
        // password back), so the box is not emptied here.
        {kLoginRequestRefused, 401, false, Step::Finish, true, false},
        {kLoginRequestRefused, 413, true, Step::Finish, true, false},
        // Accepted: the password box is empty the next time the window shows,
        // unless the password is the saved one.
        {kLoginRequestAccepted, 0, false, Step::Finish, true, true},
        {kLoginRequestAccepted, 0, true, Step::Finish, true, false},
        {-999, 0, false, Step::Finish, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.result) + "/" + std::to_string(c.detail) + "/" + std::to_string(c.autoLogin));
        const LoginFollowUp f = DecideLoginFollowUp(c.result, c.detail, c.autoLogin);
        EXPECT_EQ(f.step, c.step);
        EXPECT_EQ(f.bEnableLoginButton, c.enable);
        EXPECT_EQ(f.bClearPasswordBox, c.clear);
    }
}

} // namespace

// The password-change window's checks and its answers to the service.
#include "PasswordChangeRules.h"

#include <gtest/gtest.h>

namespace {

// The order decides which message appears. An empty confirmation gives the rule message, not the
// mismatch one, so the check for empty fields comes before the comparison with the confirmation.
TEST(PasswordChangeRules, InputChecksInOrder)
{
    // One text serves two causes: an empty field, and a new password equal to the identifier.
    const std::string rule(kPwMsgRule);
    struct Case {
        const char *oldPw, *newPw, *confirm, *identifier;
        // No value means that the input passed and no message is due.
        std::optional<std::string> message;
    };
    const Case cases[] = {
        {"", "abc12345!", "abc12345!", "kim", rule},
        {"old1234!", "", "", "kim", rule},
        {"old1234!", "abc12345!", "", "kim", rule},
        {"same1234!", "same1234!", "same1234!", "kim", std::string(kPwMsgSameAsOld)},
        {"old1234!", "abc12345!", "abc12345?", "kim", std::string(kPwMsgConfirmMismatch)},
        // equal to the identifier before "@": refused before any request
        {"old1234!", "kim", "kim", "kim", rule},
        {"old1234!", "Kim", "Kim", "kim", std::nullopt}, // exact comparison
        {"old1234!", "abc12345!", "abc12345!", "kim", std::nullopt},
        {"old1234!", "abc12345!", "abc12345!", "", std::nullopt},
        // the old one compared exactly too
        {"Same1234!", "same1234!", "same1234!", "", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.oldPw) + "|" + c.newPw + "|" + c.confirm + "|" + c.identifier);
        const auto m = CheckPasswordChangeInput(c.oldPw, c.newPw, c.confirm, c.identifier);
        // ASSERT ends the test when only one side has a message, so c.message is not dereferenced
        // while empty.
        ASSERT_EQ(m.has_value(), c.message.has_value());
        if (m) {
            EXPECT_EQ(m->text, *c.message);
            EXPECT_TRUE(m->bError);
        }
    }
}

TEST(PasswordChangeRules, AnswersToTheChangeRequest)
{
    struct Case {
        int32_t result;
        bool done, logLast, error;
        std::string text;
    };
    // Codes 409 and 300 have messages of their own and do not ask for the last result to be
    // logged. The unlisted codes 2000 and -1001 share a general text that quotes the number, and
    // they set bLogLastResult. Code 409 shows the same rule text as the local checks.
    const Case cases[] = {
        {200, true, false, false, "정상적으로 변경되었습니다."},
        {409, false, false, true, std::string(kPwMsgRule)},
        {300, false, false, true, "입력하신 기존 비밀번호가 일치하지 않습니다. 다시 진행해 주세요."},
        {2000, false, true, true, "비밀번호 변경을 실패했습니다. (2000)"},
        {-1001, false, true, true, "비밀번호 변경을 실패했습니다. (-1001)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.result);
        const PwRequestAnswer a = AnswerPasswordChange(c.result);
        EXPECT_EQ(a.bDone, c.done);
        EXPECT_EQ(a.bLogLastResult, c.logLast);
        EXPECT_EQ(a.message, (PwMessage{c.text, c.error}));
    }
}

// A successful postponement is silent: it is done and its text is empty, unlike a successful
// change, which has a message to show. The failure follows the general pattern with the code in
// brackets.
TEST(PasswordChangeRules, AnswersToThePostponement)
{
    const PwRequestAnswer ok = AnswerPasswordChangeLater(200);
    EXPECT_TRUE(ok.bDone);
    EXPECT_TRUE(ok.message.text.empty());
    const PwRequestAnswer failed = AnswerPasswordChangeLater(2000);
    EXPECT_FALSE(failed.bDone);
    EXPECT_TRUE(failed.bLogLastResult);
    EXPECT_EQ(failed.message, (PwMessage{"비밀번호 변경 기한 연장을 실패했습니다. (2000)", true}));
}

} // namespace

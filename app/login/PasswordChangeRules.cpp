/*
 * Decides what the password-change window tells the user, before a request and after its result,
 * as plain values with no window or service call. The input checks stop at the first failure, so
 * their order decides which message appears.
 */
#include "PasswordChangeRules.h"

#include "daily_log.h"

namespace {

PwMessage Error(std::string_view text)
{
    return {std::string(text), true};
}

std::string WithCode(std::string_view text, int32_t result)
{
    return std::string(text) + StringFormat(" (%d)", result);
}

} // namespace

std::optional<PwMessage> CheckPasswordChangeInput(std::string_view oldPassword, std::string_view newPassword,
                                                  std::string_view confirmation, std::string_view identifier)
{
    if (oldPassword.empty() || newPassword.empty() || confirmation.empty())
        return Error(kPwMsgRule);
    if (newPassword == oldPassword)
        return Error(kPwMsgSameAsOld);
    if (newPassword != confirmation)
        return Error(kPwMsgConfirmMismatch);
    // An empty identifier cannot match here, since an empty new password was refused above.
    if (newPassword == identifier)
        return Error(kPwMsgRule);
    return std::nullopt;
}

PwRequestAnswer AnswerPasswordChange(int32_t result)
{
    switch (result) {
    case kPwResultDone:
        return {true, false, {std::string(kPwMsgChanged), false}};
    case kPwResultBreaksRules:
        return {false, false, Error(kPwMsgRule)};
    case kPwResultOldWrong:
        return {false, false, Error(kPwMsgOldWrong)};
    // An unlisted result such as 500 ends its message with " (500)" and asks for the control's
    // last result to be logged.
    default:
        return {false, true, Error(WithCode(kPwMsgChangeFailed, result))};
    }
}

PwRequestAnswer AnswerPasswordChangeLater(int32_t result)
{
    if (result == kPwResultDone)
        return {true, false, {}};
    return {false, true, Error(WithCode(kPwMsgLaterFailed, result))};
}

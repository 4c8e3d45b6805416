/*
 * Holds the login window's decisions as plain functions: they take the typed text or the service's
 * result codes and return a verdict or a next step for the window to apply. Nothing here keeps
 * state, so each call depends on its arguments alone.
 */
#include "LoginInput.h"

#include "CTellaneService.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::string TrimWhiteSpace(std::string_view text)
{
    while (!text.empty() && IsAsciiSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsAsciiSpace(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

LoginInputCheck CheckLoginInput(std::string_view userID, std::string_view password)
{
    LoginInputCheck check;
    check.strUserID = TrimWhiteSpace(userID);
    // The identifier is judged first, so two empty boxes report NoUserID. The trimmed identifier
    // is returned with every verdict.
    if (check.strUserID.empty() || EqualsIgnoringAsciiCase(check.strUserID, kLoginPlaceholderUserID))
        check.verdict = LoginInputCheck::Verdict::NoUserID;
    else if (password.empty() || EqualsIgnoringAsciiCase(password, kLoginPlaceholderPassword))
        check.verdict = LoginInputCheck::Verdict::NoPassword;
    return check;
}

std::string_view LoginInputMessage(LoginInputCheck::Verdict verdict)
{
    switch (verdict) {
    case LoginInputCheck::Verdict::NoUserID:
        return kLoginMsgNoUserID;
    case LoginInputCheck::Verdict::NoPassword:
        return kLoginMsgNoPassword;
    case LoginInputCheck::Verdict::Ok:
        break;
    }
    return {};
}

std::string IdentifierBeforeAt(std::string_view userID)
{
    // Without an "@", find gives npos and substr takes the whole text. "ab@c@d" gives "ab", and
    // "@c" gives an empty string.
    return std::string(userID.substr(0, userID.find('@')));
}

LoginFollowUp DecideLoginFollowUp(int nResult, int nErrDetail, bool bAutoLogin)
{
    using Step = LoginFollowUp::Step;
    // Both values must match; a kick-out with another detail falls through to the last return.
    if (nResult == kLoginRequestKickedOut && nErrDetail == 200)
        return {Step::LoginAgain, false, false};
    if (nResult == kLoginRequestPasswordChange)
        return {Step::PasswordChange, true, false};
    if (nResult == kLoginRequestRefused)
        return {Step::Finish, true, false};
    // Accepted (the Login event brings the outcome), a kick-out that failed,
    // or a result the facade does not name.
    return {Step::Finish, true, !bAutoLogin};
}

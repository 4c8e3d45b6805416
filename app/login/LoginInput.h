// The checks the login window makes before it asks the service, and what it
// does with each answer of the facade's login request. No wx here: the window
// reads its boxes, asks these functions and applies what they say.
#pragma once

#include <string>
#include <string_view>

// The example identifier a box may still show; it counts as no identifier.
inline constexpr std::string_view kLoginPlaceholderUserID = "user@example.com";
// The hint a password box may still show; it counts as no password.
inline constexpr std::string_view kLoginPlaceholderPassword = "비밀번호 입력";

inline constexpr std::string_view kLoginMsgNoUserID = "아이디를 입력하십시오.";
inline constexpr std::string_view kLoginMsgNoPassword = "비밀번호(암호)를 입력하십시오.";

struct LoginInputCheck {
    enum class Verdict {
        Ok,
        NoUserID,   // tell the user, put the trimmed identifier back, focus the identifier box
        NoPassword, // tell the user, put the trimmed identifier back, focus the password box
    };
    Verdict verdict = Verdict::Ok;
    std::string strUserID; // the identifier trimmed of white space at both ends
};

// The password is taken as typed (spaces are part of a password).
LoginInputCheck CheckLoginInput(std::string_view userID, std::string_view password);

// The message of a refused input; "" for Ok.
std::string_view LoginInputMessage(LoginInputCheck::Verdict verdict);

// The part of the identifier before the first "@", the whole identifier when
// it has none: the password-change window refuses it as a new password.
std::string IdentifierBeforeAt(std::string_view userID);

// ASCII white space at both ends removed.
std::string TrimWhiteSpace(std::string_view text);

// What the login window does after the facade's Tellane_Login answered.
struct LoginFollowUp {
    enum class Step {
        LoginAgain,     // the login at another PC was pushed out: press the login button again
        PasswordChange, // the service asks for a new password: run the password-change window
        Finish,         // the attempt is over: hide the window
    };
    Step step = Step::Finish;
    // Enable the login button again (LoginAgain keeps it disabled until the
    // repeated attempt runs).
    bool bEnableLoginButton = true;
    // Empty the password box (Finish only): not after a refusal, whose
    // password the main window puts back, and never when the password is the
    // saved one of automatic login.
    bool bClearPasswordBox = false;
};

// nResult and nErrDetail as Tellane_Login gave them; bAutoLogin: the window
// logs in with a saved password. The typed login and the automatic re-login
// share the table; they differ only in what the password-change step gets
// and does on a cancel.
LoginFollowUp DecideLoginFollowUp(int nResult, int nErrDetail, bool bAutoLogin);

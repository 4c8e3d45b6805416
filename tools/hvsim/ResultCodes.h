// Result codes of the methods and the values of the session events,
// as the program reads them.
#pragma once

namespace hvsim {

inline constexpr int kResultOk = 200;
// A call's result once its transcript memo (AI memo) is ready.
inline constexpr int kResultAiMemoReady = 209;

// Login (method 1). Codes that account states produce are in AccountStates.h.
inline constexpr int kLoginHeldElsewhere = 301;    // the account is logged in at another client
inline constexpr int kLoginUnknownUser = 401;      // no such identifier
inline constexpr int kLoginTooManyFailures = 402;  // five wrong passwords in a row
inline constexpr int kLoginPasswordChange = 411;   // logged in; the service asks for a new password
inline constexpr int kLoginWrongPassword = 413;    // the password does not match
inline constexpr int kLoginAlreadyLoggedIn = 1000; // this client is logged in already
inline constexpr int kLoginServerType = 1001;      // server type other than 1
inline constexpr int kLoginKeyInactive = 1504;     // key blocked, or not the account's key
inline constexpr int kLoginKeyMalformed = 1505;    // key is not 40 hexadecimal digits
inline constexpr int kMaxFailedLogins = 5;
inline constexpr int kServerTypeService = 1;

// Requests that need a login, made without one.
inline constexpr int kNotLoggedIn = 2000;
// A line number that is none of the user's lines.
inline constexpr int kNoSuchLine = 404;
// LoginKickOut without a login waiting to push another one out.
inline constexpr int kNothingToKickOut = 400;

// ChangePasswdRequest (method 103).
inline constexpr int kPasswdOldMismatch = 300;
inline constexpr int kPasswdRulesViolated = 409;

// Values of the Login event.
inline constexpr int kLoginEventLoggedIn = 200;
inline constexpr int kLoginEventLoggedOut = 300;  // logged out (on request, or by the service)
inline constexpr int kLoginEventForced = 400;     // pushed out by force (another client, an operator)
inline constexpr int kLoginEventKeyBlocked = 401; // the service blocked the service key

// Values of the Connect event (the call and message notification link).
inline constexpr int kLinkNotConnected = 0;
inline constexpr int kLinkConnected = 1;
inline constexpr int kLinkFailed = 2;

} // namespace hvsim

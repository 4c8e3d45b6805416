// The login log: after each completed login the program posts a JSON record
// of the login to the version server (POST /rUvoDer/loginLog/loginLog.jsp),
// whose reply may carry notices (LoginLogReply.h). This file builds the
// request: its address, its body and its parts. No wx here.
#pragma once

#include "ClientVersion.h"

#include <string>
#include <string_view>
#include <vector>

class CRegistry;

inline constexpr std::string_view kLoginLogPath = "/rUvoDer/loginLog/loginLog.jsp";
inline constexpr std::string_view kLoginLogProgramId = "Halvick";
// The installed version: HKEY_CURRENT_USER "SOFTWARE\Halvick\Install" "Version".

// Everything the request carries, copied on the main thread before the
// worker thread starts, so the worker reads nothing the main thread may
// change.
struct LoginLogRequest {
    std::string strUserID;
    std::string strUserPhones;    // MakeUserPhoneList
    std::string strClientVersion; // nine characters, or ""
    bool bRelogin = false;        // the login was the automatic re-login
    std::string strAuthKey;       // the service key
    int nIsNotiTest = 0;
    int nLoginNotiReq = 1;
};

// Each number followed by ";" ("" for no line).
std::string MakeUserPhoneList(const std::vector<std::string> &numbers);

// The request body, one line, every text escaped (JsonEscape):
// {"progId": "Halvick", "userId": "..", "userPhones": "..", "cliVer": "..",
//  "relogin": n, "openApiAuthKey": "..", "isNotiTest": n, "loginNotiReq" : n}
std::string MakeLoginLogJson(const LoginLogRequest &request);
// The same body for the daily log: the identifier masked (LogMask) and the
// key as its length only ("(len=40)"), since no part of a key enters a log.
std::string MakeLoginLogJsonForLog(const LoginLogRequest &request);

// The login-log address on the version server named by address ("host",
// "host:port", "http://host[:port]", "https://host[:port]", a trailing "/"
// allowed). "" when the address is unusable: another scheme, user
// information, a path, a host with characters no host name has, a port
// outside 1..65535.
std::string MakeLoginLogUrl(std::string_view address);

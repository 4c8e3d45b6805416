// The version server's login log (POST /rUvoDer/loginLog/loginLog.jsp): the
// program posts one JSON record per completed login and the reply carries the
// notices to show, as
//   {"notiCnt": n, "noti_1": {"id", "caption", "resetSeq", "url", "width",
//    "height"}, ..., "noti_n": {...}}
// Notices are set by the admin command set-login-notices; notices marked
// testOnly go only to requests with "isNotiTest" other than 0, and a request
// with "loginNotiReq" 0 gets none. The records received are kept (the last
// kMaxLoginLogRecords, never the service key) for login-logs.
#pragma once

#include "HttpAnswer.h"

#include "CppSQLite3.h"

#include <json/json.h>

#include <string>
#include <vector>

namespace hvsim {

inline constexpr const char *kLoginLogPath = "/rUvoDer/loginLog/loginLog.jsp";
inline constexpr int kMaxLoginNotices = 64;
inline constexpr int kMaxLoginLogRecords = 100;

struct LoginNotice {
    std::string id;
    std::string caption;
    int resetSeq = 0;
    std::string url;
    int width = 0;
    int height = 0;
    bool testOnly = false;
};

struct LoginLogRecord {
    std::string progId;
    std::string userId;
    std::string userPhones;
    std::string cliVer;
    int relogin = 0;
    int isNotiTest = 0;
    int loginNotiReq = 0;
    int noticesSent = 0;
};

class LoginLogStore {
public:
    explicit LoginLogStore(CppSQLite3DB &db) : m_db(db) {}

    void CreateTables();
    // Notices and records both.
    void DeleteAll();

    void ReplaceNotices(const std::vector<LoginNotice> &notices);
    std::vector<LoginNotice> Notices();
    void AddRecord(const LoginLogRecord &record);
    // Oldest first.
    std::vector<LoginLogRecord> Records();

private:
    CppSQLite3DB &m_db;
};

struct SimContext;

// The endpoint: checks the request (throws SimError 400 for a body that is not
// the designed record) and answers the notices.
HttpAnswer AnswerLoginLog(SimContext &ctx, const Json::Value &body);

// Admin: {"notices": [{"id", "url", "width", "height", "caption"?,
// "resetSeq"?, "testOnly"?}, ...]} replaces the notices ([] clears them).
HttpAnswer SetLoginNotices(SimContext &ctx, const Json::Value &body);
// One notice object of an admin body, checked (throws SimError 400); the
// version server's notices use the same form.
LoginNotice ReadLoginNotice(const Json::Value &item);

// Admin: {"logs": [record, ...]}, oldest first.
HttpAnswer ListLoginLogs(SimContext &ctx, const Json::Value &body);

} // namespace hvsim

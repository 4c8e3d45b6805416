/*
 * Answers a program's login report with the notices it should show, and keeps a bounded log of
 * these reports. A report is checked in full, matched against the stored notices, and then
 * recorded with the number of notices sent. Two admin commands work on the same store: one
 * replaces the whole notice list, the other lists the recorded reports. Input errors are thrown as
 * BadRequest before anything is written, so a refused request leaves the tables unchanged.
 */
#include "LoginLog.h"

#include "SimContext.h"
#include "SimError.h"
#include "WireJson.h"

#include <algorithm>
#include <cctype>

namespace hvsim {

void LoginLogStore::CreateTables()
{
    m_db.execDML("CREATE TABLE IF NOT EXISTS login_notices ("
                 " position INTEGER PRIMARY KEY,"
                 " id TEXT NOT NULL,"
                 " caption TEXT NOT NULL,"
                 " reset_seq INTEGER NOT NULL,"
                 " url TEXT NOT NULL,"
                 " width INTEGER NOT NULL,"
                 " height INTEGER NOT NULL,"
                 " test_only INTEGER NOT NULL)");
    // AUTOINCREMENT does not hand out a seq again after its row is deleted, so ordering by seq
    // stays the order of arrival even though AddRecord deletes old rows.
    m_db.execDML("CREATE TABLE IF NOT EXISTS login_logs ("
                 " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
                 " prog_id TEXT NOT NULL,"
                 " user_id TEXT NOT NULL,"
                 " user_phones TEXT NOT NULL,"
                 " cli_ver TEXT NOT NULL,"
                 " relogin INTEGER NOT NULL,"
                 " is_noti_test INTEGER NOT NULL,"
                 " login_noti_req INTEGER NOT NULL,"
                 " notices_sent INTEGER NOT NULL)");
}

void LoginLogStore::DeleteAll()
{
    m_db.execDML("DELETE FROM login_notices");
    m_db.execDML("DELETE FROM login_logs");
}

// Empties the table and inserts the new list, numbering it from 1 so that Notices returns it in
// the given order. It opens no transaction itself; SetLoginNotices wraps it in one so that the
// delete and the inserts take effect together.
void LoginLogStore::ReplaceNotices(const std::vector<LoginNotice> &notices)
{
    m_db.execDML("DELETE FROM login_notices");
    CppSQLite3Statement st = m_db.compileStatement("INSERT INTO login_notices (position, id, caption, reset_seq, url,"
                                                   " width, height, test_only) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    int position = 1;
    for (const LoginNotice &n : notices) {
        st.bind(1, position++);
        st.bind(2, n.id);
        st.bind(3, n.caption);
        st.bind(4, n.resetSeq);
        st.bind(5, n.url);
        st.bind(6, n.width);
        st.bind(7, n.height);
        st.bind(8, n.testOnly ? 1 : 0);
        st.execDML();
        // The one compiled statement serves every notice and must be reset before it can be bound
        // and run again.
        st.reset();
    }
}

std::vector<LoginNotice> LoginLogStore::Notices()
{
    std::vector<LoginNotice> out;
    CppSQLite3Query q = m_db.execQuery(
        "SELECT id, caption, reset_seq, url, width, height, test_only FROM login_notices ORDER BY position");
    for (; !q.eof(); q.nextRow())
        out.push_back({q.getStringField(0), q.getStringField(1), q.getIntField(2), q.getStringField(3),
                       q.getIntField(4), q.getIntField(5), q.getIntField(6) != 0});
    return out;
}

// Stores the record and then trims the table, so its size stays within kMaxLoginLogRecords after
// each call.
void LoginLogStore::AddRecord(const LoginLogRecord &r)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "INSERT INTO login_logs (prog_id, user_id, user_phones, cli_ver, relogin, is_noti_test, login_noti_req,"
        " notices_sent) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    st.bind(1, r.progId);
    st.bind(2, r.userId);
    st.bind(3, r.userPhones);
    st.bind(4, r.cliVer);
    st.bind(5, r.relogin);
    st.bind(6, r.isNotiTest);
    st.bind(7, r.loginNotiReq);
    st.bind(8, r.noticesSent);
    st.execDML();
    // Keeps the newest rows by seq. With a limit of 3 and rows 1 to 4, the inner SELECT yields 4,
    // 3 and 2, and row 1 is deleted.
    CppSQLite3Statement trim = m_db.compileStatement(
        "DELETE FROM login_logs WHERE seq NOT IN (SELECT seq FROM login_logs ORDER BY seq DESC LIMIT ?)");
    trim.bind(1, kMaxLoginLogRecords);
    trim.execDML();
}

std::vector<LoginLogRecord> LoginLogStore::Records()
{
    std::vector<LoginLogRecord> out;
    CppSQLite3Query q = m_db.execQuery("SELECT prog_id, user_id, user_phones, cli_ver, relogin, is_noti_test,"
                                       " login_noti_req, notices_sent FROM login_logs ORDER BY seq");
    for (; !q.eof(); q.nextRow())
        out.push_back({q.getStringField(0), q.getStringField(1), q.getStringField(2), q.getStringField(3),
                       q.getIntField(4), q.getIntField(5), q.getIntField(6), q.getIntField(7)});
    return out;
}

namespace {

// The body must already be known to be an object. The result refers into the body and is valid
// only as long as the body is. A member that is present but null gets through here and fails the
// type check of the caller.
const Json::Value &Member(const Json::Value &body, const char *name)
{
    if (!body.isMember(name))
        throw BadRequest(std::string("the login log needs \"") + name + "\"");
    return body[name];
}

std::string TextMember(const Json::Value &body, const char *name)
{
    const Json::Value &v = Member(body, name);
    if (!v.isString())
        throw BadRequest(std::string("\"") + name + "\" must be a text");
    return v.asString();
}

// JsonCpp's isInt also accepts a real such as 1.0, hence the second test on the type. isInt is
// still needed for the range: it refuses a number too large for int, which asInt could not
// convert.
int IntMember(const Json::Value &body, const char *name)
{
    const Json::Value &v = Member(body, name);
    // Whole JSON numbers only: 1.0 is not what the program sends.
    if (!v.isInt() || (v.type() != Json::intValue && v.type() != Json::uintValue))
        throw BadRequest(std::string("\"") + name + "\" must be an integer");
    return v.asInt();
}

// The characters pass as unsigned char because the ctype functions are undefined for negative
// values, which bytes above 127 may give as plain char. An empty text yields true, so callers
// check the length themselves.
bool AllOf(const std::string &text, int (*pred)(int))
{
    return std::all_of(text.begin(), text.end(), [pred](unsigned char c) { return pred(c) != 0; });
}

// "" or numbers of digits, each followed by ";".
bool IsPhoneList(const std::string &list)
{
    if (list.empty())
        return true;
    // The closing ";" guarantees that each find in the loop below succeeds, so `end` is never
    // npos.
    if (list.back() != ';')
        return false;
    // For "021;0315;" the loop takes "021" (start 0, end 3), then "0315" (start 4, end 8), and
    // stops at start 9, the size. "12;;" fails, as its second number is empty.
    size_t start = 0;
    while (start < list.size()) {
        const size_t end = list.find(';', start);
        const std::string number = list.substr(start, end - start);
        if (number.empty() || number.size() > 20 || !AllOf(number, ::isdigit))
            return false;
        start = end + 1;
    }
    return true;
}

// Reads every member first and checks the values afterwards, so a missing or wrongly typed member
// is reported ahead of a value out of range. isNotiTest and loginNotiReq may be any integer, as
// they are only compared with 0 later.
LoginLogRecord ReadRequest(const Json::Value &body)
{
    if (!body.isObject())
        throw BadRequest("the body must be a JSON object");
    LoginLogRecord r;
    r.progId = TextMember(body, "progId");
    r.userId = TextMember(body, "userId");
    r.userPhones = TextMember(body, "userPhones");
    r.cliVer = TextMember(body, "cliVer");
    r.relogin = IntMember(body, "relogin");
    // The key is held in a local variable for the check of its form below; the record has no place
    // for it, so it does not reach the log.
    const std::string key = TextMember(body, "openApiAuthKey");
    r.isNotiTest = IntMember(body, "isNotiTest");
    r.loginNotiReq = IntMember(body, "loginNotiReq");

    if (r.progId.empty() || r.progId.size() > 64)
        throw BadRequest("\"progId\" must be a text of 1 to 64 characters");
    if (r.userId.empty() || r.userId.size() > 128)
        throw BadRequest("\"userId\" must be a text of 1 to 128 bytes");
    if (!IsPhoneList(r.userPhones))
        throw BadRequest("\"userPhones\" must be numbers each followed by \";\"");
    if (!r.cliVer.empty() && (r.cliVer.size() != 9 || !AllOf(r.cliVer, ::isdigit)))
        throw BadRequest("\"cliVer\" must be empty or nine digits");
    if (r.relogin != 0 && r.relogin != 1)
        throw BadRequest("\"relogin\" must be 0 or 1");
    if (key.size() != 40 || !AllOf(key, ::isxdigit))
        throw BadRequest("\"openApiAuthKey\" must be 40 hexadecimal digits");
    return r;
}

// Checks one notice for the admin side. Caption, resetSeq and testOnly may be left out and then
// keep the values a new LoginNotice starts with.
LoginNotice ReadNotice(const Json::Value &item)
{
    if (!item.isObject())
        throw BadRequest("each notice must be an object");
    LoginNotice n;
    n.id = RequiredText(item, "id");
    n.url = RequiredText(item, "url");
    n.width = RequiredInt(item, "width");
    n.height = RequiredInt(item, "height");
    OptionalText(item, "caption", n.caption);
    OptionalInt(item, "resetSeq", n.resetSeq);
    OptionalBool(item, "testOnly", n.testOnly);
    if (n.id.empty() || n.url.empty())
        throw BadRequest("a notice needs a non-empty \"id\" and \"url\"");
    if (n.width < 1 || n.width > 4000 || n.height < 1 || n.height > 4000)
        throw BadRequest("a notice's \"width\" and \"height\" must be 1 to 4000");
    if (n.resetSeq < 0)
        throw BadRequest("a notice's \"resetSeq\" must not be negative");
    return n;
}

} // namespace

HttpAnswer AnswerLoginLog(SimContext &ctx, const Json::Value &body)
{
    // Throws on a bad body before anything is looked up or logged, so only well-formed reports
    // appear in the log.
    LoginLogRecord record = ReadRequest(body);

    Json::Value reply(Json::objectValue);
    int count = 0;
    // With loginNotiReq 0 the reply holds just "notiCnt" 0, and the report is still logged.
    if (record.loginNotiReq != 0) {
        for (const LoginNotice &n : ctx.loginLog.Notices()) {
            if (n.testOnly && record.isNotiTest == 0)
                continue;
            Json::Value item(Json::objectValue);
            item["id"] = n.id;
            item["caption"] = n.caption;
            item["resetSeq"] = n.resetSeq;
            item["url"] = n.url;
            item["width"] = n.width;
            item["height"] = n.height;
            // The number rises only for notices that are sent, so the keys have no gaps. With A, a
            // test-only B and C and isNotiTest 0, the reply has noti_1 for A, noti_2 for C and
            // notiCnt 2.
            reply["noti_" + std::to_string(++count)] = std::move(item);
        }
    }
    reply["notiCnt"] = count;
    // Must be set before AddRecord, which stores it along with the report.
    record.noticesSent = count;
    ctx.loginLog.AddRecord(record);
    return {200, reply};
}

// Replaces the whole list, not single notices. A missing "notices" reads as null with size 0, so
// it clears the stored notices just as an empty array does.
HttpAnswer SetLoginNotices(SimContext &ctx, const Json::Value &body)
{
    const Json::Value &list = body["notices"];
    if (static_cast<int>(list.size()) > kMaxLoginNotices)
        throw BadRequest("at most " + std::to_string(kMaxLoginNotices) + " notices");
    // The whole list is read before the transaction starts, so one bad notice refuses the request
    // and the old notices stay.
    std::vector<LoginNotice> notices;
    for (const Json::Value &item : list)
        notices.push_back(ReadNotice(item));
    SimTransaction tx(ctx.storage.Db());
    ctx.loginLog.ReplaceNotices(notices);
    tx.Commit();
    Json::Value out(Json::objectValue);
    out["ok"] = true;
    out["notices"] = static_cast<int>(notices.size());
    return {200, out};
}

// Lists the kept reports oldest first, in the order of Records. The body is not used.
HttpAnswer ListLoginLogs(SimContext &ctx, const Json::Value &)
{
    Json::Value logs(Json::arrayValue);
    for (const LoginLogRecord &r : ctx.loginLog.Records()) {
        Json::Value item(Json::objectValue);
        item["progId"] = r.progId;
        item["userId"] = r.userId;
        item["userPhones"] = r.userPhones;
        item["cliVer"] = r.cliVer;
        item["relogin"] = r.relogin;
        item["isNotiTest"] = r.isNotiTest;
        item["loginNotiReq"] = r.loginNotiReq;
        item["noticesSent"] = r.noticesSent;
        logs.append(std::move(item));
    }
    Json::Value out(Json::objectValue);
    out["ok"] = true;
    out["logs"] = std::move(logs);
    return {200, out};
}

// Gives code outside this file the same checks as SetLoginNotices, since ReadNotice itself is
// local to it.
LoginNotice ReadLoginNotice(const Json::Value &item)
{
    return ReadNotice(item);
}

} // namespace hvsim

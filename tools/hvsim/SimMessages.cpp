/*
 * Serves the list, detail, edit and cancel calls for messages from the table sim_messages, which
 * AdminAddMessage fills. A handler goes through WithAccount, which turns the client id into an
 * account and hands over a store; the store's SQL filters on that account, so a client works on
 * its own account's rows. MessageObject turns rows into result objects, and Changed turns a number
 * of changed rows into a result code. Kind 6 marks a reserved message and type 1 a short one:
 * short ones are edited and cancelled by group, others one at a time.
 */
#include "SimMessages.h"

#include "HttpAnswer.h"
#include "MethodTable.h"
#include "ResultCodes.h"
#include "SimContext.h"
#include "SimError.h"
#include "WireJson.h"

namespace hvsim {

namespace {

// The queries below spell this out as 6, so a change here needs the same change in their SQL.
constexpr int kKindScheduled = 6;
constexpr int kNoSuchMessage = 404;
// MessageObject reads these columns by position; a column added or moved here shifts its indexes.
// pictures is left out because only Attachments reads it.
constexpr const char *kColumns =
    "sms_no, kind, type, group_no, caller, callee, result, date, reserve, status, block, message";

Json::Value MessageObject(const CppSQLite3Query &q)
{
    Json::Value props(Json::objectValue);
    props["DBID"] = std::to_string(q.getInt64Field(0));
    props["Kind"] = q.getIntField(1);
    props["Type"] = q.getIntField(2);
    props["Group"] = std::to_string(q.getInt64Field(3));
    props["Caller"] = q.getStringField(4);
    props["Callee"] = q.getStringField(5);
    props["Result"] = q.getStringField(6);
    props["Date"] = q.getStringField(7);
    props["Reserve"] = q.getStringField(8);
    props["Status"] = q.getIntField(9);
    props["Block"] = q.getIntField(10);
    props["Message"] = q.getStringField(11);
    return ResultObject("HVDSmsData", std::move(props));
}

Json::Value Rows(CppSQLite3Statement &st)
{
    Json::Value list(Json::arrayValue);
    for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow())
        list.append(MessageObject(q));
    return list;
}

int64_t NumberArg(const CallRequest &req, unsigned index)
{
    int64_t no = 0;
    // Text that is no number becomes -1. AdminAddMessage stores no record number below 1, so such
    // a request finds no message of its by record number and needs no error path.
    return ParseInt64(req.Text(index), no) ? no : -1;
}

Json::Value OrNull(Json::Value list)
{
    return list.empty() ? Json::Value() : list;
}

} // namespace

void SimMessageStore::CreateTables()
{
    // Record numbers are unique per account, so two accounts can both have a message 5. The
    // cascade works only while SQLite's foreign keys are switched on for the connection.
    m_db.execDML("CREATE TABLE IF NOT EXISTS sim_messages ("
                 " account TEXT NOT NULL REFERENCES accounts(identifier) ON DELETE CASCADE,"
                 " sms_no INTEGER NOT NULL, kind INTEGER NOT NULL, type INTEGER NOT NULL, group_no INTEGER NOT NULL,"
                 " caller TEXT NOT NULL, callee TEXT NOT NULL, result TEXT NOT NULL, date TEXT NOT NULL,"
                 " reserve TEXT NOT NULL, status INTEGER NOT NULL, block INTEGER NOT NULL, message TEXT NOT NULL,"
                 " pictures INTEGER NOT NULL,"
                 " PRIMARY KEY (account, sms_no))");
}

void SimMessageStore::Add(const std::string &account, const SimMessage &m)
{
    // Storing a number the account already has replaces the whole row, so m must carry all the
    // fields and not just the changed ones.
    CppSQLite3Statement st = m_db.compileStatement(
        "INSERT OR REPLACE INTO sim_messages (account, sms_no, kind, type, group_no, caller, callee, result, date,"
        " reserve, status, block, message, pictures) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    st.bind(1, account);
    st.bind(2, m.smsNo);
    st.bind(3, m.kind);
    st.bind(4, m.type);
    st.bind(5, m.groupNo);
    st.bind(6, m.caller);
    st.bind(7, m.callee);
    st.bind(8, m.result);
    st.bind(9, m.date);
    st.bind(10, m.reserve);
    st.bind(11, m.status);
    st.bind(12, m.block);
    st.bind(13, m.message);
    st.bind(14, m.pictures);
    st.execDML();
}

Json::Value SimMessageStore::Page(const std::string &account, int kind, int start, int count)
{
    // Kind 1 selects all kinds, which is why kind is bound twice. Dates are compared as text,
    // newest first, and the record number settles equal dates, so pages neither overlap nor skip
    // while the table is unchanged. Start 20 with count 10 gives the 21st to the 30th message.
    CppSQLite3Statement st = m_db.compileStatement(std::string("SELECT ") + kColumns +
                                                   " FROM sim_messages WHERE account = ? AND (? = 1 OR kind = ?)"
                                                   " ORDER BY date DESC, sms_no DESC LIMIT ? OFFSET ?");
    st.bind(1, account);
    st.bind(2, kind);
    st.bind(3, kind);
    // SQLite reads a negative LIMIT as no limit, so a negative count is turned into 0 and gives an
    // empty page.
    st.bind(4, count < 0 ? 0 : count);
    st.bind(5, start < 0 ? 0 : start);
    return Rows(st);
}

std::optional<Json::Value> SimMessageStore::One(const std::string &account, int64_t smsNo)
{
    CppSQLite3Statement st = m_db.compileStatement(std::string("SELECT ") + kColumns +
                                                   " FROM sim_messages WHERE account = ? AND sms_no = ?");
    st.bind(1, account);
    st.bind(2, smsNo);
    Json::Value list = Rows(st);
    if (list.empty())
        return std::nullopt;
    return list[0];
}

// The query matches the asked message itself or, when shortMessage is set, any reserved message
// with the same group. Group 0 means no group and joins nothing. The sort key sms_no != ? is 0 for
// the asked row and 1 for the others: asking for 8 in a group of 7, 8 and 9 gives 8, 7, 9.
Json::Value SimMessageStore::Reserved(const std::string &account, int64_t smsNo, bool shortMessage)
{
    // A short message's group: every member, the asked one first.
    CppSQLite3Statement st = m_db.compileStatement(
        std::string("SELECT ") + kColumns +
        " FROM sim_messages m WHERE account = ? AND kind = 6 AND (sms_no = ? OR (? AND group_no != 0 AND group_no ="
        " (SELECT group_no FROM sim_messages WHERE account = m.account AND sms_no = ?)))"
        " ORDER BY sms_no != ?, sms_no");
    st.bind(1, account);
    st.bind(2, smsNo);
    st.bind(3, shortMessage ? 1 : 0);
    st.bind(4, smsNo);
    st.bind(5, smsNo);
    return Rows(st);
}

// Deletes the group's short messages in one statement and returns how many there were. The caller
// must match as well, so a right group number with a different sending number deletes nothing and
// Changed answers 404.
int SimMessageStore::CancelGroup(const std::string &account, const std::string &caller, int64_t groupNo)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "DELETE FROM sim_messages WHERE account = ? AND kind = 6 AND type = 1 AND caller = ? AND group_no = ?");
    st.bind(1, account);
    st.bind(2, caller);
    st.bind(3, groupNo);
    return st.execDML();
}

int SimMessageStore::CancelOne(const std::string &account, const std::string &caller, int64_t smsNo)
{
    // type != 1 keeps short messages out: naming one member of a group by its record number
    // deletes nothing, so a group is not split.
    CppSQLite3Statement st = m_db.compileStatement(
        "DELETE FROM sim_messages WHERE account = ? AND kind = 6 AND type != 1 AND caller = ? AND sms_no = ?");
    st.bind(1, account);
    st.bind(2, caller);
    st.bind(3, smsNo);
    return st.execDML();
}

int SimMessageStore::EditGroup(const std::string &account, const std::string &caller, int64_t groupNo,
                               const std::string &text, const std::string &reserve)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "UPDATE sim_messages SET message = ?, reserve = ? WHERE account = ? AND kind = 6 AND type = 1 AND caller = ?"
        " AND group_no = ?");
    // The placeholders are numbered in the order of the statement, where SET comes before WHERE,
    // so the new values are bound ahead of the account.
    st.bind(1, text);
    st.bind(2, reserve);
    st.bind(3, account);
    st.bind(4, caller);
    st.bind(5, groupNo);
    return st.execDML();
}

int SimMessageStore::EditOne(const std::string &account, const std::string &caller, int64_t smsNo,
                             const std::string &text, const std::string &reserve)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "UPDATE sim_messages SET message = ?, reserve = ? WHERE account = ? AND kind = 6 AND type != 1 AND caller = ?"
        " AND sms_no = ?");
    st.bind(1, text);
    st.bind(2, reserve);
    st.bind(3, account);
    st.bind(4, caller);
    st.bind(5, smsNo);
    // SQLite counts the rows matched, not those whose values differ, so saving unchanged text
    // still returns 1 and is answered as done.
    return st.execDML();
}

Json::Value SimMessageStore::LastSendNumbers(const std::string &account)
{
    // The highest group number stands for the last send: with groups 12 and 15 stored, the members
    // of 15 are listed. With no reserved message MAX is NULL, the comparison matches nothing and
    // the list is empty.
    CppSQLite3Statement st = m_db.compileStatement(
        "SELECT sms_no FROM sim_messages WHERE account = ? AND kind = 6 AND group_no ="
        " (SELECT MAX(group_no) FROM sim_messages WHERE account = ? AND kind = 6) ORDER BY sms_no");
    st.bind(1, account);
    st.bind(2, account);
    Json::Value list(Json::arrayValue);
    for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow()) {
        Json::Value props(Json::objectValue);
        props["DBID"] = std::to_string(q.getInt64Field(0));
        list.append(ResultObject("HVDRecvPhoneData", std::move(props)));
    }
    return list;
}

Json::Value SimMessageStore::Attachments(const std::string &account, int64_t smsNo)
{
    CppSQLite3Statement st =
        m_db.compileStatement("SELECT pictures FROM sim_messages WHERE account = ? AND sms_no = ?");
    st.bind(1, account);
    st.bind(2, smsNo);
    CppSQLite3Query q = st.execQuery();
    Json::Value list(Json::arrayValue);
    const int pictures = q.eof() ? 0 : q.getIntField(0);
    for (int i = 1; i <= pictures; ++i) {
        Json::Value props(Json::objectValue);
        // The picture's number is made from the message's: message 42 gives 4201 and 4202. It
        // stays unique while a message has fewer than 100 pictures; AdminAddMessage allows 3.
        props["DBID"] = std::to_string(smsNo * 100 + i);
        props["Index"] = i;
        props["Type"] = "image/png";
        props["Name"] = "picture" + std::to_string(i) + ".png";
        props["Path"] = kMmsPicturePath;
        list.append(ResultObject("HVDMmsData", std::move(props)));
    }
    return list;
}

namespace {

// nothing is the value answered to a client that is not logged in, so the reading calls can give
// null and the changing ones the code. fn does not run then.
template <class Fn> CallResult WithAccount(SimContext &ctx, const CallRequest &req, Json::Value nothing, Fn fn)
{
    const auto account = ctx.SessionAccount(req.clientId);
    if (!account)
        return {nothing, kNotLoggedIn};
    return fn(SimMessageStore(ctx.storage.Db()), *account);
}

CallResult Changed(int rows)
{
    const int result = rows > 0 ? kResultOk : kNoSuchMessage;
    return {result, result};
}

} // namespace

void RegisterSimMessageMethods(MethodTable &table)
{
    using K = ArgKind;
    // Both are copied into the handlers, which outlive this function. The inner lambdas may hold
    // req by reference because WithAccount runs them before the call returns.
    const Json::Value null;
    const Json::Value notLoggedIn(kNotLoggedIn);
    table.Add({"GetRecvPhone", 13, {}, [null](SimContext &ctx, const CallRequest &req) {
                   return WithAccount(ctx, req, null, [](SimMessageStore s, const std::string &a) {
                       return CallResult{OrNull(s.LastSendNumbers(a)), kResultOk};
                   });
               }});
    table.Add({"CancelReserveSMS", 23, {K::Text, K::Text}, [notLoggedIn](SimContext &ctx, const CallRequest &req) {
                   return WithAccount(ctx, req, notLoggedIn, [&req](SimMessageStore s, const std::string &a) {
                       return Changed(s.CancelGroup(a, req.Text(0), NumberArg(req, 1)));
                   });
               }});
    table.Add({"GetSmsList", 35, {K::Short, K::Long, K::Long}, [null](SimContext &ctx, const CallRequest &req) {
                   return WithAccount(ctx, req, null, [&req](SimMessageStore s, const std::string &a) {
                       return CallResult{OrNull(s.Page(a, req.Long(0), req.Long(1), req.Long(2))), kResultOk};
                   });
               }});
    table.Add({"GetSms", 39, {K::Text}, [null](SimContext &ctx, const CallRequest &req) {
                   // A number that is not found gives null with kResultOk; kNoSuchMessage comes
                   // only from the changing calls, through Changed.
                   return WithAccount(ctx, req, null, [&req](SimMessageStore s, const std::string &a) {
                       return CallResult{s.One(a, NumberArg(req, 0)).value_or(Json::Value()), kResultOk};
                   });
               }});
    table.Add({"GetMmsData", 88, {K::Text}, [null](SimContext &ctx, const CallRequest &req) {
                   return WithAccount(ctx, req, null, [&req](SimMessageStore s, const std::string &a) {
                       return CallResult{OrNull(s.Attachments(a, NumberArg(req, 0))), kResultOk};
                   });
               }});
    table.Add({"GetReserveSMS", 97, {K::Text}, [null](SimContext &ctx, const CallRequest &req) {
                   return WithAccount(ctx, req, null, [&req](SimMessageStore s, const std::string &a) {
                       return CallResult{OrNull(s.Reserved(a, NumberArg(req, 0), true)), kResultOk};
                   });
               }});
    table.Add({"EditReserveLMS",
               111,
               {K::Text, K::Text, K::Text, K::Text},
               [notLoggedIn](SimContext &ctx, const CallRequest &req) {
                   return WithAccount(ctx, req, notLoggedIn, [&req](SimMessageStore s, const std::string &a) {
                       return Changed(s.EditOne(a, req.Text(0), NumberArg(req, 1), req.Text(2), req.Text(3)));
                   });
               }});
    table.Add({"CancelReserveLMS", 112, {K::Text, K::Text}, [notLoggedIn](SimContext &ctx, const CallRequest &req) {
                   return WithAccount(ctx, req, notLoggedIn, [&req](SimMessageStore s, const std::string &a) {
                       return Changed(s.CancelOne(a, req.Text(0), NumberArg(req, 1)));
                   });
               }});
    table.Add({"GetReserveLMS", 113, {K::Text}, [null](SimContext &ctx, const CallRequest &req) {
                   return WithAccount(ctx, req, null, [&req](SimMessageStore s, const std::string &a) {
                       return CallResult{OrNull(s.Reserved(a, NumberArg(req, 0), false)), kResultOk};
                   });
               }});
    table.Add({"EditReserveExSMS",
               114,
               {K::Text, K::Text, K::Text, K::Text},
               [notLoggedIn](SimContext &ctx, const CallRequest &req) {
                   return WithAccount(ctx, req, notLoggedIn, [&req](SimMessageStore s, const std::string &a) {
                       return Changed(s.EditGroup(a, req.Text(0), NumberArg(req, 1), req.Text(2), req.Text(3)));
                   });
               }});
}

HttpAnswer AdminAddMessage(SimContext &ctx, const Json::Value &body)
{
    const std::string account = RequiredText(body, "user");
    // Checked here so that an unknown user is answered with 404 and not with an error from the
    // table's reference to accounts.
    if (!ctx.accounts.Find(account))
        throw NotFound("no account \"" + account + "\"");
    SimMessage m;
    if (!OptionalInt64(body, "smsNo", m.smsNo) || m.smsNo <= 0)
        throw BadRequest("\"smsNo\" must be a record number above 0");
    OptionalInt(body, "kind", m.kind);
    OptionalInt(body, "type", m.type);
    OptionalInt64(body, "groupNo", m.groupNo);
    m.caller = RequiredText(body, "caller");
    m.callee = RequiredText(body, "callee");
    m.date = RequiredText(body, "date");
    OptionalText(body, "reserve", m.reserve);
    OptionalText(body, "result", m.result);
    // The default status follows from the kind, so it has to be set after kind is read and before
    // a status in the body overrides it: kind 6 gives 2900, kind 3 gives 1200, others 2200.
    m.status = m.kind == kKindScheduled ? 2900 : m.kind == 3 ? 1200 : 2200;
    OptionalInt(body, "status", m.status);
    OptionalInt(body, "block", m.block);
    OptionalText(body, "message", m.message);
    OptionalInt(body, "pictures", m.pictures);
    if (m.pictures < 0 || m.pictures > 3)
        throw BadRequest("\"pictures\" must be from 0 to 3");
    SimMessageStore(ctx.storage.Db()).Add(account, m);
    Json::Value out(Json::objectValue);
    out["ok"] = true;
    return {200, out};
}

} // namespace hvsim

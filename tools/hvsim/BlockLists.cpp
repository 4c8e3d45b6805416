/*
 * Keeps the numbers an account has blocked in one SQLite table and serves them from two sides. The
 * control's methods find the account through the client's session and answer with result codes;
 * the admin commands take the account from the body and throw a SimError for what they refuse.
 * Both check the account's lines and go through BlockListStore, so a number added by an admin
 * command shows up in the control's next read. The table must have been created before any of them
 * runs.
 */
#include "BlockLists.h"

#include "CallSettings.h"

#include "HttpAnswer.h"
#include "MethodTable.h"
#include "ResultCodes.h"
#include "SimContext.h"
#include "SimError.h"
#include "WireJson.h"

namespace hvsim {

namespace {

// Compares the text exactly, so "01-01" and "0101" are different lines. An account without lines
// has no match, and its requests are refused as for an unknown line.
bool IsAccountLine(SimContext &ctx, const std::string &account, const std::string &number)
{
    for (const LineRecord &line : ctx.lines.ForAccount(account))
        if (line.strUserPhone == number)
            return true;
    return false;
}

// The order of the checks decides the answer: a client that is not logged in takes no armed fault,
// and with a fault pending even an unknown line gets the network error. A refusal carries a null
// value beside its code.
CallResult GetBlockList(SimContext &ctx, const CallRequest &req)
{
    const auto account = ctx.SessionAccount(req.clientId);
    if (!account)
        return {Json::Value(), kNotLoggedIn};
    if (CallSettingsStore(ctx.storage.Db()).TakeFault(*account))
        return {Json::Value(), kSettingsNetworkError};
    if (!IsAccountLine(ctx, *account, req.Text(2)))
        return {Json::Value(), kBlockLineUnknown};
    return {OrNull(BlockListStore(ctx.storage.Db()).Numbers(*account, req.Text(2), req.Long(0), req.Long(1))),
            kResultOk};
}

// Runs the same checks in the same order as GetBlockList, but returns the code twice, as the
// method's value and as its result.
CallResult DelBlockList(SimContext &ctx, const CallRequest &req)
{
    const auto account = ctx.SessionAccount(req.clientId);
    if (!account)
        return {kNotLoggedIn, kNotLoggedIn};
    if (CallSettingsStore(ctx.storage.Db()).TakeFault(*account))
        return {kSettingsNetworkError, kSettingsNetworkError};
    if (!IsAccountLine(ctx, *account, req.Text(2)))
        return {kBlockLineUnknown, kBlockLineUnknown};
    // A number that is not in the list gives 0 in both places, not an error code of its own.
    const bool removed =
        BlockListStore(ctx.storage.Db()).Remove(*account, req.Text(2), req.Long(0), req.Long(1), req.Text(3));
    return {removed ? kResultOk : 0, removed ? kResultOk : 0};
}

// One blocked number's key, bound from the first parameter on.
void BindEntry(CppSQLite3Statement &st, const std::string &account, const std::string &line, int kind, int mode,
               const std::string &number)
{
    // Positions 1 to 5 fit both the column list of Add's INSERT and the conditions of Remove's
    // DELETE. Reordering either statement means reordering these calls.
    st.bind(1, account);
    st.bind(2, line);
    st.bind(3, kind);
    st.bind(4, mode);
    st.bind(5, number);
}

} // namespace

// "seq" records the order of blocking, which Numbers sorts by. The UNIQUE key is what lets Add
// recognise a repeat and Remove hit one row at most. SQLite follows the cascade from accounts only
// on a connection with foreign keys switched on.
void BlockListStore::CreateTables()
{
    m_db.execDML("CREATE TABLE IF NOT EXISTS sim_block_list ("
                 " account TEXT NOT NULL REFERENCES accounts(identifier) ON DELETE CASCADE,"
                 " line TEXT NOT NULL, kind INTEGER NOT NULL, mode INTEGER NOT NULL, number TEXT NOT NULL,"
                 " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
                 " UNIQUE (account, line, kind, mode, number))");
}

// A number already blocked under the same line, kind and mode is ignored by the INSERT; no row
// changes and the result is false. The old row keeps its place in the order.
bool BlockListStore::Add(const std::string &account, const std::string &line, int kind, int mode,
                         const std::string &number)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "INSERT OR IGNORE INTO sim_block_list (account, line, kind, mode, number) VALUES (?,?,?,?,?)");
    BindEntry(st, account, line, kind, mode, number);
    return st.execDML() == 1;
}

bool BlockListStore::Remove(const std::string &account, const std::string &line, int kind, int mode,
                            const std::string &number)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "DELETE FROM sim_block_list WHERE account = ? AND line = ? AND kind = ? AND mode = ? AND number = ?");
    BindEntry(st, account, line, kind, mode, number);
    return st.execDML() == 1;
}

// Lists the oldest block first, each number wrapped in the object type the control hands out. No
// match gives an empty array, not null.
Json::Value BlockListStore::Numbers(const std::string &account, const std::string &line, int kind, int mode)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "SELECT number FROM sim_block_list WHERE account = ? AND line = ? AND kind = ? AND mode = ? ORDER BY seq");
    st.bind(1, account);
    st.bind(2, line);
    st.bind(3, kind);
    st.bind(4, mode);
    Json::Value list(Json::arrayValue);
    for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow()) {
        Json::Value props(Json::objectValue);
        props["number"] = q.getStringField(0);
        list.append(ResultObject("HVDValueData", std::move(props)));
    }
    return list;
}

// Unlike Numbers this spans the account's lines, kinds and modes and returns plain objects for the
// admin answer. Sorting by "seq" last keeps the order of blocking within one list.
Json::Value BlockListStore::Entries(const std::string &account)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "SELECT line, kind, mode, number FROM sim_block_list WHERE account = ? ORDER BY line, kind, mode, seq");
    st.bind(1, account);
    Json::Value list(Json::arrayValue);
    for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow()) {
        Json::Value entry(Json::objectValue);
        entry["line"] = q.getStringField(0);
        entry["kind"] = q.getIntField(1);
        entry["mode"] = q.getIntField(2);
        entry["number"] = q.getStringField(3);
        list.append(std::move(entry));
    }
    return list;
}

// The handlers read their arguments by position: 0 is the kind, 1 the mode, 2 the line and, for
// DelBlockList, 3 the number. The argument kinds listed here must keep that order.
void RegisterBlockListMethods(MethodTable &table)
{
    using K = ArgKind;
    table.Add({"DelBlockList", 116, {K::Short, K::Short, K::Text, K::Text}, DelBlockList});
    table.Add({"GetBlockList", 117, {K::Short, K::Short, K::Text}, GetBlockList});
}

// Blocking a number twice is no error: the second call answers 200 with "added" false.
HttpAnswer AdminBlockNumber(SimContext &ctx, const Json::Value &body)
{
    const std::string account = RequiredText(body, "user");
    if (!ctx.accounts.Find(account))
        throw NotFound("no account \"" + account + "\"");
    const std::string line = RequiredText(body, "line");
    if (!IsAccountLine(ctx, account, line))
        throw NotFound("\"" + line + "\" is not a line of \"" + account + "\"");
    const std::string number = RequiredText(body, "number");
    if (number.empty())
        throw BadRequest("\"number\" must not be empty");
    int kind = 1;
    int mode = 1;
    OptionalInt(body, "kind", kind);
    OptionalInt(body, "mode", mode);
    // Checked after the defaults are in place, so leaving both out means 1 and 1. A kind of 3 is
    // refused before anything is stored.
    if ((kind != 1 && kind != 2) || (mode != 1 && mode != 2))
        throw BadRequest("\"kind\" and \"mode\" must be 1 or 2");
    Json::Value out(Json::objectValue);
    out["ok"] = true;
    out["added"] = BlockListStore(ctx.storage.Db()).Add(account, line, kind, mode, number);
    return {200, out};
}

// An unknown account throws NotFound, while a known one without blocked numbers gets an empty
// "entries" array, so a test can tell the two apart.
HttpAnswer AdminBlockList(SimContext &ctx, const Json::Value &body)
{
    const std::string account = RequiredText(body, "user");
    if (!ctx.accounts.Find(account))
        throw NotFound("no account \"" + account + "\"");
    Json::Value out(Json::objectValue);
    out["ok"] = true;
    out["entries"] = BlockListStore(ctx.storage.Db()).Entries(account);
    return {200, out};
}

} // namespace hvsim

/*
 * Keeps calls and shared memos in two SQLite tables and turns their rows into the JSON objects the
 * service answers with. Reads select a fixed column list that a matching reader takes apart by
 * position, and pages pass each row on to its JSON converter. Writes bind the account along with
 * the row's number, so that one account cannot reach another's rows by guessing a number. Numbers
 * are unique over all accounts, and an insert picks the next one when the row brings none.
 * CreateTables has to run before the other methods.
 */
#include "CallHistory.h"

#include "WireJson.h"

namespace hvsim {

namespace {
// ReadCall reads these by position: a column added, removed or moved here needs the same change in
// its indexes.
constexpr char kCallColumns[] = "id, call_time, caller, callee, result, kind, status, recorded, ai_record, ai_memo, "
                                "info_name, spam_desc, spam_count, detail_value, detail_text, absent";
// Tied by position to ReadMemo in the same way.
constexpr char kMemoColumns[] = "id, call_id, first, second, title, memo, grp, progress, ins_time, mod_time";

// Expects the query to stand on a row; callers test eof first.
CallRow ReadCall(CppSQLite3Query &q)
{
    CallRow r;
    r.id = q.getInt64Field(0);
    r.time = q.getStringField(1);
    r.caller = q.getStringField(2);
    r.callee = q.getStringField(3);
    r.result = q.getIntField(4);
    r.kind = q.getIntField(5);
    r.status = q.getIntField(6);
    r.recorded = q.getIntField(7);
    r.aiRecord = q.getIntField(8);
    r.aiMemo = q.getIntField(9);
    r.callerInfoName = q.getStringField(10);
    r.spamDesc = q.getStringField(11);
    r.spamCount = q.getIntField(12);
    r.detailValue = q.getIntField(13);
    r.detailText = q.getStringField(14);
    r.absent = q.getIntField(15) != 0;
    return r;
}

MemoRow ReadMemo(CppSQLite3Query &q)
{
    MemoRow r;
    r.id = q.getInt64Field(0);
    r.callId = q.getInt64Field(1);
    r.first = q.getStringField(2);
    r.second = q.getStringField(3);
    r.title = q.getStringField(4);
    r.memo = q.getStringField(5);
    r.group = q.getStringField(6);
    r.progress = q.getStringField(7);
    r.insTime = q.getStringField(8);
    r.modTime = q.getStringField(9);
    return r;
}

// Runs a statement whose first parameter is the account and whose second is the row's number, and
// tells whether a row matched. ClearRecording passes an UPDATE through it, so it is not limited to
// deletes.
bool DeleteById(CppSQLite3DB &db, const char *sql, const std::string &account, int64_t id)
{
    CppSQLite3Statement st = db.compileStatement(sql);
    st.bind(1, account);
    st.bind(2, id);
    return st.execDML() > 0;
}
} // namespace

// In both tables id is an INTEGER PRIMARY KEY, which SQLite makes the rowid; that is why lastRowId
// gives the number after an insert. The cascades from accounts work just when foreign keys are
// switched on for the connection.
void CallHistoryStore::CreateTables()
{
    m_db.execDML("CREATE TABLE IF NOT EXISTS call_history ("
                 " account TEXT NOT NULL REFERENCES accounts(identifier) ON DELETE CASCADE,"
                 " id INTEGER NOT NULL PRIMARY KEY,"
                 " call_time TEXT NOT NULL, caller TEXT NOT NULL, callee TEXT NOT NULL,"
                 " result INTEGER NOT NULL, kind INTEGER NOT NULL, status INTEGER NOT NULL,"
                 " recorded INTEGER NOT NULL, ai_record INTEGER NOT NULL, ai_memo INTEGER NOT NULL,"
                 " info_name TEXT NOT NULL, spam_desc TEXT NOT NULL, spam_count INTEGER NOT NULL,"
                 " detail_value INTEGER NOT NULL, detail_text TEXT NOT NULL, absent INTEGER NOT NULL)");
    // Has the order of CallPage's ORDER BY, so a page of a long history can be read without
    // sorting all the account's calls.
    m_db.execDML("CREATE INDEX IF NOT EXISTS call_history_page ON call_history (account, call_time DESC, id DESC)");
    // call_id is a plain number without a reference to call_history, so a memo outlives the
    // deletion of its call.
    m_db.execDML("CREATE TABLE IF NOT EXISTS shared_call_memos ("
                 " account TEXT NOT NULL REFERENCES accounts(identifier) ON DELETE CASCADE,"
                 " id INTEGER NOT NULL PRIMARY KEY, call_id INTEGER NOT NULL,"
                 " first TEXT NOT NULL, second TEXT NOT NULL, title TEXT NOT NULL, memo TEXT NOT NULL,"
                 " grp TEXT NOT NULL, progress TEXT NOT NULL, ins_time TEXT NOT NULL, mod_time TEXT NOT NULL)");
}

namespace {
// A number above 0 is used as it is; otherwise the call gets the highest number of any account
// plus one. An empty table starts at 7000000001, and a highest number of 7000000005 gives
// 7000000006.
constexpr const char *kAddCallSql =
    "INSERT INTO call_history (account, id, call_time, caller, callee, result, kind, status, recorded, ai_record, "
    "ai_memo, info_name, spam_desc, spam_count, detail_value, detail_text, absent) VALUES (?, CASE WHEN ? > 0 "
    "THEN ? ELSE (SELECT COALESCE(MAX(id), 7000000000) + 1 FROM call_history) END, "
    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// Binds in the order of the placeholders in kAddCallSql. The number goes in twice, once for the
// CASE's test and once for its value, so the counter keeps the rest in step.
void BindCall(CppSQLite3Statement &st, const std::string &account, const CallRow &r)
{
    int i = 1;
    st.bind(i++, account);
    st.bind(i++, r.id);
    st.bind(i++, r.id);
    st.bind(i++, r.time);
    st.bind(i++, r.caller);
    st.bind(i++, r.callee);
    st.bind(i++, r.result);
    st.bind(i++, r.kind);
    st.bind(i++, r.status);
    st.bind(i++, r.recorded);
    st.bind(i++, r.aiRecord);
    st.bind(i++, r.aiMemo);
    st.bind(i++, r.callerInfoName);
    st.bind(i++, r.spamDesc);
    st.bind(i++, r.spamCount);
    st.bind(i++, r.detailValue);
    st.bind(i++, r.detailText);
    st.bind(i++, r.absent ? 1 : 0);
}
} // namespace

// Returns the number the call was stored under, given or chosen. A number already taken, by
// whichever account, breaks the primary key and the insert fails.
int64_t CallHistoryStore::AddCall(const std::string &account, const CallRow &r)
{
    CppSQLite3Statement st = m_db.compileStatement(kAddCallSql);
    BindCall(st, account, r);
    st.execDML();
    return m_db.lastRowId();
}

// Opens no transaction itself: unless the caller holds one, SQLite commits each row separately,
// which is slow for a long history. eachStored runs after every row and must be callable, since an
// empty std::function throws.
void CallHistoryStore::AddCalls(const std::string &account, const std::vector<CallRow> &rows,
                                const std::function<void()> &eachStored)
{
    CppSQLite3Statement st = m_db.compileStatement(kAddCallSql);
    for (const CallRow &r : rows) {
        BindCall(st, account, r);
        st.execDML();
        // SQLite wants a statement reset before new values are bound to it.
        st.reset();
        eachStored();
    }
}

// Empty both for an unknown number and for a call of another account.
std::optional<CallRow> CallHistoryStore::FindCall(const std::string &account, int64_t id)
{
    CppSQLite3Statement st = m_db.compileStatement(
        (std::string("SELECT ") + kCallColumns + " FROM call_history WHERE account = ? AND id = ?").c_str());
    st.bind(1, account);
    st.bind(2, id);
    CppSQLite3Query q = st.execQuery();
    if (q.eof())
        return std::nullopt;
    return ReadCall(q);
}

// The kind is bound twice: kind 1 makes the first test true for every row, while kind 4 fails it
// and leaves the comparison with the row's own kind.
int CallHistoryStore::CountCalls(const std::string &account, int kind)
{
    CppSQLite3Statement st =
        m_db.compileStatement("SELECT COUNT(*) FROM call_history WHERE account = ? AND (? = 1 OR kind = ?)");
    st.bind(1, account);
    st.bind(2, kind);
    st.bind(3, kind);
    // COUNT(*) yields one row even when no call matches, so no eof test is needed.
    return static_cast<int>(st.execQuery().getInt64Field(0));
}

// Calls of the same time are ordered by number, which keeps the pages from overlapping. Start 20
// with count 10 skips the 20 newest calls and gives the next 10; a start past the end gives an
// empty array.
Json::Value CallHistoryStore::CallPage(const std::string &account, int kind, int start, int count)
{
    CppSQLite3Statement st = m_db.compileStatement(
        (std::string("SELECT ") + kCallColumns +
         " FROM call_history WHERE account = ? AND (? = 1 OR kind = ?) ORDER BY call_time DESC, id DESC "
         "LIMIT ? OFFSET ?")
            .c_str());
    st.bind(1, account);
    st.bind(2, kind);
    st.bind(3, kind);
    // SQLite takes a negative LIMIT as no limit at all, so a negative count is turned into an
    // empty page.
    st.bind(4, count < 0 ? 0 : count);
    st.bind(5, start < 0 ? 0 : start);
    Json::Value list(Json::arrayValue);
    for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow())
        list.append(CallToHvd(ReadCall(q)));
    return list;
}

// Reads the absent calls into the list first and clears their flags afterwards; the other way
// round the query would find none. A second call answers an empty array until another absent call
// is stored.
Json::Value CallHistoryStore::TakeAbsentCalls(const std::string &account)
{
    CppSQLite3Statement st =
        m_db.compileStatement((std::string("SELECT ") + kCallColumns +
                               " FROM call_history WHERE account = ? AND absent = 1 ORDER BY call_time, id")
                                  .c_str());
    st.bind(1, account);
    Json::Value list(Json::arrayValue);
    for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow())
        list.append(CallToHvd(ReadCall(q)));
    CppSQLite3Statement clear = m_db.compileStatement("UPDATE call_history SET absent = 0 WHERE account = ?");
    clear.bind(1, account);
    clear.execDML();
    return list;
}

// Removes just the history row; memos that name the call stay.
bool CallHistoryStore::DeleteCall(const std::string &account, int64_t id)
{
    return DeleteById(m_db, "DELETE FROM call_history WHERE account = ? AND id = ?", account, id);
}

// The call itself stays in the history; true means the account has it, whether or not it was
// recorded.
bool CallHistoryStore::ClearRecording(const std::string &account, int64_t id)
{
    return DeleteById(m_db,
                      "UPDATE call_history SET recorded = 0, ai_record = 0, ai_memo = 0 WHERE account = ? AND id = ?",
                      account, id);
}

// Leaves the recorded flag as it is. False when the account has no such call.
bool CallHistoryStore::SetRecordedOutcome(const std::string &account, int64_t id, int result, int aiMemo)
{
    CppSQLite3Statement st =
        m_db.compileStatement("UPDATE call_history SET result = ?, ai_memo = ? WHERE account = ? AND id = ?");
    st.bind(1, result);
    st.bind(2, aiMemo);
    st.bind(3, account);
    st.bind(4, id);
    return st.execDML() > 0;
}

// The numbers LogicID and DBID and the result go out as text, while kind, status and the flags
// stay JSON numbers. Call 7000000001 becomes LogicID "L7000000001" and DBID "7000000001". The
// absent flag is not passed on.
Json::Value CallHistoryStore::CallToHvd(const CallRow &r)
{
    Json::Value p(Json::objectValue);
    p["LogicID"] = "L" + std::to_string(r.id);
    p["DBID"] = std::to_string(r.id);
    p["Date"] = r.time;
    p["Caller"] = r.caller;
    p["Callee"] = r.callee;
    p["Result"] = std::to_string(r.result);
    p["Kind"] = r.kind;
    p["Status"] = r.status;
    p["AiRecord"] = r.aiRecord;
    p["AiMemo"] = r.aiMemo;
    p["Record"] = r.recorded;
    p["CallerInfoName"] = r.callerInfoName;
    // The table has no columns for this and the next three fields, so every call reports the same
    // values.
    p["CallerInfoBizName"] = "";
    p["CallerInfoSafe"] = 0;
    p["CallerInfoBlock"] = 0;
    p["CallerInfoTotal"] = 0;
    p["SpamDesc"] = r.spamDesc;
    p["SpamCount"] = r.spamCount;
    p["DetailValue"] = r.detailValue;
    p["DetailText"] = r.detailText;
    return ResultObject("HVDCallData", std::move(p));
}

// Numbers memos as AddCall does calls, except that an empty table starts at 1. The call number is
// stored without checking that the call exists.
int64_t CallHistoryStore::AddMemo(const std::string &account, const MemoRow &r)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "INSERT INTO shared_call_memos (account, id, call_id, first, second, title, memo, grp, progress, ins_time, "
        "mod_time) VALUES (?, CASE WHEN ? > 0 THEN ? ELSE (SELECT COALESCE(MAX(id), 0) + 1 FROM shared_call_memos) "
        "END, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    int i = 1;
    st.bind(i++, account);
    st.bind(i++, r.id);
    st.bind(i++, r.id);
    st.bind(i++, r.callId);
    st.bind(i++, r.first);
    st.bind(i++, r.second);
    st.bind(i++, r.title);
    st.bind(i++, r.memo);
    st.bind(i++, r.group);
    st.bind(i++, r.progress);
    st.bind(i++, r.insTime);
    st.bind(i++, r.modTime);
    st.execDML();
    return m_db.lastRowId();
}

std::optional<MemoRow> CallHistoryStore::FindMemo(const std::string &account, int64_t id)
{
    CppSQLite3Statement st = m_db.compileStatement(
        (std::string("SELECT ") + kMemoColumns + " FROM shared_call_memos WHERE account = ? AND id = ?").c_str());
    st.bind(1, account);
    st.bind(2, id);
    CppSQLite3Query q = st.execQuery();
    if (q.eof())
        return std::nullopt;
    return ReadMemo(q);
}

// Changes the text fields and the modification time, which the caller must fill in. The call
// number, both phone numbers and the creation time stay as first stored, whatever the given row
// holds.
bool CallHistoryStore::UpdateMemo(const std::string &account, const MemoRow &r)
{
    CppSQLite3Statement st = m_db.compileStatement("UPDATE shared_call_memos SET title = ?, memo = ?, grp = ?, "
                                                   "progress = ?, mod_time = ? WHERE account = ? AND id = ?");
    st.bind(1, r.title);
    st.bind(2, r.memo);
    st.bind(3, r.group);
    st.bind(4, r.progress);
    st.bind(5, r.modTime);
    st.bind(6, account);
    st.bind(7, r.id);
    return st.execDML() > 0;
}

bool CallHistoryStore::DeleteMemo(const std::string &account, int64_t id)
{
    return DeleteById(m_db, "DELETE FROM shared_call_memos WHERE account = ? AND id = ?", account, id);
}

int CallHistoryStore::CountMemos(const std::string &account)
{
    CppSQLite3Statement st = m_db.compileStatement("SELECT COUNT(*) FROM shared_call_memos WHERE account = ?");
    st.bind(1, account);
    return static_cast<int>(st.execQuery().getInt64Field(0));
}

// Newest means the highest number here, not the latest creation time. Negative limits are handled
// as in CallPage.
Json::Value CallHistoryStore::MemoPage(const std::string &account, int start, int count)
{
    CppSQLite3Statement st = m_db.compileStatement((std::string("SELECT ") + kMemoColumns +
                                                    " FROM shared_call_memos WHERE account = ? ORDER BY id DESC "
                                                    "LIMIT ? OFFSET ?")
                                                       .c_str());
    st.bind(1, account);
    st.bind(2, count < 0 ? 0 : count);
    st.bind(3, start < 0 ? 0 : start);
    Json::Value list(Json::arrayValue);
    for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow())
        list.append(MemoToHvd(ReadMemo(q)));
    return list;
}

// CmSeqno is the memo's own number and ClSeqno that of its call, both as text.
Json::Value CallHistoryStore::MemoToHvd(const MemoRow &r)
{
    Json::Value p(Json::objectValue);
    p["CmSeqno"] = std::to_string(r.id);
    p["Caller"] = r.first;
    p["Callee"] = r.second;
    p["ClSeqno"] = std::to_string(r.callId);
    p["Title"] = r.title;
    p["Memo"] = r.memo;
    p["Group"] = r.group;
    p["Progress"] = r.progress;
    p["IDate"] = r.insTime;
    p["UDate"] = r.modTime;
    return ResultObject("HVDCallMemoData", std::move(p));
}

} // namespace hvsim

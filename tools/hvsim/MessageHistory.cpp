/*
 * Keeps the messages of all accounts in one SQLite table and turns its rows into the JSON objects
 * the callers answer with. The message reads select one fixed column list and pass through one row
 * loop; both ways of adding share one insert, and the cancels and changes share one routine that
 * binds numbered parameters. Reads, deletes and changes filter by account, so the number of
 * another account's message finds nothing. CreateTables has to run before the rest. Nothing is
 * cached between calls, so the table is the only state.
 */
#include "MessageHistory.h"

#include "WireJson.h"

namespace hvsim {

namespace {
// ToHvd reads these by position, so the order here and its indexes have to change together. The
// columns account, pictures and absent are left out because no HVDSmsData property is made from
// them.
constexpr char kColumns[] =
    "id, msg_time, caller, callee, kind, type, group_no, result, status, message, reserve, block";

// The properties every reader of HVDSmsData takes: the message retrieval,
// the history downloads and the absence list.
Json::Value ToHvd(CppSQLite3Query &q)
{
    Json::Value p(Json::objectValue);
    // Message and group numbers go out as text, and the methods take them back as text; the other
    // numbers stay JSON integers.
    p["DBID"] = std::to_string(q.getInt64Field(0));
    p["Date"] = q.getStringField(1);
    p["Caller"] = q.getStringField(2);
    p["Callee"] = q.getStringField(3);
    p["Kind"] = q.getIntField(4);
    p["Type"] = q.getIntField(5);
    p["Group"] = std::to_string(q.getInt64Field(6));
    p["Result"] = q.getStringField(7);
    p["Status"] = q.getIntField(8);
    p["Message"] = q.getStringField(9);
    p["Reserve"] = q.getStringField(10);
    p["Block"] = q.getIntField(11);
    return ResultObject("HVDSmsData", std::move(p));
}
} // namespace

// Kinds other than scheduled (6) and received (3) share the last value, so sent (2) and failed (5)
// both give 2200.
int DefaultMessageStatus(int kind)
{
    return kind == kMessageKindScheduled ? 2900 : kind == kMessageKindReceived ? 1200 : 2200;
}

// Repeating this on a filled database changes nothing. The number is the key of the whole table,
// not of one account, so two accounts cannot hold the same number at once. The cascade from
// accounts takes effect only while SQLite's foreign key enforcement is on for the connection.
void MessageHistoryStore::CreateTables()
{
    m_db.execDML("CREATE TABLE IF NOT EXISTS messages ("
                 " account TEXT NOT NULL REFERENCES accounts(identifier) ON DELETE CASCADE,"
                 " id INTEGER NOT NULL PRIMARY KEY,"
                 " msg_time TEXT NOT NULL, caller TEXT NOT NULL, callee TEXT NOT NULL,"
                 " kind INTEGER NOT NULL, type INTEGER NOT NULL, group_no INTEGER NOT NULL, result TEXT NOT NULL,"
                 " status INTEGER NOT NULL, message TEXT NOT NULL, reserve TEXT NOT NULL, block INTEGER NOT NULL,"
                 " pictures INTEGER NOT NULL, absent INTEGER NOT NULL)");
    // The same order as in MessagePage, so SQLite can read an account's page from the index
    // without sorting the whole history. A change to one order belongs in the other too.
    m_db.execDML("CREATE INDEX IF NOT EXISTS messages_page ON messages (account, msg_time DESC, id DESC)");
}

namespace {
// A number above 0 is kept and replaces the row that has it. Otherwise the row gets the highest
// number in the table plus 1, counted over all accounts: in an empty table MAX is NULL, COALESCE
// gives 8000000000 and the first row becomes 8000000001, the next 8000000002.
constexpr const char *kAddSql =
    "INSERT OR REPLACE INTO messages (account, id, msg_time, caller, callee, kind, type, group_no, result,"
    " status, message, reserve, block, pictures, absent) VALUES (?1, CASE WHEN ?2 > 0 THEN ?2 ELSE"
    " (SELECT COALESCE(MAX(id), 8000000000) + 1 FROM messages) END, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11,"
    " ?12, ?13, ?14, ?15)";

// Index n here is ?n in kAddSql, so a new column has to be added in both and in the table. The
// flag absent is stored as 1 or 0 because TakeAbsent compares it with 1.
void BindMessage(CppSQLite3Statement &st, const std::string &account, const MessageRow &row)
{
    st.bind(1, account);
    st.bind(2, static_cast<int64_t>(row.id));
    st.bind(3, row.time);
    st.bind(4, row.caller);
    st.bind(5, row.callee);
    st.bind(6, row.kind);
    st.bind(7, row.type);
    st.bind(8, static_cast<int64_t>(row.groupNo));
    st.bind(9, row.result);
    st.bind(10, row.status);
    st.bind(11, row.message);
    st.bind(12, row.reserve);
    st.bind(13, row.block);
    st.bind(14, row.pictures);
    st.bind(15, row.absent ? 1 : 0);
}
} // namespace

int64_t MessageHistoryStore::Add(const std::string &account, const MessageRow &row)
{
    CppSQLite3Statement st = m_db.compileStatement(kAddSql);
    BindMessage(st, account, row);
    st.execDML();
    // The id column is an INTEGER PRIMARY KEY and therefore SQLite's rowid, so this is the message
    // number whether the caller gave it or the insert chose it.
    return m_db.lastRowId();
}

// The number is worked out anew at each insert, so rows with id 0 take numbers in the order of the
// vector. The callback must hold a function: an empty one throws once the first row is stored.
void MessageHistoryStore::AddMany(const std::string &account, const std::vector<MessageRow> &rows,
                                  const std::function<void()> &eachStored)
{
    CppSQLite3Statement st = m_db.compileStatement(kAddSql);
    for (const MessageRow &row : rows) {
        BindMessage(st, account, row);
        st.execDML();
        // SQLite refuses new bindings on a statement that has run and has not been reset.
        st.reset();
        eachStored();
    }
}

int MessageHistoryStore::Count(const std::string &account, int kind)
{
    CppSQLite3Statement st =
        m_db.compileStatement("SELECT COUNT(*) FROM messages WHERE account = ?1 AND (?2 = 1 OR kind = ?2)");
    st.bind(1, account);
    st.bind(2, kind);
    // COUNT(*) gives exactly one row even when no message matches, so the field is read without
    // testing for the end.
    return static_cast<int>(st.execQuery().getInt64Field(0));
}

// The statement must select kColumns and have its parameters bound. No match gives an empty array,
// not null, which One relies on.
Json::Value MessageHistoryStore::Rows(CppSQLite3Statement &st)
{
    Json::Value list(Json::arrayValue);
    for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow())
        list.append(ToHvd(q));
    return list;
}

Json::Value MessageHistoryStore::MessagePage(const std::string &account, int kind, int start, int count)
{
    CppSQLite3Statement st = m_db.compileStatement(std::string("SELECT ") + kColumns +
                                                   " FROM messages WHERE account = ?1 AND (?2 = 1 OR kind = ?2)"
                                                   " ORDER BY msg_time DESC, id DESC LIMIT ?3 OFFSET ?4");
    st.bind(1, account);
    st.bind(2, kind);
    // SQLite takes a negative LIMIT as no limit, so without this a count of -1 would return the
    // whole history instead of an empty page. A start of 20 with a count of 10 skips 20 rows and
    // gives the next 10.
    st.bind(3, count < 0 ? 0 : count);
    st.bind(4, start < 0 ? 0 : start);
    return Rows(st);
}

std::optional<Json::Value> MessageHistoryStore::One(const std::string &account, int64_t id)
{
    CppSQLite3Statement st =
        m_db.compileStatement(std::string("SELECT ") + kColumns + " FROM messages WHERE account = ? AND id = ?");
    st.bind(1, account);
    st.bind(2, static_cast<int64_t>(id));
    Json::Value list = Rows(st);
    // The id is the key, so there is at most one row; none means the number is unknown or belongs
    // to another account.
    if (list.empty())
        return std::nullopt;
    return list[0];
}

Json::Value MessageHistoryStore::TakeAbsent(const std::string &account)
{
    CppSQLite3Statement st = m_db.compileStatement(std::string("SELECT ") + kColumns +
                                                   " FROM messages WHERE account = ? AND absent = 1"
                                                   " ORDER BY msg_time, id");
    st.bind(1, account);
    Json::Value list = Rows(st);
    // The rows are already copied into the list when the flags are cleared; the other way round
    // the SELECT would find none. A second call gives an empty array until another absent message
    // is added.
    CppSQLite3Statement clear = m_db.compileStatement("UPDATE messages SET absent = 0 WHERE account = ?");
    clear.bind(1, account);
    clear.execDML();
    return list;
}

// The kind is not looked at, so a scheduled message can be deleted here too, alone and without the
// rest of its group.
bool MessageHistoryStore::Delete(const std::string &account, int64_t id)
{
    CppSQLite3Statement st = m_db.compileStatement("DELETE FROM messages WHERE account = ? AND id = ?");
    st.bind(1, account);
    st.bind(2, static_cast<int64_t>(id));
    return st.execDML() > 0;
}

Json::Value MessageHistoryStore::Reserved(const std::string &account, int64_t id, bool shortMessage)
{
    // The inner query finds the group of the asked message, and group_no != 0 keeps messages
    // without a group from being taken for one. The sort key id != ?2 is 0 for the asked row and 1
    // for the others: with 101, 102 and 103 in one group, asking for 102 gives 102, 101, 103. When
    // shortMessage is false only the asked row can match.
    CppSQLite3Statement st = m_db.compileStatement(
        std::string("SELECT ") + kColumns +
        " FROM messages m WHERE account = ?1 AND kind = 6 AND (id = ?2 OR (?3 AND group_no != 0 AND group_no ="
        " (SELECT group_no FROM messages WHERE account = m.account AND id = ?2)))"
        " ORDER BY id != ?2, id");
    st.bind(1, account);
    st.bind(2, static_cast<int64_t>(id));
    st.bind(3, shortMessage ? 1 : 0);
    return Rows(st);
}

// ?1 account, ?2 caller, ?3 the group or message number, ?4 text, ?5 reserve.
int MessageHistoryStore::Change(const char *sql, const std::string &account, const std::string &caller, int64_t number,
                                const std::string *text, const std::string *reserve)
{
    CppSQLite3Statement st = m_db.compileStatement(sql);
    st.bind(1, account);
    // The DELETE statements do not mention ?2, but SQLite counts parameters up to the highest
    // number used, so ?3 makes this bind valid.
    st.bind(2, caller);
    st.bind(3, static_cast<int64_t>(number));
    // Only the two edits have ?4 and ?5; on a DELETE these indexes would be out of range.
    if (text && reserve) {
        st.bind(4, *text);
        st.bind(5, *reserve);
    }
    return st.execDML();
}

namespace {
// The rows of one reservation: ?1 account, ?3 its group or message number.
constexpr char kGroupRows[] = "account = ?1 AND kind = 6 AND type = 1 AND group_no = ?3";
// The test type != 1 keeps the two forms apart: a short message's own number matches nothing here,
// since it is cancelled through its group.
constexpr char kOneRow[] = "account = ?1 AND kind = 6 AND type != 1 AND id = ?3";
} // namespace

bool MessageHistoryStore::HasNumber(const char *where, const std::string &account, const std::string &number,
                                    int64_t key)
{
    CppSQLite3Statement st = m_db.compileStatement(std::string("SELECT COUNT(*) FROM messages WHERE ") + where +
                                                   " AND (caller = ?2 OR callee = ?2)");
    st.bind(1, account);
    st.bind(2, number);
    st.bind(3, static_cast<int64_t>(key));
    return !number.empty() && st.execQuery().getInt64Field(0) > 0;
}

// The check has to come first because the DELETE looks at the group alone. Naming one recipient
// removes the rows of all of them, so a group of three gives 3.
int MessageHistoryStore::CancelGroup(const std::string &account, const std::string &number, int64_t groupNo)
{
    if (!HasNumber(kGroupRows, account, number, groupNo))
        return 0;
    return Change((std::string("DELETE FROM messages WHERE ") + kGroupRows).c_str(), account, number, groupNo, nullptr,
                  nullptr);
}

// The id is the key, so the result is 0 or 1.
int MessageHistoryStore::CancelOne(const std::string &account, const std::string &number, int64_t id)
{
    if (!HasNumber(kOneRow, account, number, id))
        return 0;
    return Change((std::string("DELETE FROM messages WHERE ") + kOneRow).c_str(), account, number, id, nullptr,
                  nullptr);
}

// Unlike a cancel, a change accepts the sending line only, as callee is not compared. SQLite
// counts the rows matched, so sending the same text and time again still gives a count above 0.
int MessageHistoryStore::EditGroup(const std::string &account, const std::string &caller, int64_t groupNo,
                                   const std::string &text, const std::string &reserve)
{
    return Change("UPDATE messages SET message = ?4, reserve = ?5 WHERE account = ?1 AND kind = 6 AND type = 1"
                  " AND caller = ?2 AND group_no = ?3",
                  account, caller, groupNo, &text, &reserve);
}

// A short message is not matched even by its own number; it changes through EditGroup.
int MessageHistoryStore::EditOne(const std::string &account, const std::string &caller, int64_t id,
                                 const std::string &text, const std::string &reserve)
{
    return Change("UPDATE messages SET message = ?4, reserve = ?5 WHERE account = ?1 AND kind = 6 AND type != 1"
                  " AND caller = ?2 AND id = ?3",
                  account, caller, id, &text, &reserve);
}

// The newest group is the one with the highest group number: with groups 4 and 7 the messages of 7
// are listed. With nothing scheduled MAX is NULL, the comparison holds for no row and the list
// stays empty.
Json::Value MessageHistoryStore::LastSendNumbers(const std::string &account)
{
    CppSQLite3Statement st =
        m_db.compileStatement("SELECT id FROM messages WHERE account = ?1 AND kind = 6 AND group_no ="
                              " (SELECT MAX(group_no) FROM messages WHERE account = ?1 AND kind = 6) ORDER BY id");
    st.bind(1, account);
    Json::Value list(Json::arrayValue);
    for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow()) {
        Json::Value props(Json::objectValue);
        props["DBID"] = std::to_string(q.getInt64Field(0));
        list.append(ResultObject("HVDRecvPhoneData", std::move(props)));
    }
    return list;
}

Json::Value MessageHistoryStore::Attachments(const std::string &account, int64_t id)
{
    CppSQLite3Statement st = m_db.compileStatement("SELECT pictures FROM messages WHERE account = ? AND id = ?");
    st.bind(1, account);
    st.bind(2, static_cast<int64_t>(id));
    CppSQLite3Query q = st.execQuery();
    // An unknown number counts as a message without pictures and gives an empty list.
    const int pictures = q.eof() ? 0 : q.getIntField(0);
    Json::Value list(Json::arrayValue);
    for (int i = 1; i <= pictures; ++i) {
        Json::Value props(Json::objectValue);
        // Message 8000000001 with two pictures gives 800000000101 and 800000000102. The numbers
        // stay distinct between messages up to 99 pictures each.
        props["DBID"] = std::to_string(id * 100 + i);
        props["Index"] = i;
        props["Type"] = "image/png";
        props["Name"] = "picture" + std::to_string(i) + ".png";
        props["Path"] = kMmsPicturePath;
        list.append(ResultObject("HVDMmsData", std::move(props)));
    }
    return list;
}

// Short and long messages come in one list, under property names of its own instead of those of
// HVDSmsData.
Json::Value MessageHistoryStore::ScheduledList(const std::string &account)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "SELECT id, caller, callee, type, group_no, reserve, message FROM messages WHERE account = ? AND kind = 6"
        " ORDER BY id");
    st.bind(1, account);
    Json::Value list(Json::arrayValue);
    for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow()) {
        Json::Value m(Json::objectValue);
        m["id"] = std::to_string(q.getInt64Field(0));
        m["caller"] = q.getStringField(1);
        m["callee"] = q.getStringField(2);
        m["type"] = q.getIntField(3);
        m["group"] = std::to_string(q.getInt64Field(4));
        m["reserve"] = q.getStringField(5);
        m["message"] = q.getStringField(6);
        list.append(std::move(m));
    }
    return list;
}

} // namespace hvsim

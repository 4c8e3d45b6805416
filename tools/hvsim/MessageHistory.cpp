#include "MessageHistory.h"

#include "WireJson.h"

namespace hvsim {

namespace {
constexpr char kColumns[] = "id, msg_time, caller, callee, kind, type, message, reserve, block, absent";

MessageRow ReadRow(CppSQLite3Query &q)
{
    MessageRow r;
    r.id = q.getInt64Field(0);
    r.time = q.getStringField(1);
    r.caller = q.getStringField(2);
    r.callee = q.getStringField(3);
    r.kind = q.getIntField(4);
    r.type = q.getIntField(5);
    r.message = q.getStringField(6);
    r.reserve = q.getStringField(7);
    r.block = q.getIntField(8);
    r.absent = q.getIntField(9) != 0;
    return r;
}
} // namespace

void MessageHistoryStore::CreateTables()
{
    m_db.execDML("CREATE TABLE IF NOT EXISTS message_history ("
                 " account TEXT NOT NULL REFERENCES accounts(identifier) ON DELETE CASCADE,"
                 " id INTEGER NOT NULL PRIMARY KEY,"
                 " msg_time TEXT NOT NULL, caller TEXT NOT NULL, callee TEXT NOT NULL,"
                 " kind INTEGER NOT NULL, type INTEGER NOT NULL, message TEXT NOT NULL,"
                 " reserve TEXT NOT NULL, block INTEGER NOT NULL, absent INTEGER NOT NULL)");
    m_db.execDML(
        "CREATE INDEX IF NOT EXISTS message_history_page ON message_history (account, msg_time DESC, id DESC)");
}

int64_t MessageHistoryStore::Add(const std::string &account, const MessageRow &row)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "INSERT INTO message_history (account, id, msg_time, caller, callee, kind, type, message, reserve, block, "
        "absent) VALUES (?, CASE WHEN ? > 0 THEN ? ELSE (SELECT COALESCE(MAX(id), 8000000000) + 1 FROM "
        "message_history) END, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    st.bind(1, account);
    st.bind(2, static_cast<int64_t>(row.id));
    st.bind(3, static_cast<int64_t>(row.id));
    st.bind(4, row.time);
    st.bind(5, row.caller);
    st.bind(6, row.callee);
    st.bind(7, row.kind);
    st.bind(8, row.type);
    st.bind(9, row.message);
    st.bind(10, row.reserve);
    st.bind(11, row.block);
    st.bind(12, row.absent ? 1 : 0);
    st.execDML();
    return m_db.lastRowId();
}

int MessageHistoryStore::Count(const std::string &account, int kind)
{
    CppSQLite3Statement st =
        m_db.compileStatement("SELECT COUNT(*) FROM message_history WHERE account = ? AND (? = 1 OR kind = ?)");
    st.bind(1, account);
    st.bind(2, kind);
    st.bind(3, kind);
    return static_cast<int>(st.execQuery().getInt64Field(0));
}

Json::Value MessageHistoryStore::Select(const std::string &sql, const std::string &account, int kind, int start,
                                        int count)
{
    CppSQLite3Statement st = m_db.compileStatement(sql.c_str());
    st.bind(1, account);
    st.bind(2, kind);
    st.bind(3, kind);
    st.bind(4, count);
    st.bind(5, start);
    Json::Value list(Json::arrayValue);
    for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow())
        list.append(ToHvd(ReadRow(q)));
    return list;
}

Json::Value MessageHistoryStore::MessagePage(const std::string &account, int kind, int start, int count)
{
    return Select(std::string("SELECT ") + kColumns +
                      " FROM message_history WHERE account = ? AND (? = 1 OR kind = ?)"
                      " ORDER BY msg_time DESC, id DESC LIMIT ? OFFSET ?",
                  account, kind, start < 0 ? 0 : start, count < 0 ? 0 : count);
}

Json::Value MessageHistoryStore::TakeAbsent(const std::string &account)
{
    Json::Value list = Select(std::string("SELECT ") + kColumns +
                                  " FROM message_history WHERE account = ? AND absent = 1 AND ? = ?"
                                  " ORDER BY msg_time, id LIMIT ? OFFSET ?",
                              account, 0, 0, -1);
    CppSQLite3Statement st = m_db.compileStatement("UPDATE message_history SET absent = 0 WHERE account = ?");
    st.bind(1, account);
    st.execDML();
    return list;
}

bool MessageHistoryStore::Delete(const std::string &account, int64_t id)
{
    CppSQLite3Statement st = m_db.compileStatement("DELETE FROM message_history WHERE account = ? AND id = ?");
    st.bind(1, account);
    st.bind(2, static_cast<int64_t>(id));
    return st.execDML() > 0;
}

Json::Value MessageHistoryStore::ToHvd(const MessageRow &row)
{
    Json::Value p(Json::objectValue);
    p["DBID"] = std::to_string(row.id);
    p["Date"] = row.time;
    p["Caller"] = row.caller;
    p["Callee"] = row.callee;
    p["Kind"] = row.kind;
    p["Type"] = row.type;
    p["Message"] = row.message;
    p["Reserve"] = row.reserve;
    p["Block"] = row.block;
    return ResultObject("HVDSmsData", std::move(p));
}

} // namespace hvsim

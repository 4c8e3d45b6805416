/*
 * Keeps the state of message sending in SQLite and completes deliveries when their time comes.
 * Recipients and attachments are gathered per client and slot, lines carry the quota counters, and
 * ScheduleDelivery queues a row for each expected result. DeliverDueMessages takes the due rows
 * out of the queue, updates the messages and tells the logged-in client. CreateTables has to run
 * first on the same connection, because the pending table is temporary and exists just there; the
 * lines and messages tables must already be present.
 */
#include "Sending.h"

#include "SimContext.h"
#include "SimTime.h"
#include "WireJson.h"

#include <chrono>

namespace hvsim {

namespace {

constexpr int kKindSent = 2;
constexpr int kKindFailed = 5;
constexpr const char *kEventMMS = "MMS";
constexpr int kDispidMMS = 17;
constexpr int kModeSent = 1;

// The stored status of a delivery result, as the service reports them.
int StatusOfResult(int result)
{
    // Codes not listed share status 2000 with result 0, and DeliverDueMessages files that status
    // as failed.
    switch (result) {
    case 0:
        return 2000;
    case 200:
    case 1000:
        return 2200;
    case 900:
        return 2900;
    case 901:
    case 902:
        return 2901;
    default:
        return 2000;
    }
}

} // namespace

// Continuation bytes (10xxxxxx) add nothing, so a character counts once, at its lead byte: "a가" is
// four bytes of UTF-8 and counts 1 + 2 = 3.
std::size_t ServiceByteLength(const std::string &utf8)
{
    std::size_t bytes = 0;
    for (unsigned char c : utf8) {
        if (c < 0x80)
            ++bytes;
        else if ((c & 0xC0) != 0x80) // the lead byte of a multi-byte character
            bytes += 2;
    }
    return bytes;
}

// The clock's starting point is arbitrary, so a value can be compared only with others of the same
// clock, never with a wall-clock time.
int64_t SteadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SendingStore::CreateTables()
{
    // Temporary: the lists change with every recipient and mean nothing to a
    // restarted simulator, so they never reach the file.
    m_db.execDML("CREATE TEMP TABLE IF NOT EXISTS send_pending (client TEXT NOT NULL, slot TEXT NOT NULL,"
                 " position INTEGER PRIMARY KEY AUTOINCREMENT, value TEXT NOT NULL)");
    m_db.execDML("CREATE TABLE IF NOT EXISTS send_delivery (account TEXT PRIMARY KEY, result INTEGER NOT NULL,"
                 " delay_ms INTEGER NOT NULL)");
    // Steady-clock due times mean nothing to a restarted simulator;
    // scheduled sends keep their wall-clock time.
    m_db.execDML("CREATE TABLE IF NOT EXISTS send_due (account TEXT NOT NULL, message_id INTEGER NOT NULL,"
                 " due_text TEXT NOT NULL, due_ms INTEGER NOT NULL, result INTEGER NOT NULL)");
    // An empty due_text is what marks a row as timed by due_ms; reserved sends have a text there
    // and survive.
    m_db.execDML("DELETE FROM send_due WHERE due_text = ''");
}

// The position is left out so that SQLite assigns a rising one, which Pending sorts by to return
// values in the order they were added. Duplicates are kept.
void SendingStore::AddPending(const std::string &clientId, const char *slot, const std::string &value)
{
    CppSQLite3Statement st = m_db.compileStatement("INSERT INTO send_pending (client, slot, value) VALUES (?, ?, ?)");
    st.bind(1, clientId);
    st.bind(2, slot);
    st.bind(3, value);
    st.execDML();
}

void SendingStore::ClearPending(const std::string &clientId, const char *slot)
{
    CppSQLite3Statement st = m_db.compileStatement("DELETE FROM send_pending WHERE client = ? AND slot = ?");
    st.bind(1, clientId);
    st.bind(2, slot);
    st.execDML();
}

std::vector<std::string> SendingStore::Pending(const std::string &clientId, const char *slot)
{
    CppSQLite3Statement st =
        m_db.compileStatement("SELECT value FROM send_pending WHERE client = ? AND slot = ? ORDER BY position");
    st.bind(1, clientId);
    st.bind(2, slot);
    std::vector<std::string> out;
    for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow())
        out.emplace_back(q.getStringField(0));
    return out;
}

std::optional<SendLine> SendingStore::FindLine(const std::string &account, const std::string &number)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "SELECT strUserPhone, strHVPhone, nPermitSmsSend, nSmsCount_SendLimit, nSmsCount_Sent FROM lines"
        " WHERE account = ?1 AND (strUserPhone = ?2 OR strHVPhone = ?2) ORDER BY position LIMIT 1");
    st.bind(1, account);
    st.bind(2, number);
    CppSQLite3Query q = st.execQuery();
    // An empty number is refused explicitly, since it would otherwise match a line whose user or
    // operator number is stored empty.
    if (number.empty() || q.eof())
        return std::nullopt;
    return SendLine{q.getStringField(0), q.getStringField(1), q.getIntField(2), q.getIntField(3), q.getIntField(4)};
}

// Matches the operator number alone, so a caller that found the line by its user number must pass
// SendLine::hvPhone. The addition happens in SQL, without reading the old count first.
void SendingStore::CountSent(const std::string &account, const std::string &hvPhone, int count)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "UPDATE lines SET nSmsCount_Sent = nSmsCount_Sent + ? WHERE account = ? AND strHVPhone = ?");
    st.bind(1, count);
    st.bind(2, account);
    st.bind(3, hvPhone);
    st.execDML();
}

bool SendingStore::SetQuota(const std::string &account, const std::string &number, int limit,
                            std::optional<int> sent)
{
    // A null second parameter makes COALESCE keep the stored count: with 5 sent, a new limit alone
    // leaves 5, while an explicit 0 resets it.
    CppSQLite3Statement st = m_db.compileStatement(
        "UPDATE lines SET nSmsCount_SendLimit = ?1, nSmsCount_Sent = COALESCE(?2, nSmsCount_Sent)"
        " WHERE account = ?3 AND (strUserPhone = ?4 OR strHVPhone = ?4)");
    st.bind(1, limit);
    if (sent)
        st.bind(2, *sent);
    else
        st.bindNull(2);
    st.bind(3, account);
    st.bind(4, number);
    return st.execDML() > 0;
}

void SendingStore::SetDelivery(const std::string &account, const DeliverySetting &setting)
{
    CppSQLite3Statement st =
        m_db.compileStatement("INSERT OR REPLACE INTO send_delivery (account, result, delay_ms) VALUES (?, ?, ?)");
    st.bind(1, account);
    st.bind(2, setting.result);
    st.bind(3, setting.delayMs);
    st.execDML();
}

DeliverySetting SendingStore::Delivery(const std::string &account)
{
    CppSQLite3Statement st = m_db.compileStatement("SELECT result, delay_ms FROM send_delivery WHERE account = ?");
    st.bind(1, account);
    CppSQLite3Query q = st.execQuery();
    // Without a row the defaults of DeliverySetting apply: result 200 after 300 ms.
    if (q.eof())
        return {};
    return {q.getIntField(0), q.getIntField(1)};
}

// dueMs is a point in time on the SteadyMs clock, not a delay, and TakeDue ignores it when dueText
// is set.
void SendingStore::ScheduleDelivery(const std::string &account, int64_t messageId, const std::string &dueText,
                                    int result, int64_t dueMs)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "INSERT INTO send_due (account, message_id, due_text, due_ms, result) VALUES (?, ?, ?, ?, ?)");
    st.bind(1, account);
    st.bind(2, static_cast<int64_t>(messageId));
    st.bind(3, dueText);
    st.bind(4, static_cast<int64_t>(dueMs));
    st.bind(5, result);
    st.execDML();
}

std::vector<SendingStore::Due> SendingStore::TakeDue(const std::string &nowText, int64_t nowMs)
{
    // Comparing the times as text works because "YYYY-MM-DD HH:MM:SS" has fixed width and runs
    // from year to second, so "2030-01-09 10:00:00" sorts before "2030-01-10 09:00:00". Both sides
    // must keep this format.
    const char *where = "(due_text = '' AND due_ms <= ?1) OR (due_text <> '' AND due_text <= ?2)";
    CppSQLite3Statement st = m_db.compileStatement(std::string("SELECT account, message_id, result FROM send_due"
                                                               " WHERE ") +
                                                   where + " ORDER BY rowid");
    st.bind(1, static_cast<int64_t>(nowMs));
    st.bind(2, nowText);
    std::vector<Due> out;
    for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow())
        out.push_back({q.getStringField(0), q.getInt64Field(1), q.getIntField(2)});
    if (!out.empty()) {
        // The delete repeats the condition with the same two bounds as the select, so the rows
        // removed are those just collected. Reading the clock again here could drop a delivery
        // that was never returned.
        CppSQLite3Statement del = m_db.compileStatement(std::string("DELETE FROM send_due WHERE ") + where);
        del.bind(1, static_cast<int64_t>(nowMs));
        del.bind(2, nowText);
        del.execDML();
    }
    return out;
}

void DeliverDueMessages(SimContext &ctx)
{
    CppSQLite3DB &db = ctx.storage.Db();
    SendingStore store(db);
    // Taking the due rows and updating their messages belong to one transaction; committed
    // separately, a stop in between could lose a delivery and leave its message waiting.
    SimTransaction tx(db);
    for (const SendingStore::Due &due : store.TakeDue(SimNowText(), SteadyMs())) {
        const int status = StatusOfResult(due.result);
        // Result 200 gives status 2200 and kind 2; 901 gives 2901 and kind 5. Result 900 gives
        // 2900, which still counts as sent here.
        const int kind = status == 2000 || status == 2901 ? kKindFailed : kKindSent;
        CppSQLite3Statement upd = db.compileStatement(
            "UPDATE messages SET kind = ?, status = ?, result = ?, msg_time = ? WHERE account = ? AND id = ?");
        upd.bind(1, kind);
        upd.bind(2, status);
        upd.bind(3, std::to_string(due.result));
        upd.bind(4, SimNowText());
        upd.bind(5, due.account);
        upd.bind(6, static_cast<int64_t>(due.messageId));
        if (upd.execDML() == 0)
            continue; // deleted or cancelled meanwhile
        // With nobody logged in, the message keeps its new status and no event is raised.
        const auto client = ctx.sessions.ClientOf(due.account);
        if (!client)
            continue;
        CppSQLite3Statement sel =
            db.compileStatement("SELECT caller, callee, message, type FROM messages WHERE account = ? AND id = ?");
        sel.bind(1, due.account);
        sel.bind(2, static_cast<int64_t>(due.messageId));
        // Read without an eof check: the update above has just changed a row with this account and
        // id, so the select finds it.
        CppSQLite3Query q = sel.execQuery();
        // The event's arguments are positional: caller, callee, text, message id, type, result,
        // mode. The id and the result go as strings, the type and the mode as integers.
        Json::Value args(Json::arrayValue);
        args.append(q.getStringField(0));
        args.append(q.getStringField(1));
        args.append(q.getStringField(2));
        args.append(std::to_string(due.messageId));
        args.append(q.getIntField(3));
        args.append(std::to_string(due.result));
        args.append(kModeSent);
        ctx.events.Push(*client, kEventMMS, kDispidMMS, std::move(args));
    }
    tx.Commit();
}

} // namespace hvsim

/*
 * Keeps the telephone lines of each account and their call-termination announcements in SQLite,
 * and answers the two calls that list them. One table of names and member pointers drives the JSON
 * properties, the JSON reader, the column definitions, the SELECT and the INSERT, so these agree
 * on fields and order. The setters change single columns and find a line by account plus either of
 * its two numbers. Announcements are stored under the line's strHVPhone, so a lookup by
 * strUserPhone is first translated to it. The call handlers at the end resolve the client's
 * session to an account before they touch the store.
 */
#include "Lines.h"

#include "MethodTable.h"
#include "ResultCodes.h"
#include "SimContext.h"
#include "SimError.h"
#include "WireJson.h"

#include <array>

namespace hvsim {

namespace {
using L = LineRecord;
// The order here is the order of the columns in SELECT and INSERT and of the values read or bound
// by position. A new LineRecord field needs an entry here and a new array size; without the entry
// it is neither stored nor sent.
const std::array<LineField, 29> kLineFields{{
    {"strUserPhone", &L::strUserPhone},
    {"strHVPhone", &L::strHVPhone},
    {"nPermitCtc", &L::nPermitCtc},
    {"nPermitInterCtc", &L::nPermitInterCtc},
    {"nPermitTollLineCtc", &L::nPermitTollLineCtc},
    {"nPermitLocalCtc", &L::nPermitLocalCtc},
    {"nPermitMobileCtc", &L::nPermitMobileCtc},
    {"nPermitCid", &L::nPermitCid},
    {"nPermitSmsSend", &L::nPermitSmsSend},
    {"nPermitSmsRecv", &L::nPermitSmsRecv},
    {"nIsMainCallerPhone", &L::nIsMainCallerPhone},
    {"nUserPhoneState", &L::nUserPhoneState},
    {"strForwardPhone", &L::strForwardPhone},
    {"nSmsCount_SendLimit", &L::nSmsCount_SendLimit},
    {"nSmsCount_Sent", &L::nSmsCount_Sent},
    {"nSmsCount_FreeRemained", &L::nSmsCount_FreeRemained},
    {"nRecordSvcType", &L::nRecordSvcType},
    {"nRecordFlag", &L::nRecordFlag},
    {"nRecordUsed", &L::nRecordUsed},
    {"nRecordPermission", &L::nRecordPermission},
    {"nAiRecord", &L::nAiRecord},
    {"nAiMemo", &L::nAiMemo},
    {"nForwardRecord", &L::nForwardRecord},
    {"nCallTermEnable", &L::nCallTermEnable},
    {"nCallTermEnableInc", &L::nCallTermEnableInc},
    {"nCallTermEnableOut", &L::nCallTermEnableOut},
    {"nCallTermExecTime", &L::nCallTermExecTime},
    {"nCallTermNotiTime", &L::nCallTermNotiTime},
    {"nCallTermMentTime", &L::nCallTermMentTime},
}};

// Column lists come from the fixed field names above, never from input.
std::string ColumnList()
{
    // Every name gets a leading comma, so the list can be appended straight after "position", as
    // in "SELECT position, strUserPhone, strHVPhone, ...".
    std::string cols;
    for (const LineField &f : kLineFields)
        cols += std::string(", ") + f.name;
    return cols;
}
} // namespace

std::span<const LineField> LineFields()
{
    return kLineFields;
}

Json::Value LineProps(const LineRecord &line)
{
    Json::Value props(Json::objectValue);
    for (const LineField &f : kLineFields) {
        // The variant has two alternatives, so a field that is not a text member is an int member
        // and the std::get below finds it. The same test recurs wherever the table is walked.
        if (const auto *text = std::get_if<std::string LineRecord::*>(&f.member))
            props[f.name] = line.**text;
        else
            props[f.name] = line.*std::get<int LineRecord::*>(f.member);
    }
    return props;
}

// Refuses unknown names first, then overlays the given fields on a default LineRecord, and last
// checks the two numbers. An object without nUserPhoneState therefore yields -1, and an empty
// object fails on the missing numbers.
LineRecord LineFromJson(const Json::Value &object)
{
    if (!object.isObject())
        throw BadRequest("a line must be a JSON object");
    // A misspelt name would otherwise go unnoticed and leave its field at the start value.
    for (const std::string &name : object.getMemberNames()) {
        bool known = false;
        for (const LineField &f : kLineFields)
            known |= name == f.name;
        if (!known)
            throw BadRequest("unknown line field \"" + name + "\"");
    }
    LineRecord line;
    for (const LineField &f : kLineFields) {
        if (const auto *text = std::get_if<std::string LineRecord::*>(&f.member))
            OptionalText(object, f.name, line.**text);
        else
            OptionalInt(object, f.name, line.*std::get<int LineRecord::*>(f.member));
    }
    // Both numbers serve as lookup keys in the store, so neither may be empty.
    if (line.strUserPhone.empty() || line.strHVPhone.empty())
        throw BadRequest("a line needs \"strUserPhone\" and \"strHVPhone\"");
    return line;
}

// Builds the columns of "lines" from the field table. IF NOT EXISTS leaves a table that is already
// there as it is, so a field added to kLineFields does not appear in an existing database through
// this statement.
void LineStore::CreateTables()
{
    std::string sql = "CREATE TABLE IF NOT EXISTS lines ("
                      " account TEXT NOT NULL REFERENCES accounts(identifier) ON DELETE CASCADE,"
                      " position INTEGER NOT NULL";
    for (const LineField &f : kLineFields) {
        const bool text = std::holds_alternative<std::string LineRecord::*>(f.member);
        sql += std::string(", ") + f.name + (text ? " TEXT NOT NULL" : " INTEGER NOT NULL");
    }
    // The position orders the lines within one account; the key does not stop two lines of an
    // account from having the same number.
    sql += ", PRIMARY KEY (account, position))";
    m_db.execDML(sql);
    // The hv_phone column has no foreign key to "lines", so deleting lines alone would leave their
    // announcements behind. That is why the delete methods clear both tables.
    m_db.execDML("CREATE TABLE IF NOT EXISTS call_term_ments ("
                 " account TEXT NOT NULL REFERENCES accounts(identifier) ON DELETE CASCADE,"
                 " hv_phone TEXT NOT NULL,"
                 " position INTEGER NOT NULL,"
                 " ment_id TEXT NOT NULL,"
                 " text TEXT NOT NULL,"
                 " PRIMARY KEY (account, hv_phone, position))");
}

void LineStore::DeleteAll()
{
    m_db.execDML("DELETE FROM call_term_ments");
    m_db.execDML("DELETE FROM lines");
}

void LineStore::DeleteAccount(const std::string &account)
{
    for (const char *sql : {"DELETE FROM call_term_ments WHERE account = ?", "DELETE FROM lines WHERE account = ?"}) {
        CppSQLite3Statement st = m_db.compileStatement(sql);
        st.bind(1, account);
        st.execDML();
    }
}

// Reads the rows back through the field table; an account without lines gives an empty vector.
std::vector<LineRecord> LineStore::ForAccount(const std::string &account)
{
    CppSQLite3Statement st =
        m_db.compileStatement("SELECT position" + ColumnList() + " FROM lines WHERE account = ? ORDER BY position");
    st.bind(1, account);
    std::vector<LineRecord> out;
    for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow()) {
        LineRecord line;
        // Column 0 is the position, selected ahead of the fields, so the fields start at 1.
        int col = 1;
        for (const LineField &f : kLineFields) {
            if (const auto *text = std::get_if<std::string LineRecord::*>(&f.member))
                line.**text = q.getStringField(col++);
            else
                line.*std::get<int LineRecord::*>(f.member) = q.getIntField(col++);
        }
        out.push_back(std::move(line));
    }
    return out;
}

// Appends the line after the account's last one; the position is worked out inside the INSERT
// itself.
void LineStore::Add(const std::string &account, const LineRecord &line)
{
    // MAX is NULL for an account without lines, and COALESCE makes it 0, so the first line gets
    // position 1. After positions 1 and 2 the next is 3. The subquery has a parameter of its own,
    // which is why the account is bound twice.
    std::string placeholders = "?, (SELECT COALESCE(MAX(position), 0) + 1 FROM lines WHERE account = ?)";
    for (std::size_t i = 0; i < kLineFields.size(); ++i)
        placeholders += ", ?";
    CppSQLite3Statement st = m_db.compileStatement("INSERT INTO lines (account, position" + ColumnList() +
                                                   ") VALUES (" + placeholders + ")");
    st.bind(1, account);
    st.bind(2, account);
    // Parameters 1 and 2 are both the account, so the 29 fields take 3 to 31.
    int param = 3;
    for (const LineField &f : kLineFields) {
        if (const auto *text = std::get_if<std::string LineRecord::*>(&f.member))
            st.bind(param++, line.**text);
        else
            st.bind(param++, line.*std::get<int LineRecord::*>(f.member));
    }
    st.execDML();
}

// Works in two steps: finds the line by either number, then reads the announcements under its
// strHVPhone. A line without announcements gives an empty vector, which callers must keep apart
// from nullopt, the answer for no line.
std::optional<std::vector<CallTermMent>> LineStore::Ments(const std::string &account, const std::string &number)
{
    // Should several lines match the number, the one with the lowest position is taken.
    CppSQLite3Statement find =
        m_db.compileStatement("SELECT strHVPhone FROM lines WHERE account = ? AND (strUserPhone = ? OR strHVPhone = ?)"
                              " ORDER BY position LIMIT 1");
    find.bind(1, account);
    find.bind(2, number);
    find.bind(3, number);
    std::string hvPhone;
    {
        CppSQLite3Query q = find.execQuery();
        if (q.eof())
            return std::nullopt;
        hvPhone = q.getStringField(0);
    }
    CppSQLite3Statement st = m_db.compileStatement(
        "SELECT ment_id, text FROM call_term_ments WHERE account = ? AND hv_phone = ? ORDER BY position");
    st.bind(1, account);
    st.bind(2, hvPhone);
    std::vector<CallTermMent> out;
    for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow())
        out.push_back({q.getStringField(0), q.getStringField(1)});
    return out;
}

// Both columns are written together, so an empty `forward` clears the stored forwarding number.
bool LineStore::SetState(const std::string &account, const std::string &number, int state,
                         const std::string &forward)
{
    CppSQLite3Statement st = m_db.compileStatement("UPDATE lines SET nUserPhoneState = ?, strForwardPhone = ?"
                                                   " WHERE account = ? AND (strUserPhone = ? OR strHVPhone = ?)");
    st.bind(1, state);
    st.bind(2, forward);
    st.bind(3, account);
    st.bind(4, number);
    st.bind(5, number);
    // SQLite counts the rows the WHERE clause matched, even when the values stay the same, so
    // repeating a state still returns true.
    return st.execDML() > 0;
}

bool LineStore::SetForwardPhone(const std::string &account, const std::string &number, const std::string &forward)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "UPDATE lines SET strForwardPhone = ? WHERE account = ? AND (strUserPhone = ? OR strHVPhone = ?)");
    st.bind(1, forward);
    st.bind(2, account);
    st.bind(3, number);
    st.bind(4, number);
    return st.execDML() > 0;
}

// Looks for the line before updating, because the UPDATE touches every line of the account: its
// row count would not tell whether the number matched, and an unknown number would clear the
// present main line.
bool LineStore::SetMainCaller(const std::string &account, const std::string &number)
{
    CppSQLite3Statement has =
        m_db.compileStatement("SELECT 1 FROM lines WHERE account = ? AND (strUserPhone = ? OR strHVPhone = ?)");
    has.bind(1, account);
    has.bind(2, number);
    has.bind(3, number);
    if (has.execQuery().eof())
        return false;
    // One statement sets the flag on the matching line and clears it on the others, so there is no
    // moment with two main lines or none in between.
    CppSQLite3Statement st = m_db.compileStatement(
        "UPDATE lines SET nIsMainCallerPhone = CASE WHEN strUserPhone = ? OR strHVPhone = ? THEN 1 ELSE 0 END"
        " WHERE account = ?");
    st.bind(1, number);
    st.bind(2, number);
    st.bind(3, account);
    st.execDML();
    return true;
}

bool LineStore::SetCallTerm(const std::string &account, const std::string &number, int execTime, int notiTime)
{
    // One switch drives all three enable columns. An execTime of 600 stores 1 in each, while 0 or
    // a negative value stores 0; both times are stored as given either way, and nCallTermMentTime
    // is left alone.
    const int enable = execTime > 0 ? 1 : 0;
    CppSQLite3Statement st = m_db.compileStatement(
        "UPDATE lines SET nCallTermEnable = ?, nCallTermEnableInc = ?, nCallTermEnableOut = ?, nCallTermExecTime = ?,"
        " nCallTermNotiTime = ? WHERE account = ? AND (strUserPhone = ? OR strHVPhone = ?)");
    st.bind(1, enable);
    st.bind(2, enable);
    st.bind(3, enable);
    st.bind(4, execTime);
    st.bind(5, notiTime);
    st.bind(6, account);
    st.bind(7, number);
    st.bind(8, number);
    return st.execDML() > 0;
}

// Takes only the strHVPhone number, since that is the key Ments reads by; an announcement stored
// under the user number would not be found.
bool LineStore::AddMent(const std::string &account, const std::string &hvPhone, const CallTermMent &ment)
{
    CppSQLite3Statement has = m_db.compileStatement("SELECT 1 FROM lines WHERE account = ? AND strHVPhone = ?");
    has.bind(1, account);
    has.bind(2, hvPhone);
    if (has.execQuery().eof())
        return false;
    // Positions count per line, not per account: the first announcement of each line gets 1, the
    // next one more than the highest.
    CppSQLite3Statement st = m_db.compileStatement(
        "INSERT INTO call_term_ments (account, hv_phone, position, ment_id, text) VALUES (?, ?,"
        " (SELECT COALESCE(MAX(position), 0) + 1 FROM call_term_ments WHERE account = ? AND hv_phone = ?), ?, ?)");
    st.bind(1, account);
    st.bind(2, hvPhone);
    st.bind(3, account);
    st.bind(4, hvPhone);
    st.bind(5, ment.id);
    st.bind(6, ment.text);
    st.execDML();
    return true;
}

namespace {
// A client without a session gets a null value and kNotLoggedIn; an account without lines gets an
// empty array and kResultOk.
CallResult GetUserPhoneList(SimContext &ctx, const CallRequest &req)
{
    const auto account = ctx.SessionAccount(req.clientId);
    if (!account)
        return {Json::Value(), kNotLoggedIn};
    Json::Value list(Json::arrayValue);
    for (const LineRecord &line : ctx.lines.ForAccount(*account))
        list.append(ResultObject("HVDUserPhoneData", LineProps(line)));
    return {list, kResultOk};
}

CallResult GetCallTerminateMent(SimContext &ctx, const CallRequest &req)
{
    const auto account = ctx.SessionAccount(req.clientId);
    if (!account)
        return {Json::Value(), kNotLoggedIn};
    const auto ments = ctx.lines.Ments(*account, req.Text(0));
    // Only an unknown number is an error here. A line with no announcements passes and is answered
    // with an empty array.
    if (!ments)
        return {Json::Value(), kNoSuchLine};
    Json::Value list(Json::arrayValue);
    for (const CallTermMent &m : *ments) {
        Json::Value props(Json::objectValue);
        props["id"] = m.id;
        props["text"] = m.text;
        list.append(ResultObject("HVDValueData", std::move(props)));
    }
    return {list, kResultOk};
}
} // namespace

// Ties each method name and number to its handler. The declared argument kinds must match what the
// handler reads: GetCallTerminateMent takes one text, which it fetches with req.Text(0).
void RegisterLineMethods(MethodTable &table)
{
    table.Add({"GetUserPhoneList", 6, {}, GetUserPhoneList});
    table.Add({"GetCallTerminateMent", 127, {ArgKind::Text}, GetCallTerminateMent});
}

} // namespace hvsim

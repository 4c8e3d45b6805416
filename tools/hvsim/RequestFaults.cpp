/*
 * Keeps at most one armed failure per account and request kind, as a database row with two
 * countdowns. Arming writes the row, with ArmFromBody reading the values from a JSON body first;
 * Take then spends the row one request at a time and reports a failure once the requests to let
 * through are used up.
 */
#include "RequestFaults.h"

#include "SimError.h"
#include "WireJson.h"

namespace hvsim {

void RequestFaults::CreateTables()
{
    m_db.execDML("CREATE TABLE IF NOT EXISTS request_faults ("
                 " account TEXT NOT NULL REFERENCES accounts(identifier) ON DELETE CASCADE,"
                 " what TEXT NOT NULL, result INTEGER NOT NULL, remaining INTEGER NOT NULL,"
                 " passing INTEGER NOT NULL, PRIMARY KEY (account, what))");
}

// The primary key (account, what) makes a new arming replace the earlier one whole: counts do not
// add up, and a count of 0 disarms.
void RequestFaults::Arm(const std::string &account, const std::string &what, int result, int count, int after)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "INSERT OR REPLACE INTO request_faults (account, what, result, remaining, passing) VALUES (?, ?, ?, ?, ?)");
    st.bind(1, account);
    st.bind(2, what);
    st.bind(3, result);
    st.bind(4, count);
    st.bind(5, after);
    st.execDML();
}

// With after 1 and count 2, the first call lowers passing to 0 and returns nothing, the next two
// return the result, and the fourth finds remaining at 0 and selects no row.
std::optional<int> RequestFaults::Take(const std::string &account, const std::string &what)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "SELECT result, passing FROM request_faults WHERE account = ? AND what = ? AND remaining > 0");
    st.bind(1, account);
    st.bind(2, what);
    CppSQLite3Query q = st.execQuery();
    if (q.eof())
        return std::nullopt;
    const int result = q.getIntField(0);
    const bool passes = q.getIntField(1) > 0;
    CppSQLite3Statement use = m_db.compileStatement(
        passes ? "UPDATE request_faults SET passing = passing - 1 WHERE account = ? AND what = ?"
               : "UPDATE request_faults SET remaining = remaining - 1 WHERE account = ? AND what = ?");
    use.bind(1, account);
    use.bind(2, what);
    use.execDML();
    if (passes)
        return std::nullopt;
    return result;
}

void RequestFaults::ArmFromBody(const std::string &account, const std::string &what, const Json::Value &body,
                                int defaultResult)
{
    int result = defaultResult;
    OptionalInt(body, "result", result);
    int count = 1;
    OptionalInt(body, "count", count);
    int after = 0;
    OptionalInt(body, "after", after);
    // Checked before Arm, so a rejected body leaves an earlier arming as it was.
    if (count < 0 || after < 0)
        throw BadRequest("\"count\" and \"after\" must not be negative");
    Arm(account, what, result, count, after);
}

} // namespace hvsim

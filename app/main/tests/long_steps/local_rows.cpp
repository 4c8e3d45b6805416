#include "local_rows.h"

#include "long_step.h"

#include "CHalvickDlg.h"
#include "DemoSeed.h"

#include <wx/datetime.h>

#include <vector>

namespace long_steps {

CLocalRows::CLocalRows(const std::string &folder, const std::string &user) : m_strUser(user)
{
    std::string error;
    Require(m_db.OpenDB(folder, "Halvick.dat", error), "the data file does not open: " + error);
    m_db.SetUserID(user);
    // The program works on the file meanwhile (its timers, the service's
    // events): the copies wait for its writes.
    m_db.Connection().setBusyTimeout(60000);
}

void CLocalRows::Copy(const std::string &table, const std::string &keyColumn, int64_t llFrom, int64_t llFirst,
                      int nCopies, const std::string &where)
{
    std::vector<std::string> columns;
    {
        CppSQLite3Query q;
        Require(m_db.ExecSelect(q, "SELECT name FROM pragma_table_info(?)", {table}), "no columns of " + table);
        for (; !q.eof(); q.nextRow())
            columns.push_back(q.getStringField(0));
    }
    Require(!columns.empty(), "no table " + table);
    std::string names, values;
    for (const std::string &column : columns) {
        names += (names.empty() ? "" : ", ") + column;
        values += (values.empty() ? "" : ", ") + (column == keyColumn ? "?1 + n.i" : "t." + column);
    }
    const std::string sql = "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?2) "
                            "INSERT INTO " + table + " (" + names + ") SELECT " + values + " FROM " + table +
                            " AS t, n WHERE t.szUserID = ?3 AND t." + keyColumn + " = ?4" +
                            (where.empty() ? "" : " AND t." + where);
    Require(m_db.ExecQuery(sql, {llFirst, nCopies, m_strUser, llFrom}), "copying rows of " + table);
}

void CLocalRows::Clear(const std::string &table)
{
    Require(m_db.ExecQuery("DELETE FROM " + table + " WHERE szUserID = ?", {m_strUser}), "clearing " + table);
}

std::unique_ptr<CLocalRows> LocalRowsOf(IStepWorld &world)
{
    return std::make_unique<CLocalRows>(world.Main().GetDB().GetDBFolder(), hvsim::kDemoUser);
}

int CountRows(IStepWorld &world, const std::string &table)
{
    int count = -1;
    world.Main().GetDB().GetCount_ByQuery("SELECT COUNT(*) FROM " + table + " WHERE szUserID = ?",
                                          {std::string(hvsim::kDemoUser)}, &count);
    return count;
}

std::string TodayText()
{
    return wxDateTime::Now().Format("%Y-%m-%d").utf8_string();
}

} // namespace long_steps

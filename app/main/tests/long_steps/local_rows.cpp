/*
 * Prepares and checks the local data file at the sizes the long steps need. A seeding function
 * stores one complete row through the store's own Add call, then CLocalRows::Copy multiplies it
 * inside SQLite under new keys. That work runs on the connection a CLocalRows owns, while the
 * counting and waiting functions ask the running program's connection and so see what its windows
 * see. A failed write throws through Require and ends the step.
 */
#include "local_rows.h"

#include "long_step.h"

#include "CHalvickDlg.h"
#include "DemoSeed.h"
#include "SeedTexts.h"
#include "text_index.h"

#include <wx/datetime.h>

#include <vector>

namespace long_steps {

// Require throws out of the constructor, so a CLocalRows that exists has its file open. The user
// is also kept in m_strUser because Copy and Clear write their own SQL.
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
        // The comparison is exact: a keyColumn spelled in another case than the schema's would
        // leave the copies with the source row's key.
        values += (values.empty() ? "" : ", ") + (column == keyColumn ? "?1 + n.i" : "t." + column);
    }
    // Names cannot be bound, so they are joined into the text; numbered parameters tie the values
    // to their places. With llFirst 5000000002 and nCopies 2, n yields 0 and 1, giving keys
    // 5000000002 and 5000000003. "t." is put directly before where, which must therefore begin
    // with a bare column name.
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

void WaitForTextIndexes(IStepWorld &world)
{
    // PumpUntil runs the event loop between checks, so the program can go on building while this
    // waits.
    const auto whole = [&] {
        for (const TextIndexLayout &layout : TextIndexLayouts())
            if (!HasTextIndex(world.Main().GetDB(), layout.table))
                return false;
        return true;
    };
    Require(world.PumpUntil(whole, std::chrono::seconds(300)), "the text indexes were not built again");
}

int CountRows(IStepWorld &world, const std::string &table)
{
    // A query that leaves count untouched returns -1, distinct from an empty table's 0.
    int count = -1;
    world.Main().GetDB().GetCount_ByQuery("SELECT COUNT(*) FROM " + table + " WHERE szUserID = ?",
                                          {std::string(hvsim::kDemoUser)}, &count);
    return count;
}

std::string TodayText()
{
    // The local day, not UTC.
    return wxDateTime::Now().Format("%Y-%m-%d").utf8_string();
}

void SeedStoredCalls(CLocalRows &rows, int nCalls)
{
    if (nCalls <= 0)
        return;
    CCallLogTbData call;
    call.m_llCallLogNo = kFirstStoredCallNo;
    call.m_nCallDirect = 2;
    call.m_strCallTime = TodayText() + " 09:00:00";
    call.m_strCallerPhone = "01012345678";
    call.m_strCalleePhone = "0212345678";
    call.m_nCallKind = 3;
    call.m_nCallResult = 200;
    call.m_strPeerName = hvsim::KoreanSeedText(30, 7);
    Require(rows.Db().CallLog_Add(call) == 0, "storing the call");
    // For 30000 calls, 29999 copies follow the stored row, with keys up to 5000030000. They share
    // its time and texts.
    rows.Copy("CallLog", "nCallLogNo", call.m_llCallLogNo, call.m_llCallLogNo + 1, nCalls - 1);
}

void SeedStoredMessages(CLocalRows &rows, int nMessages)
{
    if (nMessages <= 0)
        return;
    CSmsLogTbData sms;
    sms.m_llSmsLogNo = kFirstStoredMessageNo;
    sms.m_nSmsDirect = 2;
    sms.m_strSmsTime = TodayText() + " 09:00:00";
    sms.m_strCallerPhone = "01012345678";
    sms.m_strCalleePhone = "0212345678";
    sms.m_nSmsType = 2;
    sms.m_nSmsKind = 3;
    sms.m_nSmsResult = 1200;
    sms.m_strMessage = hvsim::KoreanSeedText(2000, 8);
    Require(rows.Db().SmsLog_Add(sms) == 0, "storing the message");
    rows.Copy("SmsLog", "nSmsLogNo", sms.m_llSmsLogNo, sms.m_llSmsLogNo + 1, nMessages - 1);
}

void SeedStoredCompanyBook(CLocalRows &rows, int nEntries)
{
    constexpr int kCompanyBook = 3;
    CAddressGroupTbData group;
    group.m_nAgType = kCompanyBook;
    group.m_llAgNo = 1;
    group.m_strAgName = hvsim::KoreanSeedText(30, 0);
    Require(rows.Db().AddressGroup_Add(group) == 0, "storing the company group");
    CAddressTbData entry;
    entry.m_nAgType = kCompanyBook;
    entry.m_llAgNo = 1;
    entry.m_llArNo = 1;
    entry.m_strArName = hvsim::KoreanSeedText(30, 0);
    entry.m_strMobilePhone = entry.m_strOfficePhone = "0101234567890";
    for (std::string *text : {&entry.m_strCompany, &entry.m_strTeam, &entry.m_strBusiness, &entry.m_strAddress,
                              &entry.m_strEMail})
        *text = hvsim::KoreanSeedText(100, 1);
    entry.m_strMemo = hvsim::KoreanSeedText(256, 3);
    Require(rows.Db().Address_Add(entry) == 0, "storing the company entry");
    // The condition keeps an entry of another book with the same nArNo from being copied too; its
    // 3 must match kCompanyBook. The copies stay in group 1.
    rows.Copy("Address", "nArNo", 1, 2, nEntries - 1, "nAgType = 3");
}

bool HoldsRow(IStepWorld &world, const std::string &table, const std::string &keyColumn, int64_t llKey)
{
    int count = 0;
    world.Main().GetDB().GetCount_ByQuery("SELECT COUNT(*) FROM " + table + " WHERE szUserID = ? AND " + keyColumn +
                                              " = ?",
                                          {std::string(hvsim::kDemoUser), llKey}, &count);
    return count > 0;
}

} // namespace long_steps

// The work database of the personal book's restore is written in steps of
// the engine in proportion to the book: an entry's number costs the same
// however many entries were stored before it. (The import's records share
// their type names with the main database's, hence a file of its own.)
#include "CUserData_GetImportList.h"
#include "restore_address.h"

#include "CppSQLite3.h"
#include "QExDBManager.h"
#include "TempFolder.h"
#include "daily_log.h"
#include "delivered_files.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Every statement's steps of the engine, counted as each run ends.
int CountSteps(unsigned, void *context, void *statement, void *)
{
    *static_cast<uint64_t *>(context) +=
        sqlite3_stmt_status(static_cast<sqlite3_stmt *>(statement), SQLITE_STMTSTATUS_VM_STEP, 1);
    return 0;
}

TEST(AddressRestoreNumbering, TheWorkDatabaseIsWrittenInStepsInProportionToTheBook)
{
    TempFolder temp;
    const std::string folder = temp.Path().string() + "/";
    std::string error;
    ASSERT_TRUE(CreateDeliveredDatabases(folder, true, error)) << error;
    const auto stepsFor = [&](int nEntries) {
        std::vector<std::vector<std::string>> records;
        for (int i = 0; i < nEntries; ++i)
            records.push_back({"이름" + std::to_string(i), i % 2 ? "/a/b" : "/c", "0101234" + std::to_string(i), "", "",
                               "", "", "", "", "", "", "", "", "", "", "1", "", "", "", ""});
        QExDBManager work;
        EXPECT_TRUE(work.OpenDB(folder + "AddressbookImport.dat", "kim'o", &error)) << error;
        uint64_t nSteps = 0;
        sqlite3_trace_v2(work.Connection().handle(), SQLITE_TRACE_PROFILE, CountSteps, &nSteps);
        CDailyLog log("", "test");
        EXPECT_EQ(WritePriAddressWorkDb(work, records, log), kRestoreOk);
        sqlite3_trace_v2(work.Connection().handle(), 0, nullptr, nullptr);
        CppSQLite3Query q = work.Connection().execQuery("SELECT COUNT(*), MIN(nArNo), MAX(nArNo) FROM Address");
        EXPECT_EQ(q.getIntField(0), nEntries);
        // The work file's own keys, one below the other.
        EXPECT_EQ(q.getInt64Field(1), -nEntries);
        EXPECT_EQ(q.getInt64Field(2), -1);
        return nSteps;
    };
    const uint64_t nSmall = stepsFor(400);
    const uint64_t nLarge = stepsFor(1600);
    // Four times the entries: about four times the steps (sixteen times for
    // a search of the stored rows for each entry's number).
    EXPECT_LT(nLarge, nSmall * 5) << nSmall << " steps for 400 entries, " << nLarge << " for 1,600";
}

} // namespace

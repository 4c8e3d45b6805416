// Fills the program's data file for a long step at the largest sizes, fast:
// one row is stored through the program's own store, then copied as many
// times as the step needs by one statement, each copy with a key of its own.
// The test's own connection to the file does it, before the step starts.
#pragma once

#include "CQDBManager.h"

#include <cstdint>
#include <memory>
#include <string>

namespace long_steps {

class CLocalRows {
public:
    // The data file in folder, for the user.
    CLocalRows(const std::string &folder, const std::string &user);

    CQDBManager &Db() { return m_db; }

    // Copies the user's row of table whose keyColumn holds llFrom nCopies
    // times, the copies' keys llFirst, llFirst + 1, ...; where is a further
    // condition that picks the row ("nAgType = 1"), or empty.
    void Copy(const std::string &table, const std::string &keyColumn, int64_t llFrom, int64_t llFirst, int nCopies,
              const std::string &where = {});
    // Deletes every row of the user in table.
    void Clear(const std::string &table);

private:
    CQDBManager m_db;
    std::string m_strUser;
};

class IStepWorld;

// The program's data file of the step's world, for the demo user.
std::unique_ptr<CLocalRows> LocalRowsOf(IStepWorld &world);
// How many rows of the demo user a table holds, as the program's own
// connection reads it.
int CountRows(IStepWorld &world, const std::string &table);
// Today as the data file writes a day: "2026-12-17".
std::string TodayText();

// The largest history the program keeps of calls and of messages.
constexpr int kLargestHistory = 30000;
// The keys of the first stored call and message, far below the service's
// own (7000000001 and 8000000001 on), so that a refresh is seen replacing
// them.
constexpr int64_t kFirstStoredCallNo = 5000000001;
constexpr int64_t kFirstStoredMessageNo = 6000000001;
// Answered calls of today, the peer's name at its longest (none for 0).
void SeedStoredCalls(CLocalRows &rows, int nCalls);
// Sent messages of today, each at the longest a message holds (none for 0).
void SeedStoredMessages(CLocalRows &rows, int nMessages);
// The largest company book the program keeps.
constexpr int kLargestCompanyBook = 50000;
// The company book as the service sends it, every text at its longest.
void SeedStoredCompanyBook(CLocalRows &rows, int nEntries);
// Waits until every text index of the program's data file is whole: a
// history downloaded whole has its index built again beside afterwards, and
// a step from the fullest state a PC holds begins once it has.
void WaitForTextIndexes(IStepWorld &world);
// Whether the program's data file holds the demo user's row of the key.
bool HoldsRow(IStepWorld &world, const std::string &table, const std::string &keyColumn, int64_t llKey);

} // namespace long_steps

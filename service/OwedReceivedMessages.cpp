/*
 * Keeps a user's owed message numbers in one settings row. Adding or settling a number parses the
 * row into a vector, edits it and writes the whole row back, so no list is held in memory between
 * calls.
 */
#include "OwedReceivedMessages.h"

#include "CQDBManager.h"
#include "ServiceNumbers.h"

#include <algorithm>

namespace {

constexpr const char kGroup[] = "OWED_RECV_SMS";
constexpr const char kName[] = "NUMBERS";

} // namespace

std::vector<int64_t> ParseOwedReceivedMessages(std::string_view row)
{
    std::vector<int64_t> numbers;
    while (!row.empty() && numbers.size() < kMaxOwedReceivedMessages) {
        const size_t space = row.find(' ');
        const std::string_view piece = row.substr(0, space);
        // Moves past the piece before the checks below, so that a skipped piece cannot stall the
        // loop.
        row = space == std::string_view::npos ? std::string_view() : row.substr(space + 1);
        // Doubled spaces give empty pieces. For example, "5  5 0 9" yields 5 and 9: the repeat and
        // the zero are dropped.
        if (piece.empty() || piece.size() > 19)
            continue;
        const std::optional<int64_t> no = ParseDecimalInt64(piece);
        if (no && *no > 0 && std::find(numbers.begin(), numbers.end(), *no) == numbers.end())
            numbers.push_back(*no);
    }
    return numbers;
}

std::string FormatOwedReceivedMessages(const std::vector<int64_t> &numbers)
{
    std::string row;
    for (const int64_t no : numbers) {
        if (!row.empty())
            row += ' ';
        row += std::to_string(no);
    }
    return row;
}

std::vector<int64_t> OwedReceivedMessages(CQDBManager &db)
{
    std::string row;
    if (db.SysConfig_Get(db.GetUserID(), kGroup, kName, row) != DBRET_OK)
        return {};
    return ParseOwedReceivedMessages(row);
}

bool OweReceivedMessage(CQDBManager &db, int64_t llSmsLogNo)
{
    if (db.GetUserID().empty() || llSmsLogNo <= 0)
        return false;
    std::vector<int64_t> numbers = OwedReceivedMessages(db);
    // Checked before the limit, so a number already owed succeeds even when the list is full.
    if (std::find(numbers.begin(), numbers.end(), llSmsLogNo) != numbers.end())
        return true;
    if (numbers.size() >= kMaxOwedReceivedMessages)
        return false;
    numbers.push_back(llSmsLogNo);
    return db.SysConfig_Set(db.GetUserID(), kGroup, kName, FormatOwedReceivedMessages(numbers)) == DBRET_OK;
}

void ReceivedMessageSettled(CQDBManager &db, int64_t llSmsLogNo)
{
    std::vector<int64_t> numbers = OwedReceivedMessages(db);
    const auto it = std::find(numbers.begin(), numbers.end(), llSmsLogNo);
    if (it == numbers.end())
        return;
    numbers.erase(it);
    // Settling the last number deletes the row rather than storing an empty one.
    if (numbers.empty())
        db.SysConfig_Del(db.GetUserID(), kGroup, kName);
    else
        db.SysConfig_Set(db.GetUserID(), kGroup, kName, FormatOwedReceivedMessages(numbers));
}

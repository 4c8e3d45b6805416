/*
 * Keeps record numbers as row names in SysConfig, calls and messages in separate groups, so they
 * outlast the process. Marking writes them, DeletesDone removes them, and DeletesUnderWay turns
 * the remaining names back into numbers.
 */
#include "deletes_under_way.h"

#include "CQDBManager.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

const char *Group(DeletedHistory kind)
{
    return kind == DeletedHistory::Calls ? "DELETING_CALLS" : "DELETING_SMS";
}

} // namespace

bool MarkDeletesUnderWay(CQDBManager &db, DeletedHistory kind, const std::vector<int64_t> &numbers)
{
    if (numbers.empty())
        return true;
    // One transaction for the whole batch, so its numbers are committed together.
    CDbTransaction tx(db, "MarkDeletesUnderWay()");
    for (const int64_t no : numbers) {
        if (db.SysConfig_Set(db.GetUserID(), Group(kind), std::to_string(no), "") != DBRET_OK)
            return false;
    }
    return tx.Commit();
}

void DeletesDone(CQDBManager &db, DeletedHistory kind, const std::vector<int64_t> &numbers)
{
    for (const int64_t no : numbers)
        db.SysConfig_Del(db.GetUserID(), Group(kind), std::to_string(no));
}

std::vector<int64_t> DeletesUnderWay(CQDBManager &db, DeletedHistory kind)
{
    std::vector<std::string> names;
    db.SysConfig_GetNames(db.GetUserID(), Group(kind), names);
    std::vector<int64_t> numbers;
    for (const std::string &name : names) {
        int64_t no = 0;
        const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), no);
        // The whole name must parse: "12a" stops before the "a" and is skipped, as is "0".
        if (ec == std::errc() && end == name.data() + name.size() && no > 0)
            numbers.push_back(no);
    }
    // Names are text, where "10" precedes "9"; sorting the numbers puts 9 first.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

/*
 * Keeps a run mark in the system settings to detect that the previous run did not reach
 * MarkProgramEnd. MarkProgramStart must run once per start, before the histories are loaded.
 */
#include "ProgramRunMark.h"

#include "CQDBManager.h"
#include "HistoryHeal.h"

namespace {

constexpr const char kGroup[] = "COMMON";
constexpr const char kName[] = "PROGRAM_EXIT_CODE";

} // namespace

bool MarkProgramStart(CQDBManager &db)
{
    std::string previous;
    db.SysConfig_Get("", kGroup, kName, previous);
    // An empty mark means no earlier run was recorded, which is not an abrupt end.
    const bool bAbruptEnd = !previous.empty() && previous != "END";
    if (bAbruptEnd) {
        // Every login's loading stores its user here before it reads the
        // histories.
        std::string strLastUserID;
        db.SysConfig_Get("", "AUTO_LOGIN", "USER_ID", strLastUserID);
        OweHistoryHeal(db, strLastUserID);
    }
    // Written last: if the program dies before this, the old mark remains and the next start owes
    // the heal again.
    db.SysConfig_Set("", kGroup, kName, "START");
    return bAbruptEnd;
}

void MarkProgramEnd(CQDBManager &db)
{
    db.SysConfig_Set("", kGroup, kName, "END");
}

#include "ProgramRunMark.h"

#include "CQDBManager.h"

namespace {

constexpr const char kGroup[] = "COMMON";
constexpr const char kName[] = "PROGRAM_EXIT_CODE";

} // namespace

bool MarkProgramStart(CQDBManager &db)
{
    std::string previous;
    db.SysConfig_Get("", kGroup, kName, previous);
    db.SysConfig_Set("", kGroup, kName, "START");
    return !previous.empty() && previous != "END";
}

void MarkProgramEnd(CQDBManager &db)
{
    db.SysConfig_Set("", kGroup, kName, "END");
}

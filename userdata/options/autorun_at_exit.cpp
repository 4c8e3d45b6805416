/*
 * Rewrites the start-with-session entry from the stored switch; a missing row leaves the value
 * empty and so takes the removing path.
 */
#include "autorun_at_exit.h"

#include "CProgramUserOptData.h"
#include "CQDBManager.h"

#include <string>

void ApplyAutoRunAtExit(IUserOptHost &host)
{
    std::string value;
    host.GetDB().SysConfig_Get("", "COMMON", "AUTO_RUN", value);
    if (value == "1") {
        CProgramUserOptData::SetAutoRun(host, true);
        return;
    }
    CProgramUserOptData::SetAutoRun_AllUsers(host, false);
    CProgramUserOptData::SetAutoRun(host, false);
}

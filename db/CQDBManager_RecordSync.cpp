// The recording mark of a call that a recording record of the service names.
#include "CQDBManager.h"

int CQDBManager::CallLog_Mod_IsRecordFile(int64_t llCallLogNo, int bIsRecordFile)
{
    return ExecQuery_Ret("UPDATE CallLog SET bIsRecordFile = ? WHERE szUserID = ? AND nCallLogNo = ?",
                         {bIsRecordFile, GetUserID(), llCallLogNo});
}

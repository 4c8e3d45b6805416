/*
 * Keeps a settings row while automatic backup is being switched on, written by the constructor and
 * deleted by the destructor. A row still there when TakeCutBackupSwitchOnText runs means the
 * destructor never did.
 */
#include "backup_switch_mark.h"

#include "CQDBManager.h"
#include "options_save_flow.h"

namespace {

constexpr char kGroup[] = "USERDATA_BACKUP_SWITCH_ON";
constexpr char kName[] = "STARTED";
// The failure the options window tells for any result it has no text of.
constexpr int kCutShort = -1;

} // namespace

CBackupSwitchOnMark::CBackupSwitchOnMark(CQDBManager &db) : m_db(db), m_strUserID(db.GetUserID())
{
    m_db.SysConfig_Set(m_strUserID, kGroup, kName, "1");
}

CBackupSwitchOnMark::~CBackupSwitchOnMark() { m_db.SysConfig_Del(m_strUserID, kGroup, kName); }

std::string TakeCutBackupSwitchOnText(CQDBManager &db)
{
    std::string value;
    if (db.SysConfig_Get(db.GetUserID(), kGroup, kName, value) != DBRET_OK || value.empty())
        return {};
    // Deleted before the text is returned, so that it is told only once.
    db.SysConfig_Del(db.GetUserID(), kGroup, kName);
    return BackupSwitchOnFailureText(kCutShort);
}

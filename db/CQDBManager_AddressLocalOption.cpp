// The two settings that only this PC keeps for a book (expand flag of a
// group, preferred number of an entry): saved aside before the book is
// downloaded again and written back afterwards. Each backup and each
// re-application stands or falls as a whole.
#include "CQDBManager.h"

namespace {

const char kGroupBackupDelete[] = "DELETE FROM AddressGroup_Backup_LocalOption WHERE szUserID = ? AND nAgType = ?";
const char kGroupBackupCopy[] =
    "INSERT INTO AddressGroup_Backup_LocalOption(szUserID, nAgType, nAgNo, nExpandFlag) "
    "SELECT szUserID, nAgType, nAgNo, nExpandFlag FROM AddressGroup WHERE szUserID = ? AND nAgType = ?";
// Groups no longer stored are simply not matched.
const char kGroupReapply[] =
    "UPDATE AddressGroup SET nExpandFlag = (SELECT COALESCE(b.nExpandFlag, 0) FROM AddressGroup_Backup_LocalOption b "
    "WHERE b.szUserID = AddressGroup.szUserID AND b.nAgType = AddressGroup.nAgType AND b.nAgNo = AddressGroup.nAgNo) "
    "WHERE szUserID = ? AND nAgType = ? AND nAgNo IN "
    "(SELECT nAgNo FROM AddressGroup_Backup_LocalOption WHERE szUserID = ? AND nAgType = ?)";

const char kEntryBackupDelete[] = "DELETE FROM Address_Backup_LocalOption WHERE szUserID = ? AND nAgType = ?";
const char kEntryBackupCopy[] =
    "INSERT INTO Address_Backup_LocalOption(szUserID, nAgType, nArNo, nPhonePriority) "
    "SELECT szUserID, nAgType, nArNo, nPhonePriority FROM Address WHERE szUserID = ? AND nAgType = ?";
// A saved preferred number 1 to 4 comes back as it was. Any other saved
// value is replaced by the entry's first non-empty number (mobile 1, office
// 2, home 3, fax 4), and stays when the entry has no number at all.
const char kEntryReapply[] =
    "UPDATE Address SET nPhonePriority = (SELECT CASE "
    "WHEN COALESCE(b.nPhonePriority, 0) IN (1, 2, 3, 4) THEN b.nPhonePriority "
    "WHEN COALESCE(Address.szMobilePhone, '') <> '' THEN 1 "
    "WHEN COALESCE(Address.szOfficePhone, '') <> '' THEN 2 "
    "WHEN COALESCE(Address.szHomePhone, '') <> '' THEN 3 "
    "WHEN COALESCE(Address.szFaxPhone, '') <> '' THEN 4 "
    "ELSE COALESCE(b.nPhonePriority, 0) END "
    "FROM Address_Backup_LocalOption b "
    "WHERE b.szUserID = Address.szUserID AND b.nAgType = Address.nAgType AND b.nArNo = Address.nArNo) "
    "WHERE szUserID = ? AND nAgType = ? AND nArNo IN "
    "(SELECT nArNo FROM Address_Backup_LocalOption WHERE szUserID = ? AND nAgType = ?)";

}  // namespace

int CQDBManager::AddressGroup_Backup_LocalOption(int nAgType)
{
    // The earlier copy is only replaced when the new one is complete.
    CDbTransaction tx(*this, "CQDBManager::AddressGroup_Backup_LocalOption()");
    if (!ExecQuery(kGroupBackupDelete, {GetUserID(), nAgType}))
        return DBRET_SQL_ERROR;
    if (!ExecQuery(kGroupBackupCopy, {GetUserID(), nAgType}))
        return DBRET_SQL_ERROR_STEP2;
    return tx.Commit() ? DBRET_OK : DBRET_SQL_ERROR;
}

int CQDBManager::AddressGroup_Del_Backup_LocalOption(int nAgType)
{
    return ExecQuery_Ret(kGroupBackupDelete, {GetUserID(), nAgType});
}

int CQDBManager::AddressGroup_Reapply_LocalOption(int nAgType)
{
    CDbTransaction tx(*this, "CQDBManager::AddressGroup_Reapply_LocalOption()");
    if (!ExecQuery(kGroupReapply, {GetUserID(), nAgType, GetUserID(), nAgType}))
        return DBRET_SQL_ERROR;
    return tx.Commit() ? DBRET_OK : DBRET_SQL_ERROR;
}

int CQDBManager::Address_Backup_LocalOption(int nAgType)
{
    CDbTransaction tx(*this, "CQDBManager::Address_Backup_LocalOption()");
    if (!ExecQuery(kEntryBackupDelete, {GetUserID(), nAgType}))
        return DBRET_SQL_ERROR;
    if (!ExecQuery(kEntryBackupCopy, {GetUserID(), nAgType}))
        return DBRET_SQL_ERROR_STEP2;
    return tx.Commit() ? DBRET_OK : DBRET_SQL_ERROR;
}

int CQDBManager::Address_Del_Backup_LocalOption(int nAgType)
{
    return ExecQuery_Ret(kEntryBackupDelete, {GetUserID(), nAgType});
}

int CQDBManager::Address_Reapply_LocalOption(int nAgType)
{
    CDbTransaction tx(*this, "CQDBManager::Address_Reapply_LocalOption()");
    if (!ExecQuery(kEntryReapply, {GetUserID(), nAgType, GetUserID(), nAgType}))
        return DBRET_SQL_ERROR;
    return tx.Commit() ? DBRET_OK : DBRET_SQL_ERROR;
}

/*
 * Answers the address-book service's window calls by writing one log line each, with the values
 * the call carried. It opens no window and keeps no result, so a call that expects the user's
 * answer ends with its log line.
 */
#include "AddressbookUiPlaceholder.h"

#include "daily_log.h"

void CAddressbookUiPlaceholder::Addressbook_Reload(bool bClearSearch)
{
    m_log.WriteF("CAddressbookMngDlg::Addressbook_Reload(%d) (주소록 화면 준비중)", bClearSearch ? 1 : 0);
}

void CAddressbookUiPlaceholder::Addressbook_PostReloadCommand()
{
    m_log.WriteF("CAddressbookMngDlg WM_COMMAND 1010 (주소록 화면 준비중)");
}

void CAddressbookUiPlaceholder::SmsDevice_DeleteRecipient(const CAddressbookTree_Item_Data &item)
{
    // The cast matches %lld, since int64_t may be plain long on 64-bit Linux.
    m_log.WriteF("CSmsDeviceDlg::DeleteRecipient() nAgType=%d, llItemNo=%lld (문자 화면 준비중)", item.m_nAgType,
                 static_cast<long long>(item.m_llItemNo));
}

// The confirm function is left unnamed and uncalled, so OnBackupConfirmed does not run from here
// and no backup is sent.
void CAddressbookUiPlaceholder::BackupDlg_ShowBackup(int nCount, const std::string &strTime, ConfirmFn)
{
    m_log.WriteF("CAddressbookBackupDlg::SetBackupInfo(%d, %s) (백업 창 준비중)", nCount, strTime.c_str());
}

void CAddressbookUiPlaceholder::BackupDlg_ShowBackupNoData()
{
    m_log.WriteF("CAddressbookBackupDlg::SetBackupInfo_NoData() (백업 창 준비중)");
}

// Here too the confirm function is dropped: the restore does not begin and the local book stays.
void CAddressbookUiPlaceholder::BackupDlg_ShowRestore(int nCount, const std::string &strLocation,
                                                      const std::string &strDate, ConfirmFn)
{
    m_log.WriteF("CAddressbookBackupDlg::SetRestoreInfo(%d, %s, %s) (백업 창 준비중)", nCount, strLocation.c_str(),
                 strDate.c_str());
}

void CAddressbookUiPlaceholder::BackupDlg_ShowRestoreNoData()
{
    m_log.WriteF("CAddressbookBackupDlg::SetRestoreInfo_NoData() (백업 창 준비중)");
}

/*
 * Turns each window request into one line of the daily log, with the name of the window call it
 * stands for and its arguments, and returns at once. The Korean note at the end of each line says
 * that there is no window and the call is only recorded.
 */
#include "AddressbookLoggingUi.h"

#include "daily_log.h"

void CAddressbookLoggingUi::Addressbook_Reload(bool bClearSearch)
{
    m_log.WriteF("CAddressbookMngDlg::Addressbook_Reload(%d) (창 없음: 기록만)", bClearSearch ? 1 : 0);
}

void CAddressbookLoggingUi::Addressbook_PostReloadCommand()
{
    m_log.WriteF("CAddressbookMngDlg WM_COMMAND 1010 (창 없음: 기록만)");
}

void CAddressbookLoggingUi::SmsDevice_DeleteRecipient(const CAddressbookTree_Item_Data &item)
{
    // The cast makes the argument match %lld on platforms where int64_t is long.
    m_log.WriteF("CSmsDeviceDlg::DeleteRecipient() nAgType=%d, llItemNo=%lld (창 없음: 기록만)", item.m_nAgType,
                 static_cast<long long>(item.m_llItemNo));
}

// The callback has no name because it is never called: a caller must not wait for an answer.
void CAddressbookLoggingUi::BackupDlg_ShowBackup(int nCount, const std::string &strTime, ConfirmFn)
{
    m_log.WriteF("CAddressbookBackupDlg::SetBackupInfo(%d, %s) (창 없음: 기록만)", nCount, strTime.c_str());
}

void CAddressbookLoggingUi::BackupDlg_ShowBackupNoData()
{
    m_log.WriteF("CAddressbookBackupDlg::SetBackupInfo_NoData() (창 없음: 기록만)");
}

void CAddressbookLoggingUi::BackupDlg_ShowRestore(int nCount, const std::string &strLocation,
                                                  const std::string &strDate, ConfirmFn)
{
    m_log.WriteF("CAddressbookBackupDlg::SetRestoreInfo(%d, %s, %s) (창 없음: 기록만)", nCount, strLocation.c_str(),
                 strDate.c_str());
}

void CAddressbookLoggingUi::BackupDlg_ShowRestoreNoData()
{
    m_log.WriteF("CAddressbookBackupDlg::SetRestoreInfo_NoData() (창 없음: 기록만)");
}

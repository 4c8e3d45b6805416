/*
 * Asks the control to send a line's recording records again and reduces its answer to success or
 * failure.
 */
#include "CRecordService.h"

#include "daily_log.h"

int CRecordService::Tellane_SyncRecordData(const std::string &strSvcNumber)
{
    const int32_t nRet = m_deps.tellane.SyncRecordData(strSvcNumber);
    m_deps.log.WriteF("CHalvickDlg::Tellane_SyncRecordData() strSvcNumber=%s, nRet=%d", LogMask(strSvcNumber).c_str(),
                      nRet);
    return nRet == 200 ? 0 : -1;
}

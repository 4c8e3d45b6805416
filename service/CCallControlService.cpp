/*
 * Passes the call-settings requests to the control; only the block-list request is logged and has
 * its result translated, while the three call requests return the control's code as it is.
 */
#include "CCallControlService.h"

#include "daily_log.h"

int CCallControlService::Tellane_SetBlockList(int16_t nKind, int16_t nMode, const std::string &strUserPhone,
                                              const std::string &strBlockPhone)
{
    const int32_t ret = m_tellane.SetBlockList(nKind, nMode, strUserPhone, strBlockPhone);
    // LogMask's results are temporaries that live until this statement ends, long enough for the
    // c_str() pointers.
    m_log.WriteF("CHalvickDlg::Tellane_SetBlockList(%d, %d, %s, %s) nRet=%d", nKind, nMode,
                 LogMask(strUserPhone).c_str(), LogMask(strBlockPhone).c_str(), ret);
    if (ret == 200)
        return 0;
    // 0 means done to the caller, so the control's 0 becomes -1; 4110 stays 4110.
    if (ret == 0)
        return -1;
    return ret;
}

int CCallControlService::Tellane_CallExtend(const std::string &strCallLogNo, const std::string &strCallId,
                                            int16_t nCallType, int16_t nSeconds)
{
    return m_tellane.CallExtend(strCallLogNo, strCallId, nCallType, nSeconds);
}

int CCallControlService::Tellane_CallTerminateCancel(const std::string &strCallLogNo, const std::string &strCallId,
                                                     int16_t nCallType)
{
    return m_tellane.CallTerminateCancel(strCallLogNo, strCallId, nCallType);
}

int CCallControlService::Tellane_CallForceEnd(const std::string &strCallLogNo, const std::string &strCallId,
                                              int16_t nCallType, const std::string &strMentId)
{
    return m_tellane.CallForceEnd(strCallLogNo, strCallId, nCallType, strMentId);
}

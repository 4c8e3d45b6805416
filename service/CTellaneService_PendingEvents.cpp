// Events whose handling belongs to the call, message and synchronisation
// subsystems, which are not built yet. Until they are, each event is written
// to the log so that nothing the service reports goes unseen; the subsystem
// that takes an event over replaces its definition here.
#include "CTellaneService.h"

#include "daily_log.h"

void CTellaneService::OnCID(const std::string &sCaller, const std::string &sCallee, const std::string &sResult,
                            const std::string &sClSeqno, const std::string &)
{
    WriteLog("CHalvickDlg::OnEvent_Tellane_CID() not handled yet. sCaller=%s, sCallee=%s, sResult=%s, sClSeqno=%s",
             sCaller.c_str(), sCallee.c_str(), sResult.c_str(), sClSeqno.c_str());
}

void CTellaneService::OnCTC(const std::string &sCaller, const std::string &sCallee, const std::string &sResult,
                            const std::string &sMiSeqno, const std::string &)
{
    WriteLog("CHalvickDlg::OnEvent_Tellane_CTC() not handled yet. sCaller=%s, sCallee=%s, sResult=%s, sMiSeqno=%s",
             sCaller.c_str(), sCallee.c_str(), sResult.c_str(), sMiSeqno.c_str());
}

void CTellaneService::OnMMS(const std::string &sCaller, const std::string &sCallee, const std::string &,
                            const std::string &sSlSeqno, int16_t nType, const std::string &sResult, int16_t nMode)
{
    // The message text is the user's correspondence; it stays out of the log.
    WriteLog("CHalvickDlg::OnEvent_Tellane_MMS() not handled yet. sCaller=%s, sCallee=%s, sSlSeqno=%s, nType=%d, "
             "sResult=%s, nMode=%d",
             sCaller.c_str(), sCallee.c_str(), sSlSeqno.c_str(), nType, sResult.c_str(), nMode);
}

void CTellaneService::OnCallTerminate(const std::string &sDBID, int16_t nMode, int32_t nTime)
{
    WriteLog("CHalvickDlg::OnEvent_Tellane_CallTerminate() not handled yet. sDBID=%s, nMode=%d, nTime=%d",
             sDBID.c_str(), nMode, nTime);
}

void CTellaneService::OnRecord(const std::string &sDBID, const std::string &sCaller, const std::string &sCallee,
                               int32_t nResult, int32_t nSource, const std::string &)
{
    WriteLog("CHalvickDlg::OnEvent_Tellane_Record() not handled yet. sDBID=%s, sCaller=%s, sCallee=%s, nResult=%d, "
             "nSource=%d",
             sDBID.c_str(), sCaller.c_str(), sCallee.c_str(), nResult, nSource);
}

void CTellaneService::OnDTC(const std::string &sDBID, const std::string &sCaller, const std::string &sCallee,
                            int32_t nResult, const std::string &sCallId, const std::string &)
{
    WriteLog("CHalvickDlg::OnEvent_Tellane_DTC() not handled yet. sDBID=%s, sCaller=%s, sCallee=%s, nResult=%d, "
             "sCallId=%s",
             sDBID.c_str(), sCaller.c_str(), sCallee.c_str(), nResult, sCallId.c_str());
}

void CTellaneService::OnSyncRecord(int32_t nMode, const std::string &sDBID, int32_t nID, const std::string &sBeginTime,
                                   const std::string &sEndTime, int32_t nSource, const std::string &sEventData)
{
    m_recordService.OnEvent_Tellane_SyncRecord(nMode, sDBID, nID, sBeginTime, sEndTime, nSource, sEventData);
}

void CTellaneService::OnV2Summary(const std::string &sDBID, const HVDObject &)
{
    WriteLog("CHalvickDlg::OnEvent_Tellane_V2Summary() not handled yet. sDBID=%s", sDBID.c_str());
}

void CTellaneService::OnV2CallTerminate(const std::string &sDBID, const std::string &sCallId, const HVDObject &)
{
    WriteLog("CHalvickDlg::OnEvent_Tellane_V2CallTerminate() not handled yet. sDBID=%s, sCallId=%s", sDBID.c_str(),
             sCallId.c_str());
}

void CTellaneService::OnV2CallTerminateExtend(const std::string &sDBID, const std::string &sCallId, int32_t nRet,
                                              const HVDObject &)
{
    WriteLog("CHalvickDlg::OnEvent_Tellane_V2CallTerminateExtend() not handled yet. sDBID=%s, sCallId=%s, nRet=%d",
             sDBID.c_str(), sCallId.c_str(), nRet);
}

// The call, message and recording events: each goes to the handler that
// owns its concern.
#include "CTellaneService.h"

// Routes the call, message and recording events to the handlers that act on them. Call progress,
// call end, recording results and summaries go to m_pCallEvents, messages to m_pSmsEvents, and
// recording sync to m_recordService. The methods here hold no state and judge no result, so a
// failed result reaches its handler like a good one. Both pointers must be set before the first
// event arrives.
void CTellaneService::OnCID(const std::string &sCaller, const std::string &sCallee, const std::string &sResult,
                            const std::string &sClSeqno, const std::string &sEventData)
{
    m_pCallEvents->OnEvent_Tellane_CID(sCaller, sCallee, sResult, sClSeqno, sEventData);
}

void CTellaneService::OnCTC(const std::string &sCaller, const std::string &sCallee, const std::string &sResult,
                            const std::string &sMiSeqno, const std::string &sEventData)
{
    m_pCallEvents->OnEvent_Tellane_CTC(sCaller, sCallee, sResult, sMiSeqno, sEventData);
}

void CTellaneService::OnMMS(const std::string &sCaller, const std::string &sCallee, const std::string &sMessage,
                            const std::string &sSlSeqno, int16_t nType, const std::string &sResult, int16_t nMode)
{
    // nType and nMode share one type, so swapping them would still compile; the order has to match
    // the handler's.
    m_pSmsEvents->OnEvent_Tellane_MMS(sCaller, sCallee, sMessage, sSlSeqno, nType, sResult, nMode);
}

void CTellaneService::OnCallTerminate(const std::string &sDBID, int16_t nMode, int32_t nTime)
{
    m_pCallEvents->OnEvent_Tellane_CallTerminate(sDBID, nMode, nTime);
}

void CTellaneService::OnRecord(const std::string &sDBID, const std::string &sCaller, const std::string &sCallee,
                               int32_t nResult, int32_t nSource, const std::string &sEventData)
{
    m_pCallEvents->OnEvent_Tellane_Record(sDBID, sCaller, sCallee, nResult, nSource, sEventData);
}

void CTellaneService::OnDTC(const std::string &sDBID, const std::string &sCaller, const std::string &sCallee,
                            int32_t nResult, const std::string &sCallId, const std::string &sEventData)
{
    m_pCallEvents->OnEvent_Tellane_DTC(sDBID, sCaller, sCallee, nResult, sCallId, sEventData);
}

void CTellaneService::OnSyncRecord(int32_t nMode, const std::string &sDBID, int32_t nID, const std::string &sBeginTime,
                                   const std::string &sEndTime, int32_t nSource, const std::string &sEventData)
{
    // Unlike OnRecord, this goes to the record service and not to the call events.
    m_recordService.OnEvent_Tellane_SyncRecord(nMode, sDBID, nID, sBeginTime, sEndTime, nSource, sEventData);
}

// The data object is dropped and only the ID goes on, so the handler cannot rely on the event for
// the summary's content.
void CTellaneService::OnV2Summary(const std::string &sDBID, const HVDObject &)
{
    m_pCallEvents->OnEvent_Tellane_V2Summary(sDBID);
}

void CTellaneService::OnV2CallTerminate(const std::string &sDBID, const std::string &sCallId, const HVDObject &data)
{
    m_pCallEvents->OnEvent_Tellane_V2CallTerminate(sDBID, sCallId, data);
}

void CTellaneService::OnV2CallTerminateExtend(const std::string &sDBID, const std::string &sCallId, int32_t nRet,
                                              const HVDObject &data)
{
    // nRet travels unchecked beside data, so it is for the handler to look at the result before it
    // reads the object.
    m_pCallEvents->OnEvent_Tellane_V2CallTerminateExtend(sDBID, sCallId, nRet, data);
}

/*
 * Turns each callback of the control into a stored event. Every method hands its arguments to
 * MakeTellaneEvent, with the matching ITellaneEvents member as template argument, and appends the
 * result to m_events. The list therefore keeps the order of the calls, and nothing is passed on or
 * interpreted here. No lock is taken, so calls from several threads, or reading the list during a
 * call, need a guard outside. In each method the member named must be the method's own and the
 * arguments must stay in declared order.
 */
#include "CTellaneEventRecorder.h"

// The result is stored whatever its value, so a failed connection leaves an event just as a
// successful one does.
void CTellaneEventRecorder::OnConnect(int32_t nResult)
{
    m_events.push_back(MakeTellaneEvent<&ITellaneEvents::OnConnect>(nResult));
}

// Takes the same types in the same order as OnCTC, so only the member named in the template
// argument keeps the two kinds apart. A wrong name copied from one to the other would still
// compile.
void CTellaneEventRecorder::OnCID(const std::string &sCaller, const std::string &sCallee, const std::string &sResult,
                                  const std::string &sClSeqno, const std::string &sEventData)
{
    m_events.push_back(MakeTellaneEvent<&ITellaneEvents::OnCID>(sCaller, sCallee, sResult, sClSeqno, sEventData));
}

void CTellaneEventRecorder::OnCTC(const std::string &sCaller, const std::string &sCallee, const std::string &sResult,
                                  const std::string &sMiSeqno, const std::string &sEventData)
{
    m_events.push_back(MakeTellaneEvent<&ITellaneEvents::OnCTC>(sCaller, sCallee, sResult, sMiSeqno, sEventData));
}

// Has the same single number as OnConnect; again the member named is all that tells the two events
// apart.
void CTellaneEventRecorder::OnLogin(int32_t nResult)
{
    m_events.push_back(MakeTellaneEvent<&ITellaneEvents::OnLogin>(nResult));
}

// The result comes last here, after sCallBackID, while OnCID and OnCTC have it third. All four
// arguments are strings, so the compiler would not notice a swap.
void CTellaneEventRecorder::OnCON(const std::string &sCaller, const std::string &sCallee,
                                  const std::string &sCallBackID, const std::string &sResult)
{
    m_events.push_back(MakeTellaneEvent<&ITellaneEvents::OnCON>(sCaller, sCallee, sCallBackID, sResult));
}

// Two numbers are followed by ten strings. The neighbours sCmSeqno and sClSeqno differ by one
// letter and are easily exchanged without an error.
void CTellaneEventRecorder::OnSyncCallMemo(int32_t nMode, int16_t nCmType, const std::string &sCmSeqno,
                                           const std::string &sClSeqno, const std::string &sCaller,
                                           const std::string &sCallee, const std::string &sCallName,
                                           const std::string &sCallGroup, const std::string &sProgGroup,
                                           const std::string &sMemo, const std::string &sIDate,
                                           const std::string &sUDate)
{
    m_events.push_back(MakeTellaneEvent<&ITellaneEvents::OnSyncCallMemo>(nMode, nCmType, sCmSeqno, sClSeqno, sCaller,
                                                                         sCallee, sCallName, sCallGroup, sProgGroup,
                                                                         sMemo, sIDate, sUDate));
}

// The name comes before the two sequence numbers here, whereas OnSyncAddressData has the sequence
// numbers first. In both, the parent's number precedes the entry's own.
void CTellaneEventRecorder::OnSyncAddressGroup(int32_t nMode, int16_t nAgType, const std::string &sAgName,
                                               const std::string &sAgParentSeqno, const std::string &sAgSeqno,
                                               const std::string &sIDate, const std::string &sUDate)
{
    m_events.push_back(MakeTellaneEvent<&ITellaneEvents::OnSyncAddressGroup>(nMode, nAgType, sAgName, sAgParentSeqno,
                                                                             sAgSeqno, sIDate, sUDate));
}

// With 23 arguments, 21 of them strings in a row, the order is the only thing that gives a value
// its meaning. When the interface changes, compare this call with the declaration one argument at
// a time.
void CTellaneEventRecorder::OnSyncAddressData(int32_t nMode, int16_t nAdType, const std::string &sAdParentSeqno,
                                              const std::string &sAdSeqno, const std::string &sAdName,
                                              const std::string &sAdMNumber, const std::string &sAdONumber,
                                              const std::string &sAdHNumber, const std::string &sAdFNumber,
                                              const std::string &sAdCompany, const std::string &sAdTeam,
                                              const std::string &sAdTitle, const std::string &sAdBusiness,
                                              const std::string &sAdZipCode, const std::string &sAdAddress,
                                              const std::string &sAdEmail, const std::string &sAdMemo,
                                              const std::string &sAdBirthDay, const std::string &sAdBirthType,
                                              const std::string &sNgName, const std::string &sAdMetChance,
                                              const std::string &sAdKeyman, const std::string &sAdFavorite)
{
    m_events.push_back(MakeTellaneEvent<&ITellaneEvents::OnSyncAddressData>(
        nMode, nAdType, sAdParentSeqno, sAdSeqno, sAdName, sAdMNumber, sAdONumber, sAdHNumber, sAdFNumber, sAdCompany,
        sAdTeam, sAdTitle, sAdBusiness, sAdZipCode, sAdAddress, sAdEmail, sAdMemo, sAdBirthDay, sAdBirthType, sNgName,
        sAdMetChance, sAdKeyman, sAdFavorite));
}

// The first number has 32 bits and the other two have 16. The widths follow the interface's
// signature, so change them there and here together.
void CTellaneEventRecorder::OnAddinCall(int32_t nSelectType, int16_t nAddinType, int16_t nCount)
{
    m_events.push_back(MakeTellaneEvent<&ITellaneEvents::OnAddinCall>(nSelectType, nAddinType, nCount));
}

// The page count has 16 bits here, but 32 in the two detail events below.
void CTellaneEventRecorder::OnFaxRecv(int32_t nMsgID, const std::string &sSendFaxNum, const std::string &sRecvFaxNum,
                                      const std::string &sRecvTime, int16_t nPageCount)
{
    m_events.push_back(
        MakeTellaneEvent<&ITellaneEvents::OnFaxRecv>(nMsgID, sSendFaxNum, sRecvFaxNum, sRecvTime, nPageCount));
}

// Shares its list of types with OnFaxRecvDetail. The second argument is nJobType here and nMbnNo
// there, and the fifth is sFaxAddr here and sSenderAddr there, so code that reads the stored
// arguments by position must look at the kind of event first.
void CTellaneEventRecorder::OnFaxSendDetail(int16_t nRetCode, int32_t nJobType, int32_t nJobID, int32_t nSubJobID,
                                            const std::string &sFaxAddr, const std::string &sStartTime,
                                            const std::string &sEndTime, int32_t nDuration, int32_t nPages,
                                            const std::string &sRecvFile)
{
    m_events.push_back(MakeTellaneEvent<&ITellaneEvents::OnFaxSendDetail>(
        nRetCode, nJobType, nJobID, nSubJobID, sFaxAddr, sStartTime, sEndTime, nDuration, nPages, sRecvFile));
}

void CTellaneEventRecorder::OnFaxRecvDetail(int16_t nRetCode, int32_t nMbnNo, int32_t nJobID, int32_t nSubJobID,
                                            const std::string &sSenderAddr, const std::string &sStartTime,
                                            const std::string &sEndTime, int32_t nDuration, int32_t nPages,
                                            const std::string &sRecvFile)
{
    m_events.push_back(MakeTellaneEvent<&ITellaneEvents::OnFaxRecvDetail>(
        nRetCode, nMbnNo, nJobID, nSubJobID, sSenderAddr, sStartTime, sEndTime, nDuration, nPages, sRecvFile));
}

void CTellaneEventRecorder::OnChangePasswd(const std::string &sPasswd)
{
    m_events.push_back(MakeTellaneEvent<&ITellaneEvents::OnChangePasswd>(sPasswd));
}

// The two 16-bit numbers are not neighbours: sResult stands between nType and nMode.
void CTellaneEventRecorder::OnMMS(const std::string &sCaller, const std::string &sCallee, const std::string &sMessage,
                                  const std::string &sSlSeqno, int16_t nType, const std::string &sResult, int16_t nMode)
{
    m_events.push_back(
        MakeTellaneEvent<&ITellaneEvents::OnMMS>(sCaller, sCallee, sMessage, sSlSeqno, nType, sResult, nMode));
}

void CTellaneEventRecorder::OnCallTerminate(const std::string &sDBID, int16_t nMode, int32_t nTime)
{
    m_events.push_back(MakeTellaneEvent<&ITellaneEvents::OnCallTerminate>(sDBID, nMode, nTime));
}

// Differs from OnDTC only in the fifth argument, which is the number nSource here and the string
// sCallId there.
void CTellaneEventRecorder::OnRecord(const std::string &sDBID, const std::string &sCaller, const std::string &sCallee,
                                     int32_t nResult, int32_t nSource, const std::string &sEventData)
{
    m_events.push_back(
        MakeTellaneEvent<&ITellaneEvents::OnRecord>(sDBID, sCaller, sCallee, nResult, nSource, sEventData));
}

void CTellaneEventRecorder::OnDTC(const std::string &sDBID, const std::string &sCaller, const std::string &sCallee,
                                  int32_t nResult, const std::string &sCallId, const std::string &sEventData)
{
    m_events.push_back(MakeTellaneEvent<&ITellaneEvents::OnDTC>(sDBID, sCaller, sCallee, nResult, sCallId, sEventData));
}

// The mode comes first and sDBID second, unlike OnRecord, which starts with sDBID.
void CTellaneEventRecorder::OnSyncRecord(int32_t nMode, const std::string &sDBID, int32_t nID,
                                         const std::string &sBeginTime, const std::string &sEndTime, int32_t nSource,
                                         const std::string &sEventData)
{
    m_events.push_back(
        MakeTellaneEvent<&ITellaneEvents::OnSyncRecord>(nMode, sDBID, nID, sBeginTime, sEndTime, nSource, sEventData));
}

// This and the next two events carry an HVDObject as their last argument beside the plain strings
// and numbers. It is handed on whole, without looking at its fields.
void CTellaneEventRecorder::OnV2Summary(const std::string &sDBID, const HVDObject &summary)
{
    m_events.push_back(MakeTellaneEvent<&ITellaneEvents::OnV2Summary>(sDBID, summary));
}

void CTellaneEventRecorder::OnV2CallTerminate(const std::string &sDBID, const std::string &sCallId,
                                              const HVDObject &data)
{
    m_events.push_back(MakeTellaneEvent<&ITellaneEvents::OnV2CallTerminate>(sDBID, sCallId, data));
}

// Adds nRet to the arguments of OnV2CallTerminate, placed before the data and not at the end.
void CTellaneEventRecorder::OnV2CallTerminateExtend(const std::string &sDBID, const std::string &sCallId, int32_t nRet,
                                                    const HVDObject &data)
{
    m_events.push_back(MakeTellaneEvent<&ITellaneEvents::OnV2CallTerminateExtend>(sDBID, sCallId, nRet, data));
}

// An ITellaneEvents sink that keeps every delivered event as data, in order;
// for tests that check what reached the main thread.
#pragma once

#include "ITellaneEvents.h"
#include "TellaneEvents.h"

#include <vector>

// Turns each ITellaneEvents callback into an entry of one shared vector, so a test can compare
// deliveries of different kinds as a single sequence. The class holds no lock: deliver to it and
// read it on the same thread, as a test does when it pumps the dispatcher itself and then looks at
// Events().
class CTellaneEventRecorder : public ITellaneEvents {
public:
    // Returns the live vector, not a snapshot. Later deliveries and Clear() change what the
    // reference shows and can invalidate iterators or element references taken from it, so copy
    // the vector to compare two moments.
    const std::vector<TellaneEvent> &Events() const { return m_events; }
    // Lets one recorder serve several phases of a test. References to elements obtained through
    // Events() dangle afterwards.
    void Clear() { m_events.clear(); }

    // Has the same signature as OnLogin, so the number alone does not tell the two events apart.
    void OnConnect(int32_t nResult) override;
    void OnCID(const std::string &sCaller, const std::string &sCallee, const std::string &sResult,
               const std::string &sClSeqno, const std::string &sEventData) override;
    void OnCTC(const std::string &sCaller, const std::string &sCallee, const std::string &sResult,
               const std::string &sMiSeqno, const std::string &sEventData) override;
    void OnLogin(int32_t nResult) override;
    // Unlike OnCID and OnCTC, the result comes last here, after the callback id, and there is no
    // event data.
    void OnCON(const std::string &sCaller, const std::string &sCallee, const std::string &sCallBackID,
               const std::string &sResult) override;
    void OnSyncCallMemo(int32_t nMode, int16_t nCmType, const std::string &sCmSeqno, const std::string &sClSeqno,
                        const std::string &sCaller, const std::string &sCallee, const std::string &sCallName,
                        const std::string &sCallGroup, const std::string &sProgGroup, const std::string &sMemo,
                        const std::string &sIDate, const std::string &sUDate) override;
    // The order is name, parent, own number. OnSyncAddressData puts parent and own number before
    // the name, and since all three are strings the compiler does not notice a swap.
    void OnSyncAddressGroup(int32_t nMode, int16_t nAgType, const std::string &sAgName,
                            const std::string &sAgParentSeqno, const std::string &sAgSeqno, const std::string &sIDate,
                            const std::string &sUDate) override;
    // 21 of the 23 parameters are strings in a row, so an expected event has to be written in
    // exactly this order.
    void OnSyncAddressData(int32_t nMode, int16_t nAdType, const std::string &sAdParentSeqno,
                           const std::string &sAdSeqno, const std::string &sAdName, const std::string &sAdMNumber,
                           const std::string &sAdONumber, const std::string &sAdHNumber, const std::string &sAdFNumber,
                           const std::string &sAdCompany, const std::string &sAdTeam, const std::string &sAdTitle,
                           const std::string &sAdBusiness, const std::string &sAdZipCode, const std::string &sAdAddress,
                           const std::string &sAdEmail, const std::string &sAdMemo, const std::string &sAdBirthDay,
                           const std::string &sAdBirthType, const std::string &sNgName, const std::string &sAdMetChance,
                           const std::string &sAdKeyman, const std::string &sAdFavorite) override;
    void OnAddinCall(int32_t nSelectType, int16_t nAddinType, int16_t nCount) override;
    void OnFaxRecv(int32_t nMsgID, const std::string &sSendFaxNum, const std::string &sRecvFaxNum,
                   const std::string &sRecvTime, int16_t nPageCount) override;
    void OnFaxSendDetail(int16_t nRetCode, int32_t nJobType, int32_t nJobID, int32_t nSubJobID,
                         const std::string &sFaxAddr, const std::string &sStartTime, const std::string &sEndTime,
                         int32_t nDuration, int32_t nPages, const std::string &sRecvFile) override;
    // Matches OnFaxSendDetail type for type; only the meaning of the second number and of the
    // address differs.
    void OnFaxRecvDetail(int16_t nRetCode, int32_t nMbnNo, int32_t nJobID, int32_t nSubJobID,
                         const std::string &sSenderAddr, const std::string &sStartTime, const std::string &sEndTime,
                         int32_t nDuration, int32_t nPages, const std::string &sRecvFile) override;
    void OnChangePasswd(const std::string &sPasswd) override;
    void OnMMS(const std::string &sCaller, const std::string &sCallee, const std::string &sMessage,
               const std::string &sSlSeqno, int16_t nType, const std::string &sResult, int16_t nMode) override;
    void OnCallTerminate(const std::string &sDBID, int16_t nMode, int32_t nTime) override;
    void OnRecord(const std::string &sDBID, const std::string &sCaller, const std::string &sCallee, int32_t nResult,
                  int32_t nSource, const std::string &sEventData) override;
    // Shares its first four parameters with OnRecord, but the fifth is a call id text here and a
    // source number there.
    void OnDTC(const std::string &sDBID, const std::string &sCaller, const std::string &sCallee, int32_t nResult,
               const std::string &sCallId, const std::string &sEventData) override;
    void OnSyncRecord(int32_t nMode, const std::string &sDBID, int32_t nID, const std::string &sBeginTime,
                      const std::string &sEndTime, int32_t nSource, const std::string &sEventData) override;
    void OnV2Summary(const std::string &sDBID, const HVDObject &summary) override;
    void OnV2CallTerminate(const std::string &sDBID, const std::string &sCallId, const HVDObject &data) override;
    // The result number sits between the call id and the data; OnV2CallTerminate has none.
    void OnV2CallTerminateExtend(const std::string &sDBID, const std::string &sCallId, int32_t nRet,
                                 const HVDObject &data) override;

private:
    std::vector<TellaneEvent> m_events;
};

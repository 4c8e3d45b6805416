// The control's 21 events, each with its DISPID's parameters in order (long
// int32_t, short int16_t, text std::string, dispatch HVDObject). Events are
// delivered on the main thread only (see CTellaneEventDispatcher). Texts the
// service sent as null arrive as "".
#pragma once

#include "HVDObject.h"

#include <cstdint>
#include <string>

// Carries what the telephony control reports to the program: one call per event, made on an object
// that the program supplies. The event methods are pure virtual, so a receiver must define all 21,
// with an empty body where an event means nothing to it, or it can't be instantiated. They return
// nothing, so a receiver can't answer through them. Texts and HVDObjects come as const references;
// a receiver that needs one after it has returned must keep its own copy. Many neighbouring
// parameters share a type, so two swapped by mistake still compile: check their order against the
// declaration.
class ITellaneEvents {
public:
    // Virtual, so that deleting a receiver through a pointer to this interface runs the receiver's
    // own destructor; without it that delete would be undefined behaviour. Mind the types when
    // overriding the events below, as like names don't share one: sResult is a text in OnCID,
    // OnCTC, OnCON and OnMMS, but nResult is an int32_t in OnConnect, OnLogin, OnRecord and OnDTC,
    // and nMode is an int32_t in the OnSync methods but an int16_t in OnMMS and OnCallTerminate. A
    // method written with the wrong width hides the event instead of overriding it; the override
    // keyword makes the compiler report that.
    virtual ~ITellaneEvents() = default;

    // 1: 1 connected, 2 connect failed, 0 not connected (after 1: the link was lost).
    virtual void OnConnect(int32_t nResult) = 0;
    // 2
    virtual void OnCID(const std::string &sCaller, const std::string &sCallee, const std::string &sResult,
                       const std::string &sClSeqno, const std::string &sEventData) = 0;
    // 4
    virtual void OnCTC(const std::string &sCaller, const std::string &sCallee, const std::string &sResult,
                       const std::string &sMiSeqno, const std::string &sEventData) = 0;
    // 5: 200 logged in, 300 logged out, 400 forced out, 401 key blocked.
    virtual void OnLogin(int32_t nResult) = 0;
    // 6
    virtual void OnCON(const std::string &sCaller, const std::string &sCallee, const std::string &sCallBackID,
                       const std::string &sResult) = 0;
    // 9
    virtual void OnSyncCallMemo(int32_t nMode, int16_t nCmType, const std::string &sCmSeqno,
                                const std::string &sClSeqno, const std::string &sCaller, const std::string &sCallee,
                                const std::string &sCallName, const std::string &sCallGroup,
                                const std::string &sProgGroup, const std::string &sMemo, const std::string &sIDate,
                                const std::string &sUDate) = 0;
    // 10
    virtual void OnSyncAddressGroup(int32_t nMode, int16_t nAgType, const std::string &sAgName,
                                    const std::string &sAgParentSeqno, const std::string &sAgSeqno,
                                    const std::string &sIDate, const std::string &sUDate) = 0;
    // 11
    virtual void
    OnSyncAddressData(int32_t nMode, int16_t nAdType, const std::string &sAdParentSeqno, const std::string &sAdSeqno,
                      const std::string &sAdName, const std::string &sAdMNumber, const std::string &sAdONumber,
                      const std::string &sAdHNumber, const std::string &sAdFNumber, const std::string &sAdCompany,
                      const std::string &sAdTeam, const std::string &sAdTitle, const std::string &sAdBusiness,
                      const std::string &sAdZipCode, const std::string &sAdAddress, const std::string &sAdEmail,
                      const std::string &sAdMemo, const std::string &sAdBirthDay, const std::string &sAdBirthType,
                      const std::string &sNgName, const std::string &sAdMetChance, const std::string &sAdKeyman,
                      const std::string &sAdFavorite) = 0;
    // 12
    virtual void OnAddinCall(int32_t nSelectType, int16_t nAddinType, int16_t nCount) = 0;
    // 13
    virtual void OnFaxRecv(int32_t nMsgID, const std::string &sSendFaxNum, const std::string &sRecvFaxNum,
                           const std::string &sRecvTime, int16_t nPageCount) = 0;
    // 14
    virtual void OnFaxSendDetail(int16_t nRetCode, int32_t nJobType, int32_t nJobID, int32_t nSubJobID,
                                 const std::string &sFaxAddr, const std::string &sStartTime,
                                 const std::string &sEndTime, int32_t nDuration, int32_t nPages,
                                 const std::string &sRecvFile) = 0;
    // 15
    virtual void OnFaxRecvDetail(int16_t nRetCode, int32_t nMbnNo, int32_t nJobID, int32_t nSubJobID,
                                 const std::string &sSenderAddr, const std::string &sStartTime,
                                 const std::string &sEndTime, int32_t nDuration, int32_t nPages,
                                 const std::string &sRecvFile) = 0;
    // 16
    virtual void OnChangePasswd(const std::string &sPasswd) = 0;
    // 17: nType 1 short, 2 long or multimedia; nMode 1 sent, 2 received.
    virtual void OnMMS(const std::string &sCaller, const std::string &sCallee, const std::string &sMessage,
                       const std::string &sSlSeqno, int16_t nType, const std::string &sResult, int16_t nMode) = 0;
    // 18
    virtual void OnCallTerminate(const std::string &sDBID, int16_t nMode, int32_t nTime) = 0;
    // 19
    virtual void OnRecord(const std::string &sDBID, const std::string &sCaller, const std::string &sCallee,
                          int32_t nResult, int32_t nSource, const std::string &sEventData) = 0;
    // 20
    virtual void OnDTC(const std::string &sDBID, const std::string &sCaller, const std::string &sCallee,
                       int32_t nResult, const std::string &sCallId, const std::string &sEventData) = 0;
    // 21
    virtual void OnSyncRecord(int32_t nMode, const std::string &sDBID, int32_t nID, const std::string &sBeginTime,
                              const std::string &sEndTime, int32_t nSource, const std::string &sEventData) = 0;
    // 27
    virtual void OnV2Summary(const std::string &sDBID, const HVDObject &summary) = 0;
    // 28
    virtual void OnV2CallTerminate(const std::string &sDBID, const std::string &sCallId, const HVDObject &data) = 0;
    // 29
    virtual void OnV2CallTerminateExtend(const std::string &sDBID, const std::string &sCallId, int32_t nRet,
                                         const HVDObject &data) = 0;
};

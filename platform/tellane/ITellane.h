// The operator control as the program calls it: the control's methods with
// their names and argument kinds. A status result of 200 means success; after
// any other result GetLastResult gives the detail of the failure on the
// calling thread. Calls are synchronous and come from the main thread and the
// recording download thread; every implementation is safe for that.
//
// Failures of the call itself (the service cannot be reached, or its answer
// cannot be used): a status method returns the detail code (TellaneResult.h)
// unless its descriptor names another value, a text method "", a list method
// no data; GetLastResult then gives the detail code.
#pragma once

#include "TellaneValue.h"

#include <cstdint>
#include <optional>
#include <string>

class ITellane {
public:
    virtual ~ITellane() = default;

    // 1: starts a login; 200 accepted (the Login event confirms it).
    virtual int32_t Login(int32_t nServerType, const std::string &strAuthKey, const std::string &strUserID,
                          const std::string &strUserPassword) = 0;
    // 2: ends the login held at another PC and logs in here; 200 on success.
    virtual int32_t LoginKickOut() = 0;
    // 3
    virtual void Logout() = 0;
    // 6: the user's lines (HVDUserPhoneData); no data or empty when none.
    virtual HVDList GetUserPhoneList() = 0;
    // 7: calls that reached the user's lines while logged out (HVDCallData).
    virtual HVDList GetAbsenceCallList() = 0;
    // 8: messages that arrived while logged out (HVDSmsData).
    virtual HVDList GetAbsenceSmsList() = 0;
    // 17: the path of the loaded control module.
    virtual std::string GetModulePath() = 0;
    // 18: a shared memo for a call; the new memo's number as decimal text.
    virtual std::string NewCallMemo(int16_t nMemoType, const std::string &strCallLogNo, const std::string &strTitle,
                                    const std::string &strGroup, const std::string &strProgress,
                                    const std::string &strMemo) = 0;
    // 19: 200 request accepted, 0 no such memo.
    virtual int32_t EditCallMemo(int16_t nMemoType, const std::string &strCallMemoNo, const std::string &strTitle,
                                 const std::string &strGroup, const std::string &strProgress,
                                 const std::string &strMemo) = 0;
    // 20: 200 request accepted, 0 no such memo.
    virtual int32_t DelCallMemo(int16_t nMemoType, const std::string &strCallMemoNo) = 0;
    // 34: a page of the call history, newest first (HVDCallData).
    virtual HVDList GetCallList(int16_t nCallKind, int32_t nStartIdx, int32_t nCount) = 0;
    // 36, 37: the number of calls or messages of a kind; 0 when the call failed
    // (GetLastResult then tells a failure from an empty history).
    virtual int32_t GetCallCount(int16_t nCallKind) = 0;
    virtual int32_t GetSmsCount(int16_t nSmsKind) = 0;
    // 38: one call with its caller information (HVDCallData); nullopt for no answer.
    virtual std::optional<HVDObject> GetCall(const std::string &strCallLogNo) = 0;
    // 40: a page of the call memos of a type (HVDCallMemoData).
    virtual HVDList GetCallMemoList(int16_t nMemoType, int32_t nStartIdx, int32_t nCount) = 0;
    // 41: the number of call memos of a type; 0 when the call failed.
    virtual int32_t GetCallMemoCount(int16_t nMemoType) = 0;
    // 42: one call memo (HVDCallMemoData); nullopt for no answer.
    virtual std::optional<HVDObject> GetCallMemo(int16_t nMemoType, const std::string &strCallMemoNo) = 0;
    // 46, 47: deletes a message or a call on the service; 200 done.
    virtual int32_t DelSms(const std::string &strSmsLogNo) = 0;
    virtual int32_t DelCall(const std::string &strCallLogNo) = 0;
    // 48: asks for a new line.
    virtual int32_t LineJoin(const std::string &strAuthKey) = 0;
    // 71: the control's own password-recovery window.
    virtual void FindPasswdEx(int32_t nType) = 0;
    // 72: the control's own sign-up window.
    virtual void UserJoinEx(int32_t nType) = 0;
    // 78: forwarding or absence announcement of a line; 200 accepted.
    virtual int32_t SetLineState(const std::string &strPhone, int16_t nState, const std::string &strForwardPhone) = 0;
    // 83: one environment value, e.g. ("AUTH", "SEQNO").
    virtual std::string GetEnv(const std::string &strSection, const std::string &strKey) = 0;
    // 87: address-book feature bits (1 shared, 2 company, 4 personal backup).
    virtual int32_t GetAddressbookAuth() = 0;
    // 103
    virtual int32_t ChangePasswdRequest(const std::string &strOldPasswd, const std::string &strNewPasswd) = 0;
    // 104
    virtual int32_t ChangePasswdLater() = 0;
    // 107: deletes a call's recording on the service; 200 done.
    virtual int32_t DelRecord(const std::string &strCallLogNo) = 0;
    // 120: thank-you templates (HVDValueData with texts "subject", "body").
    virtual HVDList GetSmsThankList() = 0;
    // 121: the detail of the last call made on this thread.
    virtual int32_t GetLastResult() = 0;
    // 127: call-end announcements of a line (HVDValueData with "id", "text").
    virtual HVDList GetCallTerminateMent(const std::string &strSvcNum) = 0;
};

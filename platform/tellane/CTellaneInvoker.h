// What both implementations of ITellane share: each typed method is one line
// over the generic Call, which checks the arguments against the method's
// kinds, sends the call through the implementation's Invoke, keeps the last
// result per calling thread, and turns the answer into the method's result
// kind (a wrong kind is a failed call with kTellaneErrBadReply and a WARN).
#pragma once

#include "ITellane.h"
#include "TellaneLog.h"
#include "TellaneMethods.h"
#include "TellaneResult.h"
#include "TellaneValue.h"

#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

// One call's outcome, as an implementation reports it.
struct TellaneReply {
    // False when the call itself failed; lastResult is then the detail code.
    bool delivered = true;
    TellaneValue result;
    int32_t lastResult = kTellaneResultOk;
};

class CTellaneInvoker : public ITellane {
public:
    explicit CTellaneInvoker(TellaneLogHook log) : m_log(std::move(log)) {}

    // The generic call under every typed method; later methods and tools use
    // it directly.
    TellaneReply Call(const TellaneMethod &method, const std::vector<TellaneArg> &args);

    int32_t Login(int32_t nServerType, const std::string &strAuthKey, const std::string &strUserID,
                  const std::string &strUserPassword) override;
    int32_t LoginKickOut() override;
    void Logout() override;
    HVDList GetUserPhoneList() override;
    HVDList GetAbsenceCallList() override;
    HVDList GetAbsenceSmsList() override;
    std::string GetModulePath() override;
    std::string NewCallMemo(int16_t nMemoType, const std::string &strCallLogNo, const std::string &strTitle,
                            const std::string &strGroup, const std::string &strProgress,
                            const std::string &strMemo) override;
    int32_t EditCallMemo(int16_t nMemoType, const std::string &strCallMemoNo, const std::string &strTitle,
                         const std::string &strGroup, const std::string &strProgress,
                         const std::string &strMemo) override;
    int32_t DelCallMemo(int16_t nMemoType, const std::string &strCallMemoNo) override;
    HVDList GetCallList(int16_t nCallKind, int32_t nStartIdx, int32_t nCount) override;
    int32_t GetCallCount(int16_t nCallKind) override;
    int32_t GetSmsCount(int16_t nSmsKind) override;
    std::optional<HVDObject> GetCall(const std::string &strCallLogNo) override;
    HVDList GetCallMemoList(int16_t nMemoType, int32_t nStartIdx, int32_t nCount) override;
    int32_t GetCallMemoCount(int16_t nMemoType) override;
    std::optional<HVDObject> GetCallMemo(int16_t nMemoType, const std::string &strCallMemoNo) override;
    int32_t DelSms(const std::string &strSmsLogNo) override;
    int32_t DelCall(const std::string &strCallLogNo) override;
    int32_t LineJoin(const std::string &strAuthKey) override;
    void FindPasswdEx(int32_t nType) override;
    void UserJoinEx(int32_t nType) override;
    int32_t SetLineState(const std::string &strPhone, int16_t nState, const std::string &strForwardPhone) override;
    std::string GetEnv(const std::string &strSection, const std::string &strKey) override;
    int32_t GetAddressbookAuth() override;
    int32_t ChangePasswdRequest(const std::string &strOldPasswd, const std::string &strNewPasswd) override;
    int32_t ChangePasswdLater() override;
    int32_t DelRecord(const std::string &strCallLogNo) override;
    HVDList GetSmsThankList() override;
    int32_t GetLastResult() override;
    HVDList GetCallTerminateMent(const std::string &strSvcNum) override;

protected:
    // Sends one call whose arguments already match the method's kinds. Called
    // from any caller's thread.
    virtual TellaneReply Invoke(const TellaneMethod &method, const std::vector<TellaneArg> &args) = 0;

    const TellaneLogHook &LogHook() const { return m_log; }

private:
    int32_t CallLong(const TellaneMethod &method, const std::vector<TellaneArg> &args);
    std::string CallText(const TellaneMethod &method, const std::vector<TellaneArg> &args);
    HVDList CallList(const TellaneMethod &method, const std::vector<TellaneArg> &args);
    std::optional<HVDObject> CallObject(const TellaneMethod &method, const std::vector<TellaneArg> &args);
    void CallNone(const TellaneMethod &method, const std::vector<TellaneArg> &args);
    void WarnBadReply(const TellaneMethod &method, const char *problem);
    void SetLastResult(int32_t value);

    TellaneLogHook m_log;
    // Per thread, so the download thread's calls never replace the detail that
    // the main thread is about to read (and the other way round).
    std::mutex m_lastResultMutex;
    std::unordered_map<std::thread::id, int32_t> m_lastResult;
};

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
    // Stays default-constructed in the replies CTellaneSim makes for a call it refused or got no
    // answer to, so delivered has to be looked at before this.
    TellaneValue result;
    // Starts as success, so an implementation that sets delivered to false must fill this in as
    // well. CTellaneSim pairs false with kTellaneErrRejected for an oversized request and with
    // kTellaneErrLinkDown for one without an answer.
    int32_t lastResult = kTellaneResultOk;
};

// The typed methods end in Invoke, the one pure virtual added here, so an implementation supplies
// the transport and may wrap single methods. CTellaneSim does so for Login and GetMmsData: it
// calls the version of this class, then reads GetLastResult on the same thread. Invoke runs with
// m_callMutex held, and std::mutex is not recursive, so an Invoke must not call a typed method of
// the same object; such follow-up calls belong in the wrapping override, after the base call has
// returned.
class CTellaneInvoker : public ITellane {
public:
    // The hook is taken by value and moved, so the object keeps its own for as long as it lives.
    explicit CTellaneInvoker(TellaneLogHook log) : m_log(std::move(log)) {}

    // The generic call under every typed method; later methods and tools use
    // it directly.
    TellaneReply Call(const TellaneMethod &method, const std::vector<TellaneArg> &args);
    // Call through InvokeCounting.
    TellaneReply CallCounting(const TellaneMethod &method, const std::vector<TellaneArg> &args,
                              const std::string &strType);

    // A value other than kTellaneResultOk is not always a refusal: kTellaneLoginPasswordChange is
    // an accepted login too, and CTellaneSim refreshes its data file after either.
    int32_t Login(int32_t nServerType, const std::string &strAuthKey, const std::string &strUserID,
                  const std::string &strUserPassword) override;
    int32_t LoginKickOut() override;
    // With no return value, the outcome can be learnt only from GetLastResult on the same thread.
    void Logout() override;
    // A null HVDList is not an empty one. Empty is an answer with no elements; null needs
    // GetLastResult to tell a failed call from a null answer, and must be tested for before the
    // list is dereferenced.
    HVDList GetUserPhoneList() override;
    HVDList GetRecvPhone() override;
    HVDList GetAddressGroupList(int16_t nAgType, const std::string &sAgParentNo) override;
    HVDList GetAddressDataList(int16_t nAgType, const std::string &sAgNo) override;
    // The optional keeps null apart from a count of 0, which a plain number such as GetCallCount's
    // cannot do.
    std::optional<std::size_t> CountAddressDataList(int16_t nAgType, const std::string &sAgNo) override;
    // A string has no null state, so a caller that must tell a failed call from an empty answer
    // has to ask GetLastResult.
    std::string NewAddressData(int16_t nAgType, const std::string &sAgNo, const TellaneAddressFields &f) override;
    int32_t EditAddressData(int16_t nAgType, const std::string &sAgNo, const std::string &sArNo,
                            const TellaneAddressFields &f) override;
    int32_t DelAddressData(int16_t nAgType, const std::string &sAgNo, const std::string &sArNo) override;
    std::string NewAddressGroup(int16_t nAgType, const std::string &sAgName, const std::string &sAgParentNo) override;
    int32_t EditAddressGroup(int16_t nAgType, const std::string &sAgName, const std::string &sAgParentNo,
                             const std::string &sAgNo) override;
    int32_t DelAddressGroup(int16_t nAgType, const std::string &sAgNo) override;
    int32_t CancelReserveSMS(const std::string &strCallerPhone, const std::string &strGroupNo) override;
    HVDList GetSmsList(int16_t nSmsKind, int32_t nStartIdx, int32_t nCount) override;
    std::optional<HVDObject> GetSms(const std::string &strSmsLogNo) override;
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
    // Numbers arrive as text as well. CTellaneSim parses the ones it needs itself and takes text
    // that is not wholly a number as 0.
    std::string GetEnv(const std::string &strSection, const std::string &strKey) override;
    int32_t GetAddressbookAuth() override;
    int32_t ReSyncAddress(int16_t nAgType) override;
    // CTellaneSim replaces this result with the one from its own window when a UI is set and the
    // call succeeded.
    int32_t ShowMyInfo(int32_t nPage, int32_t nReserved) override;
    int32_t SetMainNum(const std::string &strPhone) override;
    int32_t SetSmsThankList(const TellaneThankTemplates &templates) override;
    int32_t SetForwardPhone(const std::string &strPhone, const std::string &strForwardPhone) override;
    // At this level the Path of an element is still the service's path. The override in
    // CTellaneSim turns it into a path on the PC, and into an empty one when the picture cannot be
    // had.
    HVDList GetMmsData(const std::string &strSmsLogNo) override;
    HVDList GetReserveSMS(const std::string &strSmsLogNo) override;
    int32_t ChangePasswdRequest(const std::string &strOldPasswd, const std::string &strNewPasswd) override;
    int32_t ChangePasswdLater() override;
    HVDList GetRecord(const std::string &strCallLogNo) override;
    std::string GetRecordFile(const std::string &strCallLogNo, int32_t nRecordingId) override;
    int32_t EditReserveLMS(const std::string &strCallerPhone, const std::string &strSmsLogNo,
                           const std::string &strMessage, const std::string &strReserveDateTime) override;
    int32_t CancelReserveLMS(const std::string &strCallerPhone, const std::string &strSmsLogNo) override;
    HVDList GetReserveLMS(const std::string &strSmsLogNo) override;
    int32_t EditReserveExSMS(const std::string &strCallerPhone, const std::string &strGroupNo,
                             const std::string &strMessage, const std::string &strReserveDateTime) override;
    int32_t SetBlockList(int16_t nKind, int16_t nMode, const std::string &strUserPhone,
                         const std::string &strBlockPhone) override;
    int32_t DelBlockList(int16_t nKind, int16_t nMode, const std::string &strUserPhone,
                         const std::string &strBlockPhone) override;
    HVDList GetBlockList(int16_t nKind, int16_t nMode, const std::string &strUserPhone) override;
    int32_t DelRecord(const std::string &strCallLogNo) override;
    HVDList GetSmsThankList() override;
    // Ask on the thread that made the call and before it makes another, which would replace the
    // detail. Reading does not use it up: CTellaneSim::MmsDataWithLocalPaths reads it twice after
    // one call.
    int32_t GetLastResult() override;
    HVDList GetRecordText(const std::string &strCallLogNo, int32_t nRecordingId) override;
    HVDList FindRecordText(const std::string &strDateStart, const std::string &strDateEnd, const std::string &strCaller,
                           const std::string &strSvcNumber, const std::string &strKeyword) override;
    HVDList GetRecordSummary(const std::string &strCallLogNo) override;
    int32_t GetRecordSummaryRequest(const std::string &strCallLogNo) override;
    HVDList GetCallTerminateMent(const std::string &strSvcNum) override;
    // nSeconds has 16 bits, and a wider value is narrowed on entry, before the argument check can
    // see it: 70000 arrives as 4464.
    int32_t CallExtend(const std::string &strCallLogNo, const std::string &strCallId, int16_t nCallType,
                       int16_t nSeconds) override;
    int32_t CallTerminateCancel(const std::string &strCallLogNo, const std::string &strCallId,
                                int16_t nCallType) override;
    int32_t CallForceEnd(const std::string &strCallLogNo, const std::string &strCallId, int16_t nCallType,
                         const std::string &strMentId) override;
    int32_t SyncRecordData(const std::string &strSvcNumber) override;
    int32_t RecordStart(const std::string &strSvcNumber, const std::string &strRecordId, int32_t nSource) override;
    int32_t RecordStop(const std::string &strSvcNumber, const std::string &strRecordId, int32_t nSource) override;
    int32_t AddressRemoteBackup(int16_t nAgType) override;
    // Takes a plain object, while AddressRemoteBackupInfo returns an optional one, so that result
    // has to be tested before it is passed on here.
    int32_t AddressRemoteRecover(int16_t nAgType, const HVDObject &backupInfo) override;
    std::optional<HVDObject> AddressRemoteBackupInfo(int16_t nAgType) override;
    // By value, unlike the other text parameters, so a caller that is done with a large document
    // can move it in instead of copying it.
    int32_t AddressXmlImport(int16_t nAgType, std::string sXml) override;
    // Sending and click-to-call.
    int32_t SendCTC(const std::string &strCallerPhone, const std::string &strCalleePhone) override;
    int32_t SetRecvPhone(const std::string &strPhone) override;
    int32_t RemoveAllRecvPhone() override;
    int32_t SendSMS(const std::string &strCallerPhone, const std::string &strReplyPhone,
                    const std::string &strMessage) override;
    // The answer is text, while SendSMS and SendReserveLMS answer with a number, so their test for
    // success does not carry over.
    std::string SendReserveSMS(const std::string &strCallerPhone, const std::string &strReplyPhone,
                               const std::string &strMessage, const std::string &strReserveDateTime) override;
    int32_t SetMmsFile(const std::string &strFilePath) override;
    int32_t RemoveAllMmsFile() override;
    int32_t SendMMS(const std::string &strCallerPhone, const std::string &strReplyPhone,
                    const std::string &strMessage) override;
    int32_t SendReserveLMS(const std::string &strCallerPhone, const std::string &strReplyPhone,
                           const std::string &strMessage, const std::string &strReserveDateTime) override;

protected:
    // Sends one call whose arguments already match the method's kinds. Called
    // from any caller's thread.
    virtual TellaneReply Invoke(const TellaneMethod &method, const std::vector<TellaneArg> &args) = 0;
    // The same, a list result answered as the number of its elements of the
    // type named (a number result), null kept. By default the list is read
    // and counted; an implementation that reads the wire counts as it reads.
    virtual TellaneReply InvokeCounting(const TellaneMethod &method, const std::vector<TellaneArg> &args,
                                        const std::string &strType);

    // A reference into this object, which must not outlive it. A derived constructor may already
    // use it, since the base is complete by then; CTellaneSim hands it to its picture stores that
    // way.
    const TellaneLogHook &LogHook() const { return m_log; }

private:
    // A new typed method must use the helper whose return type fits the result kind of its
    // TellaneMethod. With the wrong one, a good answer is reported as kTellaneErrBadReply.
    int32_t CallLong(const TellaneMethod &method, const std::vector<TellaneArg> &args);
    std::string CallText(const TellaneMethod &method, const std::vector<TellaneArg> &args);
    // Null covers both a null answer and a failed call; only the last result separates them.
    HVDList CallList(const TellaneMethod &method, const std::vector<TellaneArg> &args);
    std::optional<HVDObject> CallObject(const TellaneMethod &method, const std::vector<TellaneArg> &args);
    // Nothing comes back to the caller, so the last result of the thread is the only trace of a
    // failure.
    void CallNone(const TellaneMethod &method, const std::vector<TellaneArg> &args);
    // Call and CallCounting (countType given).
    TellaneReply Send(const TellaneMethod &method, const std::vector<TellaneArg> &args, const std::string *countType);
    void WarnBadReply(const TellaneMethod &method, const char *problem);
    // The value belongs to the thread that runs this, so it has to be called on the thread that
    // will ask for the detail, not on a helper thread.
    void SetLastResult(int32_t value);

    // Used from more than one thread: the worker of CTellaneSim logs through it while callers do
    // the same.
    TellaneLogHook m_log;
    // Held around each Invoke: calls from several threads are serialised.
    std::mutex m_callMutex;
    // Per thread, so the download thread's calls never replace the detail that
    // the main thread is about to read (and the other way round).
    std::mutex m_lastResultMutex;
    // A thread's first entry can rehash the map while another thread looks up its own, so separate
    // keys do not make the lock unnecessary.
    std::unordered_map<std::thread::id, int32_t> m_lastResult;
};

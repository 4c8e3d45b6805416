// The main window's call and message history work on the operator control:
// the absence lists, the call list, detail and memo requests, the seven
// history downloads, the memo requests (new, edit, delete, open the editor),
// the service deletes of calls, recordings and messages, and the line-state
// request. It owns the call-memo synchronisation, which the memo requests
// feed. The operations keep the system's names; their definitions are split:
// CCallLogService_Requests.cpp (reading the control's lists and objects),
// CCallLogService_Downloads.cpp, CCallLogService_Heal.cpp,
// CCallLogService_Memos.cpp, CCallLogService_Delete.cpp.
//
// Main thread only. Every list record belongs to the caller's list.
#pragma once

#include "CCallMemoSync.h"
#include "ICallLogViews.h"
#include "IServiceUi.h"
#include "UnusableAnswerTries.h"
#include "ITellane.h"
#include "call_records.h"
#include "deletes_under_way.h"
#include "sms_records.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CDailyLog;
class CDbTransaction;
class CQDBManager;
class CTellaneService;

// Rows the full downloads and the message download ask for at most.
inline constexpr int kHistoryDownloadLimit = 30000;
// Results of the memo and delete requests.
inline constexpr int kCallLogRequestRefused = -101;
inline constexpr int kCallLogRequestNoLocalNumber = -102;

class CCallLogService {
public:
    // The message list request (message retrieval): a page of the user's
    // messages of a kind, newest first, appended to the list; *pnErrDetail the
    // control's detail when the request itself failed, else 0.
    using SmsListFn =
        std::function<int(int nSmsKind, int nStartIdx, int nCount, CSmsLogTbDataList &list, int *pnErrDetail)>;

    CCallLogService(CTellaneService &owner, ITellane &tellane, IServiceUi &ui, CQDBManager &db, CDailyLog &log);
    CCallLogService(const CCallLogService &) = delete;
    CCallLogService &operator=(const CCallLogService &) = delete;

    // The windows; null returns to the views that only log.
    void SetViews(ICallLogViews *views);
    void SetSmsListSource(SmsListFn fn) { m_smsList = std::move(fn); }
    CCallMemoSync &MemoSync() { return m_memoSync; }

    // ---- absence lists ----
    int Tellane_GetAbsenceCallList(CCallLogTbDataList &list, int *pnErrDetail);
    int Tellane_GetAbsenceSmsList(CSmsLogTbDataList &list, int *pnErrDetail);

    // ---- call and memo requests ----
    // 0 done, -1 no answer, -2 not a call object (the out-values unchanged).
    int Tellane_GetCall(int64_t llCallLogNo, CCallLogTbData &rec, std::string &strCallerInfoCompanyName,
                        std::string &strCallerInfoSpamDesc, int *pnCallerInfoSpamCount, int *pnErrDetail);
    // Always 0; *pnErrDetail is the control's detail when the request itself
    // failed (no answer from the service, or one that cannot be read), else 0.
    int Tellane_GetCallList(int16_t nCallKind, int32_t nStartIdx, int32_t nCount, CCallLogTbDataList &list,
                            int *pnErrDetail);
    int Tellane_GetCallMemoList(int16_t nMemoType, int32_t nStartIdx, int32_t nCount, CCallMemoTbDataList &list,
                                int *pnErrDetail);
    // 0 done, -1 no answer, -2 not a memo object.
    int Tellane_GetCallMemo_Public(int64_t llCallMemoNo, CCallMemoTbData &memo, int *pnErrDetail);

    // ---- downloads ----
    // Each but the first answers whether the service's rows were read and
    // stored whole; a false one left the stored rows as they were. Each also
    // answers true when the service's answer could not be used
    // (ReadAgainMayHelp): that is logged, and reading it again after every
    // outage would only fetch it again, so nothing of it is owed.
    // False when the fetch failed: the calls are then owed (read again once
    // the link is back).
    bool Download_CallLog(int nCallKind, int nCount);
    bool Download_CallLogAll(int nCallKind);
    bool Download_CallLogOffline();
    // A fetch that fails leaves the messages owed to the session's gaps.
    bool Download_SmsLog(int nSmsKind, int nCount);
    bool Download_SmsLogAll(int nSmsKind);
    bool Download_SmsLogOffline();
    bool Download_CallMemoAll_Public();
    // The calls (messages) of every kind whose time is strFrom or later, read
    // from the newest a page at a time (CCallLogService_Heal.cpp): those not
    // stored are stored, by their numbers; those stored keep what they have.
    // False, with nothing stored, when a page could not be read. The calls
    // also bring every stored call left unended (HistoryHeal.h), whenever it
    // rang, to the service's record, with the recording columns and the memo
    // stored here; false too when one of them got no answer.
    bool Download_CallLogSince(const std::string &strFrom);
    // Whether a stored call left unended is to be asked for again at a
    // later login (its answer could not be used this time).
    bool UnendedCallsOwedLater() { return m_unendedTries.OwedLater(m_db); }
    // A new login: the calls whose answer could not be used are asked for
    // again.
    void NewSessionTries()
    {
        m_unendedTries.NewSession();
        m_cutCallDeleteTries.NewSession();
        m_cutSmsDeleteTries.NewSession();
    }
    bool Download_SmsLogSince(const std::string &strFrom);
    // The applying step of the full call download: the kind's calls (but the
    // recorded ones) give way to the list's, in one transaction; false, with
    // the earlier history whole, when that could not be done.
    bool ReplaceCallLog(int nCallKind, CCallLogTbDataList &list);

    // ---- memo requests ----
    int CallMemoMod(int64_t llCallMemoNo, int64_t llCallLogNo, const std::string &strCallTitle,
                    const std::string &strCallTimeText);
    int CallMemoDel(int64_t llCallMemoNo);
    int Tellane_EditCallMemo(int nMemoType, int64_t llCallMemoNo, const std::string &strMemoTitle,
                             const std::string &strMemoGroup, const std::string &strProgStatus,
                             const std::string &strMemo, int *pnErrDetail);
    int Tellane_NewCallMemo(int nMemoType, int64_t llCallLogNo, const std::string &strMemoTitle,
                            const std::string &strMemoGroup, const std::string &strProgStatus,
                            const std::string &strMemo, int64_t *pllNewCallMemoNo, int *pnErrDetail);
    // A shared-memo request that the link's loss cut (the error detail is
    // then kTellaneErrLinkDown) may or may not have reached the service, and
    // an accepted one's change event may be lost with the link: the shared
    // memos are read again once the link is back. A new memo of a call whose
    // first request was cut so is sent again only after that read, and then
    // as an edit of the memo the first request made, when it made one.
    bool HasPendingSharedMemoRequests();
    // The shared memos were read again: the pending requests' events will
    // not come any more.
    void SharedMemosReadAgain();

    // ---- service deletes and the line state ----
    // The call's detail before a delete (CCallLogService_Delete.cpp): 0 with
    // the detail; 0 with a record whose number stays 0 when the service
    // answered that it has no such call; negative when the request failed
    // (no answer, a broken link, an answer of another kind).
    int Tellane_GetCallForDelete(int64_t llCallLogNo, CCallLogTbData &detail);
    // Whether the service still holds a message: 0 with bHeld; the
    // control's detail (not 0) when the request failed.
    int Tellane_GetSmsForDelete(int64_t llSmsLogNo, bool &bHeld);
    // Ends the deletions a run cut short (deletes_under_way.h): each call or
    // message left is asked for, deleted here when the service no longer
    // holds it and kept when it does. One whose answer could not be used is
    // asked again at the next logins (UnusableAnswerTries.h). False when one
    // got no answer (the rest wait for the service) or the deletes could not
    // be committed.
    bool FinishDeletesCutShort();
    int Tellane_DelCall(int64_t llCallLogNo, int *pnErrDetail);
    int Tellane_DelRecord(int64_t llCallLogNo, int *pnErrDetail);
    int Tellane_DelSms(int64_t llSmsLogNo, int *pnErrDetail);
    int Tellane_SetLineState(const std::string &strUserPhone, int16_t nState, const std::string &strForwardPhone,
                             int *pnErrDetail);

private:
    void WriteLog(const char *format, ...) __attribute__((format(printf, 2, 3)));
    ICallLogViews &Views();
    // The control's detail of the last call when it failed, else 0.
    int FailedDetail();
    // Tellane_GetCall without naming the peer: the call as the service and
    // the local history have it, and the caller-information name.
    int ReadServiceCall(int64_t llCallLogNo, CCallLogTbData &rec, std::string &strInfoName,
                        std::string &strCallerInfoCompanyName, std::string &strCallerInfoSpamDesc,
                        int *pnCallerInfoSpamCount, int *pnErrDetail);
    void NamePeerOfCall(CCallLogTbData &rec, const std::string &strCallerInfoName);
    // Commits a download's transaction: false when the commit failed or a
    // write of it failed for a cause the user can act on.
    bool CommitDownload(CDbTransaction &tx, uint64_t nFaultsBefore);
    void StoreCalls(const char *where, CCallLogTbDataList &list);
    void StoreSms(const char *where, CSmsLogTbDataList &list);
    void StoreOneSms(const char *where, bool bLogEach, const CSmsLogTbData &rec);
    // pnErrDetail, when given, receives the failure's detail (0 when the
    // fetch threw).
    bool FetchSms(const char *where, int nSmsKind, int nStartIdx, int nCount, CSmsLogTbDataList &list,
                  int *pnErrDetail = nullptr);
    // After a failed fetch of a download: true when what it should have
    // brought stays owed; false, with a log line, when asking again would
    // only bring the same answer.
    bool OwedAfterFailure(const char *where, int nErrDetail);
    // Runs storeMissing (which answers how many records it stored) in one
    // transaction of a heal's download that read nRead records.
    bool StoreWindow(const char *where, int nRead, const std::function<int()> &storeMissing);
    // A stored call left unended as the service holds it now, and the result
    // it was stored with when it was read.
    struct EndedCall {
        CCallLogTbData rec;
        int nStoredResult = 0;
    };
    // The service's records of the stored calls left unended. One whose
    // answer could not be used is passed by and counted
    // (UnusableAnswerTries.h); false when one got no answer (the rest are
    // then not asked for).
    bool ReadUnendedCalls(std::vector<EndedCall> &ended);
    // Stores them inside the heal's transaction; answers how many.
    int StoreEndedCalls(const std::vector<EndedCall> &ended);
    void ApplyPrivateMemoDelete(const CCallMemoTbData &memo, int64_t llCallMemoNo);
    // The request just made failed because the link is gone.
    bool LinkLost();
    // The memo a call names, when it is a stored shared memo; 0 otherwise.
    int64_t SharedMemoOfCall(int64_t llCallLogNo);
    // What the service's answer about a call or message of a deletion cut
    // short makes of it.
    enum class CutDeleteAnswer { Gone, Held, NoAnswer, Unusable };
    CutDeleteAnswer AskAboutCutDelete(DeletedHistory kind, int64_t llNo);
    bool StoredForCutDelete(DeletedHistory kind, int64_t llNo);
    bool FinishDeletesCutShort(DeletedHistory kind);

    CTellaneService &m_owner;
    ITellane &m_tellane;
    IServiceUi &m_ui;
    CQDBManager &m_db;
    CDailyLog &m_log;
    ICallLogViews *m_pViews = nullptr;
    std::unique_ptr<ICallLogViews> m_loggedViews;
    SmsListFn m_smsList;
    CCallMemoSync m_memoSync;
    // Calls whose new shared memo was asked for when the link went, with the
    // shared memo each named before.
    std::map<int64_t, int64_t> m_cutSharedMemoAdds;
    // Stored calls left unended whose record the service's answer did not
    // bring.
    CUnusableAnswerTries m_unendedTries{"HISTORY_HEAL", "CALL_TRIES"};
    // Calls and messages of a deletion cut short whose answer could not be
    // used.
    CUnusableAnswerTries m_cutCallDeleteTries{"DELETING", "CALL_TRIES"};
    CUnusableAnswerTries m_cutSmsDeleteTries{"DELETING", "SMS_TRIES"};
};

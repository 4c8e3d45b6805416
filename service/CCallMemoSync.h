// Call-memo synchronisation: the service reports every change of a memo as
// SyncCallMemo; the changes queue by kind and are applied in one transaction
// 500 ms after the last event of a burst (TIMER_SYNC_CALLMEMO), then the memo
// and history pages reload. A change takes its memo type from the program's
// own pending requests (add by call number, edit and delete by memo number),
// else it counts as another user's and is shared (2). The memo requests apply
// private memos through the same operations at once.
//
// Main thread only.
#pragma once

#include "ICallLogViews.h"
#include "IServiceUi.h"
#include "call_records.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CAddressNamesByNumber;
class CDailyLog;
class CQDBManager;

inline constexpr int kSyncCallMemoDelayMs = 500;
inline constexpr int kSyncCallMemoModeAdd = 0;
inline constexpr int kSyncCallMemoModeMod = 1;
inline constexpr int kSyncCallMemoModeDel = 2;

class CCallMemoSync {
public:
    using PeerPhoneFn = std::function<std::string(const std::string &, const std::string &)>;
    using ViewsFn = std::function<ICallLogViews &()>;

    CCallMemoSync(CQDBManager &db, IServiceUi &ui, ViewsFn views, CDailyLog &log, PeerPhoneFn peerPhone);

    // The pending requests: number to memo type; entering a present key
    // replaces its value.
    std::unordered_map<int64_t, int> &AddRequests() { return m_mapCallMemoAddRequest; }
    std::unordered_map<int64_t, int> &EditRequests() { return m_mapCallMemoEditRequest; }
    std::unordered_map<int64_t, int> &DelRequests() { return m_mapCallMemoDelRequest; }

    void OnEvent_Tellane_SyncCallMemo(int32_t nMode, int16_t nCmType, const std::string &sCmSeqno,
                                      const std::string &sClSeqno, const std::string &sCaller,
                                      const std::string &sCallee, const std::string &sCallName,
                                      const std::string &sCallGroup, const std::string &sProgGroup,
                                      const std::string &sMemo, const std::string &sIDate, const std::string &sUDate);
    // TIMER_SYNC_CALLMEMO expired (the main window has killed it).
    void CallMemo_SyncData_BatchProcess();

    void Event_Tellane_SyncCallMemo(int nMode, int nMemoType, const std::string &strCallMemoNo,
                                    const std::string &strCallLogNo, const std::string &strPeerPhone,
                                    const std::string &strUserPhone, const std::string &strMemoTitle,
                                    const std::string &strMemoGroup, const std::string &strProgStatus,
                                    const std::string &strMemo, const std::string &strInsTime,
                                    const std::string &strModTime, bool *pbPageRefresh);
    void Event_Tellane_SyncCallMemo_Add(int nMemoType, const std::string &strCallMemoNo,
                                        const std::string &strCallLogNo, const std::string &strPeerPhone,
                                        const std::string &strUserPhone, const std::string &strMemoTitle,
                                        const std::string &strMemoGroup, const std::string &strProgStatus,
                                        const std::string &strMemo, const std::string &strInsTime,
                                        const std::string &strModTime, bool bPageRefresh);
    void Event_Tellane_SyncCallMemo_Mod(int nMemoType, const std::string &strCallMemoNo,
                                        const std::string &strCallLogNo, const std::string &strPeerPhone,
                                        const std::string &strUserPhone, const std::string &strMemoTitle,
                                        const std::string &strMemoGroup, const std::string &strProgStatus,
                                        const std::string &strMemo, const std::string &strInsTime,
                                        const std::string &strModTime, bool bPageRefresh);
    void Event_Tellane_SyncCallMemo_Del(int nMemoType, const std::string &strCallMemoNo,
                                        const std::string &strCallLogNo, bool bPageRefresh);

    // A personal memo without call that the program stores itself (a
    // restore of a backup), as the add of a reported memo stores it but
    // under the call title the memo carries: stored once, title and all.
    // Whether it is stored (a number stored already takes its title).
    bool AddTitledPrivateMemo(const CCallMemoTbData &memo);
    // Memos of no call, each as AddTitledPrivateMemo stores it, stored
    // together: true when all of them are, false when none is.
    bool AddTitledPrivateMemos(const std::vector<CCallMemoTbData> &memos);

    size_t QueuedCount() const { return m_listAdd.size() + m_listMod.size() + m_listDel.size(); }

    // While it lives, the memos added name their numbers from the address
    // book as it was read once at its start, not by a search of the book for
    // each: for a batch of many memos (a restore of 200,000), where the
    // searches of a large book would take hours.
    class CNamesForBatch {
    public:
        CNamesForBatch(CCallMemoSync &sync, CQDBManager &db);
        ~CNamesForBatch();
        CNamesForBatch(const CNamesForBatch &) = delete;
        CNamesForBatch &operator=(const CNamesForBatch &) = delete;

    private:
        CCallMemoSync &m_sync;
        std::unique_ptr<CAddressNamesByNumber> m_names;
    };

private:
    void WriteLog(const char *format, ...) __attribute__((format(printf, 2, 3)));
    // A failure box; inside an open transaction it waits for the batch's end.
    void ShowFailure(const std::string &text);
    void ShowDeferredFailures();
    void ReloadPages();
    int TakeRequestType(std::unordered_map<int64_t, int> &requests, int64_t key);
    void ApplyQueue(int nMode, std::vector<CCallMemoTbData> &queue);
    // The add of a memo whose call was read already (number 0: not stored);
    // the call title is derived from the call or the book unless given.
    // False when the database refused the memo (its box is shown).
    bool ApplyAdd(CCallMemoTbData &rec, const CCallLogTbData &call, bool bPageRefresh,
                  const std::string *pstrCallTitle = nullptr);

    CQDBManager &m_db;
    IServiceUi &m_ui;
    ViewsFn m_views;
    CDailyLog &m_log;
    PeerPhoneFn m_peerPhone;

    std::vector<CCallMemoTbData> m_listAdd;
    std::vector<CCallMemoTbData> m_listMod;
    std::vector<CCallMemoTbData> m_listDel;
    std::unordered_map<int64_t, int> m_mapCallMemoAddRequest;
    std::unordered_map<int64_t, int> m_mapCallMemoEditRequest;
    std::unordered_map<int64_t, int> m_mapCallMemoDelRequest;
    std::vector<std::string> m_deferredFailures;
    // The batch's names, while a CNamesForBatch lives.
    const CAddressNamesByNumber *m_pBatchNames = nullptr;
};

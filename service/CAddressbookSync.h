// The synchronisation of the shared and company address books: the service
// reports every change (this client's own included) as events, which are
// queued and applied in one transaction 500 ms after the event that armed
// TIMER_SYNC_ADDRESSBOOK, followed by one reload of the address-book tree.
// The reload from the service (CAddressbookService) applies its items through
// the same two single-change operations. While a whole book is sent again,
// the events of that book are gathered aside (CAddressbookRedownload) and the
// timer keeps coming until the stream has been quiet for a turn.
#pragma once

#include "AddressbookRedownload.h"
#include "address_records.h"

#include <cstdint>
#include <functional>
#include <string>

class CDailyLog;
class CQDBManager;
class IServiceUi;
class IAddressbookServiceUi;

inline constexpr int kAddressSyncDelayMs = 500;

// Results of the single-change operations.
inline constexpr int kSyncApplyOk = 0;
inline constexpr int kSyncApplyTableFailed = -201;
inline constexpr int kSyncApplyReadFailed = -202;

class CAddressbookSync {
public:
    using NowText = std::function<std::string()>;

    CAddressbookSync(CQDBManager &db, IServiceUi &ui, CDailyLog &log, NowText now);
    void SetAddressbookUi(IAddressbookServiceUi *ui) { m_pAbUi = ui; }

    // The events (texts as the control gives them). A malformed one (a book
    // kind or a number that is none) is dropped with a WARN.
    void OnEvent_Tellane_SyncAddressGroup(int32_t nMode, int16_t nAgType, const std::string &sAgName,
                                          const std::string &sAgParentSeqno, const std::string &sAgSeqno);
    // texts: the 21 texts of the event in order.
    void OnEvent_Tellane_SyncAddressData(int32_t nMode, int16_t nAdType, const std::string *texts);

    // One change each; 0, -201 (*pnDbResult the table's result) or -202.
    int Event_Tellane_SyncAddressGroup(int nMode, int nAgType, int64_t llAgParentNo, int64_t llAgNo,
                                       const std::string &strAgName, const std::string &strInsTime,
                                       const std::string &strModTime, int *pnDbResult);
    // bKeepStoredRelatedName: the reload's items carry no related name, so
    // the stored one stays (the service's own events give theirs).
    int Event_Tellane_SyncAddressData(int nMode, CAddressTbData record, int *pnDbResult,
                                      bool bKeepStoredRelatedName = false);

    void Addressbook_SyncData_BatchProcess();
    // TIMER_SYNC_ADDRESSBOOK expired.
    void OnTimer_SyncAddressbook();

    // The book sent again; onQuiet runs when the timer finds no event queued
    // while it is gathered (the caller then judges whether it is whole).
    CAddressbookRedownload &Redownload() { return m_redownload; }
    void SetRedownloadQuietHandler(std::function<void()> onQuiet) { m_onRedownloadQuiet = std::move(onQuiet); }
    // One more turn of the timer, to look at a gathered book again.
    void WatchRedownload() { ArmTimer(); }

    // A login request starts the count of the progress again.
    void ResetSharedSyncCount() { m_nSharedAddressSyncCount = 0; }
    // Where the events last put the progress window (0 before any).
    int ProgressPos() const { return m_nProgressPos; }
    int QueuedCount() const;

private:
    void ArmTimer();
    void SetProgressPos(int nPos);
    // Moves the queued events of the book sent again into it.
    void GatherRedownload();
    void WriteLog(const char *format, ...) __attribute__((format(printf, 2, 3)));

    CQDBManager &m_db;
    IServiceUi &m_ui;
    IAddressbookServiceUi *m_pAbUi = nullptr;
    CDailyLog &m_log;
    NowText m_now;

    CAddressGroupTbDataList m_listSyncAddressGroupAdd;
    CAddressGroupTbDataList m_listSyncAddressGroupMod;
    CAddressGroupTbDataList m_listSyncAddressGroupDel;
    CAddressTbDataList m_listSyncAddressAdd;
    CAddressTbDataList m_listSyncAddressMod;
    CAddressTbDataList m_listSyncAddressDel;
    int m_nAddressSyncTimerId = 0;
    int m_nSharedAddressSyncCount = 0;
    int m_nProgressPos = 0;
    CAddressbookRedownload m_redownload;
    std::function<void()> m_onRedownloadQuiet;
};

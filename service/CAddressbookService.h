// The address-book part of the telephony-service facade: the requests of the
// address-book windows (entries and groups, bulk deletes, the size limit, the
// group path), the reload of a book from the service and the import to it,
// the personal book's backup and restore with the service, the first-use
// copy of the personal book and the resend of a whole book. It owns the
// synchronisation queues (CAddressbookSync).
//
// Shared-book changes go to the service first and to the local tables only
// after it accepted them; transient refusals are retried every 2000 ms and
// given up at the fifth in a row; accepted adds and modifies are paced to
// 700 ms, deletes to 100 ms. Main thread only.
#pragma once

#include "AddressbookTiming.h"
#include "CAddressbookSync.h"
#include "address_records.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDailyLog;
class CPacedDiskFlush;
class CQDBManager;
class HVDObject;
class ITellane;
class IServiceUi;
class IAddressbookServiceUi;

// Results of the requests.
inline constexpr int kAddrOk = 0;
inline constexpr int kAddrLocalNumberFailed = -101; // also: the local group table (modify, bulk delete)
inline constexpr int kAddrLocalWriteFailed = -102;
inline constexpr int kAddrChildFailed = -102;     // Tellane_NewAddressbook: a child subtree failed
inline constexpr int kAddrEntryCopyFailed = -103; // Tellane_NewAddressbook: an entry add failed
inline constexpr int kAddrRefused = -201;

class CAddressbookService {
public:
    struct Environment {
        std::string strUserDataHome; // for "HV Halvick/BackupData"
        AddressbookTiming timing;
        std::function<std::string()> nowText;   // GetCurrentTimeString
        std::function<std::string()> nowBackup; // the backup window's "%Y-%m-%d %H:%M:%S"
        std::function<void()> dataBackup;       // the copy of the live database before a restore
    };

    CAddressbookService(ITellane &tellane, IServiceUi &ui, CQDBManager &db, CDailyLog &log, Environment env);
    ~CAddressbookService();

    // The window side; without one, what it would show is only logged.
    void SetAddressbookUi(IAddressbookServiceUi *ui);
    CAddressbookSync &Sync() { return m_sync; }

    // ---- requests ----
    using EntryList = std::list<CAddressTbData *>;
    using GroupList = std::list<CAddressGroupTbData *>;
    using ItemList = std::list<const CAddressbookTree_Item_Data *>;

    int AddrMng_Address_Add(const EntryList &list, int *pnPrivateCount, int *pnPublicCount, int *pnResult);
    int AddrMng_Address_Add(CAddressTbData *pEntry, int *pnResult);
    int AddrMng_Address_Mod(const EntryList &list, int *pnPrivateCount, int *pnPublicCount, int *pnResult);
    int AddrMng_Address_Mod(CAddressTbData *pEntry, int *pnResult);
    int AddrMng_Address_Del(const EntryList &list, int *pnPrivateCount, int *pnPublicCount, int *pnResult,
                            bool *pbCancelled);
    int AddrMng_Group_Add(bool bImport, const GroupList &list, int *pnPrivateCount, int *pnPublicCount, int *pnResult);
    int AddrMng_Group_Add(bool bImport, int nAgType, int64_t llAgParentNo, const std::string &strAgName,
                          int64_t *pllNewAgNo, int *pnResult);
    int AddrMng_Group_Mod(int nAgType, int64_t llAgParentNo, int64_t llAgNo, const std::string &strAgName,
                          int *pnResult);
    int Tellane_DelAddressData_Bulk(const ItemList &items, int *pnResult, bool *pbCancelled);
    int Tellane_DelAddressGroup_Bulk(const ItemList &items, int *pnResult);
    bool Check_Addressbook_MaxCount(int nAgType, int nAddCount);
    std::string GetAddressGroupPath(int nAgType, int64_t llAgNo);
    // The names GetAddressGroupPath joins, from the top down: none for the
    // book's root (0), nullopt when the group is not stored.
    std::optional<std::vector<std::string>> GetAddressGroupNames(int nAgType, int64_t llAgNo);
    static bool AddressTreeInfo_FindGroup(const CAddressbookTreeInfo *pNode, int nAgType, int64_t llAgNo);

    // ---- reload and import ----
    void AddrMng_ReGet_UserAddressbook(int nAgType, int64_t llAgNo);
    void AddrMng_ReGet_UserAddress(int nAgType, int64_t llAgNo);
    int Import_Addressbook(GroupList &groups, EntryList &adds, EntryList &overwrites, int *pnPrivateCount,
                           int *pnPublicCount);
    // The import of a file the user chose: while it runs, a record names the
    // file, so that a start after the program was killed on the way tells
    // the user what the import kept.
    int Import_Addressbook_FromFile(const std::string &strFilePath, GroupList &groups, EntryList &adds,
                                    EntryList &overwrites, int *pnPrivateCount, int *pnPublicCount);

    // ---- whole books ----
    void Migration_UserAddressbook(int64_t llAgParentNo);
    void Migration_UserAddress(int64_t llAgNo);
    int Tellane_NewAddressbook(bool bImport, int nAgType, int64_t llAgParentNo, const CAddressbookTreeInfo *pNode,
                               int64_t *pllNewAgNo, int *pnResult);
    // The first-use copy of the personal book, once per user: it runs while
    // the setting MIGRATION/TODO_MIGRATION is not 1 and sets it when the
    // service could be read.
    void Migration_FirstUse();
    int Tellane_ReGetAddress(int nAgType);
    // One book's groups and entries from the service into the local tables,
    // in one transaction, as the reload does but without reloading the page
    // (the loading after a login fills the pages after it).
    void Load_ServiceBook(int nAgType);
    // The service sends the whole book again as events; the stored book
    // stays until the copy is whole (see CAddressbookService_Redownload.cpp).
    int Tellane_ReSyncAddress(int nAgType, bool bAsk);
    // The link to the service went down, or came back: a copy that was
    // coming is asked for again, as is one a restart or an outage left.
    void OnRedownloadLinkLost();
    void OnRedownloadLinkBack();
    // After a login's loading: a re-download left unfinished is asked for.
    void ResumePendingRedownload();
    // A logout: what was gathered belongs to the user who left.
    void ForgetRedownload();
    bool IsRedownloadPending(int nAgType);

    // ---- personal backup with the service ----
    void AddMng_Address_ExportToCloud();
    void AddMng_Address_ImportFromCloud();
    // The confirmation window's answers (1 confirmed).
    void OnBackupConfirmed(int nAnswer);
    void OnRestoreConfirmed(int nAnswer, const HVDObject &backupInfo);
    // The backup document of the personal book; 0 (the text may be empty),
    // -1 after a message.
    int GetXmlFromPrivateAddress(std::string &strXml);
    int GetAddressbookAuth() const { return m_nAddressbookAuth; }

private:
    enum class Request { NewEntry, EditEntry, DelEntry, DelGroup };
    // Sends one shared request with the retry rule. Accepted: true and
    // *pllNewNo the new number (entry add). Otherwise *pnResult is the value
    // the rule gives. pbCancelled: polled before each try (deletes).
    // *pllBeforeMs: the clock just before the last try (for the pacing).
    bool SendWithRetry(Request kind, const CAddressTbData &entry, int64_t llGroupNo, int64_t *pllNewNo, int *pnResult,
                       bool *pbCancelled, const char *where, int64_t *pllBeforeMs = nullptr);
    void Pace(int64_t beforeMs, int paceMs, const char *where);
    // One list call of the reload; false when there is nothing to walk (no
    // data, or a failed call, which marks the reload failed).
    bool FetchList(bool bGroups, int nAgType, int64_t llAgNo, std::optional<std::vector<HVDObject>> &list,
                   const char *where);
    bool CheckBackupAuth();
    // ---- a whole book sent again ----
    int RequestWholeBook(int nAgType);
    void SetRedownloadPending(int nAgType, bool bPending);
    // The groups and entries of the service's book; false when it could not
    // be read whole.
    bool CountServiceBook(int nAgType, std::size_t &nGroups, std::size_t &nEntries);
    void OnRedownloadQuiet();
    void AskForBookAgain(int nAgType);
    void GiveUpRedownload(int nAgType, int nRet);
    void ReplaceWithRedownload();
    // The main window's progress window, from the service's 200 to the
    // request until the copy stands in place of the book (or the attempt
    // ends): the user was told to wait for it.
    void ShowRedownloadProgress(int nAgType);
    void EndRedownloadProgress();
    void ShowMessage(const std::string &text, bool bError = false);
    // After each group or entry an import stored locally.
    void ImportRowStored();
    void WriteLog(const char *format, ...) __attribute__((format(printf, 2, 3)));
    std::string UserID();

    ITellane &m_tellane;
    IServiceUi &m_ui;
    IAddressbookServiceUi *m_pAbUi = nullptr;
    std::unique_ptr<IAddressbookServiceUi> m_pLoggingUi;
    CQDBManager &m_db;
    CDailyLog &m_log;
    Environment m_env;
    CAddressbookSync m_sync;
    int m_nAddressbookAuth = 0;
    // A control call of the current reload failed (not: answered no data).
    bool m_bReloadFailed = false;
    // The progress window shows a book sent again.
    bool m_bRedownloadProgress = false;
    // The disk's flush of the import under way, if one is.
    CPacedDiskFlush *m_pImportFlush = nullptr;
};

// The address-book windows' requests: entries, groups, bulk deletes, the size
// limit, the group path and the group search.
#include "CAddressbookService.h"

#include "AddressbookRecords.h"
#include "CQDBManager.h"
#include "IAddressbookServiceUi.h"
#include "IServiceUi.h"
#include "ITellane.h"
#include "TellaneResult.h"
#include "app_titles.h"
#include "daily_log.h"
#include "text_util.h"

#include <algorithm>
#include <set>

namespace {
constexpr int kBookPersonal = 1;
constexpr int kBookShared = 2;
constexpr int kBookSharedImport = 20;
constexpr int kDelGroupGone = 4401;
constexpr int16_t kShared = kBookShared;

std::string No(int64_t n)
{
    return Int64ToString(n);
}

// A control call that throws (a fault of the stand-in or of its answer)
// counts as a refusal with the stand-in's detail code, never as a success.
template <class F, class R> R Guarded(F f, R onError)
{
    try {
        return f();
    } catch (const std::exception &) {
        return onError;
    }
}
} // namespace

// Sends one request to the shared book and repeats it after a wait while the answer is a transient
// code. True means accepted, with the answer in *pllNewNo. False means cancelled, refused or given
// up, the last two with the service's code in *pnResult. pbCancelled and pllBeforeMs may be null:
// without the first the user cannot cancel, without the second no start time is reported.
bool CAddressbookService::SendWithRetry(Request kind, const CAddressTbData &entry, int64_t llGroupNo, int64_t *pllNewNo,
                                        int *pnResult, bool *pbCancelled, const char *where, int64_t *pllBeforeMs)
{
    int nFailures = 0;
    while (true) {
        // Polled before each attempt, so a cancel during the retry wait stops the next request
        // from going out. After an earlier transient failure *pnResult still holds that code, so
        // the caller has to look at *pbCancelled first.
        if (pbCancelled && m_pAbUi->Progress_PollCancel()) {
            *pbCancelled = true;
            return false;
        }
        // Rewritten on each attempt, so that Pace counts from the start of the last request and
        // not from the first try.
        if (pllBeforeMs)
            *pllBeforeMs = m_env.timing.nowMs();
        int64_t llValue = 0;
        bool bAccepted = false;
        bool bTransient = false;
        switch (kind) {
        case Request::NewEntry: {
            // The retry test below compares the raw text: only an exact "-1" or "0" is repeated,
            // and any other answer that gives no number of 1 or more is final. An answer read as
            // 512 is accepted, and 512 becomes the entry's number.
            const std::string text =
                Guarded([&] { return m_tellane.NewAddressData(kShared, No(llGroupNo), AddressFieldsOf(entry)); },
                        std::to_string(kTellaneErrBadReply));
            llValue = ReadNewNumber(text);
            bAccepted = llValue >= 1;
            bTransient = text == "-1" || text == "0";
            break;
        }
        case Request::EditEntry:
            llValue = Guarded(
                [&] {
                    return m_tellane.EditAddressData(kShared, No(llGroupNo), No(entry.m_llArNo),
                                                     AddressFieldsOf(entry));
                },
                kTellaneErrBadReply);
            // For edits and deletes only kTellaneResultOk is a success and only 0 is repeated;
            // other codes end the call at once.
            bAccepted = llValue == kTellaneResultOk;
            bTransient = llValue == 0;
            break;
        case Request::DelEntry:
            llValue = Guarded([&] { return m_tellane.DelAddressData(kShared, No(llGroupNo), No(entry.m_llArNo)); },
                              kTellaneErrBadReply);
            bAccepted = llValue == kTellaneResultOk;
            bTransient = llValue == 0;
            break;
        case Request::DelGroup:
            llValue = Guarded([&] { return m_tellane.DelAddressGroup(kShared, No(llGroupNo)); }, kTellaneErrBadReply);
            // kDelGroupGone counts as done, so the caller goes on to remove the local row instead
            // of stopping at this answer.
            bAccepted = llValue == kTellaneResultOk || llValue == kDelGroupGone;
            bTransient = llValue == 0;
            break;
        }
        // For a new entry the value is the number given out by the service. For the other requests
        // it is just the accepted code, and their callers ignore it.
        if (bAccepted) {
            *pllNewNo = llValue;
            return true;
        }
        *pnResult = static_cast<int>(llValue);
        if (!bTransient) {
            WriteLog("CHalvickDlg::%s() 서버 요청 거절. nRet=%lld", where, static_cast<long long>(llValue));
            return false;
        }
        ++nFailures;
        WriteLog("CHalvickDlg::%s() 서버 요청 일시 실패. nRet=%lld, 연속실패=%d", where,
                 static_cast<long long>(llValue), nFailures);
        // The check stands before the sleep, so giving up costs no last wait: a limit of 3 would
        // mean three requests and two waits.
        if (nFailures >= kAddressRetryGiveUpAt)
            return false;
        m_env.timing.sleepMs(kAddressRetryWaitMs);
    }
}

// Spaces out requests to the shared book. AddressPacingWaitMs works out the wait from the start of
// the request, the present time and the wanted pace; a result of 0 or less means no sleep.
void CAddressbookService::Pace(int64_t beforeMs, int paceMs, const char *where)
{
    const int nWait = AddressPacingWaitMs(beforeMs, m_env.timing.nowMs(), paceMs);
    WriteLog("CHalvickDlg::%s() 대기 %d ms", where, nWait);
    if (nWait > 0)
        m_env.timing.sleepMs(nWait);
}

// Numbers each entry and then stores it, in list order: a personal entry gets its number from the
// local database, a shared one from the service. The first failure ends the run, and nothing is
// taken back for the entries before it. On kAddrOk *pnResult is a count, on any other return an
// error code, so check the return value first. The caller's entries are changed in place.
int CAddressbookService::AddrMng_Address_Add(const EntryList &list, int *pnPrivateCount, int *pnPublicCount,
                                             int *pnResult)
{
    *pnPrivateCount = *pnPublicCount = *pnResult = 0;
    WriteLog("CHalvickDlg::AddrMng_Address_Add() count=%zu", list.size());
    for (CAddressTbData *entry : list) {
        entry->m_strInsTime = m_env.nowText();
        entry->m_strModTime = entry->m_strInsTime;
        entry->m_strUserID = m_db.GetUserID();
        // An entry of another kind matches neither branch: it is stored under the number it came
        // with and is not counted.
        if (entry->m_nAgType == kBookPersonal) {
            int64_t llNo = 0;
            const int nRet = m_db.Address_GetNewArNo(kBookPersonal, &llNo);
            if (nRet != DBRET_OK) {
                *pnResult = nRet;
                return kAddrLocalNumberFailed;
            }
            entry->m_llArNo = llNo;
            ++*pnPrivateCount;
        } else if (entry->m_nAgType == kBookShared) {
            int64_t before = 0;
            int64_t llNo = 0;
            if (!SendWithRetry(Request::NewEntry, *entry, entry->m_llAgNo, &llNo, pnResult, nullptr,
                               "AddrMng_Address_Add", &before)) {
                // The refused entry carries the service's code here, so after kAddrRefused its
                // m_llArNo must not be used as a record number.
                entry->m_llArNo = *pnResult;
                return kAddrRefused;
            }
            entry->m_llArNo = llNo;
            Pace(before, kAddressAddModPaceMs, "AddrMng_Address_Add");
            ++*pnPublicCount;
        }
        const int nRet = m_db.Address_Add(*entry);
        // A duplicate key is only logged: the entry has been numbered and counted above, and the
        // run goes on.
        if (nRet == DBRET_PK_DUPLICATE) {
            WriteLog("CHalvickDlg::AddrMng_Address_Add() WARN. 이미 있는 주소록. llArNo=%lld",
                     static_cast<long long>(entry->m_llArNo));
        } else if (nRet != DBRET_OK) {
            *pnResult = nRet;
            return kAddrLocalWriteFailed;
        }
        ImportRowStored();
        m_pAbUi->Progress_StepIt();
    }
    *pnResult = *pnPrivateCount + *pnPublicCount;
    return kAddrOk;
}

// Adds one entry through the list form. On success *pnResult is 1 for a personal or shared entry,
// and the new number is in pEntry->m_llArNo.
int CAddressbookService::AddrMng_Address_Add(CAddressTbData *pEntry, int *pnResult)
{
    int nPrivate = 0;
    int nPublic = 0;
    return AddrMng_Address_Add(EntryList{pEntry}, &nPrivate, &nPublic, pnResult);
}

// Sends changed entries to the service where they are shared, then writes them locally. A shared
// entry whose stored group differs from the wanted one is moved by a create and a delete;
// otherwise it is edited with retries. A refusal returns before the local write. Counts and codes
// are reported as in AddrMng_Address_Add.
int CAddressbookService::AddrMng_Address_Mod(const EntryList &list, int *pnPrivateCount, int *pnPublicCount,
                                             int *pnResult)
{
    *pnPrivateCount = *pnPublicCount = *pnResult = 0;
    WriteLog("CHalvickDlg::AddrMng_Address_Mod() count=%zu", list.size());
    for (CAddressTbData *entry : list) {
        entry->m_strModTime = m_env.nowText();
        if (entry->m_nAgType == kBookPersonal) {
            ++*pnPrivateCount;
        } else if (entry->m_nAgType == kBookShared) {
            CAddressTbData stored;
            const int nGet = m_db.Address_Get(kBookShared, entry->m_llArNo, &stored);
            const int64_t llStoredGroup = stored.m_llArNo > 0 ? stored.m_llAgNo : 0;
            // A move is paced from here, before its first request; on the edit path SendWithRetry
            // overwrites the value.
            int64_t before = m_env.timing.nowMs();
            bool bMoved = false;
            // The old group is known only from the stored row, so a failed read leads to a plain
            // edit. An entry stored in group 5 and now wanted in group 9 is created in 9 and then
            // deleted from 5 under its old number.
            if (nGet == DBRET_OK && llStoredGroup != entry->m_llAgNo) {
                // The service does not move an entry: it is created in the new
                // group and deleted from the old one.
                const int64_t llNew = ReadNewNumber(Guarded(
                    [&] { return m_tellane.NewAddressData(kShared, No(entry->m_llAgNo), AddressFieldsOf(*entry)); },
                    std::to_string(kTellaneErrBadReply)));
                // The create goes first, so a refusal here leaves the old entry in place and the
                // change can still go out as an ordinary edit. Neither request of a move is
                // repeated.
                if (llNew >= 1) {
                    const int nDel = Guarded(
                        [&] { return m_tellane.DelAddressData(kShared, No(llStoredGroup), No(entry->m_llArNo)); },
                        static_cast<int32_t>(kTellaneErrBadReply));
                    if (nDel != kTellaneResultOk) {
                        // The old entry stays on the service next to the new
                        // one; the caller must know the move did not happen.
                        WriteLog("CHalvickDlg::AddrMng_Address_Mod() ERROR. 그룹 이동 중 기존 주소록 삭제 실패. "
                                 "nRet=%d, llArNo=%lld, llNewArNo=%lld",
                                 nDel, static_cast<long long>(entry->m_llArNo), static_cast<long long>(llNew));
                        *pnResult = nDel;
                        return kAddrRefused;
                    }
                    // Set only after the delete, which needs the old number.
                    entry->m_llArNo = llNew;
                    bMoved = true;
                } else {
                    WriteLog("CHalvickDlg::AddrMng_Address_Mod() 그룹 이동용 추가 실패. 일반 수정으로 진행. "
                             "nRet=%lld",
                             static_cast<long long>(llNew));
                }
            }
            if (!bMoved) {
                int64_t llAccepted = 0;
                if (!SendWithRetry(Request::EditEntry, *entry, entry->m_llAgNo, &llAccepted, pnResult, nullptr,
                                   "AddrMng_Address_Mod", &before))
                    return kAddrRefused;
            }
            Pace(before, kAddressAddModPaceMs, "AddrMng_Address_Mod");
            ++*pnPublicCount;
        }
        const int nRet = m_db.Address_Mod(*entry);
        if (nRet != DBRET_OK) {
            *pnResult = nRet;
            return kAddrLocalWriteFailed;
        }
        ImportRowStored();
        m_pAbUi->Progress_StepIt();
    }
    *pnResult = *pnPrivateCount + *pnPublicCount;
    return kAddrOk;
}

// Changes one entry through the list form; *pnResult has the same double meaning as there, a count
// on success and a code otherwise.
int CAddressbookService::AddrMng_Address_Mod(CAddressTbData *pEntry, int *pnResult)
{
    int nPrivate = 0;
    int nPublic = 0;
    return AddrMng_Address_Mod(EntryList{pEntry}, &nPrivate, &nPublic, pnResult);
}

// Deletes entries one by one, first on the service and then locally, so a refused shared entry
// keeps its local row. A cancel also returns kAddrOk, and only *pbCancelled tells it from a full
// run. The progress window opened here is left to the caller to finish.
int CAddressbookService::AddrMng_Address_Del(const EntryList &list, int *pnPrivateCount, int *pnPublicCount,
                                             int *pnResult, bool *pbCancelled)
{
    *pnPrivateCount = *pnPublicCount = *pnResult = 0;
    *pbCancelled = false;
    m_pAbUi->Progress_Start(static_cast<int>(list.size()), "주소록 삭제 요청 중 ... 기다려 주십시오.", true);
    int nDone = 0;
    // Serves both the poll in the loop and a cancel seen inside SendWithRetry. It sets *pnResult
    // anew, since that may hold the code of a transient failure by then.
    const auto cancelled = [&] {
        WriteLog("CHalvickDlg::AddrMng_Address_Del() 주소록 삭제 사용자 취소. 요청 완료 개수=%d", nDone);
        *pbCancelled = true;
        *pnResult = *pnPrivateCount + *pnPublicCount;
        return kAddrOk;
    };
    for (CAddressTbData *entry : list) {
        if (m_pAbUi->Progress_PollCancel())
            return cancelled();
        if (entry->m_nAgType == kBookPersonal) {
            ++*pnPrivateCount;
        } else if (entry->m_nAgType == kBookShared) {
            int64_t llAccepted = 0;
            bool bCancelled = false;
            if (!SendWithRetry(Request::DelEntry, *entry, entry->m_llAgNo, &llAccepted, pnResult, &bCancelled,
                               "AddrMng_Address_Del"))
                return bCancelled ? cancelled() : kAddrRefused;
            ++*pnPublicCount;
            // A fixed wait after each shared delete; no start time is passed to SendWithRetry, as
            // Pace is not used here.
            m_env.timing.sleepMs(kAddressDelPaceMs);
        }
        const int nRet = m_db.Address_Del(entry->m_nAgType, entry->m_llArNo);
        if (nRet != DBRET_OK) {
            *pnResult = nRet;
            return kAddrLocalWriteFailed;
        }
        m_pAbUi->Progress_SetPos(++nDone);
    }
    *pnResult = *pnPrivateCount + *pnPublicCount;
    return kAddrOk;
}

// Creates groups in list order and passes each new number on to the later groups below it. A
// parent must therefore stand before its children: a child placed earlier would be sent with the
// provisional parent number. Shared groups are requested once, without SendWithRetry. Counts and
// codes are reported as in AddrMng_Address_Add.
int CAddressbookService::AddrMng_Group_Add(bool bImport, const GroupList &list, int *pnPrivateCount, int *pnPublicCount,
                                           int *pnResult)
{
    *pnPrivateCount = *pnPublicCount = *pnResult = 0;
    // The import kind goes only into the request; the group record and its local row keep kind 2.
    const int16_t nSentKind = bImport ? kBookSharedImport : kBookShared;
    WriteLog("CHalvickDlg::AddrMng_Group_Add() count=%zu, bImport=%d (공유그룹 요청 종류 %d)", list.size(),
             bImport ? 1 : 0, nSentKind);
    for (auto it = list.begin(); it != list.end(); ++it) {
        CAddressGroupTbData *group = *it;
        group->m_strInsTime = m_env.nowText();
        group->m_strModTime = group->m_strInsTime;
        group->m_strUserID = m_db.GetUserID();
        // Kept aside because m_llAgNo is overwritten below while later groups still refer to the
        // old number.
        const int64_t llProvisional = group->m_llAgNo;
        int64_t llNew = group->m_llAgNo;
        if (group->m_nAgType == kBookPersonal) {
            const int nRet = m_db.AddressGroup_GetNewAgNo(kBookPersonal, &llNew);
            if (nRet != DBRET_OK) {
                *pnResult = nRet;
                return kAddrLocalNumberFailed;
            }
            ++*pnPrivateCount;
        } else if (group->m_nAgType == kBookShared) {
            llNew = ReadNewNumber(Guarded(
                [&] { return m_tellane.NewAddressGroup(nSentKind, group->m_strAgName, No(group->m_llAgParentNo)); },
                std::to_string(kTellaneErrBadReply)));
            if (llNew < 1) {
                *pnResult = static_cast<int>(llNew);
                return kAddrRefused;
            }
            ++*pnPublicCount;
        }
        // Later groups of the list name this one by its provisional number;
        // 0 is the root and never provisional.
        if (llProvisional > 0) {
            // With provisional number 7 and a new number 512, later groups of the same book with
            // parent 7 get parent 512 before their own requests are built. The kind is compared
            // because one list can hold groups of both books.
            for (auto later = std::next(it); later != list.end(); ++later)
                if ((*later)->m_nAgType == group->m_nAgType && (*later)->m_llAgParentNo == llProvisional)
                    (*later)->m_llAgParentNo = llNew;
        }
        group->m_llAgNo = llNew;
        const int nRet = m_db.AddressGroup_Add(*group);
        if (nRet == DBRET_PK_DUPLICATE) {
            WriteLog("CHalvickDlg::AddrMng_Group_Add() WARN. 이미 있는 그룹. llAgNo=%lld",
                     static_cast<long long>(llNew));
        } else if (nRet != DBRET_OK) {
            *pnResult = nRet;
            return kAddrLocalWriteFailed;
        }
    }
    *pnResult = *pnPrivateCount + *pnPublicCount;
    return kAddrOk;
}

// Creates one group through the list form, which leaves the new number in the local record.
// *pllNewAgNo is written only on kAddrOk, so it must not be read after a failure.
int CAddressbookService::AddrMng_Group_Add(bool bImport, int nAgType, int64_t llAgParentNo,
                                           const std::string &strAgName, int64_t *pllNewAgNo, int *pnResult)
{
    CAddressGroupTbData group;
    group.m_nAgType = nAgType;
    group.m_llAgParentNo = llAgParentNo;
    group.m_strAgName = strAgName;
    int nPrivate = 0;
    int nPublic = 0;
    const int nRet = AddrMng_Group_Add(bImport, GroupList{&group}, &nPrivate, &nPublic, pnResult);
    if (nRet == kAddrOk)
        *pllNewAgNo = group.m_llAgNo;
    return nRet;
}

// Changes the name or parent of a group. The service is asked first and only once, and a refusal
// leaves the local row as it was. On success *pnResult is 1 for a personal or shared group and 0
// for other kinds.
int CAddressbookService::AddrMng_Group_Mod(int nAgType, int64_t llAgParentNo, int64_t llAgNo,
                                           const std::string &strAgName, int *pnResult)
{
    *pnResult = 0;
    CAddressGroupTbData group;
    group.m_strUserID = m_db.GetUserID();
    group.m_nAgType = nAgType;
    group.m_llAgNo = llAgNo;
    group.m_llAgParentNo = llAgParentNo;
    group.m_strAgName = strAgName;
    group.m_nExpandFlag = 0;
    group.m_strModTime = m_env.nowText();
    int nCount = 0;
    if (nAgType == kBookPersonal) {
        ++nCount;
    } else if (nAgType == kBookShared) {
        const int nRet =
            Guarded([&] { return m_tellane.EditAddressGroup(kShared, strAgName, No(llAgParentNo), No(llAgNo)); },
                    static_cast<int32_t>(kTellaneErrBadReply));
        if (nRet != kTellaneResultOk) {
            *pnResult = nRet;
            return kAddrRefused;
        }
        ++nCount;
    }
    const int nRet = m_db.AddressGroup_Mod(group);
    if (nRet != DBRET_OK) {
        *pnResult = nRet;
        return kAddrLocalNumberFailed;
    }
    *pnResult = nCount;
    return kAddrOk;
}

// Turns the selected tree items into entry records and has AddrMng_Address_Del delete them within
// one transaction. The parent number of an item serves as its group number. An empty selection
// returns before a progress window is opened.
int CAddressbookService::Tellane_DelAddressData_Bulk(const ItemList &items, int *pnResult, bool *pbCancelled)
{
    WriteLog("CHalvickDlg::Tellane_DelAddressData_Bulk() count=%zu", items.size());
    *pnResult = 0;
    *pbCancelled = false;
    if (items.empty())
        return kAddrOk;
    // Sized once and not grown afterwards: list holds pointers into this vector, and a
    // reallocation would leave them dangling.
    std::vector<CAddressTbData> records(items.size());
    EntryList list;
    size_t i = 0;
    for (const CAddressbookTree_Item_Data *item : items) {
        CAddressTbData &e = records[i++];
        e.m_nAgType = item->m_nAgType;
        e.m_llAgNo = item->m_llItemParentNo;
        e.m_llArNo = item->m_llItemNo;
        list.push_back(&e);
        m_pAbUi->SmsDevice_DeleteRecipient(*item);
    }
    int nPrivate = 0;
    int nPublic = 0;
    int nRet = kAddrOk;
    {
        // Rows deleted before a failure stay deleted: they are gone on the
        // service too.
        CDbTransaction tx(m_db, "CHalvickDlg::Tellane_DelAddressData_Bulk()");
        // The transaction stays open through all service calls and waits.
        // CAddressbookSync::OnTimer_SyncAddressbook puts its batch off while it finds one open on
        // its database.
        nRet = AddrMng_Address_Del(list, &nPrivate, &nPublic, pnResult, pbCancelled);
        if (!tx.Commit())
            WriteLog("CHalvickDlg::Tellane_DelAddressData_Bulk() ERROR. 커밋 실패.");
    }
    if (*pbCancelled)
        m_pAbUi->Addressbook_PostReloadCommand();
    else
        m_ui.Progress_End();
    return nRet;
}

// Deletes groups one at a time, on the service first and then locally, within one transaction.
// Unlike the entry delete it shows no progress and cannot be cancelled.
int CAddressbookService::Tellane_DelAddressGroup_Bulk(const ItemList &items, int *pnResult)
{
    WriteLog("CHalvickDlg::Tellane_DelAddressGroup_Bulk() count=%zu", items.size());
    if (items.empty())
        return kAddrOk;
    *pnResult = 0;
    int nPrivate = 0;
    int nPublic = 0;
    int nRet = kAddrOk;
    CDbTransaction tx(m_db, "CHalvickDlg::Tellane_DelAddressGroup_Bulk()");
    for (const CAddressbookTree_Item_Data *item : items) {
        if (item->m_nAgType == kBookPersonal) {
            ++nPrivate;
        } else if (item->m_nAgType == kBookShared) {
            int64_t llAccepted = 0;
            // DelGroup reads only the group number, so an empty entry will do; the item's own
            // number is passed as that group.
            if (!SendWithRetry(Request::DelGroup, CAddressTbData{}, item->m_llItemNo, &llAccepted, pnResult, nullptr,
                               "Tellane_DelAddressGroup_Bulk")) {
                // Leaves the loop and not the method, so that the commit below still keeps the
                // rows of groups already deleted on the service.
                nRet = kAddrRefused;
                break;
            }
            ++nPublic;
        }
        const int nDb = m_db.AddressGroup_Del(item->m_nAgType, item->m_llItemNo);
        if (nDb != DBRET_OK) {
            *pnResult = nDb;
            nRet = kAddrLocalNumberFailed;
            break;
        }
    }
    if (!tx.Commit())
        WriteLog("CHalvickDlg::Tellane_DelAddressGroup_Bulk() ERROR. 커밋 실패.");
    // After a failure *pnResult holds the error code, which a count must not replace.
    if (nRet == kAddrOk)
        *pnResult = nPrivate + nPublic;
    return nRet;
}

// Tells whether nAddCount more records fit into a book, with groups and entries sharing one limit.
// It shows the message itself when they do not fit, so a caller only has to stop.
bool CAddressbookService::Check_Addressbook_MaxCount(int nAgType, int nAddCount)
{
    std::string strName = "주소록";
    int nLimit = 1000000;
    std::string strSuffix;
    switch (nAgType) {
    case 1:
        strName = "개인주소록";
        nLimit = 30000;
        break;
    case 2: {
        strName = "공유주소록";
        nLimit = 5000;
        // Starts at 0, and only a value of 1 or more replaces the default limit of 5000.
        int nSetting = 0;
        m_db.SysConfig_GetInt(m_ui.LoginDlg_GetUserID(), "MAX_COUNT", "MAXCNT_ADDRESSBOOK_PUBLIC", &nSetting);
        if (nSetting >= 1) {
            WriteLog("CHalvickDlg::Check_Addressbook_MaxCount() 공유주소록 최대개수 자체 설정값=%d", nSetting);
            nLimit = nSetting;
            strSuffix = " (자체 설정)";
        }
        break;
    }
    case 3:
        strName = "사내주소록";
        nLimit = 50000;
        break;
    default:
        break;
    }
    int nGroups = 0;
    int nEntries = 0;
    // A count that cannot be read is taken as 0, and the check then rests on the other figures.
    if (m_db.AddressGroup_GetCount(nAgType, -1, &nGroups) != DBRET_OK)
        nGroups = 0;
    if (m_db.Address_GetCount(nAgType, -1, &nEntries) != DBRET_OK)
        nEntries = 0;
    WriteLog("CHalvickDlg::Check_Addressbook_MaxCount() nAgType=%d, 그룹=%d, 주소록=%d, 추가=%d, 최대=%d", nAgType,
             nGroups, nEntries, nAddCount, nLimit);
    // The cast makes the whole sum 64-bit, so large counts cannot overflow an int. With the limit
    // at 5000, 40 groups, 4950 entries and 10 new ones make exactly 5000 and pass; 11 new ones are
    // refused.
    if (static_cast<int64_t>(nGroups) + nEntries + nAddCount <= nLimit)
        return true;
    char text[512];
    std::snprintf(text, sizeof text, "%s 최대 개수가 초과 되었습니다.\n%s 최대 개수(그룹 + 주소록)는 %d개 입니다.",
                  strName.c_str(), strName.c_str(), nLimit);
    ShowMessage(text + strSuffix);
    return false;
}

// Collects the names from the top group down to llAgNo by following the parent numbers upward.
// Group 0 gives an empty list and a group that cannot be read gives nullopt; GetAddressGroupPath
// depends on that difference.
std::optional<std::vector<std::string>> CAddressbookService::GetAddressGroupNames(int nAgType, int64_t llAgNo)
{
    std::vector<std::string> names;
    if (llAgNo == 0)
        return names;
    CAddressGroupTbData group;
    if (m_db.AddressGroup_Get(nAgType, llAgNo, &group) != DBRET_OK || group.m_llAgNo < 1)
        return std::nullopt;
    names.push_back(group.m_strAgName);
    // Stored parents form a tree; a damaged table that loops stops the walk
    // at the first group seen twice.
    std::set<int64_t> seen{group.m_llAgNo};
    // insert both marks the parent as seen and tells whether it was new. If groups 5 and 6 name
    // each other as parent, a walk from 5 takes 5 and 6 and stops when 5 comes up again.
    while (group.m_llAgParentNo >= 1 && seen.insert(group.m_llAgParentNo).second) {
        CAddressGroupTbData parent;
        // A parent that cannot be read ends the walk without an error; the names then begin at the
        // highest group found.
        if (m_db.AddressGroup_Get(nAgType, group.m_llAgParentNo, &parent) != DBRET_OK || parent.m_llAgNo < 1)
            break;
        names.push_back(parent.m_strAgName);
        group = parent;
    }
    std::reverse(names.begin(), names.end());
    return names;
}

// Joins the names with slashes: group B under the top group A gives "/A/B", the root gives "/" and
// an unknown group gives an empty string.
std::string CAddressbookService::GetAddressGroupPath(int nAgType, int64_t llAgNo)
{
    const auto names = GetAddressGroupNames(nAgType, llAgNo);
    if (!names)
        return "";
    if (names->empty())
        return "/";
    std::string strPath;
    for (const std::string &name : *names)
        strPath += "/" + name;
    return strPath;
}

// Searches the node itself and then everything below it, depth first, up to the first match. Kind
// and number must both agree. A node without a group cannot match, but its children are still
// searched; a null node gives false.
bool CAddressbookService::AddressTreeInfo_FindGroup(const CAddressbookTreeInfo *pNode, int nAgType, int64_t llAgNo)
{
    if (!pNode)
        return false;
    if (pNode->m_pGroup && pNode->m_pGroup->m_nAgType == nAgType && pNode->m_pGroup->m_llAgNo == llAgNo)
        return true;
    for (const auto &child : pNode->m_listChild)
        if (AddressTreeInfo_FindGroup(child.get(), nAgType, llAgNo))
            return true;
    return false;
}

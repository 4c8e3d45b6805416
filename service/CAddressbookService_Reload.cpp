// Whole books and sub-trees between the service and the local tables: the
// reload, the import, the first-use copy of the personal book, the copy of a
// sub-tree. The resend of a book is in CAddressbookService_Redownload.cpp.
#include "CAddressbookService.h"

#include "AddressbookRecords.h"
#include "CImportInProgress.h"
#include "CQDBManager.h"
#include "HVDTypes.h"
#include "IAddressbookServiceUi.h"
#include "IServiceUi.h"
#include "ITellane.h"
#include "TellaneResult.h"
#include "app_titles.h"
#include "daily_log.h"
#include "paced_disk_flush.h"
#include "text_util.h"

namespace {
// The same kinds are defined again in the redownload file. They are sent to the service as the
// book kind and stored in m_nAgType of the rows, so both sets must keep the same values.
constexpr int kBookPersonal = 1;
constexpr int kBookShared = 2;
constexpr int kBookCompany = 3;
// Entries stored between two repaints of the progress window.
constexpr int kEntriesPerProgressPoll = 500;

// Lends an import's flush of the disk to the writers of its rows while the
// import runs.
class LentFlush {
public:
    // The slot is held by reference, so what changes is the pointer member the row writers look
    // at, not a copy of it. The flush must outlive this object: declare it first, so that the slot
    // is emptied before the flush is destroyed.
    LentFlush(CPacedDiskFlush *&slot, CPacedDiskFlush &flush) : m_slot(slot) { m_slot = &flush; }
    // Sets the slot to null and does not put back an earlier value, so loans cannot be nested: the
    // end of an inner one would also end the outer one.
    ~LentFlush() { m_slot = nullptr; }
    // A copy would empty the slot when it was destroyed, while the import was still running.
    LentFlush(const LentFlush &) = delete;
    LentFlush &operator=(const LentFlush &) = delete;

private:
    CPacedDiskFlush *&m_slot;
};
} // namespace

// Does nothing while no flush is lent, so code that stores rows can call it both inside and
// outside an import.
void CAddressbookService::ImportRowStored()
{
    if (m_pImportFlush)
        m_pImportFlush->RowStored();
}

// Returns true only with a list that can be dereferenced. False means either an empty level or a
// failed request, and m_bReloadFailed tells the two apart: it is set on failure and left alone on
// an empty level. It is not cleared here, so a caller that reads it after a run of fetches must
// clear it before the first one.
bool CAddressbookService::FetchList(bool bGroups, int nAgType, int64_t llAgNo, HVDList &list, const char *where)
{
    try {
        list = bGroups ? m_tellane.GetAddressGroupList(static_cast<int16_t>(nAgType), Int64ToString(llAgNo))
                       : m_tellane.GetAddressDataList(static_cast<int16_t>(nAgType), Int64ToString(llAgNo));
    } catch (const std::exception &) {
        // Drops whatever the caller's variable held before, so a failed request cannot leave an
        // older list in it.
        list.reset();
        m_bReloadFailed = true;
        WriteLog("CHalvickDlg::%s() ERROR. 요청 실패.", where);
        return false;
    }
    if (!list) {
        // No data is an empty level; a failed call is a failed reload.
        const int nLast = m_tellane.GetLastResult();
        if (nLast != kTellaneResultOk) {
            m_bReloadFailed = true;
            WriteLog("CHalvickDlg::%s() ERROR. nLastResult=%d", where, nLast);
        } else {
            WriteLog("CHalvickDlg::%s() EMPTY.", where);
        }
        return false;
    }
    return true;
}

// Takes the entries directly in one group, not those of its sub-groups. Each is passed on as a
// synchronisation event instead of being written to the table here. An empty level and a failed
// request both end it quietly; FetchList has logged which it was.
void CAddressbookService::AddrMng_ReGet_UserAddress(int nAgType, int64_t llAgNo)
{
    WriteLog("CHalvickDlg::AddrMng_ReGet_UserAddress() nAgType=%d, llAgNo=%lld", nAgType,
             static_cast<long long>(llAgNo));
    HVDList list;
    if (!FetchList(false, nAgType, llAgNo, list, "AddrMng_ReGet_UserAddress"))
        return;
    int nStored = 0;
    for (const HVDObject &element : *list) {
        const auto item = HVDAs<HVDAddressData>(element);
        if (!item)
            continue;
        // A running progress window repaints between the entries of a long list.
        if (++nStored % kEntriesPerProgressPoll == 0)
            m_pAbUi->Progress_PollCancel();
        const CAddressTbData record = AddressFromItem(*item, nAgType, llAgNo, UserID(), m_env.nowText());
        WriteLog("CHalvickDlg::AddrMng_ReGet_UserAddress() strUserID=%s, nAgType=%d, llAgNo=%lld, llArNo=%lld, "
                 "strArName=%s",
                 LogMask(record.m_strUserID).c_str(), record.m_nAgType, static_cast<long long>(record.m_llAgNo),
                 static_cast<long long>(record.m_llArNo), record.m_strArName.c_str());
        int nDbResult = 0;
        m_sync.Event_Tellane_SyncAddressData(1, record, &nDbResult, true);
    }
}

// Walks the book depth first: the entries of llAgNo, then each child group followed by its own
// sub-tree. With group 5 under the root and group 9 under 5, the order is entries of 0, group 5,
// entries of 5, group 9, entries of 9. A group's event thus comes before those of its entries. A
// level without child groups ends the branch.
void CAddressbookService::AddrMng_ReGet_UserAddressbook(int nAgType, int64_t llAgNo)
{
    AddrMng_ReGet_UserAddress(nAgType, llAgNo);
    HVDList list;
    if (!FetchList(true, nAgType, llAgNo, list, "AddrMng_ReGet_UserAddressbook"))
        return;
    for (const HVDObject &element : *list) {
        const auto item = HVDAs<HVDAddressGroupData>(element);
        if (!item)
            continue;
        const AddressGroupItem g = GroupFromItem(*item);
        const std::string strNow = m_env.nowText();
        int nDbResult = 0;
        m_sync.Event_Tellane_SyncAddressGroup(1, nAgType, g.llAgParentNo, g.llAgNo, g.strAgName, strNow, strNow,
                                              &nDbResult);
        AddrMng_ReGet_UserAddressbook(nAgType, g.llAgNo);
    }
}

// Adds the groups first, then the new entries, then the overwrites, and stops at the first
// failure; what was accepted before that stays. The caller's lists are changed on the way, as
// provisional group numbers give way to the service's. The result is the number of items done, on
// failure too, when the user has already been told.
int CAddressbookService::Import_Addressbook(GroupList &groups, EntryList &adds, EntryList &overwrites,
                                            int *pnPrivateCount, int *pnPublicCount)
{
    WriteLog("CHalvickDlg::Import_Addressbook() 그룹=%zu, 추가=%zu, 덮어쓰기=%zu", groups.size(), adds.size(),
             overwrites.size());
    *pnPrivateCount = *pnPublicCount = 0;
    // Each group and entry commits alone, as the service accepts it; the
    // commits do not each wait for the disk, which is flushed a few times a
    // second beside this thread and before the user is told.
    CPacedDiskFlush flush(m_db);
    const LentFlush lent(m_pImportFlush, flush);
    m_pAbUi->Progress_Start(static_cast<int>(groups.size() + adds.size() + overwrites.size()),
                            "주소록 가져오기 - 그룹 추가 요청 중 ...", false);
    int nDone = 0;
    // Shared end of the failure paths. The second number in the message is the detail left in
    // nResult by the call that failed.
    const auto fail = [&](const char *what, int nRet, int nResult) {
        flush.Flush();
        char text[256];
        std::snprintf(text, sizeof text, "주소록 가져오기 수행중 에러가 발생했습니다.\n%s\n\n에러번호 = %d (%d)", what,
                      nRet, nResult);
        ShowMessage(text);
        m_ui.Progress_End();
        return nDone;
    };
    // A parent must stand before its children in the list, because a new number is carried only
    // into the groups that follow.
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        CAddressGroupTbData *group = *it;
        const int64_t before = m_env.timing.nowMs();
        int64_t llNew = 0;
        int nResult = 0;
        const int nRet =
            AddrMng_Group_Add(true, group->m_nAgType, group->m_llAgParentNo, group->m_strAgName, &llNew, &nResult);
        if (nRet != kAddrOk)
            return fail("주소록 그룹 추가 실패.", nRet, nResult);
        ImportRowStored();
        Pace(before, kAddressAddModPaceMs, "Import_Addressbook");
        m_pAbUi->Progress_SetPos(++nDone);
        WriteLog("CHalvickDlg::Import_Addressbook() 그룹 추가 완료. count=%d", nDone);
        // A company group counts in nDone but in neither of the two totals.
        if (group->m_nAgType == kBookPersonal)
            ++*pnPrivateCount;
        else if (group->m_nAgType == kBookShared)
            ++*pnPublicCount;
        // Later groups and new entries still refer to this group by its provisional number. If 7
        // became 120, a later group with parent 7 gets parent 120 and an entry in group 7 moves to
        // 120. The book kind is compared too, since two books may use the same provisional number.
        // Provisional numbers must differ from those the service gives out: an entry already moved
        // to 120 would move again if a later group were provisionally 120.
        const int64_t llProvisional = group->m_llAgNo;
        for (auto later = std::next(it); later != groups.end(); ++later)
            if ((*later)->m_nAgType == group->m_nAgType && (*later)->m_llAgParentNo == llProvisional)
                (*later)->m_llAgParentNo = llNew;
        // Only the new entries are renumbered; the overwrites keep the group numbers they came
        // with.
        for (CAddressTbData *entry : adds)
            if (entry->m_nAgType == group->m_nAgType && entry->m_llAgNo == llProvisional)
                entry->m_llAgNo = llNew;
    }
    const struct {
        // A reference, so the add step sees the group numbers put in above.
        EntryList &list;
        const char *text;
        const char *failure;
        bool bAdd;
    } steps[] = {{adds, "주소록 가져오기 - 주소록 추가 요청 중 ...", "주소록 신규 추가 실패.", true},
                 {overwrites, "주소록 가져오기 - 주소록 수정 요청 중 ...", "주소록 덮어쓰기 실패.", false}};
    for (const auto &step : steps) {
        m_pAbUi->Progress_SetText(step.text);
        int nPrivate = 0;
        int nPublic = 0;
        int nResult = 0;
        const int nRet = step.bAdd ? AddrMng_Address_Add(step.list, &nPrivate, &nPublic, &nResult)
                                   : AddrMng_Address_Mod(step.list, &nPrivate, &nPublic, &nResult);
        if (nRet != kAddrOk)
            return fail(step.failure, nRet, nResult);
        // On success nResult is the number of entries done. With 2 groups and 30 added entries the
        // bar stands at 32 before the overwrites begin.
        nDone += nResult;
        m_pAbUi->Progress_SetPos(nDone);
        *pnPrivateCount += nPrivate;
        *pnPublicCount += nPublic;
    }
    m_ui.Progress_End();
    return nDone;
}

int CAddressbookService::Import_Addressbook_FromFile(const std::string &strFilePath, GroupList &groups,
                                                     EntryList &adds, EntryList &overwrites, int *pnPrivateCount,
                                                     int *pnPublicCount)
{
    // Must be a named object: a temporary would be gone before the import began. The tally is
    // taken from the lists beforehand, so 2 groups, 30 additions and 5 overwrites give 2 and 35.
    const CImportInProgress inProgress(
        m_db, ImportKind::Addressbook, strFilePath,
        ImportTally{static_cast<int>(groups.size()), static_cast<int>(adds.size() + overwrites.size())},
        m_env.nowText());
    return Import_Addressbook(groups, adds, overwrites, pnPrivateCount, pnPublicCount);
}

// Copies the groups below llAgParentNo with their entries, straight into the tables and not
// through the synchronisation events. Entries lying directly in llAgParentNo are not fetched, so
// the caller has to copy those itself.
void CAddressbookService::Migration_UserAddressbook(int64_t llAgParentNo)
{
    HVDList list;
    if (!FetchList(true, kBookPersonal, llAgParentNo, list, "Migration_UserAddressbook"))
        return;
    WriteLog("CHalvickDlg::Migration_UserAddressbook() llAgParentNo=%lld, count=%zu",
             static_cast<long long>(llAgParentNo), list->size());
    for (const HVDObject &element : *list) {
        const auto item = HVDAs<HVDAddressGroupData>(element);
        if (!item)
            continue;
        const AddressGroupItem g = GroupFromItem(*item);
        CAddressGroupTbData group;
        group.m_strUserID = UserID();
        WriteLog("CHalvickDlg::Migration_UserAddressbook() 서버 그룹 종류=%d -> 1", g.nAgType);
        // The kind is fixed to the personal book whatever the service's item says; the service's
        // own value is only logged.
        group.m_nAgType = kBookPersonal;
        group.m_llAgNo = g.llAgNo;
        group.m_llAgParentNo = g.llAgParentNo;
        group.m_strAgName = g.strAgName;
        group.m_nExpandFlag = 0;
        group.m_strInsTime = group.m_strModTime = m_env.nowText();
        m_db.AddressGroup_Add(group);
        Migration_UserAddress(g.llAgNo);
        Migration_UserAddressbook(g.llAgNo);
    }
}

// One transaction for each group's entries. It is opened after the list has arrived, so it is not
// held open while waiting for the service.
void CAddressbookService::Migration_UserAddress(int64_t llAgNo)
{
    HVDList list;
    if (!FetchList(false, kBookPersonal, llAgNo, list, "Migration_UserAddress"))
        return;
    CDbTransaction tx(m_db, "CHalvickDlg::Migration_UserAddress()");
    for (const HVDObject &element : *list) {
        const auto item = HVDAs<HVDAddressData>(element);
        if (!item)
            continue;
        const CAddressTbData record = AddressFromItem(*item, kBookPersonal, llAgNo, UserID(), m_env.nowText());
        WriteLog("CHalvickDlg::Migration_UserAddress() %s, 서버 종류=%d, llAgNo=%lld, llArNo=%lld",
                 LogMask(record.m_strUserID).c_str(), item->GetLong("ad_type"), static_cast<long long>(llAgNo),
                 static_cast<long long>(record.m_llArNo));
        m_db.Address_Add(record);
    }
    if (!tx.Commit())
        WriteLog("CHalvickDlg::Migration_UserAddress() ERROR. 커밋 실패.");
}

void CAddressbookService::Migration_FirstUse()
{
    const std::string strUserID = UserID();
    int nFlag = 0;
    m_db.SysConfig_GetInt(strUserID, "MIGRATION", "TODO_MIGRATION", &nFlag);
    // Despite the setting's name, 1 means the copy has been made.
    if (nFlag == 1)
        return;
    // Other reloads and counts set this flag as well; a failure left over from one of them would
    // keep a good copy from being marked as done.
    m_bReloadFailed = false;
    Migration_UserAddressbook(0);
    // The walk above fetches entries only for the groups it finds, so those lying directly at the
    // root need this call.
    Migration_UserAddress(0);
    // A copy that could not reach the service is tried again at the next login.
    if (!m_bReloadFailed)
        m_db.SysConfig_SetInt(strUserID, "MIGRATION", "TODO_MIGRATION", 1);
}

// Copies a tree node as a new group under llAgParentNo, then its entries, then its children by
// recursion. The return value names the stage that failed and *pnResult holds the code of the call
// beneath it; for a child that is the child's own stage code. Groups and entries made before a
// failure are not removed here, and *pllNewAgNo already holds the new group's number by then.
int CAddressbookService::Tellane_NewAddressbook(bool bImport, int nAgType, int64_t llAgParentNo,
                                                const CAddressbookTreeInfo *pNode, int64_t *pllNewAgNo, int *pnResult)
{
    WriteLog("CHalvickDlg::Tellane_NewAddressbook() nAgType=%d, llAgParentNo=%lld", nAgType,
             static_cast<long long>(llAgParentNo));
    *pllNewAgNo = 0;
    *pnResult = 0;
    // Here *pnResult stays 0, unlike a refused group, where it holds the refusal's code.
    if (!pNode || !pNode->m_pGroup)
        return kAddrLocalNumberFailed;
    int64_t llNew = 0;
    int nDetail = 0;
    int nRet = AddrMng_Group_Add(bImport, nAgType, llAgParentNo, pNode->m_pGroup->m_strAgName, &llNew, &nDetail);
    if (nRet != kAddrOk) {
        *pnResult = nRet;
        return kAddrLocalNumberFailed;
    }
    *pllNewAgNo = llNew;
    if (pNode->m_pAddressList) {
        for (const auto &source : pNode->m_pAddressList->m_listData) {
            CAddressTbData record;
            // The entry is read again from the table, so the copy takes the stored row and not
            // what the tree held when it was built.
            if (m_db.Address_Get(source->m_nAgType, source->m_llArNo, &record) != DBRET_OK || record.m_llArNo < 1) {
                // Deleted meanwhile: nothing to copy.
                WriteLog("CHalvickDlg::Tellane_NewAddressbook() 주소록 조회 안됨. 건너뜀. llArNo=%lld",
                         static_cast<long long>(source->m_llArNo));
                continue;
            }
            // Only the place and the times are replaced; the other fields go to the add as they
            // were read.
            record.m_nAgType = nAgType;
            record.m_llAgNo = llNew;
            record.m_strInsTime = record.m_strModTime = m_env.nowText();
            nRet = AddrMng_Address_Add(&record, &nDetail);
            if (nRet != kAddrOk) {
                *pnResult = nRet;
                return kAddrEntryCopyFailed;
            }
            m_pAbUi->Progress_StepIt();
        }
    }
    for (const auto &child : pNode->m_listChild) {
        int64_t llChild = 0;
        int nChildDetail = 0;
        // The new group's number becomes the children's parent, which is why the group has to be
        // created before the descent.
        nRet = Tellane_NewAddressbook(bImport, nAgType, llNew, child.get(), &llChild, &nChildDetail);
        if (nRet != kAddrOk) {
            *pnResult = nRet;
            return kAddrChildFailed;
        }
    }
    return kAddrOk;
}

// A single transaction spans the whole walk, including the waits for the service. The walk from 0
// takes the root's entries too, so no separate call is needed for them. Unlike the redownload,
// stored rows are not deleted first.
void CAddressbookService::Load_ServiceBook(int nAgType)
{
    CDbTransaction tx(m_db, "CHalvickDlg::Tellane_ReGetAddress()");
    AddrMng_ReGet_UserAddressbook(nAgType, 0);
    if (!tx.Commit())
        WriteLog("CHalvickDlg::Tellane_ReGetAddress() ERROR. 커밋 실패.");
}

int CAddressbookService::Tellane_ReGetAddress(int nAgType)
{
    // A company book of 50000 entries takes the service seconds to send and
    // the program seconds to store: the progress window shows meanwhile and
    // keeps the other windows from taking input. The page then builds its
    // tree of the book again, which takes a moment more: the pointer shows
    // the program busy from the start until the tree stands.
    const CAbWaitCursor wait(*m_pAbUi);
    const char *book = nAgType == kBookShared ? "공유주소록" : nAgType == kBookCompany ? "사내주소록" : "주소록";
    m_pAbUi->Progress_Start(0, std::string(book) + " 새로고침 중 ... 기다려 주십시오.", false);
    // The transaction is closed when this returns, so the tree below is rebuilt after the commit
    // and not in the middle of it.
    Load_ServiceBook(nAgType);
    m_ui.Progress_End();
    m_pAbUi->Addressbook_Reload(false);
    WriteLog("CHalvickDlg::Tellane_ReGetAddress() 주소록트리 재로딩 완료. nAgType=%d", nAgType);
    return 0;
}

/*
 * Takes the address-book changes streamed from the service, queues them and writes them to the
 * local database in batches. The two OnEvent methods check an event, put it into one of six queues
 * and arm a single timer, whose turn applies the queues in one transaction, groups before entries,
 * and reloads the tree. While a redownload is active, records of its book go from the queues into
 * m_redownload instead, and a turn that finds the queues empty is taken as the end of the stream.
 * m_nAddressSyncTimerId shows that a turn is pending; it has to be cleared before later events can
 * arm the timer again.
 */
#include "CAddressbookSync.h"

#include "AddressbookRecords.h"
#include "CQDBManager.h"
#include "IAddressbookServiceUi.h"
#include "IServiceUi.h"
#include "ServiceUiIds.h"
#include "daily_log.h"
#include "text_util.h"

#include <cstdarg>
#include <memory>

namespace {
constexpr int kModeAdd = 0;
constexpr int kModeModify = 1;
constexpr int kModeDelete = 2;
constexpr int kSharedProgressEvery = 800;

// Events with any other book kind are dropped before they reach a queue.
bool IsKnownBookKind(int nAgType)
{
    return nAgType == 1 || nAgType == 2 || nAgType == 3 || nAgType == 6;
}

// A parent or group number: empty reads as the root; anything else must be
// a decimal number of 0 or more.
std::optional<int64_t> ParseParentNo(const std::string &text)
{
    if (text.empty())
        return 0;
    const auto n = ParseRecordNo(text);
    if (!n || *n < 0)
        return std::nullopt;
    return n;
}

// A record's own number must be 1 or more: 0 stands for the root, and the lookups below read a
// number under 1 as "no such row".
std::optional<int64_t> ParseOwnNo(const std::string &text)
{
    const auto n = ParseRecordNo(text);
    if (!n || *n < 1)
        return std::nullopt;
    return n;
}
} // namespace

CAddressbookSync::CAddressbookSync(CQDBManager &db, IServiceUi &ui, CDailyLog &log, NowText now)
    : m_db(db), m_ui(ui), m_log(log), m_now(std::move(now))
{
}

// Takes printf-style arguments, so strings must be passed as c_str(); a std::string object cannot
// go through the variable arguments.
void CAddressbookSync::WriteLog(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    m_log.VWriteF(format, args);
    va_end(args);
}

// The batch returns early when this is 0, so a queue left out of the sum would not be worked off
// on its own.
int CAddressbookSync::QueuedCount() const
{
    return m_listSyncAddressGroupAdd.GetCount() + m_listSyncAddressGroupMod.GetCount() +
           m_listSyncAddressGroupDel.GetCount() + m_listSyncAddressAdd.GetCount() + m_listSyncAddressMod.GetCount() +
           m_listSyncAddressDel.GetCount();
}

// The first event starts the delay and later ones do not push it back, so everything that arrives
// until the turn goes into one batch.
void CAddressbookSync::ArmTimer()
{
    if (m_nAddressSyncTimerId > 0)
        return;
    m_ui.SetTimer(TIMER_SYNC_ADDRESSBOOK, kAddressSyncDelayMs);
    m_nAddressSyncTimerId = TIMER_SYNC_ADDRESSBOOK;
}

// Uses m_pAbUi without a check; callers have to make sure it is set.
void CAddressbookSync::SetProgressPos(int nPos)
{
    m_nProgressPos = nPos;
    m_pAbUi->Progress_SetPos(nPos);
}

void CAddressbookSync::OnEvent_Tellane_SyncAddressGroup(int32_t nMode, int16_t nAgType, const std::string &sAgName,
                                                        const std::string &sAgParentSeqno, const std::string &sAgSeqno)
{
    WriteLog("CHalvickDlg::OnEvent_Tellane_SyncAddressGroup() nMode=%d, nAgType=%d, sAgParentSeqno=%s, sAgSeqno=%s",
             nMode, nAgType, sAgParentSeqno.c_str(), sAgSeqno.c_str());
    const auto parent = ParseParentNo(sAgParentSeqno);
    const auto no = ParseOwnNo(sAgSeqno);
    // parent and no are tested for having a value, not for being nonzero, so a parent of 0 passes
    // as the root. A dropped event is not queued and does not arm the timer.
    if (!IsKnownBookKind(nAgType) || !parent || !no) {
        WriteLog("CHalvickDlg::OnEvent_Tellane_SyncAddressGroup() WARN. 잘못된 이벤트라서 버림. nAgType=%d", nAgType);
        return;
    }
    if (m_pAbUi) {
        m_pAbUi->Progress_SetText("서버로부터 데이터 불러오는 중 ...");
        if (nAgType == 2 || nAgType == 3)
            SetProgressPos(nAgType == 2 ? 20 : 30);
    }
    CAddressGroupTbData group;
    group.m_strUserID = m_db.GetUserID();
    // The kind is queued as received; Event_Tellane_SyncAddressGroup maps it with LocalBookKind
    // when the batch runs. Entries are mapped before they are queued.
    group.m_nAgType = nAgType;
    group.m_llAgNo = *no;
    group.m_llAgParentNo = *parent;
    group.m_strAgName = sAgName;
    group.m_nExpandFlag = 0;
    group.m_strInsTime = group.m_strModTime = m_now();
    if (nMode == kModeAdd)
        m_listSyncAddressGroupAdd.AddTail_Copy(&group);
    else if (nMode == kModeModify)
        m_listSyncAddressGroupMod.AddTail_Copy(&group);
    else if (nMode == kModeDelete)
        m_listSyncAddressGroupDel.AddTail_Copy(&group);
    ArmTimer();
}

// Checks and queues one entry event. t must point to at least 21 strings: t[0] is the group, t[1]
// the entry's own number and t[2] to t[20] the remaining fields.
void CAddressbookSync::OnEvent_Tellane_SyncAddressData(int32_t nMode, int16_t nAdType, const std::string *t)
{
    WriteLog("CHalvickDlg::OnEvent_Tellane_SyncAddressData() nMode=%d, nAdType=%d, sAdParentSeqno=%s, sAdSeqno=%s",
             nMode, nAdType, t[0].c_str(), t[1].c_str());
    const auto group = ParseParentNo(t[0]);
    const auto no = ParseOwnNo(t[1]);
    if (!IsKnownBookKind(nAdType) || !group || !no) {
        WriteLog("CHalvickDlg::OnEvent_Tellane_SyncAddressData() WARN. 잘못된 이벤트라서 버림. nAdType=%d", nAdType);
        return;
    }
    if (m_pAbUi && nAdType == 2) {
        // The bar starts at 24 and moves one step for every 800 shared entries. The count is
        // raised only further down, so the 801st entry finds 800 and sets 25, the 1601st sets 26.
        if (m_nSharedAddressSyncCount == 0) {
            m_pAbUi->Progress_SetText("처리 중입니다. 기다려 주십시오.");
            SetProgressPos(24);
        } else if (m_nSharedAddressSyncCount % kSharedProgressEvery == 0) {
            SetProgressPos(24 + m_nSharedAddressSyncCount / kSharedProgressEvery);
        }
    } else if (m_pAbUi && nAdType == 3) {
        m_pAbUi->Progress_SetText("처리 중입니다. 기다려 주십시오.");
        SetProgressPos(35);
    }
    if (nAdType == 2)
        ++m_nSharedAddressSyncCount;

    CAddressTbData e;
    e.m_strUserID = m_db.GetUserID();
    e.m_nAgType = LocalBookKind(nAdType);
    e.m_llAgNo = *group;
    e.m_llArNo = *no;
    // The order of this array is the order of the event's texts: 14 fields filled from t[2] to
    // t[15]. Moving one pointer shifts values into the wrong fields.
    std::string *fields[] = {&e.m_strArName,   &e.m_strMobilePhone, &e.m_strOfficePhone, &e.m_strHomePhone,
                             &e.m_strFaxPhone, &e.m_strCompany,     &e.m_strTeam,        &e.m_strTitle,
                             &e.m_strBusiness, &e.m_strZipCode,     &e.m_strAddress,     &e.m_strEMail,
                             &e.m_strMemo,     &e.m_strBirthday};
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = t[2 + i];
    // A birthday type that cannot be read as a number becomes 0; the entry itself is still taken.
    e.m_nBirthdayType = static_cast<int>(ParseRecordNo(t[16]).value_or(0));
    e.m_strRelatedName = t[17];
    e.m_strHowKnow = t[18];
    e.m_strRecommender = t[19];
    e.m_strFavority = t[20];
    // Worked out from a starting value of 0, as the stored row is not read here. For a modify,
    // Event_Tellane_SyncAddressData works it out again from the stored priority.
    e.m_nPhonePriority =
        GetValidPhonePriority(0, e.m_strMobilePhone, e.m_strOfficePhone, e.m_strHomePhone, e.m_strFaxPhone);
    e.m_strInsTime = e.m_strModTime = m_now();
    // Moved into its queue: a whole book's stream is tens of thousands of
    // entries, each with every text at its limit.
    CAddressTbDataList *queue = nMode == kModeAdd      ? &m_listSyncAddressAdd
                                : nMode == kModeModify ? &m_listSyncAddressMod
                                : nMode == kModeDelete ? &m_listSyncAddressDel
                                                       : nullptr;
    // With an unknown mode queue is null and the entry is left out. After the move e no longer
    // holds its texts and must not be read.
    if (queue)
        queue->m_listData.push_back(std::make_unique<CAddressTbData>(std::move(e)));
    ArmTimer();
}

// Applies one group change to the local table. A modify whose row does not exist is turned into an
// add. A failed read and a failed write have different return codes, with the database code in
// *pnDbResult; both are logged here.
int CAddressbookSync::Event_Tellane_SyncAddressGroup(int nMode, int nAgType, int64_t llAgParentNo, int64_t llAgNo,
                                                     const std::string &strAgName, const std::string &strInsTime,
                                                     const std::string &strModTime, int *pnDbResult)
{
    *pnDbResult = 0;
    const int nKind = LocalBookKind(nAgType);
    int nRet = DBRET_OK;
    if (nMode == kModeModify) {
        CAddressGroupTbData stored;
        const int nGet = m_db.AddressGroup_Get(nKind, llAgNo, &stored);
        if (nGet != DBRET_OK) {
            WriteLog("CHalvickDlg::Event_Tellane_SyncAddressGroup() DB ERROR(GetData). nRet=%d", nGet);
            *pnDbResult = nGet;
            return kSyncApplyReadFailed;
        }
        if (stored.m_llAgNo < 1) {
            WriteLog("CHalvickDlg::Event_Tellane_SyncAddressGroup() 수정대상 그룹이 조회되지 않아서 그룹추가로 "
                     "변경하여 재처리 시도함. nMode : 1 -> 0");
            nMode = kModeAdd;
        } else {
            // Only the parent, the name and the change time are replaced in the row just read, so
            // the other stored values, such as the expand flag, are written back unchanged.
            stored.m_llAgParentNo = llAgParentNo;
            stored.m_strAgName = strAgName;
            stored.m_strModTime = m_now();
            nRet = m_db.AddressGroup_Mod(stored);
        }
    }
    // A separate test and not an else: a modify turned into an add above must still get here.
    if (nMode == kModeAdd) {
        CAddressGroupTbData group;
        group.m_strUserID = m_db.GetUserID();
        group.m_nAgType = nKind;
        group.m_llAgNo = llAgNo;
        group.m_llAgParentNo = llAgParentNo;
        group.m_strAgName = strAgName;
        group.m_nExpandFlag = 0;
        group.m_strInsTime = strInsTime;
        group.m_strModTime = strModTime;
        nRet = m_db.AddressGroup_Add(group);
    } else if (nMode == kModeDelete) {
        nRet = m_db.AddressGroup_Del(nKind, llAgNo);
    }
    // A duplicate key counts as a failure for groups, whereas Event_Tellane_SyncAddressData lets
    // it pass for entries.
    if (nRet != DBRET_OK) {
        WriteLog("CHalvickDlg::Event_Tellane_SyncAddressGroup() DB ERROR. nRet=%d, nMode=%d, nAgType=%d, llAgNo=%lld, "
                 "strAgName=%s",
                 nRet, nMode, nKind, static_cast<long long>(llAgNo), strAgName.c_str());
        *pnDbResult = nRet;
        return kSyncApplyTableFailed;
    }
    return kSyncApplyOk;
}

// Applies one entry change to the local table, with the same turn from modify to add as for
// groups. The record is taken by value because its kind and some of its fields are replaced before
// it is written.
int CAddressbookSync::Event_Tellane_SyncAddressData(int nMode, CAddressTbData record, int *pnDbResult,
                                                    bool bKeepStoredRelatedName)
{
    *pnDbResult = 0;
    // Queued entries have been mapped once already, so LocalBookKind must leave a mapped kind as
    // it is.
    record.m_nAgType = LocalBookKind(record.m_nAgType);
    int nRet = DBRET_OK;
    if (nMode == kModeModify) {
        CAddressTbData stored;
        const int nGet = m_db.Address_Get(record.m_nAgType, record.m_llArNo, &stored);
        if (nGet != DBRET_OK) {
            WriteLog("CHalvickDlg::Event_Tellane_SyncAddressData() DB ERROR(GetData). nRet=%d", nGet);
            *pnDbResult = nGet;
            return kSyncApplyReadFailed;
        }
        if (stored.m_llArNo < 1) {
            WriteLog("CHalvickDlg::Event_Tellane_SyncAddressData() 수정대상 주소록이 조회되지 않아서 주소록추가로 "
                     "변경하여 재처리 시도함. nMode : 1 -> 0");
            nMode = kModeAdd;
        } else {
            // These values come from the stored row: the first-stored time is kept, and the stored
            // phone priority is checked against the new phone numbers. With bKeepStoredRelatedName
            // the event's related name is dropped as well.
            record.m_strInsTime = stored.m_strInsTime;
            record.m_nPhonePriority =
                GetValidPhonePriority(stored.m_nPhonePriority, record.m_strMobilePhone, record.m_strOfficePhone,
                                      record.m_strHomePhone, record.m_strFaxPhone);
            if (bKeepStoredRelatedName)
                record.m_strRelatedName = stored.m_strRelatedName;
            nRet = m_db.Address_Mod(record);
        }
    }
    if (nMode == kModeAdd)
        nRet = m_db.Address_Add(record);
    else if (nMode == kModeDelete)
        nRet = m_db.Address_Del(record.m_nAgType, record.m_llArNo);
    // A duplicate key passes as success, as the entry is then already in the table.
    if (nRet != DBRET_OK && nRet != DBRET_PK_DUPLICATE) {
        WriteLog("CHalvickDlg::Event_Tellane_SyncAddressData() DB ERROR. nRet=%d (-91 PK중복, -100 SQL에러), nMode=%d, "
                 "nAgType=%d, llArNo=%lld",
                 nRet, nMode, record.m_nAgType, static_cast<long long>(record.m_llArNo));
        *pnDbResult = nRet;
        return kSyncApplyTableFailed;
    }
    return kSyncApplyOk;
}

// Works off the queues in one transaction, by type of change and not by order of arrival: group
// adds, modifies and deletes, then the same for entries. A record that fails is logged and the
// rest go on, so one bad record does not hold up a batch.
void CAddressbookSync::Addressbook_SyncData_BatchProcess()
{
    if (QueuedCount() == 0) {
        WriteLog("CHalvickDlg::Addressbook_SyncData_BatchProcess() 주소록그룹이나 주소록에 추가/수정/삭제된 건이 "
                 "없음.");
        return;
    }
    WriteLog("CHalvickDlg::Addressbook_SyncData_BatchProcess() START. GroupAdd=%d, GroupMod=%d, GroupDel=%d, "
             "AddressAdd=%d, AddressMod=%d, AddressDel=%d",
             m_listSyncAddressGroupAdd.GetCount(), m_listSyncAddressGroupMod.GetCount(),
             m_listSyncAddressGroupDel.GetCount(), m_listSyncAddressAdd.GetCount(), m_listSyncAddressMod.GetCount(),
             m_listSyncAddressDel.GetCount());
    // Gathering comes first, so that records of the book being downloaded again do not reach the
    // local table here. Only if other records remain is a transaction opened.
    if (m_redownload.Active())
        GatherRedownload();
    if (QueuedCount() == 0) {
        WriteLog("CHalvickDlg::Addressbook_SyncData_BatchProcess() END. 다시 내려받는 주소록에 모음. nAgType=%d, "
                 "그룹=%zu, 주소록=%zu",
                 m_redownload.Kind(), m_redownload.GroupCount(), m_redownload.EntryCount());
        return;
    }
    // Worked out before the queues are applied, since each one is emptied on the way.
    const bool bOnlyAdds = m_listSyncAddressGroupMod.IsEmpty() && m_listSyncAddressGroupDel.IsEmpty() &&
                           m_listSyncAddressMod.IsEmpty() && m_listSyncAddressDel.IsEmpty();
    int nLastGroupKind = 2;
    int nLastEntryKind = 2;
    int nDbResult = 0;
    {
        CDbTransaction tx(m_db, "CHalvickDlg::Addressbook_SyncData_BatchProcess()");
        // The result code is not looked at here, as the called method has already logged it. The
        // queue is emptied only after the loop, because g refers to its elements.
        const auto applyGroups = [&](CAddressGroupTbDataList &list, int nMode) {
            for (const auto &g : list.m_listData) {
                Event_Tellane_SyncAddressGroup(nMode, g->m_nAgType, g->m_llAgParentNo, g->m_llAgNo, g->m_strAgName,
                                               g->m_strInsTime, g->m_strModTime, &nDbResult);
                if (nMode == kModeAdd)
                    nLastGroupKind = LocalBookKind(g->m_nAgType);
            }
            list.RemoveAll();
        };
        applyGroups(m_listSyncAddressGroupAdd, kModeAdd);
        applyGroups(m_listSyncAddressGroupMod, kModeModify);
        applyGroups(m_listSyncAddressGroupDel, kModeDelete);
        // Entries were mapped to their local kind when queued, so they go straight to the table.
        // Groups take the way through Event_Tellane_SyncAddressGroup, which still has to map them.
        for (const auto &e : m_listSyncAddressAdd.m_listData) {
            const int nRet = m_db.Address_Add(*e);
            if (nRet != DBRET_OK)
                WriteLog("CHalvickDlg::Addressbook_SyncData_BatchProcess() Address_Add 실패. nRet=%d, llArNo=%lld",
                         nRet, static_cast<long long>(e->m_llArNo));
            nLastEntryKind = e->m_nAgType;
        }
        m_listSyncAddressAdd.RemoveAll();
        for (const auto &e : m_listSyncAddressMod.m_listData)
            Event_Tellane_SyncAddressData(kModeModify, *e, &nDbResult);
        m_listSyncAddressMod.RemoveAll();
        for (const auto &e : m_listSyncAddressDel.m_listData) {
            const int nRet = m_db.Address_Del(e->m_nAgType, e->m_llArNo);
            if (nRet != DBRET_OK)
                WriteLog("CHalvickDlg::Addressbook_SyncData_BatchProcess() Address_Del 실패. nRet=%d, llArNo=%lld",
                         nRet, static_cast<long long>(e->m_llArNo));
        }
        m_listSyncAddressDel.RemoveAll();
        if (!tx.Commit())
            WriteLog("CHalvickDlg::Addressbook_SyncData_BatchProcess() ERROR. 커밋 실패.");
    }
    // Done only after a batch made up of nothing but adds, for the kind of the last group and the
    // last entry added. If one of the two had no adds, kind 2 is used for it.
    if (bOnlyAdds) {
        m_db.AddressGroup_Reapply_LocalOption(nLastGroupKind);
        m_db.Address_Reapply_LocalOption(nLastEntryKind);
    }
    if (m_pAbUi)
        m_pAbUi->Addressbook_Reload(false);
    WriteLog("CHalvickDlg::Addressbook_SyncData_BatchProcess() END. 주소록트리 재로딩 완료.");
}

// Runs when the sync timer fires: it puts the work off, reports the end of a redownload or runs
// one batch.
void CAddressbookSync::OnTimer_SyncAddressbook()
{
    // A batch is one transaction of its own: should the timer come while
    // another operation holds a transaction open, it waits for the next turn.
    if (m_db.InTransaction()) {
        // The timer id stays set on this path: a turn is still pending, and ArmTimer must not
        // start another.
        WriteLog("CHalvickDlg::OnTimer() TIMER_SYNC_ADDRESSBOOK. 트랜잭션 진행중이라서 다음에 처리함.");
        m_ui.SetTimer(TIMER_SYNC_ADDRESSBOOK, kAddressSyncDelayMs);
        return;
    }
    // An empty turn counts as the end of the stream only while a redownload is active. For
    // example, one turn gathers 300 records and arms the timer again; if nothing has arrived by
    // the next turn, the callback runs.
    const bool bQuiet = QueuedCount() == 0;
    if (bQuiet && m_redownload.Active()) {
        // Cleared before the callback, so that events following from it can arm the timer again.
        m_nAddressSyncTimerId = 0;
        if (m_onRedownloadQuiet)
            m_onRedownloadQuiet();
        return;
    }
    // The id is cleared only after the batch; until then ArmTimer does nothing.
    Addressbook_SyncData_BatchProcess();
    m_nAddressSyncTimerId = 0;
    // The stream has no end marker: the next turn finds out whether it is
    // quiet.
    if (m_redownload.Active())
        ArmTimer();
}

// Moves the records of the book being downloaded again from all six queues into m_redownload, in
// the same order in which the batch would apply them. Records of other books stay queued for the
// normal batch.
void CAddressbookSync::GatherRedownload()
{
    const auto gather = [this](auto &list, int nMode, auto apply) {
        for (auto it = list.m_listData.begin(); it != list.m_listData.end();) {
            // A taken record gets the kind of the redownload before it is applied. apply has to
            // run before erase, which destroys the record; erase then returns the next position,
            // so the iterator is advanced by hand only for records that stay.
            if (m_redownload.Takes((*it)->m_nAgType)) {
                (*it)->m_nAgType = m_redownload.Kind();
                apply(nMode, **it);
                it = list.m_listData.erase(it);
            } else {
                ++it;
            }
        }
    };
    const auto group = [this](int nMode, const CAddressGroupTbData &g) { m_redownload.ApplyGroup(nMode, g); };
    const auto entry = [this](int nMode, const CAddressTbData &e) { m_redownload.ApplyEntry(nMode, e); };
    gather(m_listSyncAddressGroupAdd, kModeAdd, group);
    gather(m_listSyncAddressGroupMod, kModeModify, group);
    gather(m_listSyncAddressGroupDel, kModeDelete, group);
    gather(m_listSyncAddressAdd, kModeAdd, entry);
    gather(m_listSyncAddressMod, kModeModify, entry);
    gather(m_listSyncAddressDel, kModeDelete, entry);
}

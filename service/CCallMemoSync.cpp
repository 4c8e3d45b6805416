/*
 * Turns reported memo changes into database rows, call links and page reloads.
 * OnEvent_Tellane_SyncCallMemo checks a report, puts it in the list of its kind and starts the
 * timer; CallMemo_SyncData_BatchProcess then runs the lists through Event_Tellane_SyncCallMemo,
 * which settles the memo type and hands over to the add, edit or delete. Reported adds and
 * AddTitledPrivateMemo meet in ApplyAdd, which chooses the call title and links the call, while
 * AddTitledPrivateMemos writes its rows directly. The request maps, the deferred failure texts and
 * the batch's name index are state shared between these steps.
 */
#include "CCallMemoSync.h"

#include "CQDBManager.h"
#include "HistoryRecords.h"
#include "ServiceNumbers.h"
#include "ServiceUiIds.h"
#include "app_titles.h"
#include "daily_log.h"
#include "text_util.h"

#include <cstdarg>

namespace {
// Text that is no decimal number gives 0, which the operations below treat as no memo or no call,
// so a bad number takes the same path as a missing one.
int64_t NumberOf(const std::string &text)
{
    return ParseDecimalInt64(text).value_or(0);
}

// A memo change's record as the add stores it (its call title comes later).
CCallMemoTbData MemoOf(int nMemoType, const std::string &strCallMemoNo, const std::string &strCallLogNo,
                       const std::string &strPeerPhone, const std::string &strMemoTitle,
                       const std::string &strMemoGroup, const std::string &strProgStatus, const std::string &strMemo,
                       const std::string &strInsTime, const std::string &strModTime)
{
    CCallMemoTbData rec;
    rec.m_llCallMemoNo = NumberOf(strCallMemoNo);
    rec.m_nMemoType = nMemoType;
    rec.m_strPeerPhone = strPeerPhone;
    rec.m_strMemoTitle = strMemoTitle;
    rec.m_strMemoGroup = strMemoGroup;
    rec.m_strProgStatus = strProgStatus;
    rec.m_strMemo = strMemo;
    rec.m_llCallLogNo = NumberOf(strCallLogNo);
    rec.m_strInsTime = strInsTime;
    rec.m_strModTime = strModTime;
    return rec;
}
} // namespace

// The database, UI and log are held by reference and must outlive this object. Both functions must
// hold a callable: they are called without a test, and an empty std::function throws when called.
CCallMemoSync::CCallMemoSync(CQDBManager &db, IServiceUi &ui, ViewsFn views, CDailyLog &log, PeerPhoneFn peerPhone)
    : m_db(db), m_ui(ui), m_views(std::move(views)), m_log(log), m_peerPhone(std::move(peerPhone))
{
}

void CCallMemoSync::WriteLog(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    m_log.VWriteF(format, args);
    va_end(args);
}

void CCallMemoSync::OnEvent_Tellane_SyncCallMemo(int32_t nMode, int16_t nCmType, const std::string &sCmSeqno,
                                                 const std::string &sClSeqno, const std::string &sCaller,
                                                 const std::string &sCallee, const std::string &sCallName,
                                                 const std::string &sCallGroup, const std::string &sProgGroup,
                                                 const std::string &sMemo, const std::string &sIDate,
                                                 const std::string &sUDate)
{
    WriteLog("CHalvickDlg::OnEvent_Tellane_SyncCallMemo() nMode=%d(0 추가, 1 수정, 2 삭제), nCmType=%d, sCmSeqno=%s, "
             "sClSeqno=%s, sCaller=%s, sCallee=%s, sIDate=%s, sUDate=%s",
             nMode, nCmType, sCmSeqno.c_str(), sClSeqno.c_str(), sCaller.c_str(), sCallee.c_str(), sIDate.c_str(),
             sUDate.c_str());
    m_views().Progress_SetPos(40);

    // A memo needs a number above 0, but its call number may be empty, which stands for a memo of
    // no call and becomes 0. Call text that is present but does not parse rejects the report: ""
    // is queued with call 0, "12x" is skipped and logged.
    const auto memoNo = ParseDecimalInt64(sCmSeqno);
    const auto callNo = sClSeqno.empty() ? std::optional<int64_t>(0) : ParseDecimalInt64(sClSeqno);
    if (!memoNo || *memoNo <= 0 || !callNo) {
        WriteLog("[WARN] CHalvickDlg::OnEvent_Tellane_SyncCallMemo() 통화메모번호 또는 통화번호가 올바르지 않아 "
                 "건너뜀. sCmSeqno=%s, sClSeqno=%s",
                 sCmSeqno.c_str(), sClSeqno.c_str());
    } else {
        CCallMemoTbData rec;
        rec.m_llCallMemoNo = *memoNo;
        rec.m_nMemoType = nCmType;
        // ApplyQueue passes this field on as the memo title, so the service's name for the memo
        // travels through it. The call title that gets stored is a different one, derived in
        // ApplyAdd from the call or the address book.
        rec.m_strCallTitle = sCallName;
        // The other party, whichever side of the call it was on: an outgoing
        // call's caller is the user's own line. When neither number is one of
        // the lines, the caller is the other party, as the service names it.
        const std::string strPeer = m_peerPhone(sCaller, sCallee);
        rec.m_strPeerPhone = strPeer.empty() ? sCaller : strPeer;
        rec.m_strMemoTitle = sCallName;
        rec.m_strMemoGroup = sCallGroup;
        rec.m_strProgStatus = sProgGroup;
        rec.m_strMemo = sMemo;
        rec.m_llCallLogNo = *callNo;
        rec.m_strInsTime = sIDate;
        rec.m_strModTime = sUDate;
        switch (nMode) {
        case kSyncCallMemoModeAdd:
            m_listAdd.push_back(std::move(rec));
            break;
        case kSyncCallMemoModeMod:
            m_listMod.push_back(std::move(rec));
            break;
        case kSyncCallMemoModeDel:
            m_listDel.push_back(std::move(rec));
            break;
        // A report of an unknown mode is dropped here without a log line of its own; the first
        // line of the method has logged its mode already.
        default:
            break;
        }
    }
    // Started for a skipped report too, so a batch may find all three lists empty; it then only
    // reloads the pages.
    m_ui.SetTimer(TIMER_SYNC_CALLMEMO, kSyncCallMemoDelayMs);
}

// Applies the records in the order they arrived, then empties the list. The loop holds references
// into the queue, so nothing called from it may append to that same queue.
void CCallMemoSync::ApplyQueue(int nMode, std::vector<CCallMemoTbData> &queue)
{
    for (const CCallMemoTbData &rec : queue) {
        // Kept false so that the pages are not reloaded for each record; the batch reloads them
        // once at its end.
        bool bPageRefresh = false;
        Event_Tellane_SyncCallMemo(nMode, rec.m_nMemoType, Int64ToString(rec.m_llCallMemoNo),
                                   Int64ToString(rec.m_llCallLogNo), rec.m_strPeerPhone, "", rec.m_strCallTitle,
                                   rec.m_strMemoGroup, rec.m_strProgStatus, rec.m_strMemo, rec.m_strInsTime,
                                   rec.m_strModTime, &bPageRefresh);
    }
    queue.clear();
}

void CCallMemoSync::CallMemo_SyncData_BatchProcess()
{
    WriteLog("CHalvickDlg::CallMemo_SyncData_BatchProcess() 추가=%zu, 수정=%zu, 삭제=%zu", m_listAdd.size(),
             m_listMod.size(), m_listDel.size());
    {
        CDbTransaction tx(m_db, "CHalvickDlg::CallMemo_SyncData_BatchProcess()");
        // Adds go first so that an edit or delete from the same burst finds its row. When memo 70
        // is added, edited and deleted within one burst, the row is inserted, changed and removed
        // in that order. Only the order within a kind follows arrival; the order between kinds is
        // fixed here.
        ApplyQueue(kSyncCallMemoModeAdd, m_listAdd);
        ApplyQueue(kSyncCallMemoModeMod, m_listMod);
        ApplyQueue(kSyncCallMemoModeDel, m_listDel);
        if (!tx.Commit())
            WriteLog("[ERROR] CHalvickDlg::CallMemo_SyncData_BatchProcess() CommitTransaction 실패.");
    }
    ShowDeferredFailures();
    WriteLog("통화메모내역, 통화내역 화면 Refresh 시작.");
    ReloadPages();
}

// Returns the type entered for the key and removes the entry, or 0 when there is none. As a
// request is used up by the first report that matches it, with {5001: 1} the first add on call
// 5001 gets type 1 and a second one gets 0, which the caller turns into 2. A type of 0 must not be
// entered, since it reads as no request.
int CCallMemoSync::TakeRequestType(std::unordered_map<int64_t, int> &requests, int64_t key)
{
    const auto it = requests.find(key);
    if (it == requests.end())
        return 0;
    const int type = it->second;
    requests.erase(it);
    return type;
}

// Chooses the operation by mode. nMemoType is only logged: the type passed on comes from the
// request maps, or is 2 without a request, whatever the service reported. A null pbPageRefresh
// means no reload, and the flag is read but never written back.
void CCallMemoSync::Event_Tellane_SyncCallMemo(int nMode, int nMemoType, const std::string &strCallMemoNo,
                                               const std::string &strCallLogNo, const std::string &strPeerPhone,
                                               const std::string &strUserPhone, const std::string &strMemoTitle,
                                               const std::string &strMemoGroup, const std::string &strProgStatus,
                                               const std::string &strMemo, const std::string &strInsTime,
                                               const std::string &strModTime, bool *pbPageRefresh)
{
    WriteLog("CHalvickDlg::Event_Tellane_SyncCallMemo() nMode=%d, nMemoType=%d, strCallMemoNo=%s, strCallLogNo=%s, "
             "strPeerPhone=%s, strUserPhone=%s",
             nMode, nMemoType, strCallMemoNo.c_str(), strCallLogNo.c_str(), strPeerPhone.c_str(), strUserPhone.c_str());
    const bool bPageRefresh = pbPageRefresh && *pbPageRefresh;
    const int64_t llCallMemoNo = NumberOf(strCallMemoNo);
    const int64_t llCallLogNo = NumberOf(strCallLogNo);
    switch (nMode) {
    case kSyncCallMemoModeAdd: {
        CCallLogTbData call;
        m_db.CallLog_Get_MemoLink(llCallLogNo, call);
        // Adds are matched by call number, while edits and deletes below are matched by memo
        // number.
        int type = TakeRequestType(m_mapCallMemoAddRequest, llCallLogNo);
        if (type == 0) {
            // A memo the call had before stays: the service keeps every memo
            // of a call, and so does this copy of them. (The memo may also be
            // this program's own, when two were asked for on one call before
            // the first one's report came.)
            type = 2;
            WriteLog("CHalvickDlg::Event_Tellane_SyncCallMemo() 트랜잭션 조회되지 않음(nMode=추가) -> 상대방이 "
                     "추가한 것으로 간주.");
        }
        CCallMemoTbData rec = MemoOf(type, strCallMemoNo, strCallLogNo, strPeerPhone, strMemoTitle, strMemoGroup,
                                     strProgStatus, strMemo, strInsTime, strModTime);
        ApplyAdd(rec, call, bPageRefresh);
        break;
    }
    case kSyncCallMemoModeMod: {
        int type = TakeRequestType(m_mapCallMemoEditRequest, llCallMemoNo);
        Event_Tellane_SyncCallMemo_Mod(type == 0 ? 2 : type, strCallMemoNo, strCallLogNo, strPeerPhone, strUserPhone,
                                       strMemoTitle, strMemoGroup, strProgStatus, strMemo, strInsTime, strModTime,
                                       bPageRefresh);
        break;
    }
    case kSyncCallMemoModeDel: {
        int type = TakeRequestType(m_mapCallMemoDelRequest, llCallMemoNo);
        Event_Tellane_SyncCallMemo_Del(type == 0 ? 2 : type, strCallMemoNo, strCallLogNo, bPageRefresh);
        break;
    }
    default:
        break;
    }
}

// Adds a memo whose type the caller knows already, without touching the request maps. It reads the
// call itself, as ApplyAdd expects the call's record to be filled in beforehand.
void CCallMemoSync::Event_Tellane_SyncCallMemo_Add(int nMemoType, const std::string &strCallMemoNo,
                                                   const std::string &strCallLogNo, const std::string &strPeerPhone,
                                                   const std::string &, const std::string &strMemoTitle,
                                                   const std::string &strMemoGroup, const std::string &strProgStatus,
                                                   const std::string &strMemo, const std::string &strInsTime,
                                                   const std::string &strModTime, bool bPageRefresh)
{
    CCallMemoTbData rec = MemoOf(nMemoType, strCallMemoNo, strCallLogNo, strPeerPhone, strMemoTitle, strMemoGroup,
                                 strProgStatus, strMemo, strInsTime, strModTime);
    CCallLogTbData call;
    m_db.CallLog_Get_MemoLink(rec.m_llCallLogNo, call);
    ApplyAdd(rec, call, bPageRefresh);
}

bool CCallMemoSync::AddTitledPrivateMemo(const CCallMemoTbData &memo)
{
    // Works on a copy, since ApplyAdd writes the title and the user into the record it gets. The
    // type is forced to 1 whatever the memo carries, and the title is taken from the caller's own
    // record.
    CCallMemoTbData rec = memo;
    rec.m_nMemoType = 1;
    CCallLogTbData call;
    if (rec.m_llCallLogNo > 0)
        m_db.CallLog_Get_MemoLink(rec.m_llCallLogNo, call);
    // Passes false for the reload, so the caller has to refresh the pages when it is done.
    return ApplyAdd(rec, call, false, &memo.m_strCallTitle);
}

bool CCallMemoSync::AddTitledPrivateMemos(const std::vector<CCallMemoTbData> &memos)
{
    std::vector<CCallMemoTbData> rows;
    rows.reserve(memos.size());
    for (const CCallMemoTbData &memo : memos) {
        // One memo with a call refuses the whole list before anything is written, because this
        // path never links a call to its memo.
        if (memo.m_llCallLogNo > 0)
            return false;
        // The reference is used only until the next emplace_back. The fields set here are the ones
        // ApplyAdd would have set; the title stays as the memo carries it.
        CCallMemoTbData &row = rows.emplace_back(memo);
        row.m_nMemoType = 1;
        row.m_strUserID = m_db.GetUserID();
    }
    // Unlike ApplyAdd, a refusal here shows no box; the return value is the only sign of it.
    return m_db.CallMemo_AddRows(rows) == DBRET_OK;
}

// Completes the record, stores it and then links its call. The title comes from the first source
// that applies: the given title, the stored call's peer name, the batch's name index, or a search
// of the address book. While an index is set, a number it lacks is not searched for in the book
// but keeps the formatted number as its title.
bool CCallMemoSync::ApplyAdd(CCallMemoTbData &rec, const CCallLogTbData &call, bool bPageRefresh,
                             const std::string *pstrCallTitle)
{
    const std::string &strPeerPhone = rec.m_strPeerPhone;
    const bool bCallStored = call.m_llCallLogNo > 0;
    if (pstrCallTitle) {
        rec.m_strCallTitle = *pstrCallTitle;
    } else {
        rec.m_strCallTitle = FormatPhoneNumber(strPeerPhone);
        if (bCallStored) {
            rec.m_strCallTitle = CallMemoTitle(call.m_strPeerName, rec.m_strCallTitle);
        } else if (m_pBatchNames) {
            if (const CAddressNamesByNumber::Entry *entry = m_pBatchNames->Find(strPeerPhone))
                rec.m_strCallTitle = CallMemoTitle(entry->strArName, rec.m_strCallTitle);
        } else if (const auto entry = FindAddressEntry(m_db, strPeerPhone)) {
            rec.m_strCallTitle = CallMemoTitle(entry->m_strArName, rec.m_strCallTitle);
        }
    }
    rec.m_strUserID = m_db.GetUserID();
    const int nRet = m_db.CallMemo_Add(rec);
    // A number that is stored already counts as success. Only the title and the phone number are
    // written to the old row, and not when the phone is empty; the memo's text is left alone. A
    // failed update is logged, and the call is still linked.
    if (nRet == DBRET_PK_DUPLICATE) {
        if (!strPeerPhone.empty()) {
            const int nRet2 =
                m_db.CallMemo_Mod_CallTitlePeerPhone(rec.m_llCallMemoNo, rec.m_strCallTitle, strPeerPhone);
            if (nRet2 != DBRET_OK)
                WriteLog("CHalvickDlg::Event_Tellane_SyncCallMemo_Add() CallMemo_Mod_CallTitlePeerPhone() nRet=%d",
                         nRet2);
        }
    } else if (nRet != DBRET_OK) {
        ShowFailure(
            StringFormat("통화메모 등록에 실패했습니다.\n통화메모 데이터 파일에 등록 실패.\n\n에러번호 = %d", nRet));
        return false;
    }
    // Only a memo that is stored names its call.
    if (bCallStored)
        m_db.CallLog_Mod_CallMemoNo(rec.m_llCallLogNo, rec.m_llCallMemoNo);
    if (bPageRefresh)
        ReloadPages();
    return true;
}

// Reads the stored row and replaces its title, group, progress, text and change time. Type, phone,
// call number, call title and insert time stay as stored, which is why those parameters have no
// names.
void CCallMemoSync::Event_Tellane_SyncCallMemo_Mod(int, const std::string &strCallMemoNo, const std::string &,
                                                   const std::string &, const std::string &,
                                                   const std::string &strMemoTitle, const std::string &strMemoGroup,
                                                   const std::string &strProgStatus, const std::string &strMemo,
                                                   const std::string &, const std::string &strModTime,
                                                   bool bPageRefresh)
{
    const int64_t llCallMemoNo = NumberOf(strCallMemoNo);
    CCallMemoTbData rec;
    m_db.CallMemo_Get(llCallMemoNo, rec);
    // A number below 1 after the read means that no row was found. The edit then ends with a log
    // line and no box.
    if (rec.m_llCallMemoNo < 1) {
        WriteLog("CHalvickDlg::Event_Tellane_SyncCallMemo_Mod() DB에 수정대상 통화메모가 존재하지 않음. "
                 "llCallMemoNo=%lld",
                 static_cast<long long>(llCallMemoNo));
        return;
    }
    rec.m_strMemoTitle = strMemoTitle;
    rec.m_strMemoGroup = strMemoGroup;
    rec.m_strProgStatus = strProgStatus;
    rec.m_strMemo = strMemo;
    rec.m_strModTime = strModTime;
    const int nRet = m_db.CallMemo_Mod(rec);
    if (nRet != DBRET_OK) {
        ShowFailure(
            StringFormat("통화메모 수정에 실패했습니다.\n통화메모 데이터 파일에 수정 실패.\n\n에러번호 = %d", nRet));
        return;
    }
    if (bPageRefresh)
        ReloadPages();
}

// Deletes the memo, then brings its call up to date. The type is not needed here, but the caller
// has used up the pending request by looking it up.
void CCallMemoSync::Event_Tellane_SyncCallMemo_Del(int, const std::string &strCallMemoNo,
                                                   const std::string &strCallLogNo, bool bPageRefresh)
{
    const int64_t llCallLogNo = NumberOf(strCallLogNo);
    const int nRet = m_db.CallMemo_Del(NumberOf(strCallMemoNo));
    if (nRet != DBRET_OK)
        ShowFailure(
            StringFormat("통화메모 삭제에 실패했습니다.\n통화메모 데이터 파일에서 삭제 실패.\n\n에러번호 = %d", nRet));
    // A call keeps its progress and names its newest remaining memo while it
    // has other memos.
    CCallMemoTbData rest;
    if (llCallLogNo > 0)
        m_db.CallMemo_Get_ByCallLogNo(llCallLogNo, rest);
    if (rest.m_llCallMemoNo <= 0)
        m_db.CallMemoProgress_Del(llCallLogNo);
    m_db.CallLog_Mod_CallMemoNo(llCallLogNo, rest.m_llCallMemoNo > 0 ? rest.m_llCallMemoNo : 0);
    if (bPageRefresh)
        ReloadPages();
}

void CCallMemoSync::ShowFailure(const std::string &text)
{
    // A modal box inside an open transaction would hold the database's
    // write lock for as long as the user leaves it open.
    if (m_db.InTransaction()) {
        m_deferredFailures.push_back(text);
        return;
    }
    m_ui.MessageBox(text, kProductTitle, IServiceUi::MsgBoxKind::Information);
}

void CCallMemoSync::ShowDeferredFailures()
{
    // Swapped out first because ShowFailure may append to m_deferredFailures, which would
    // invalidate a loop running over that vector. The swap also leaves the list empty for the next
    // batch.
    std::vector<std::string> boxes;
    boxes.swap(m_deferredFailures);
    for (const std::string &text : boxes)
        ShowFailure(text);
}

void CCallMemoSync::ReloadPages()
{
    m_views().CallMemoView_ReloadData();
    m_views().CallLogView_ReloadData();
}

// Lends its index to the sync object through a plain pointer, so the sync object must outlive it.
// The index serves only adds without a given title whose call is not stored.
CCallMemoSync::CNamesForBatch::CNamesForBatch(CCallMemoSync &sync, CQDBManager &db)
    : m_sync(sync), m_names(std::make_unique<CAddressNamesByNumber>(db))
{
    m_sync.m_pBatchNames = m_names.get();
}

CCallMemoSync::CNamesForBatch::~CNamesForBatch()
{
    // Sets null, not an earlier index, so only one of these may live at a time. It runs before
    // m_names is destroyed, so the pointer never outlasts the index.
    m_sync.m_pBatchNames = nullptr;
}

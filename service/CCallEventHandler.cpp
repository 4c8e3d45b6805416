/*
 * Turns the service's call events into stored calls, popups and call-list states. A handler first
 * reads the event's texts and drops a malformed event, then usually fetches the call, stores it,
 * and only then informs the windows and arms the delayed refresh of the call log. Incoming-call
 * and termination events share the set of calls reported with kCallResultNoForceEnd: the first
 * adds a call, the second removes it. Dialled calls arrive by two events, one of which has to
 * search the recent calls for its record.
 */
#include "CCallEventHandler.h"

#include "CQDBManager.h"
#include "CTellaneService.h"
#include "CallEventSupport.h"
#include "HistoryRecords.h"
#include "ServiceDates.h"
#include "ServiceUiIds.h"
#include "app_titles.h"
#include "cid_recode.h"
#include "daily_log.h"

#include <cstdarg>

const char *const kPcClockWarning = "PC 일자와 시각이 정확한지 확인 해 주십시오.\nPC 일자와 시각이 정확하지 않으면 "
                                    "통화내역 일시가 올바로 표시되지 않습니다.";
const char *const kCallNumbersUnknownText = "전화번호 정보를 불러오지 못했습니다.";
const char *const kPartialRecordingLimitText =
    "부분 레코딩 10회 초과 또는\n저장 가능한 레코딩 건수가 부족합니다.\n저장 건수 확보 후 이용하시기 바랍니다.";

namespace {

// Gap between an event and the refresh of the call log it asks for.
constexpr int kCallLogRefreshMs = 200;
// Five minutes of difference are tolerated before the PC clock is doubted.
constexpr int kClockSkewSeconds = 300;
constexpr int kCtcRecentCalls = 10;
constexpr int16_t kCallKindOutgoing = 2;

// A call's stored result: the service's 200 of a dialled call is kept as 0.
int StoredDialResult(int nResult)
{
    // Pairs with ShownDialResult: an event with 200 is stored as 0 but shown as 200, and an event
    // with 0 is stored as 0 but shown as in progress. Other codes pass through both unchanged.
    return nResult == kCallResultHandled ? 0 : nResult;
}

// A dialled call's shown result: no result yet means the call is in progress.
int ShownDialResult(int nResult)
{
    return nResult == 0 ? kCallResultInProgress : nResult;
}

} // namespace

// Both window pointers start at the No... objects, so events that arrive before SetWindows need no
// null checks.
CCallEventHandler::CCallEventHandler(CTellaneService &owner, IServiceUi &ui, CQDBManager &db, CDailyLog &log,
                                     Clock clock)
    : m_owner(owner), m_ui(ui), m_db(db), m_log(log), m_clock(std::move(clock)), m_popups(&NoCidPopups()),
      m_views(&NoCallEventViews())
{
}

// Null puts the No... object back, which keeps both pointers non-null for every handler. The
// objects given are kept by raw pointer, so they must be replaced here before they are destroyed.
void CCallEventHandler::SetWindows(ICidPopups *popups, ICallEventViews *views)
{
    m_popups = popups ? popups : &NoCidPopups();
    m_views = views ? views : &NoCallEventViews();
}

// Decides only about the popup and what follows it. An incoming-call event with a result outside
// this list, such as 205, is still fetched and stored.
bool CCallEventHandler::IsCidPopupResult(int nResult)
{
    switch (nResult) {
    case 101:
    case 102:
    case 111:
    case 112:
    case 200:
    case 201:
    case 202:
    case 203:
    case 204:
    case 209:
    case 291:
    case 401:
    case 404:
    case 405:
    case 406:
    case 407:
    case 408:
    case 421:
    case 700:
    case 701:
        return true;
    default:
        return false;
    }
}

CCallEventHandler::FetchedCall CCallEventHandler::FetchCall(int64_t llCallLogNo)
{
    FetchedCall call;
    int nErrDetail = 0;
    const int ret = m_owner.CallLog().Tellane_GetCall(llCallLogNo, call.rec, call.strCompanyName, call.strSpamDesc,
                                                      &call.nSpamCount, &nErrDetail);
    // A request that returns 0 but leaves the call number 0 counts as not found, so no record
    // without a number is stored.
    call.ok = ret == 0 && call.rec.m_llCallLogNo != 0;
    return call;
}

// Several events can report the same call, so a duplicate key is the normal case for later ones
// and turns the insert into an update. A failure is only logged; the handlers go on to the windows
// regardless.
void CCallEventHandler::StoreCall(const char *where, const CCallLogTbData &rec)
{
    int ret = m_db.CallLog_Add(rec);
    if (ret == DBRET_PK_DUPLICATE)
        ret = m_db.CallLog_Mod(rec);
    if (ret != DBRET_OK)
        WriteLog("%s WARN. 통화내역 저장 실패. llCallLogNo=%lld, nRet=%d", where,
                 static_cast<long long>(rec.m_llCallLogNo), ret);
}

// Looks for a stored call that is later than the one just fetched by more than the allowed gap,
// which suggests that one of the times came from a wrong clock. With a fetched call at 10:00:00, a
// stored one at 10:06:00 brings the warning and one at 10:04:00 does not.
void CCallEventHandler::CheckPcClock(bool &bCheck, const std::string &strCallTime)
{
    if (!bCheck)
        return;
    CQDBManager::CallLogSearch criteria;
    criteria.strCallTimeAfter = strCallTime;
    criteria.nAfterSeconds = kClockSkewSeconds;
    // One hit is enough, since only its existence matters.
    criteria.nLimit = 1;
    CCallLogTbDataList later;
    // A failed search or no hit leaves bCheck set, so the next event checks again.
    if (m_db.CallLog_Search(criteria, CQDBManager::CallLogOrder::CallTimeAsc, later) != DBRET_OK || later.IsEmpty())
        return;
    // Cleared through the reference, so the warning is not repeated for each later event. The
    // incoming-call and termination handlers each pass their own flag.
    bCheck = false;
    m_ui.ShowUserMsg(kPcClockWarning, 440, 50, 10000);
}

void CCallEventHandler::RestartCallLogRefresh()
{
    m_ui.SetTimer(TIMER_REFRESH_CALLLOG, kCallLogRefreshMs);
}

void CCallEventHandler::ShowNotice(const std::string &text)
{
    // A modal box runs the event loop; inside an open transaction another
    // event could then write into it or end it, so the notice goes as a toast.
    if (m_db.InTransaction()) {
        WriteLog("CHalvickDlg::OnEvent_Tellane_Record() 트랜잭션 진행중이라 알림창 대신 토스트로 표시함.");
        m_ui.ShowUserMsg(text, 440, 70, 10000);
        return;
    }
    m_ui.MessageBox(text, kProductTitle, IServiceUi::MsgBoxKind::Information);
}

// The order matters: the line's settings are read first, then the call is fetched and stored, and
// only then is the login tested. A call reported while nobody is logged in is therefore kept,
// though no popup appears.
void CCallEventHandler::OnEvent_Tellane_CID(const std::string &sCaller, const std::string &sCallee,
                                            const std::string &sResult, const std::string &sClSeqno,
                                            const std::string &sEventData)
{
    WriteLog("CHalvickDlg::OnEvent_Tellane_CID() sCaller=%s, sCallee=%s, sResult=%s, sClSeqno=%s, sEventData=%s",
             sCaller.c_str(), sCallee.c_str(), sResult.c_str(), sClSeqno.c_str(), sEventData.c_str());
    const std::optional<int> result = ReadEventInt(sResult);
    const std::optional<int64_t> no = ReadEventRecordNo(sClSeqno);
    if (!result || !no) {
        WriteLog("CHalvickDlg::OnEvent_Tellane_CID() WARN. 결과나 통화번호가 올바르지 않아 버림.");
        return;
    }
    const int nResult = *result;
    const int64_t llNo = *no;
    // A result of 0 is readable but carries nothing to handle here, so it ends before any request
    // is made.
    if (nResult == 0)
        return;
    // Remembered by call number because the answered event for the same call may come later and
    // must then not offer the forced end. The termination event removes the number.
    if (nResult == kCallResultNoForceEnd)
        m_setResult206CallLogNo.insert(llNo);

    std::string strCallee = sCallee;
    // -1 tells the popup that no line state is known; it stays when the callee is not one of the
    // user's lines.
    int nUserPhoneState = -1;
    std::string strForwardPhone;
    bool bForceEnd = false;
    // Has to run before the lookup below, which must see the new settings. It is skipped for a
    // call marked earlier, whose forced end stays off whatever the settings say.
    if (nResult == kCallResultHandled && !HasResult206(llNo))
        ReloadLinesForAnsweredCall();
    // The values needed are copied out within this block, so the line pointer is not used after
    // the requests that follow.
    if (const CUserPhone_Info_Data *line = m_owner.GetUserPhoneInfo(sCallee)) {
        nUserPhoneState = line->nUserPhoneState;
        strForwardPhone = line->strForwardPhone;
        strCallee = UserLineNumber(strCallee, line);
        // Needs both the line's general setting and the one for incoming calls: 1 and 0 give
        // false, as do 0 and 1. Dialled calls test nCallTermEnableOut instead.
        if (nResult == kCallResultHandled && !HasResult206(llNo) && line->nCallTermEnable == 1)
            bForceEnd = line->nCallTermEnableInc == 1;
    }

    // A failed fetch does not end the event: nothing is stored, and the popup shows the event's
    // own numbers with an empty call time.
    FetchedCall call = FetchCall(llNo);
    std::string strCallTime;
    if (call.ok) {
        CheckPcClock(m_bPcClockCheckCid, call.rec.m_strCallTime);
        const CidRecode recode = ParseCidRecode(sEventData);
        // Without recording data in the event, the fetched values stay as they are.
        if (recode.bPresent) {
            call.rec.m_strCallIdForRecord = recode.strCallId;
            call.rec.m_nRecordFlag = recode.nFlag;
            call.rec.m_nRecordUsed = recode.nUsed;
        }
        StoreCall("CHalvickDlg::OnEvent_Tellane_CID()", call.rec);
        strCallTime = call.rec.m_strCallTime;
    }

    if (!m_owner.IsLogined()) {
        WriteLog("CHalvickDlg::OnEvent_Tellane_CID() WARN. CID 이벤트가 발생했으나 로그인 상태가 아니므로 CID "
                 "팝업처리를 하지 않음.");
        return;
    }
    // Only the shown text is replaced; the stored record keeps the caller as the service gave it.
    const std::string strCaller = ApplyWithheldNumber(sCaller, kWithheldCallerText);
    if (!IsCidPopupResult(nResult)) {
        WriteLog("CHalvickDlg::OnEvent_Tellane_CID() END. nCallResult=%d", nResult);
        return;
    }
    const int nKind = nResult == kCallResultAiMemo ? CIDKIND_AIMEMO : CIDKIND_CALL_RECV;
    // The list's recording state changes only for a call whose recording is both used and flagged,
    // and only on the answered (0) and ended (-1) results. Other results leave the row alone.
    if (call.rec.m_nRecordUsed == 1 && call.rec.m_nRecordFlag == 1) {
        if (nResult == kCallResultHandled)
            m_views->CallList_SetRecordState(llNo, 0);
        else if (nResult == kCallResultEnded)
            m_views->CallList_SetRecordState(llNo, -1);
    }
    m_popups->RecvCid_Call({nKind, strCaller, strCallee, llNo, strCallTime, nResult, nUserPhoneState, strForwardPhone,
                            call.strSpamDesc, call.strCompanyName, call.nSpamCount, sEventData, bForceEnd});
    RestartCallLogRefresh();
}

// The event names just the call, so numbers, time and texts all come from the fetched record, and
// the popup is always given kCallResultEnded.
void CCallEventHandler::OnEvent_Tellane_CallTerminate(const std::string &sDBID, int16_t nMode, int32_t nTime)
{
    WriteLog("CHalvickDlg::OnEvent_Tellane_CallTerminate() sDBID=%s, nMode=%d, nTime=%d", sDBID.c_str(), nMode, nTime);
    const std::optional<int64_t> no = ReadEventRecordNo(sDBID);
    if (!no) {
        WriteLog("CHalvickDlg::OnEvent_Tellane_CallTerminate() WARN. 통화번호가 올바르지 않아 버림.");
        return;
    }
    // Done before the fetch, so the mark goes even if the fetch fails; otherwise ended calls would
    // pile up in the set.
    m_setResult206CallLogNo.erase(*no);

    FetchedCall call = FetchCall(*no);
    if (call.ok) {
        CheckPcClock(m_bPcClockCheckCallTerminate, call.rec.m_strCallTime);
        StoreCall("CHalvickDlg::OnEvent_Tellane_CallTerminate()", call.rec);
    }
    // The call has been stored by now, but an AI memo gets no end popup from this event.
    if (call.rec.m_nCallResult == kCallResultAiMemo)
        return;
    if (!m_owner.IsLogined()) {
        WriteLog("CHalvickDlg::OnEvent_Tellane_CallTerminate() WARN. CID 이벤트가 발생했으나 로그인 상태가 아니므로 "
                 "CID 팝업처리를 하지 않음.");
        return;
    }
    // The empty test comes first: a fetch that brought no numbers shows the text for unknown
    // numbers, not the one for a withheld caller.
    const auto shown = [](const std::string &number) {
        return number.empty() ? std::string(kCallNumbersUnknownText) : ApplyWithheldNumber(number, kWithheldCallerText);
    };
    // The popups of the call name the line as the incoming call did (its own
    // number); a detail that names the operator's number would close none.
    const std::string strCallee =
        UserLineNumber(call.rec.m_strCalleePhone, m_owner.GetUserPhoneInfo(call.rec.m_strCalleePhone));
    m_views->CallList_SetRecordState(*no, -1);
    m_popups->RecvCid_Call({CIDKIND_CALL_RECV, shown(call.rec.m_strCallerPhone), shown(strCallee),
                            call.rec.m_llCallLogNo, call.rec.m_strCallTime, kCallResultEnded, -1, "", call.strSpamDesc,
                            call.strCompanyName, call.nSpamCount, "", false});
}

// Finds the record of a dialled call by its two numbers, since the event's own sequence number is
// not used for it. On false, found is left untouched, whether the request failed, no call matched
// or the match was too far from now.
bool CCallEventHandler::FindCtcCall(const std::string &caller, const std::string &callee, CCallLogTbData &found)
{
    CCallLogTbDataList list;
    int nErrDetail = 0;
    m_owner.CallLog().Tellane_GetCallList(kCallKindOutgoing, 0, kCtcRecentCalls, list, &nErrDetail);
    // Failure is judged by the detail, not the return value. An empty list without an error simply
    // yields no match below.
    if (nErrDetail != 0) {
        WriteLog("CHalvickDlg::OnEvent_Tellane_CTC() 발신통화목록 조회 실패. nErrDetail=%d", nErrDetail);
        return false;
    }
    // The service's order is not relied on: the newest call of the two
    // numbers is the one being dialled (the higher number breaks a tie).
    const CCallLogTbData *best = nullptr;
    for (const auto &rec : list.m_listData) {
        if (rec->m_strCallerPhone != caller || rec->m_strCalleePhone != callee)
            continue;
        // Times are compared as text, which gives the order in time as long as the service writes
        // them with fixed width and the largest unit first. If calls 51 and 52 have the same time,
        // 52 is taken.
        if (!best || rec->m_strCallTime > best->m_strCallTime ||
            (rec->m_strCallTime == best->m_strCallTime && rec->m_llCallLogNo > best->m_llCallLogNo))
            best = rec.get();
    }
    if (!best)
        return false;
    // An older call of the same numbers is not this one: one that lies
    // outside the window (or has no readable time) is not taken.
    const std::optional<std::chrono::local_seconds> when = ParseServiceDateTime(best->m_strCallTime);
    // The service's time is read as local time, so the clock is converted to local time before the
    // two are compared.
    const std::chrono::local_seconds now = ToLocalSeconds(m_clock());
    // The window reaches both ways because the PC's clock may run ahead of or behind the
    // service's. A call exactly kCtcMatchWindow away is still accepted.
    if (!when || *when < now - kCtcMatchWindow || *when > now + kCtcMatchWindow) {
        WriteLog("CHalvickDlg::OnEvent_Tellane_CTC() WARN. 최근 통화가 아니라 제외함. llCallLogNo=%lld, "
                 "strCallTime=%s",
                 static_cast<long long>(best->m_llCallLogNo), best->m_strCallTime.c_str());
        return false;
    }
    // best points into the local list, which ends with this method, so the record is copied out.
    found = *best;
    return true;
}

void CCallEventHandler::OnEvent_Tellane_CTC(const std::string &sCaller, const std::string &sCallee,
                                            const std::string &sResult, const std::string &sMiSeqno,
                                            const std::string &sEventData)
{
    WriteLog("CHalvickDlg::OnEvent_Tellane_CTC() sCaller=%s, sCallee=%s, sResult=%s, sMiSeqno=%s, sEventData=%s",
             sCaller.c_str(), sCallee.c_str(), sResult.c_str(), sMiSeqno.c_str(), sEventData.c_str());
    const CidRecode recode = ParseCidRecode(sEventData);
    const std::optional<int> result = ReadEventInt(sResult);
    if (!result) {
        WriteLog("CHalvickDlg::OnEvent_Tellane_CTC() WARN. 결과가 올바르지 않아 버림.");
        return;
    }
    const int nResult = *result;
    std::string strCaller = sCaller;
    bool bForceEnd = false;
    // Must precede the lookup of the line for the same reason as in the incoming-call event.
    if (nResult == kCallResultHandled)
        ReloadLinesForAnsweredCall();
    if (const CUserPhone_Info_Data *line = m_owner.GetUserPhoneInfo(sCaller)) {
        // FindCtcCall compares the numbers for equality, so the caller is first brought to the
        // line's own number. A caller that is no known line is searched for as the event gave it.
        strCaller = UserLineNumber(strCaller, line);
        // Unlike for an incoming call, the ended result sets the flag as well as the answered one.
        if ((nResult == kCallResultHandled || nResult == kCallResultEnded) && line->nCallTermEnable == 1)
            bForceEnd = line->nCallTermEnableOut == 1;
    }

    // Drops a refresh still pending from an earlier event; the one armed at the end comes after
    // this call is stored.
    m_ui.KillTimer(TIMER_REFRESH_CALLLOG);
    CCallLogTbData rec;
    if (!FindCtcCall(strCaller, sCallee, rec))
        return;
    // The event's recording data and result replace the listed ones before the record is stored.
    rec.m_nRecordFlag = recode.nFlag;
    rec.m_nRecordUsed = recode.nUsed;
    rec.m_strCallIdForRecord = recode.strCallId;
    rec.m_nCallResult = StoredDialResult(nResult);
    StoreCall("CHalvickDlg::OnEvent_Tellane_CTC()", rec);

    // Also requires a call identifier, which the incoming-call event does not ask for.
    if (recode.nUsed == 1 && recode.nFlag == 1 && !recode.strCallId.empty()) {
        if (nResult == kCallResultHandled)
            m_views->CallList_SetRecordState(rec.m_llCallLogNo, 0);
        else if (nResult == kCallResultEnded)
            m_views->CallList_SetRecordState(rec.m_llCallLogNo, -1);
    }
    m_popups->RecvCid_Call({CIDKIND_CALL_SEND, strCaller, sCallee, rec.m_llCallLogNo, rec.m_strCallTime,
                            ShownDialResult(nResult), -1, "", "", "", 0, sEventData, bForceEnd});
    RestartCallLogRefresh();
}

// Takes two paths by the caller's line. Without recording in use, only the newest dialled call is
// downloaded; with it, the call is fetched by number, completed with the line's recording settings
// and shown in a popup.
void CCallEventHandler::OnEvent_Tellane_DTC(const std::string &sDBID, const std::string &sCaller,
                                            const std::string &sCallee, int32_t nResult, const std::string &sCallId,
                                            const std::string &sEventData)
{
    WriteLog("CHalvickDlg::OnEvent_Tellane_DTC() sDBID=%s, sCaller=%s, sCallee=%s, nResult=%d, sCallId=%s, "
             "sEventData=%s",
             sDBID.c_str(), sCaller.c_str(), sCallee.c_str(), nResult, sCallId.c_str(), sEventData.c_str());
    const CUserPhone_Info_Data *line = m_owner.GetUserPhoneInfo(sCaller);
    if (!line) {
        WriteLog("CHalvickDlg::OnEvent_Tellane_DTC() GetUserPhoneInfo(%s)=nullptr", sCaller.c_str());
        return;
    }
    // Copied before the fetch, so the line pointer is not needed once further requests have been
    // made.
    const int nRecordFlag = line->nRecordFlag;
    const int nRecordUsed = line->nRecordUsed;
    if (nRecordUsed == 0) {
        // Only result 0 brings a download, of one call, and a reload of the view. Other results
        // change nothing on such a line.
        if (nResult == 0) {
            m_owner.CallLog().Download_CallLog(kCallKindOutgoing, 1);
            m_views->CallLogView_ReloadData(true);
        }
        return;
    }
    const std::optional<int64_t> no = ReadEventRecordNo(sDBID);
    if (!no) {
        WriteLog("CHalvickDlg::OnEvent_Tellane_DTC() WARN. 통화번호가 올바르지 않아 버림.");
        return;
    }
    m_ui.KillTimer(TIMER_REFRESH_CALLLOG);
    FetchedCall call = FetchCall(*no);
    if (!call.ok)
        return;
    // The fetched call names the line by its own number; the event may name
    // it by the operator's.
    if (m_owner.OwnLineNumber(call.rec.m_strCallerPhone) != m_owner.OwnLineNumber(sCaller) ||
        m_owner.OwnLineNumber(call.rec.m_strCalleePhone) != m_owner.OwnLineNumber(sCallee)) {
        WriteLog("CHalvickDlg::OnEvent_Tellane_DTC() 조회한 통화의 번호가 이벤트와 달라 처리하지 않음.");
        return;
    }
    // The event has no recording flags, so the line's settings stand in the record; only the call
    // identifier is the event's.
    call.rec.m_nRecordFlag = nRecordFlag;
    call.rec.m_nRecordUsed = nRecordUsed;
    call.rec.m_strCallIdForRecord = sCallId;
    call.rec.m_nCallResult = StoredDialResult(nResult);
    StoreCall("CHalvickDlg::OnEvent_Tellane_DTC()", call.rec);
    m_popups->RecvCid_Call({CIDKIND_CALL_SEND, sCaller, sCallee, call.rec.m_llCallLogNo, call.rec.m_strCallTime,
                            ShownDialResult(nResult), -1, "", "", "", 0, sEventData, false});
    RestartCallLogRefresh();
}

void CCallEventHandler::OnEvent_Tellane_Record(const std::string &sDBID, const std::string &sCaller,
                                               const std::string &sCallee, int32_t nResult, int32_t nSource,
                                               const std::string &sEventData)
{
    WriteLog("CHalvickDlg::OnEvent_Tellane_Record() sDBID=%s, sCaller=%s, sCallee=%s, nResult=%d, nSource=%d, "
             "sEventData=%s",
             sDBID.c_str(), sCaller.c_str(), sCallee.c_str(), nResult, nSource, sEventData.c_str());
    const std::optional<int64_t> no = ReadEventRecordNo(sDBID);
    if (!no) {
        WriteLog("CHalvickDlg::OnEvent_Tellane_Record() WARN. 통화번호가 올바르지 않아 버림.");
        return;
    }
    const int64_t llNo = *no;
    if (nSource == 1) {
        // The service reports the recording's numbers the other way round;
        // the stored call names the line (the caller) by its own number.
        int64_t llFoundNo = -1;
        // The event's callee goes in the caller's place and its caller in the callee's: for an
        // event with caller A and callee B, the stored call is looked for with B's own line number
        // as caller and A as callee.
        m_db.CallLog_Mod_CallLogNo(llNo, &llFoundNo, nResult, m_owner.OwnLineNumber(sCallee), sCaller);
        // The switch below addresses the popups and the list by llNo, so both have to learn of the
        // changed number first.
        m_popups->ChangeCidLogNo(llNo, llFoundNo);
        m_views->CallList_ChangeRecordCallLogNo(llNo, llFoundNo);
    }
    switch (nResult) {
    case 120:
        m_popups->SetRecordingState(llNo, true, false);
        break;
    // Outside a transaction the notice is a modal box, so the popup and the list change only after
    // the user has closed it.
    case 421:
        ShowNotice(kPartialRecordingLimitText);
        m_popups->SetRecordingState(llNo, false, true);
        m_views->CallList_SetRecordState(llNo, 2);
        break;
    // These end the recording in the popup but leave the list's state alone, whereas the default
    // case also sets it to -1.
    case 200:
    case 422:
    case 424:
        m_popups->SetRecordingState(llNo, false, false);
        break;
    default:
        m_popups->SetRecordingState(llNo, false, false);
        m_views->CallList_SetRecordState(llNo, -1);
        break;
    }
}

void CCallEventHandler::OnEvent_Tellane_V2Summary(const std::string &sDBID)
{
    const std::optional<int64_t> no = ReadEventRecordNo(sDBID);
    if (!no) {
        WriteLog("CHalvickDlg::OnEvent_Tellane_V2Summary() WARN. 통화번호가 올바르지 않아 버림. sDBID=%s",
                 sDBID.c_str());
        return;
    }
    CRecordSummaryData summary;
    // Set before the request because the summary is the only argument that tells which call is
    // meant.
    summary.m_llCallLogNo = *no;
    int nError = 0;
    const int nRet = m_owner.Records().Tellane_GetRecordSummary(&summary, &nError);
    // The views get the summary whatever nRet is; the result is only logged. It holds at least the
    // call number.
    m_views->RecordList_SetSummary(summary);
    RestartCallLogRefresh();
    m_views->RecordSearch_UpdateRecordSummary(summary);
    WriteLog("CHalvickDlg::OnEvent_Tellane_V2Summary() sDBID = %lld, nRet = %d, nError = %d",
             static_cast<long long>(*no), nRet, nError);
}

void CCallEventHandler::OnEvent_Tellane_V2CallTerminate(const std::string &sDBID, const std::string &sCallId,
                                                        const HVDObject &data)
{
    // Read before the number is checked, so that the log line shows them even for an event that is
    // then dropped.
    const int nExec = data.GetLong("exec_time");
    const int nNoti = data.GetLong("noti_time");
    WriteLog("CHalvickDlg::OnEvent_Tellane_V2CallTerminate() sDBID = %s, callId=%s, exec=%d, noti=%d", sDBID.c_str(),
             sCallId.c_str(), nExec, nNoti);
    const std::optional<int64_t> no = ReadEventRecordNo(sDBID);
    if (!no) {
        WriteLog("CHalvickDlg::OnEvent_Tellane_V2CallTerminate() WARN. 통화번호가 올바르지 않아 버림.");
        return;
    }
    m_popups->ShowCallEndNotice(*no, sCallId, nExec, nNoti);
}

void CCallEventHandler::OnEvent_Tellane_V2CallTerminateExtend(const std::string &sDBID, const std::string &sCallId,
                                                              int32_t nRet, const HVDObject &data)
{
    // Any result but 200 means the end was not moved, so the popup keeps the times it has.
    if (nRet != kCallResultHandled) {
        WriteLog("OnEvent_Tellane_V2CallTerminateExtend() sDBID = %s, callId=%s, nRet = %d", sDBID.c_str(),
                 sCallId.c_str(), nRet);
        return;
    }
    const std::optional<int64_t> no = ReadEventRecordNo(sDBID);
    if (!no) {
        WriteLog("CHalvickDlg::OnEvent_Tellane_V2CallTerminateExtend() WARN. 통화번호가 올바르지 않아 버림.");
        return;
    }
    const int nExec = data.GetLong("exec_time");
    const int nNoti = data.GetLong("noti_time");
    // A negative time switches the extension off: -1 leads there and nNoti is ignored, while 0 or
    // 60 is passed on as the new end time.
    if (nExec < 0)
        m_popups->DisableCallExtend(*no);
    else
        m_popups->SetCallEndTime(*no, nExec, nNoti);
}

// Callers must look up the line after this, not before, to work with the settings just read.
// Without a login nothing is requested and the lines stay as they are.
void CCallEventHandler::ReloadLinesForAnsweredCall()
{
    // The forced end of an answered call follows the line's settings as the
    // service holds them now: they may have changed since the lines were
    // read at login. A failed read keeps the lines read before.
    if (m_owner.IsLogined())
        m_owner.Reload_GetUserPhoneList();
}

// The argument list is used up by VWriteF, so writing the same text twice would need a second
// va_start.
void CCallEventHandler::WriteLog(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    m_log.VWriteF(format, args);
    va_end(args);
}

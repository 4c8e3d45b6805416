/*
 * Turns each call or message event into native popup windows, or hands it to the HTML half when
 * that type is chosen. A call event first closes popups it supersedes, then updates a matching
 * popup or adds one, fills its data, places a new one, and lastly has the view draw the data. A
 * message event adds a popup of its own. The popup list, the current size and the placement cursor
 * are shared state: closing popups or changing options walks the list again and moves the visible
 * windows. Later recording and call-end events find their popup by log number.
 */
#include "CCidManagerCore.h"

#include "CProgramUserOptData.h"
#include "CQDBManager.h"
#include "cid_decision.h"
#include "cid_search.h"
#include "cid_time.h"
#include "daily_log.h"
#include "text_util.h"

#include <algorithm>
#include <cstdarg>

namespace {

// The key is built from the popup's current fields, so once an update stores a new call result the
// popup is matched by that result and no longer by the one it was created with.
CidPopupKey KeyOf(const CidPopupData &data)
{
    return {data.nCidKind, data.strCallerPhone, data.strCalleePhone, data.nCallResult};
}

} // namespace

// The HTML half's log lines are passed as an argument to "%s", not as the format itself, so a
// percent sign in a line is written as it stands.
CCidManagerCore::CCidManagerCore(ICidManagerHost &host, CQDBManager &db, CDailyLog &log)
    : m_host(host), m_db(db), m_log(log), m_lookup(db),
      m_html(host, m_lookup, m_recording, [this](const std::string &line) { WriteLog("%s", line.c_str()); })
{
}

CCidManagerCore::~CCidManagerCore() = default;

void CCidManagerCore::WriteLog(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    m_log.VWriteF(format, args);
    va_end(args);
}

int CCidManagerCore::RecvCid_Call(const CidCallEvent &ev)
{
    WriteLog("CCidManagerDlg::RecvCid_Call() nCidKind=%d, strCallerPhone=%s, strCalleePhone=%s, llLogNo=%lld, "
             "strLogTime=%s, nCallResult=%d, nUserPhoneState=%d, strForwardPhone=%s, strCallerInfoSpamDesc=%s, "
             "strCallerInfoCompanyName=%s, nCallerInfoSpamCount=%d, strEventData=%s, bIsCallForceEnd=%d",
             ev.nCidKind, ev.strCallerPhone.c_str(), ev.strCalleePhone.c_str(), static_cast<long long>(ev.llLogNo),
             ev.strLogTime.c_str(), ev.nCallResult, ev.nUserPhoneState, ev.strForwardPhone.c_str(),
             ev.strCallerInfoSpamDesc.c_str(), ev.strCallerInfoCompanyName.c_str(), ev.nCallerInfoSpamCount,
             ev.strEventData.c_str(), ev.bIsCallForceEnd ? 1 : 0);
    // Only the value 2 lets popups appear. The event is already logged by then, so the log shows
    // events that opened no popup.
    if (m_host.GetOptions().m_nCidPopupEnable != 2) {
        WriteLog("CCidManagerDlg::RecvCid_Call() WARN. 프로그램 사용자 옵션의 '알림창 사용 설정'이 미사용 상태이므로 "
                 "CID창을 띄우지 않습니다.");
        return 0;
    }
    const CidRecode recode = ParseCidRecode(ev.strEventData);
    // A type that is neither native nor HTML falls through to the last return and the event has no
    // effect beyond the log.
    if (m_nCidType == CIDTYPE_NATIVE)
        return RecvCid_Call_Native(ev, recode);
    if (m_nCidType == CIDTYPE_HTML)
        return m_html.RecvCid_Call(ev, recode);
    return 0;
}

int CCidManagerCore::RecvCid_Call_Native(const CidCallEvent &ev, const CidRecode &recode)
{
    const CProgramUserOptData &opt = m_host.GetOptions();
    const CidPreCheck pre = DecideCidPreCheck(ev.nCidKind, ev.nCallResult, ev.bIsCallForceEnd);
    // These closes run before the search below and keep nothing. Run after it, they could destroy
    // the very entry the search returned and leave its pointer dangling.
    for (const CidClose &c : pre.closes)
        CloseCidWindow(c.nKind, ev.strCallerPhone, ev.strCalleePhone, c.nResult, nullptr);
    if (pre.action == CidPreAction::Stop)
        return 0;
    // The call log row is read only when the pre-check asks for it. Its log number and record
    // flag, together with the forced-end flag, decide whether the event stops here.
    if (pre.action == CidPreAction::RowTest) {
        CCallLogTbData row;
        m_db.CallLog_Get(ev.llLogNo, row);
        if (CidRowTestStops(row.m_llCallLogNo, row.m_nRecordFlag, ev.bIsCallForceEnd))
            return 0;
    }

    const CidPopupKey key{ev.nCidKind, ev.strCallerPhone, ev.strCalleePhone, ev.nCallResult};
    Entry *entry = FindSameCidWindow(1, key, nullptr);
    const bool found = entry != nullptr;
    WriteLog("CCidManagerDlg::RecvCid_Call() bFoundSameCid=%d", found ? 1 : 0);
    if (!found) {
        entry = &CreateEntry(ev.nCidKind, ev.strCallerPhone, ev.strCalleePhone, ev.nCallResult);
        WriteLog("CCidManagerDlg::RecvCid_Call() m_listCidDlg.AddTail(pCidDlg=%llx), m_listCidDlg.GetCount()=%d",
                 static_cast<unsigned long long>(entry->data->nPopupId), GetCount());
    }
    CidPopupData &data = *entry->data;
    ++data.nEventCount;

    // The option counts sizes from 1 and the views from 0, so option 2 becomes index 1.
    const int nSizeIndex = opt.m_nCidSize - 1;
    const bool outgoing = ev.nCidKind == CIDKIND_CALL_SEND;
    // The peer is the other party: the callee of an outgoing call, otherwise the caller. Name and
    // memo lookups use it, while the user's own number only goes into the label.
    const std::string &peer = outgoing ? ev.strCalleePhone : ev.strCallerPhone;
    std::string ownLineText = outgoing ? StringFormat("발신 : %s", FormatPhoneNumber(ev.strCallerPhone).c_str())
                                       : StringFormat("수신 : %s", FormatPhoneNumber(ev.strCalleePhone).c_str());
    const CidPeerName name = m_lookup.FindName(peer, true, ev.strCallerInfoSpamDesc, ev.strCallerInfoCompanyName,
                                               ev.nCallerInfoSpamCount);

    const auto now = m_host.Now();
    const std::string logTime = ev.strLogTime.empty() ? CidDefaultTimeText(now) : ev.strLogTime;

    // The callee is the user's line for every kind but the outgoing call.
    const std::optional<CidLineInfo> calleeLine = m_host.GetUserPhoneInfo(ev.strCalleePhone);
    const CidDisplayDecision d =
        DecideCidDisplay(ev.nCidKind, ev.nCallResult, calleeLine, opt.m_nCidPopupTime, opt.m_nCidAutoClose);
    // The entry in hand is passed as the one to keep. When updated, it still holds the previous
    // event's result here and could match a close, and both entry and data are used after this
    // loop.
    for (const CidClose &c : d.closes)
        CloseCidWindow(c.nKind, ev.strCallerPhone, ev.strCalleePhone, c.nResult, entry);

    // The memo insert time starts from the popup's stored value, so kinds that skip the memo
    // lookup keep it. With no memo found it becomes a time derived from this event.
    std::string countMent, memoTime, memoText, memoInsTime = data.strMemoInsTime;
    if (ev.nCidKind == CIDKIND_CALL_RECV || outgoing) {
        const CidMemoInfo memo = m_lookup.FindMemoBefore(peer, CidMemoQueryTime(ev.strLogTime, now));
        countMent = StringFormat("통화메모 (총 %d건)", memo.nCount);
        if (memo.nCount > 0) {
            memoTime = FormatCidTime(memo.strModTime);
            memoText = memo.strMemo;
            memoInsTime = memo.strInsTime;
        } else {
            memoText = "통화메모가 등록되어 있지 않습니다.";
            memoInsTime = CidMemoQueryTime(ev.strLogTime, now);
        }
    }

    data.nAgType = name.nAgType;
    data.llArNo = name.llArNo;
    data.llLogNo = ev.llLogNo;
    // A recording that started before this popup (or this event) runs on.
    if (m_recording.IsRecording(ev.llLogNo))
        data.nRecordStatus = 1;
    data.strLogTime = logTime;
    data.strMemoInsTime = memoInsTime;
    data.nRecordFlag = recode.nFlag;
    data.nRecordUsed = recode.nUsed;
    // An event without a call id leaves the one from an earlier event in place, unlike the two
    // record fields above, which are overwritten.
    if (!recode.strCallId.empty())
        data.strCallId = recode.strCallId;
    data.nDisplayState = d.nDisplayState;
    data.nCallResult = ev.nCallResult;
    data.strTimeText = FormatCidTime(logTime);
    if (outgoing) {
        data.strCallerInfo = ownLineText;
        data.strCalleeInfo = name.strDisplay;
    } else {
        data.strCallerInfo = name.strDisplay;
        data.strCalleeInfo = ownLineText;
    }
    data.strCompanyInfo = name.strCompany;
    data.strCallMemoCountMent = countMent;
    data.strLastCallMemoTime = memoTime;
    data.strLastCallMemo = memoText;
    // Forced ending is enabled for result 200 with the force flag, and only if the user's own line
    // is known: the caller's for an outgoing call, the callee's otherwise. Events that fail this
    // test leave an earlier enabling as it was.
    if (ev.nCallResult == 200 && ev.bIsCallForceEnd) {
        const std::optional<CidLineInfo> ownLine =
            outgoing ? m_host.GetUserPhoneInfo(ev.strCallerPhone) : calleeLine;
        if (ownLine) {
            data.bCallEndEnable = 1;
            data.nCallTermExecTime = ownLine->nCallTermExecTime;
            data.nCallTermNotiTime = ownLine->nCallTermNotiTime;
        }
    }
    // The decision gives seconds and the popup takes milliseconds, so 10 becomes 10000.
    data.nAutoCloseMs = d.nAutoCloseSec * 1000;
    data.nTitleIndex = d.nTitleIndex;
    data.nSizeIndex = nSizeIndex;
    data.bNameFromCallerInfo = name.bFromCallerInfo;
    entry->view->SetCidStyle(nSizeIndex, d.nTitleIndex, name.bFromCallerInfo);

    // An updated popup stays where it is and is only raised, with a new layout first if the
    // forced-end part applies. The new popup is already in the list, so a count of 1 means it is
    // alone and placement starts over, even if the closes above have just removed the others.
    if (found) {
        if (ev.nCallResult == 200 && ev.bIsCallForceEnd)
            entry->view->LayoutCidWindow();
        entry->view->BringToTop();
    } else {
        PlaceCidWindow(*entry, GetCount() == 1);
    }
    // This comes last because the call carries no values: the popup's data, style and place are
    // set beforehand.
    entry->view->ShowCidInfo();
    return 0;
}

int CCidManagerCore::RecvCid_Sms(int nCidKind, const std::string &strCallerPhone, const std::string &strCalleePhone,
                                 int64_t llLogNo, const std::string &strLogTime, const std::string &strSmsMsg,
                                 int nUserPhoneState, const std::string &strForwardPhone,
                                 const CSmsLogTbData *pSmsLogData)
{
    // The message is logged by its length, not its text.
    WriteLog("CCidManagerDlg::RecvCid_Sms() nCidKind=%d, strCallerPhone=%s, strCalleePhone=%s, llLogNo=%lld, "
             "strLogTime=%s, strSmsMsg.len=%zu, nUserPhoneState=%d, strForwardPhone=%s",
             nCidKind, strCallerPhone.c_str(), strCalleePhone.c_str(), static_cast<long long>(llLogNo),
             strLogTime.c_str(), strSmsMsg.size(), nUserPhoneState, strForwardPhone.c_str());
    const CProgramUserOptData &opt = m_host.GetOptions();
    if (opt.m_nCidPopupEnable != 2) {
        WriteLog("CCidManagerDlg::RecvCid_Sms() WARN. 프로그램 사용자 옵션의 '알림창 사용 설정'이 미사용 상태이므로 "
                 "CID창을 띄우지 않습니다.");
        return 0;
    }
    if (m_nCidType == CIDTYPE_HTML)
        return m_html.RecvCid_Sms(nCidKind, strCallerPhone, strCalleePhone, llLogNo, strLogTime, strSmsMsg);
    if (m_nCidType != CIDTYPE_NATIVE)
        return 0;
    // There is no search for a matching popup here, so two messages from one sender give two
    // popups. The call result is stored as 0.
    Entry &entry = CreateEntry(nCidKind, strCallerPhone, strCalleePhone, 0);
    WriteLog("CCidManagerDlg::RecvCid_Sms() m_listCidDlg.AddTail(pCidDlg=%llx), m_listCidDlg.GetCount()=%d",
             static_cast<unsigned long long>(entry.data->nPopupId), GetCount());
    CidPopupData &data = *entry.data;
    ++data.nEventCount;
    const int nSizeIndex = opt.m_nCidSize - 1;
    const CidPeerName name = m_lookup.FindName(strCallerPhone, false, {}, {}, 0);
    const std::string logTime = strLogTime.empty() ? CidDefaultTimeText(m_host.Now()) : strLogTime;

    data.strCalleeInfo = StringFormat("수신 : %s", FormatPhoneNumber(strCalleePhone).c_str());
    data.nAgType = name.nAgType;
    data.llArNo = name.llArNo;
    data.llLogNo = llLogNo;
    data.strLogTime = logTime;
    data.strTimeText = FormatCidTime(logTime);
    data.nDisplayState = 5;
    // The row is copied into the popup's data, so the caller's object need not outlive this call.
    // A null pointer leaves the default row.
    if (pSmsLogData)
        data.smsLog = *pSmsLogData;
    data.strCallerInfo = name.strDisplay;
    data.strCompanyInfo = name.strCompany;
    // A message popup has no call memo, so the memo fields carry the message: its time and its
    // text with CR LF line breaks.
    data.strLastCallMemoTime = data.strTimeText;
    data.strLastCallMemo = CrLfLineBreaks(strSmsMsg);
    data.nAutoCloseMs = CidSmsAutoCloseSec(opt.m_nCidPopupTime, opt.m_nCidAutoClose) * 1000;
    data.nTitleIndex = 4;
    data.nSizeIndex = nSizeIndex;
    entry.view->SetCidStyle(nSizeIndex, 4, 0);
    PlaceCidWindow(entry, GetCount() == 1);
    entry.view->ShowCidInfo();
    return 0;
}

// Adds an entry at the end of the list, which makes list order creation order; the placement
// search relies on that. Entry and data are separate heap objects, so the returned reference and
// the data reference given to the view survive growth of the vector, until the entry is erased. On
// destruction the view goes before the data.
CCidManagerCore::Entry &CCidManagerCore::CreateEntry(int nCidKind, const std::string &caller,
                                                     const std::string &callee, int nCallResult)
{
    auto entry = std::make_unique<Entry>();
    entry->data = std::make_unique<CidPopupData>();
    entry->data->nPopupId = m_nNextPopupId++;
    entry->data->nCidKind = nCidKind;
    entry->data->strCallerPhone = caller;
    entry->data->strCalleePhone = callee;
    entry->data->nCallResult = nCallResult;
    entry->view = m_host.CreateCidPopup(*entry->data);
    m_popups.push_back(std::move(entry));
    return *m_popups.back();
}

// Mode 1 looks for a popup to update, any other mode for one to cover. The search ends at the
// excluded entry instead of skipping it, so with three popups and the second excluded only the
// first is examined. A null exclude searches the whole list.
CCidManagerCore::Entry *CCidManagerCore::FindSameCidWindow(int mode, const CidPopupKey &key, const Entry *exclude)
{
    for (auto &entry : m_popups) {
        if (entry.get() == exclude)
            return nullptr;
        const CidPopupKey popup = KeyOf(*entry->data);
        if (mode == 1 ? CidMatchesForUpdate(popup, key) : CidMatchesForPlacement(popup, key))
            return entry.get();
    }
    return nullptr;
}

// Gives null while another type is in use, which lets callers address the HTML half first and then
// fall through here without a second type check. The first match in creation order wins.
CCidManagerCore::Entry *CCidManagerCore::FindCidWindowByLogNo(int64_t llLogNo)
{
    if (m_nCidType != CIDTYPE_NATIVE)
        return nullptr;
    for (auto &entry : m_popups)
        if (entry->data->llLogNo == llLogNo)
            return entry.get();
    return nullptr;
}

// The pointer refers to the popup's own data and is valid only until that popup is closed.
const CidPopupData *CCidManagerCore::FindDataByLogNo(int64_t llLogNo) const
{
    for (const auto &entry : m_popups)
        if (entry->data->llLogNo == llLogNo)
            return entry->data.get();
    return nullptr;
}

CCidManagerCore::Entry *CCidManagerCore::FindById(uint64_t nPopupId)
{
    for (auto &entry : m_popups)
        if (entry->data->nPopupId == nPopupId)
            return entry.get();
    return nullptr;
}

// In display mode 2 a popup with an earlier match takes that one's position, and the placement
// cursor does not move. The next popup without a match therefore steps on from the last place
// really used. Otherwise the order is fixed: restart or step, take the place, then mark it as
// taken.
void CCidManagerCore::PlaceCidWindow(Entry &entry, bool first)
{
    const CProgramUserOptData &opt = m_host.GetOptions();
    if (opt.m_nCidDisplayMode == 2) {
        if (Entry *earlier = FindSameCidWindow(2, KeyOf(*entry.data), &entry)) {
            entry.view->ShowAt(earlier->view->GetPosition(), m_size);
            return;
        }
    }
    if (first)
        RestartPlacement();
    else
        m_placement.Step(m_nCidStartPos, m_size);
    entry.view->ShowAt(m_placement.Next(), m_size);
    m_placement.MarkPlaced();
}

// The work area is asked for at each restart, so a changed screen layout takes effect then and not
// at a step in between.
void CCidManagerCore::RestartPlacement()
{
    m_placement.Restart(m_host.GetWorkArea(), m_nCidStartPos, m_size);
}

// Removes the popups whose kind, both numbers and result equal the arguments, except the one to
// keep. A null keep spares none. The remaining visible popups are then placed again, closing the
// gap, even when nothing was removed.
void CCidManagerCore::CloseCidWindow(int nKind, const std::string &caller, const std::string &callee, int nResult,
                                     const Entry *keep)
{
    std::erase_if(m_popups, [&](const std::unique_ptr<Entry> &entry) {
        const CidPopupData &d = *entry->data;
        return entry.get() != keep && d.nCidKind == nKind && d.strCallerPhone == caller &&
               d.strCalleePhone == callee && d.nCallResult == nResult;
    });
    ReplaceCidWindows(false);
}

// Visible popups are placed in creation order: the first restarts the placement and the later ones
// step from it. Hidden ones take no place, so they leave no gap. The size index comes from the
// options object, which must already hold a new size when this runs.
void CCidManagerCore::ReplaceCidWindows(bool refresh)
{
    const int nSizeIndex = m_host.GetOptions().m_nCidSize - 1;
    bool first = true;
    for (auto &entry : m_popups) {
        if (!entry->view->IsVisible())
            continue;
        entry->data->nSizeIndex = nSizeIndex;
        entry->view->SetCidSize(nSizeIndex);
        PlaceCidWindow(*entry, first);
        first = false;
        if (refresh)
            entry->view->ShowCidInfo();
    }
}

void CCidManagerCore::SetRecordButton(int64_t llLogNo, int nState)
{
    // The HTML half is given -1 where the native view takes 2; other states pass unchanged.
    if (m_nCidType == CIDTYPE_HTML)
        m_html.SetRecordButton(llLogNo, nState == 2 ? -1 : nState);
    if (Entry *entry = FindCidWindowByLogNo(llLogNo))
        entry->view->SetRecordButton(nState);
}

// The recording list is renumbered even if no popup has the old number, so a popup opened later
// under the new one still finds its recording.
void CCidManagerCore::ChangeCidLogNo(int64_t llNewLogNo, int64_t llOldLogNo)
{
    m_recording.Renumber(llNewLogNo, llOldLogNo);
    if (Entry *entry = FindCidWindowByLogNo(llOldLogNo))
        entry->data->llLogNo = llNewLogNo;
}

// The recording list is updated before any popup is looked for. If recording of log 57 starts
// while no popup shows it, the next call event for 57 reads the list and sets the record status to
// 1.
void CCidManagerCore::SetRecordingState(int64_t llLogNo, bool bStarted, bool bHideButton)
{
    m_recording.Set(llLogNo, bStarted);
    if (m_nCidType == CIDTYPE_HTML)
        m_html.SetRecordingState(llLogNo, bStarted, bHideButton);
    Entry *entry = FindCidWindowByLogNo(llLogNo);
    if (!entry)
        return;
    if (bStarted) {
        entry->data->nRecordStatus = 1;
        entry->view->StartRecordingGif();
        return;
    }
    entry->data->nRecordStatus = 0;
    entry->view->StopRecordingGif();
    if (bHideButton)
        entry->view->SetRecordButton(2);
}

// Matches by callee number rather than log number, so several popups of one line can lose the
// button together.
void CCidManagerCore::HideNormalStateButton(const std::string &strUserPhone)
{
    if (m_nCidType != CIDTYPE_NATIVE)
        return;
    for (auto &entry : m_popups)
        if (entry->data->strCalleePhone == strUserPhone)
            entry->view->HideNormalStateButton();
}

// The native notice needs a popup that an earlier call event enabled for forced ending; for others
// the request is dropped. The call id is not used.
void CCidManagerCore::ShowCallEndNotice(int64_t llLogNo, const std::string &, int nExecTime, int nNotiTime)
{
    if (m_nCidType == CIDTYPE_HTML)
        m_html.ShowCallEndNotice(llLogNo, nExecTime, nNotiTime);
    Entry *entry = FindCidWindowByLogNo(llLogNo);
    if (entry && entry->data->bCallEndEnable)
        entry->view->ShowCallEndNotice(nExecTime, nNotiTime);
}

void CCidManagerCore::SetCallEndTime(int64_t llLogNo, int nExecTime, int nNotiTime)
{
    if (m_nCidType == CIDTYPE_HTML)
        m_html.SetCallEndTime(llLogNo, nExecTime, nNotiTime);
    if (Entry *entry = FindCidWindowByLogNo(llLogNo))
        entry->view->SetCallEndTime(nExecTime, nNotiTime);
}

void CCidManagerCore::DisableCallExtend(int64_t llLogNo)
{
    if (m_nCidType == CIDTYPE_HTML)
        m_html.DisableCallExtend(llLogNo);
    if (Entry *entry = FindCidWindowByLogNo(llLogNo))
        entry->view->DisableCallExtend();
}

// Compares old and new options to do the least work. A type change closes the popups of both
// halves, while a change of size, mode or start position moves the native ones, and a new size
// also redraws them. If only auto-close changes, for example, the value is stored and no window
// moves.
void CCidManagerCore::ApplyCidOptions(int nCidType, int nCidSize, int nCidDisplayMode, int nCidStartPos,
                                      int nCidAutoClose)
{
    const int oldType = m_nCidType, oldSize = m_nCidSize, oldMode = m_nCidDisplayMode, oldPos = m_nCidStartPos;
    // The new values are stored before any window is touched, because the placing below reads the
    // start position and size from the members.
    m_nCidType = nCidType;
    m_nCidSize = nCidSize;
    m_nCidDisplayMode = nCidDisplayMode;
    m_nCidStartPos = nCidStartPos;
    m_nCidAutoClose = nCidAutoClose;
    // A type and size without a known pixel size give width 0, and the previous size is then kept.
    if (const CidSize size = CidPopupSize(nCidType, nCidSize); size.width > 0)
        m_size = size;
    if (oldType != nCidType)
        m_html.CloseAll();
    else if (nCidType == CIDTYPE_HTML && (oldSize != nCidSize || oldPos != nCidStartPos))
        m_html.ApplySize(nCidSize, m_size, oldSize != nCidSize);
    if (m_popups.empty())
        return;
    if (oldSize == nCidSize && oldMode == nCidDisplayMode && oldPos == nCidStartPos && oldType == nCidType)
        return;
    if (oldType != nCidType)
        CloseAllCidWindows();
    if (nCidType == CIDTYPE_NATIVE)
        ReplaceCidWindows(oldSize != nCidSize);
}

// Placement restarts as well, so the next popup begins at the start position and not beside one
// that is gone.
void CCidManagerCore::CloseAllCidWindows()
{
    m_popups.clear();
    m_html.CloseAll();
    RestartPlacement();
}

// The id is looked for only in the half named by the class. An id no longer in the native list
// removes nothing, but the visible popups are still placed again.
void CCidManagerCore::OnCidWindowClose(uint64_t nPopupId, int nClass)
{
    if (nClass == CID_CLASS_HTML)
        m_html.OnCidWindowClose(nPopupId);
    if (nClass != CID_CLASS_NATIVE)
        return;
    std::erase_if(m_popups, [&](const std::unique_ptr<Entry> &entry) { return entry->data->nPopupId == nPopupId; });
    ReplaceCidWindows(false);
}

// Resetting the state from one popup applies to its line: the button goes from each native popup
// with the same title index and callee, the sender included. A sender already closed ends the call
// without effect.
void CCidManagerCore::OnCidNormalStateSet(uint64_t nPopupId, int nClass)
{
    if (nClass == CID_CLASS_HTML)
        m_html.OnCidNormalStateSet(nPopupId);
    if (nClass != CID_CLASS_NATIVE)
        return;
    const Entry *sender = FindById(nPopupId);
    if (!sender)
        return;
    const int title = sender->data->nTitleIndex;
    const std::string callee = sender->data->strCalleePhone;
    for (auto &entry : m_popups)
        if (entry->data->nTitleIndex == title && entry->data->strCalleePhone == callee)
            entry->view->HideNormalStateButton();
}

/*
 * Turns call and message events into a list of web caller popups, each entry pairing its data with
 * a view that may be null. A call event first looks for a popup it belongs to; otherwise a new
 * entry is made, its data filled, and the view is placed and then told to show. Removing a popup
 * places the remaining ones again in list order, oldest first, so the list order decides their
 * positions. Later notices about recording, call end and closing find their popup by log number or
 * popup id. The placement run, the popup size and the memory baseline are shared by all entries.
 */
#include "CCidHtmlPopups.h"

#include "CProgramUserOptData.h"
#include "cid_peer_lookup.h"
#include "cid_search.h"
#include "cid_time.h"
#include "daily_log.h"
#include "process_memory.h"

#include <algorithm>

namespace {

// A null source list is reported through has, so it stays distinct from a list that exists but is
// empty. In both cases the old content of the target is replaced, so nothing from an earlier event
// survives.
void CopyList(const std::unique_ptr<std::vector<std::string>> &from, std::vector<std::string> &to, bool &has)
{
    has = from != nullptr;
    to = has ? *from : std::vector<std::string>();
}

} // namespace

CCidHtmlPopups::CCidHtmlPopups(ICidManagerHost &host, CidPeerLookup &lookup, const CidRecordingCalls &recording,
                               LogFn log)
    : m_host(host), m_lookup(lookup), m_recording(recording), m_log(std::move(log))
{
}

CCidHtmlPopups::~CCidHtmlPopups() = default;

void CCidHtmlPopups::Log(const std::string &line) const
{
    if (m_log)
        m_log(line);
}

// Builds a key from each popup's current data and leaves the comparison to CidMatchesForUpdate.
// The first match in list order, the oldest popup, wins.
CCidHtmlPopups::Entry *CCidHtmlPopups::FindSame(int nCidKind, const std::string &caller, const std::string &callee,
                                                int nResult)
{
    const CidPopupKey event{nCidKind, caller, callee, nResult};
    for (auto &e : m_popups) {
        const CidPopupKey popup{e->data->nCidKind, e->data->strCallerPhone, e->data->strCalleePhone,
                                e->data->nCallResult};
        if (CidMatchesForUpdate(popup, event, true))
            return e.get();
    }
    return nullptr;
}

// Finds the popup that the given one may lie on top of. Only entries that already hold a place
// count.
CCidHtmlPopups::Entry *CCidHtmlPopups::FindEarlierToCover(const Entry &placed)
{
    const auto keyOf = [](const CidHtmlPopupData &d) {
        return CidPopupKey{d.nCidKind, d.strCallerPhone, d.strCalleePhone, d.nCallResult};
    };
    const CidPopupKey key = keyOf(*placed.data);
    for (auto &e : m_popups) {
        // Reaching the entry itself ends the search, so a popup covers only one older than itself
        // and two matching popups can't each take the other's position.
        if (e.get() == &placed)
            return nullptr;
        if (e->placed && CidMatchesForPlacement(keyOf(*e->data), key))
            return e.get();
    }
    return nullptr;
}

bool CCidHtmlPopups::AnyPlacedBesides(const Entry &entry) const
{
    return std::any_of(m_popups.begin(), m_popups.end(),
                       [&](const std::unique_ptr<Entry> &e) { return e.get() != &entry && e->placed; });
}

// If two entries carry the same log number, the older one is returned and the newer one is not
// reached.
CCidHtmlPopups::Entry *CCidHtmlPopups::FindByLogNo(int64_t llLogNo)
{
    for (auto &e : m_popups)
        if (e->data->llLogNo == llLogNo)
            return e.get();
    return nullptr;
}

// Appends an unplaced entry and returns it; the caller fills the rest and places it. Entry and
// data each have their own heap allocation, so the reference given to the view and the one
// returned here stay valid while the list grows, until the entry is erased.
CCidHtmlPopups::Entry &CCidHtmlPopups::Create(int nCidKind, int64_t llLogNo, const std::string &logTime, int nResult,
                                              const std::string &caller, const std::string &callee)
{
    auto entry = std::make_unique<Entry>();
    entry->data = std::make_unique<CidHtmlPopupData>();
    CidHtmlPopupData &d = *entry->data;
    d.nPopupId = m_nNextPopupId++;
    // The size option counts from 1 and the flag from 0, so option 1 gives flag 0.
    d.nCidSizeFlag = m_host.GetOptions().m_nCidSize - 1;
    d.nCidKind = nCidKind;
    d.llLogNo = llLogNo;
    d.strLogTime = logTime;
    d.nCallResult = nResult;
    d.strCallerPhone = caller;
    d.strCalleePhone = callee;
    // The host may return no view. The entry is kept in the list all the same, which is why view
    // is tested before use elsewhere.
    entry->view = m_host.CreateCidHtmlPopup(d);
    m_popups.push_back(std::move(entry));
    return *m_popups.back();
}

// Removes every popup whose kind, both numbers and result equal the arguments exactly, unlike the
// looser helper-based match of FindSame. Pointers or references to entries held by a caller may be
// dead afterwards.
void CCidHtmlPopups::DeleteCidWindow(int nKind, const std::string &caller, const std::string &callee, int nResult)
{
    bool deleted = false;
    for (size_t i = 0; i < m_popups.size();) {
        const CidHtmlPopupData &d = *m_popups[i]->data;
        if (d.nCidKind != nKind || d.strCallerPhone != caller || d.strCalleePhone != callee ||
            d.nCallResult != nResult) {
            ++i;
            continue;
        }
        // The index is not advanced here, because the next entry has moved into this position.
        m_popups.erase(m_popups.begin() + static_cast<std::ptrdiff_t>(i));
        deleted = true;
        // A page leaves much of its memory with the heap when it goes; give
        // it back while popups remain, when the program holds notably more
        // than it did with the popups it shows.
        if (m_popups.empty())
            continue;
        const uint64_t current = m_host.GetWorkingSetSize();
        // The margin is ten percent over the baseline that PlaceNew took: with a baseline of 200
        // MB, memory is given back only above 220 MB.
        if (static_cast<double>(current) > 1.1 * static_cast<double>(m_nWorkingSetBase)) {
            Log(StringFormat("CCidManagerDlg::DeleteCidWindow Working size init .%llu < %llu",
                             static_cast<unsigned long long>(m_nWorkingSetBase),
                             static_cast<unsigned long long>(current)));
            m_host.TrimWorkingSet();
        }
    }
    // Closes the gap the removed popups left. It runs once after the loop, so several removals
    // cause a single new arrangement.
    if (deleted)
        ReplaceAll(false);
}

// Looks up the peer's number, which PeerPhone takes from the data, so the kind and both numbers
// must be set before. Each peer field is overwritten, so a repeated event leaves no mix of old and
// new names.
void CCidHtmlPopups::FillPeer(CidHtmlPopupData &d, const CidCallEvent &ev, bool withCallerInfo)
{
    const CidPeerParts parts = m_lookup.FindNameParts(d.PeerPhone(), withCallerInfo, ev.strCallerInfoSpamDesc,
                                                      ev.strCallerInfoCompanyName, ev.nCallerInfoSpamCount);
    d.strCallerInfo_Name = parts.strName;
    d.strCallerInfo_Company = parts.strCompany;
    d.strCallerInfo_Team = parts.strTeam;
    d.strCallerInfo_Title = parts.strTitle;
    d.nAgType = parts.nAgType;
    d.llArNo = parts.llArNo;
    d.nIsCallerInfoIcon = parts.bFromCallerInfo;
}

// Handles one call event from filter to display. Events that must not show return early, some
// after removing popups. The return value is 0 on every path.
int CCidHtmlPopups::RecvCid_Call(const CidCallEvent &ev, const CidRecode &recode)
{
    const CProgramUserOptData &opt = m_host.GetOptions();
    const std::optional<CidLineInfo> calleeLine = m_host.GetUserPhoneInfo(ev.strCalleePhone);
    // An unknown line becomes -1, which matches neither state 1 nor state 3 tested below.
    const int calleeState = calleeLine ? calleeLine->nUserPhoneState : -1;
    const int kind = ev.nCidKind, result = ev.nCallResult;

    if (kind == CIDKIND_CALL_RECV) {
        // This result shows nothing itself; it takes away the popups the same two numbers left at
        // results 201, 200 or 291.
        if (result == 421) {
            for (const int r : {201, 200, 291})
                DeleteCidWindow(1, ev.strCallerPhone, ev.strCalleePhone, r);
            return 0;
        }
        if ((result == 200 || result == 291) && calleeState == 1) {
            Log(StringFormat("CCidManagerDlg::RecvCid_Call() WARN. 즉시 착신전환된 호의 '통화연결됨' 또는 "
                             "'통화종료됨' 통지는 CID창에 알림처리를 하지 않음. nCallResult=%d",
                             result));
            return 0;
        }
        static constexpr int kShown[] = {201, 202, 203, 204, 404, 405, 407, 200, 291};
        if (std::find(std::begin(kShown), std::end(kShown), result) == std::end(kShown)) {
            Log(StringFormat("CCidManagerDlg::RecvCid_Call() WARN. CID창을 띄우는 nCallResult가 아님. 통지받은 "
                             "nCallResult=%d",
                             result));
            return 0;
        }
    } else if (kind == CIDKIND_CALL_SEND && result != 200 && result != 201 && result != 291) {
        // For an outgoing call only 200, 201 and 291 are shown; another result removes the call's
        // popups instead.
        for (const int r : {201, 200, 291})
            DeleteCidWindow(11, ev.strCallerPhone, ev.strCalleePhone, r);
        return 0;
    }

    Entry *entry = FindSame(kind, ev.strCallerPhone, ev.strCalleePhone, result);
    const bool found = entry != nullptr;
    Log(StringFormat("CCidManagerDlg::RecvCid_Call() bFoundSameCid=%d", found ? 1 : 0));
    if (!found && kind == CIDKIND_CALL_RECV && result == 291) {
        // An end shows on the call's popup, whichever it is; a popup made
        // for the end alone would never be placed or shown, yet hold its
        // web view until the logout and count among the shown ones.
        UpdateTerminated(ev.llLogNo);
        return 0;
    }
    if (!found) {
        entry = &Create(kind, ev.llLogNo, ev.strLogTime, result, ev.strCallerPhone, ev.strCalleePhone);
        Log(StringFormat("CCidManagerDlg::RecvCid_Call() m_listCidThankyouDlg.AddTail(pCidThankyouDlg=%llx), "
                         "m_listCidThankyouDlg.GetCount()=%d",
                         static_cast<unsigned long long>(entry->data->nPopupId), GetCount()));
    }
    CidHtmlPopupData &d = *entry->data;
    FillPeer(d, ev, true);

    const CidHtmlAlarm alarm = DecideCidHtmlAlarm(kind, result, calleeState, opt.m_nCidAutoClose, opt.m_nCidPopupTime);
    // An empty alarm type or a page id of 0 means no change, so a reused popup keeps what it
    // showed before.
    if (!alarm.strAlarmType.empty())
        d.strAlarmType = alarm.strAlarmType;
    if (alarm.nPageId)
        d.nPageId = alarm.nPageId;
    if (kind == CIDKIND_AIMEMO_SYNC)
        d.nIsAiMemoSyncRecord = 1;
    d.nCalleeLineAbsent = calleeState == 3 ? 1 : 0;
    // A reused popup still carries the result of its previous event here, since nCallResult is set
    // further down. One still at 201 can therefore be removed by its own event.
    if (alarm.bDeleteRinging)
        DeleteCidWindow(1, ev.strCallerPhone, ev.strCalleePhone, 201);
    if (alarm.bDeleteAiMemoCalls) {
        DeleteCidWindow(1, ev.strCallerPhone, ev.strCalleePhone, 102);
        DeleteCidWindow(1, ev.strCallerPhone, ev.strCalleePhone, 201);
    }
    // The deletes above may have taken the popup itself.
    entry = nullptr;
    // Only the address of d is compared, so its content is not read before the entry is known to
    // be alive. If it is gone, the event ends here without a popup.
    for (auto &e : m_popups)
        if (e->data.get() == &d)
            entry = e.get();
    if (entry == nullptr)
        return 0;

    // An end that found a popup takes the same road as one that found none: UpdateTerminated picks
    // the popup by log number and sets its own closing time.
    if (kind == CIDKIND_CALL_RECV && result == 291) {
        UpdateTerminated(ev.llLogNo);
        return 0;
    }
    d.nAutoCloseTime = alarm.nAutoCloseMs;

    if (kind == CIDKIND_CALL_RECV || kind == CIDKIND_CALL_SEND) {
        // With a count of 3 the caption gets "(3)" and the right button is on, while the left one
        // is off because the first memo is shown. With a count of 1 both are off and the caption
        // is plain. With 0 only the caption is set and the other memo fields stay as they were.
        const CidMemoInfo memo = m_lookup.FindMemoBefore(d.PeerPhone(), CidMemoQueryTime(ev.strLogTime, m_host.Now()));
        d.strCallMemo_Caption = "통화메모";
        if (memo.nCount > 0) {
            d.strCallMemo_Time = memo.strModTime;
            d.nIsCallMemo_ListBtn = 1;
            d.nIsCallMemo_LeftBtn = 0;
            d.strCallMemo_Memo = memo.strMemo;
            d.strCallMemo_InsTime = memo.strInsTime;
            if (memo.nCount > 1)
                d.strCallMemo_Caption = StringFormat("통화메모 (%d)", memo.nCount);
            d.nIsCallMemo_RightBtn = memo.nCount > 1 ? 1 : 0;
        }
    }

    d.strKindProfile_Dept = opt.m_strMyProfile_Dept;
    d.strKindProfile_Name = opt.m_strMyProfile_Name;
    if (d.strAlarmType == "call_answer" && opt.m_nIsCustomMent == 1) {
        CopyList(opt.m_pArrCustomGuide, d.arrRepeatGuide, d.bHasRepeatGuide);
        CopyList(opt.m_pArrCustomMent, d.arrRepeatMent, d.bHasRepeatMent);
        CopyList(opt.m_pArrCustomImage, d.arrRepeatImage, d.bHasRepeatImage);
    }
    d.nCallStepInterval = opt.m_nCallStepInterval;
    d.nIsCustomMent = opt.m_nIsCustomMent;
    ++d.nSameAlarmCount;
    // A reused popup takes over the number of the newest event, so later recording and call-end
    // notices, which search by log number, reach it.
    d.llLogNo = ev.llLogNo;
    // A recording that started before this popup (or this event) runs on.
    if (m_recording.IsRecording(ev.llLogNo))
        d.nRecordStatus = 1;
    d.nRecordFlag = recode.nFlag;
    d.nRecordUsed = recode.nUsed;
    // An event without a call id keeps the one already known.
    if (!recode.strCallId.empty())
        d.strCallId = recode.strCallId;
    d.nCallResult = result;
    if (result == 200 && ev.bIsCallForceEnd) {
        // The user's own line is the caller for an outgoing call and the callee otherwise; its end
        // times apply. If the host doesn't know the line, the call-end fields are left untouched.
        const std::string &ownLine = kind == CIDKIND_CALL_SEND ? ev.strCallerPhone : ev.strCalleePhone;
        if (const std::optional<CidLineInfo> line = m_host.GetUserPhoneInfo(ownLine)) {
            d.bCallTermActive = true;
            d.nCallTermExecTime = line->nCallTermExecTime;
            d.nCallTermNotiTime = line->nCallTermNotiTime;
        }
    }

    // Runs after the fields of this event are set and before the view is told to show them.
    AdvanceCidHtmlAlarm(d);

    // A reused popup keeps its position and is only raised and refreshed, with argument 0. A new
    // one is placed first, then its page state is kept, and it is shown with argument 1.
    if (found && entry->view) {
        entry->view->BringToTop();
        entry->view->ShowCidThankyouInfo(0);
    } else if (entry->view) {
        PlaceNew(*entry);
        d.KeepPageState();
        entry->view->ShowCidThankyouInfo(1);
    }
    return 0;
}

// Makes a new popup for each message and never searches for a matching one, so two messages from
// the same number give two popups.
int CCidHtmlPopups::RecvCid_Sms(int nCidKind, const std::string &strCallerPhone, const std::string &strCalleePhone,
                                int64_t llLogNo, const std::string &strLogTime, const std::string &strSmsMsg)
{
    Entry &entry = Create(nCidKind, llLogNo, strLogTime, 0, strCallerPhone, strCalleePhone);
    Log(StringFormat("CCidManagerDlg::RecvCid_Sms() m_listCidThankyouDlg.AddTail(pCidThankyouDlg=%llx), "
                     "m_listCidThankyouDlg.GetCount()=%d",
                     static_cast<unsigned long long>(entry.data->nPopupId), GetCount()));
    CidHtmlPopupData &d = *entry.data;
    CidCallEvent ev;
    FillPeer(d, ev, false);
    d.strAlarmType = "message_recv";
    d.nPageId = 703;
    d.strMessage = strSmsMsg;
    const CProgramUserOptData &opt = m_host.GetOptions();
    // The option is in seconds and the field in milliseconds: 15 becomes 15000. Unless the
    // auto-close option is 2, the value is 0.
    d.nAutoCloseTime = opt.m_nCidAutoClose == 2 ? opt.m_nCidPopupTime * 1000 : 0;
    ++d.nSameAlarmCount;
    if (entry.view) {
        PlaceNew(entry);
        d.KeepPageState();
        entry.view->ShowCidThankyouInfo(1);
    }
    return 0;
}

// Marks the popup with this log number as ended and refreshes it in place; without such a popup
// nothing happens. It closes after a fixed 10 seconds, whatever the user's options say. The alarm
// type changes only for incoming calls.
void CCidHtmlPopups::UpdateTerminated(int64_t llLogNo)
{
    Entry *entry = FindByLogNo(llLogNo);
    if (entry == nullptr)
        return;
    entry->data->nCallResult = 291;
    entry->data->nAutoCloseTime = 10000;
    if (entry->data->nCidKind == CIDKIND_CALL_RECV)
        entry->data->strAlarmType = "call_terminate";
    AdvanceCidHtmlAlarm(*entry->data);
    if (entry->view)
        entry->view->ShowCidThankyouInfo(0);
}

// Gives a popup its position. The entry must have a view, since it is used here without a test;
// both callers check that first.
void CCidHtmlPopups::Place(Entry &entry, bool first)
{
    const CProgramUserOptData &opt = m_host.GetOptions();
    if (opt.m_nCidDisplayMode == 2) {
        // In display mode 2 a popup goes exactly over an earlier matching one. The placement run
        // is not advanced, so the next popup leaves no gap. Without a match it takes a place of
        // its own below.
        if (Entry *earlier = FindEarlierToCover(entry); earlier && earlier->view) {
            entry.view->ShowAt(earlier->view->GetPosition(), m_size);
            entry.placed = true;
            return;
        }
    }
    const int startPos = opt.m_nCidStartPos;
    // Restart or Step has to come before Next, which supplies the position, and MarkPlaced follows
    // once the view has it.
    if (first)
        m_placement.Restart(m_host.GetWorkArea(), startPos, m_size);
    else
        m_placement.Step(startPos, m_size);
    entry.view->ShowAt(m_placement.Next(), m_size);
    m_placement.MarkPlaced();
    entry.placed = true;
}

void CCidHtmlPopups::PlaceNew(Entry &entry)
{
    // The run starts again at the corner when no other popup holds a place:
    // entries of the list that were never placed do not count.
    Place(entry, !AnyPlacedBesides(entry));
    // The baseline is taken anew after each new popup, so the growth test in DeleteCidWindow
    // compares against memory use with the current popups.
    m_nWorkingSetBase = m_host.GetWorkingSetSize();
}

// Places the popups again from the start, oldest first. A popup that covers an earlier one thus
// reads that one's new position, not its old one. With refresh set, each page is also told to show
// its data again.
void CCidHtmlPopups::ReplaceAll(bool refresh)
{
    // A popup whose page is still loading holds its place as a shown one
    // does: left where it was, it would show on a place given since.
    bool first = true;
    for (auto &e : m_popups) {
        if (!e->view || !e->placed)
            continue;
        // The size option may have changed since the popup was made, so the flag is derived again
        // before the view is placed.
        e->data->nCidSizeFlag = m_host.GetOptions().m_nCidSize - 1;
        Place(*e, first);
        first = false;
        if (refresh)
            e->view->ShowCidThankyouInfo(0);
    }
}

void CCidHtmlPopups::ApplySize(int nCidSize, CidSize size, bool refresh)
{
    (void)nCidSize;
    // The new size must be stored before the popups are placed again, because Place reads it for
    // both the spacing and the window size.
    m_size = size;
    ReplaceAll(refresh);
}

// An unknown or already closed id removes nothing, and the other popups then stay where they are.
void CCidHtmlPopups::OnCidWindowClose(uint64_t nPopupId)
{
    const auto before = m_popups.size();
    std::erase_if(m_popups, [&](const std::unique_ptr<Entry> &e) { return e->data->nPopupId == nPopupId; });
    if (m_popups.size() != before)
        ReplaceAll(false);
}

// Hides the normal-state button on each popup with the sender's alarm type and callee number, the
// sender included. Nothing is erased in between, so the sender pointer stays valid throughout the
// second loop.
void CCidHtmlPopups::OnCidNormalStateSet(uint64_t nPopupId)
{
    const CidHtmlPopupData *sender = nullptr;
    for (auto &e : m_popups)
        if (e->data->nPopupId == nPopupId)
            sender = e->data.get();
    if (sender == nullptr)
        return;
    for (auto &e : m_popups)
        if (e->view && e->data->strAlarmType == sender->strAlarmType &&
            e->data->strCalleePhone == sender->strCalleePhone)
            e->view->WebCid_Hide_CallStatusNormalBtn();
}

void CCidHtmlPopups::SetRecordButton(int64_t llLogNo, int nState)
{
    if (Entry *e = FindByLogNo(llLogNo); e && e->view)
        e->view->SetRecordButton(nState);
}

// The state is also stored in the data, so a later refresh of the page works from it. The button
// gets -1 when it is to be hidden, otherwise 1 while recording and 0 when stopped.
void CCidHtmlPopups::SetRecordingState(int64_t llLogNo, bool bStarted, bool bHideButton)
{
    Entry *e = FindByLogNo(llLogNo);
    if (e == nullptr || !e->view)
        return;
    e->data->nRecordStatus = bStarted ? 1 : 0;
    if (bStarted)
        e->view->StartRecordingGif();
    else
        e->view->StopRecordingGif();
    e->view->SetRecordButton(bHideButton ? -1 : (bStarted ? 1 : 0));
}

void CCidHtmlPopups::ShowCallEndNotice(int64_t llLogNo, int nExecTime, int nNotiTime)
{
    if (Entry *e = FindByLogNo(llLogNo); e && e->view)
        e->view->WebCid_Show_CallEndMent(nExecTime, nNotiTime);
}

void CCidHtmlPopups::SetCallEndTime(int64_t llLogNo, int nExecTime, int nNotiTime)
{
    if (Entry *e = FindByLogNo(llLogNo); e && e->view)
        e->view->WebCid_Set_CallEndTime(nExecTime, nNotiTime);
}

// Clears the active flag in the data as well as telling the page, so the two agree.
void CCidHtmlPopups::DisableCallExtend(int64_t llLogNo)
{
    if (Entry *e = FindByLogNo(llLogNo); e && e->view) {
        e->data->bCallTermActive = false;
        e->view->WebCid_Disable_CallExtend();
    }
}

// Drops the entries without placing anything again, since none remain.
void CCidHtmlPopups::CloseAll()
{
    m_popups.clear();
}

// The default for a host without web popups. Entries are then still created and counted, but never
// placed or shown.
std::unique_ptr<ICidHtmlPopupView> ICidManagerHost::CreateCidHtmlPopup(CidHtmlPopupData &)
{
    return nullptr;
}

uint64_t ICidManagerHost::GetWorkingSetSize() const
{
    return ProcessResidentBytes();
}

void ICidManagerHost::TrimWorkingSet()
{
    GiveBackFreedHeap();
}

/*
 * Turns a caller popup's data into its page path, its alarm and the ordered function calls the
 * page receives. DecideCidHtmlAlarm picks alarm and page for an event. For outgoing calls
 * AdvanceCidHtmlAlarm moves the alarm on, and PlanCidHtmlPage reads the alarm left behind, so
 * advancing has to come before planning. Paging through memos writes into the same data, and
 * BuildCidRefreshMemoCall passes on the memo fields alone.
 */
#include "cid_html_popup.h"

#include "call_records.h"
#include "cid_buttons.h"
#include "cid_time.h"
#include "daily_log.h"
#include "cid_types.h"
#include "text_util.h"

bool CidHtmlPopupData::IsOutgoing() const
{
    return nCidKind == CIDKIND_CALL_SEND;
}

const std::string &CidHtmlPopupData::PeerPhone() const
{
    // The peer is the other side of the call: the callee when the user called, otherwise the
    // caller.
    return IsOutgoing() ? strCalleePhone : strCallerPhone;
}

void CidHtmlPopupData::KeepPageState()
{
    // Remembers the alarm and result of this moment; PlanCidHtmlPage compares them with the
    // current ones to see whether the call moved on before the page was initialized.
    strPageAlarmType = strAlarmType;
    nPageCallResult = nCallResult;
}

std::string CidHtmlPagePath(int nPageId)
{
    switch (nPageId) {
    case 104: case 696: case 697: case 698: case 699: case 700: case 701: case 703: case 861:
        return "cid/" + std::to_string(nPageId) + ".html";
    // An id outside the list gives an empty path, which the caller has to tell from a real one.
    default:
        return {};
    }
}

CidHtmlAlarm DecideCidHtmlAlarm(int nCidKind, int nCallResult, int nCalleeLineState, int nCidAutoClose,
                                int nCidPopupTime)
{
    CidHtmlAlarm a;
    // The setting is in seconds and the alarm in milliseconds: 10 becomes 10000.
    const int popupMs = nCidPopupTime * 1000;
    if (nCidKind == CIDKIND_CALL_RECV) {
        switch (nCallResult) {
        case 201:
            // Line state 1 selects the forwarding page 698; other line states ring on page 697.
            a = nCalleeLineState == 1 ? CidHtmlAlarm{"call_incomming_forward", 698} : CidHtmlAlarm{"call_incomming", 697};
            a.nAutoCloseMs = popupMs;
            break;
        case 200: a = {"call_answer", 697}; break;
        case 291: a = {"call_terminate", 697}; break;
        case 202: case 203: case 204: a = {"call_absence", 696}; break;
        case 404: a = {"call_onbusy", 700}; break;
        case 405: case 407: a = {"call_missing", 699}; break;
        default: break;
        }
        // These results end the ringing without a connection, so the ringing popup is to be
        // removed.
        if (nCallResult == 202 || nCallResult == 203 || nCallResult == 204 || nCallResult == 404 ||
            nCallResult == 405 || nCallResult == 407)
            a.bDeleteRinging = true;
        // Runs after the switch because it replaces the time set there. With setting 2 and a popup
        // time of 10, result 404 gets 10000 ms, while an answered or ended call gets 0. An
        // unlisted result has no alarm and is left as it is.
        if (nCidAutoClose == 2 && !a.strAlarmType.empty())
            a.nAutoCloseMs = (a.strAlarmType == "call_answer" || a.strAlarmType == "call_terminate") ? 0 : popupMs;
        return a;
    }
    if (nCidKind == CIDKIND_CALL_SEND) {
        if (nCallResult == 201)
            a = {"stay_start", 701};
        else if (nCallResult == 200)
            a = {"stay_finish", 701};
        else if (nCallResult == 291)
            a = {"call_finish", 701, popupMs};
        return a;
    }
    if ((nCidKind == CIDKIND_AIMEMO || nCidKind == CIDKIND_AIMEMO_SYNC) && nCallResult == 209) {
        a = {"call_aimemo", 861};
        a.bDeleteAiMemoCalls = true;
    }
    return a;
}

CidSendStep AdvanceCidSendAlarm(int nCallResult, bool &bStayFinished, int nRecordFlag)
{
    CidSendStep step;
    // Result 200 has two steps, told apart by the flag the caller keeps: the first gives
    // stay_finish and sets the flag, the next gives call_start.
    if (nCallResult == 200 && !bStayFinished) {
        step.strAlarmType = "stay_finish";
        bStayFinished = true;
    } else if (nCallResult == 200) {
        step.strAlarmType = "call_start";
        if (nRecordFlag == 1)
            step.nRecordButton = 2;
    } else if (nCallResult == 291) {
        step.bCloseCallEndWindows = true;
        step.bCallStart = true;
        step.nRecordButton = -1;
        step.strAlarmType = "call_finish";
    }
    // Other results, 201 among them, return an empty alarm type, meaning no step.
    return step;
}

namespace {

std::string ReplaceCrLf(const std::string &text, const std::string &with)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only the pair CR LF is replaced, and the extra increment skips its LF; a lone CR or LF
        // is copied as it is.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += with;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::string JoinCidPhrases(const std::vector<std::string> &items, bool lineBreaks)
{
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        // The separator goes before each item but the first: the items "a", CR LF, "b" and "c"
        // give "a<br>b|c" with line breaks on.
        if (i)
            out += "|";
        out += lineBreaks ? ReplaceCrLf(items[i], "<br>") : items[i];
    }
    return out;
}

namespace {

std::string Dashed(const std::string &number)
{
    return FormatPhoneNumber(number);
}

// The pages take the phrases as plain text: the line breaks the join marks
// with "<br>" arrive as line breaks.
std::string PhrasesText(const std::vector<std::string> &items)
{
    return BrToLineBreaks(JoinCidPhrases(items, true));
}

} // namespace

CidPageCall BuildCidHtmlPageCall(const CidHtmlPopupData &d)
{
    const std::string memoTime = FormatCidTime(d.strCallMemo_Time);
    const std::string callTime = FormatCidTime(d.strLogTime);
    switch (d.nCidKind) {
    case CIDKIND_CALL_RECV: {
        // The phrases belong to an answered call with custom announcements. Otherwise empty
        // strings fill their places, so the argument count stays the same.
        const bool phrases = d.strAlarmType == "call_answer" && d.nIsCustomMent != 0;
        const int normalBtn = d.nCallResult == 202 && d.nCalleeLineAbsent ? 1 : 0;
        // The page takes the arguments by position, so a change of order or count here has to be
        // matched in the page's function.
        return {"funcShow_CallInfo",
                {int64_t{d.nCidSizeFlag}, int64_t{d.nIsInit}, d.strAlarmType, int64_t{d.nSameAlarmCount}, callTime,
                 Dashed(d.strCalleePhone), int64_t{normalBtn}, int64_t{d.nIsCallerInfoIcon}, d.strCallerInfo_Name,
                 Dashed(d.strCallerPhone), d.strCallerInfo_Company, d.strCallerInfo_Team, d.strCallerInfo_Title,
                 d.strCallMemo_Caption, memoTime, int64_t{d.nIsCallMemo_ListBtn}, int64_t{d.nIsCallMemo_LeftBtn},
                 int64_t{d.nIsCallMemo_RightBtn}, d.strCallMemo_Memo, d.strKindProfile_Dept, d.strKindProfile_Name,
                 int64_t{d.nCallStepInterval},
                 phrases && d.bHasRepeatGuide ? PhrasesText(d.arrRepeatGuide) : std::string(),
                 phrases && d.bHasRepeatMent ? PhrasesText(d.arrRepeatMent) : std::string(),
                 phrases && d.bHasRepeatImage ? JoinCidPhrases(d.arrRepeatImage, false) : std::string()}};
    }
    case CIDKIND_CALL_SEND:
        // Numbers swap places against a received call: the user's own caller number comes first
        // and the callee's stands beside the party's name.
        return {"funcShow_CallSendInfo",
                {int64_t{d.nCidSizeFlag}, int64_t{d.nIsInit}, d.strAlarmType, int64_t{d.nSameAlarmCount}, callTime,
                 Dashed(d.strCallerPhone), int64_t{d.nIsCallerInfoIcon}, d.strCallerInfo_Name,
                 Dashed(d.strCalleePhone), d.strCallerInfo_Company, d.strCallerInfo_Team, d.strCallerInfo_Title,
                 d.strCallMemo_Caption, memoTime, int64_t{d.nIsCallMemo_ListBtn}, int64_t{d.nIsCallMemo_LeftBtn},
                 int64_t{d.nIsCallMemo_RightBtn}, d.strCallMemo_Memo}};
    case CIDKIND_SMS:
    case CIDKIND_MMS:
        return {"funcShow_MessageInfo",
                {int64_t{d.nCidSizeFlag}, callTime, BrToLineBreaks(d.strMessage), Dashed(d.strCalleePhone), d.strCallerInfo_Name,
                 Dashed(d.strCallerPhone), d.strCallerInfo_Company, d.strCallerInfo_Team, d.strCallerInfo_Title}};
    case CIDKIND_AIMEMO:
    case CIDKIND_AIMEMO_SYNC:
        return {"funcShow_AiMemoInfo",
                {int64_t{d.nCidSizeFlag}, int64_t{d.nIsInit}, d.strAlarmType, int64_t{d.nSameAlarmCount}, callTime,
                 Dashed(d.strCalleePhone), int64_t{d.nIsCallerInfoIcon}, d.strCallerInfo_Name,
                 Dashed(d.strCallerPhone), d.strCallerInfo_Company, d.strCallerInfo_Team, d.strCallerInfo_Title,
                 int64_t{d.nIsAiMemoSyncRecord}, int64_t{d.nIsAiMemoSyncRecord}}};
    default:
        return {};
    }
}

CidPageCall BuildCidRefreshMemoCall(const CidHtmlPopupData &d)
{
    // Carries the memo block alone, so turning a memo page leaves the call details out of the
    // update.
    return {"funcRefreshCallMemo",
            {d.strCallMemo_Caption, FormatCidTime(d.strCallMemo_Time), int64_t{d.nIsCallMemo_ListBtn},
             int64_t{d.nIsCallMemo_LeftBtn}, int64_t{d.nIsCallMemo_RightBtn}, d.strCallMemo_Memo}};
}

std::vector<std::string> CidRecordButtonFunctions(int nState)
{
    // 0 and 1 set the start or stop form before showing the button, and -1 hides it. Any other
    // state, such as 2, shows it in the form it already has.
    switch (nState) {
    case 0: return {"funcSetRecordButtonStart", "funcSetRecordButtonShow"};
    case 1: return {"funcSetRecordButtonStop", "funcSetRecordButtonShow"};
    case -1: return {"funcSetRecordButtonHide"};
    default: return {"funcSetRecordButtonShow"};
    }
}

namespace {

void AddRecordButton(CidPagePlan &plan, int nState)
{
    for (const std::string &f : CidRecordButtonFunctions(nState))
        plan.calls.push_back({f, {}});
}

} // namespace

void AdvanceCidHtmlAlarm(CidHtmlPopupData &d)
{
    // A received call's alarm is left as it is; only outgoing calls have steps.
    if (!d.IsOutgoing())
        return;
    // Changes bStayFinished, so this must run once per event: a second run for the same 200 would
    // move stay_finish on to call_start.
    const CidSendStep step = AdvanceCidSendAlarm(d.nCallResult, d.bStayFinished, d.nRecordFlag);
    // An empty type means no step was taken, and the alarm set earlier stays.
    if (!step.strAlarmType.empty())
        d.strAlarmType = step.strAlarmType;
}

CidPagePlan PlanCidHtmlPage(const CidHtmlPopupData &d, bool init)
{
    CidPagePlan plan;
    if (d.nCidKind == CIDKIND_CALL_RECV) {
        // A running recording (status 1) brings up the stop form; otherwise the button appears
        // with its form unchanged.
        if (d.nCallResult == 200 && d.nRecordFlag == 1)
            AddRecordButton(plan, d.nRecordStatus == 1 ? 1 : 2);
        if (d.nCallResult == 291) {
            plan.closeCallEndWindows = true;
            AddRecordButton(plan, -1);
        }
    } else if (d.nCidKind == CIDKIND_CALL_SEND) {
        // The steps AdvanceCidSendAlarm took, read back from the alarm they
        // left.
        if (d.strAlarmType == "call_start" && d.nRecordFlag == 1) {
            AddRecordButton(plan, d.nRecordStatus == 1 ? 1 : 2);
        } else if (d.strAlarmType == "call_finish") {
            plan.closeCallEndWindows = true;
            plan.calls.push_back({"callStart", {}});
            AddRecordButton(plan, -1);
        }
    } else if (d.nCidKind == CIDKIND_MMS && init) {
        plan.calls.push_back({"funcShowMmsIcon", {}});
    }
    // Taken before the information call is added, so it is that call's index. A connected call
    // being recorded has two button calls ahead of it, which makes the index 2.
    plan.mainIndex = plan.calls.size();
    // Applies when the page starts after the alarm changed. A page loaded for call_incomming while
    // the call is already at call_answer first gets the old alarm, then the current one; mainIndex
    // points at the first of the two.
    if (init && d.nCidKind == CIDKIND_CALL_RECV && !d.strPageAlarmType.empty() &&
        d.strPageAlarmType != d.strAlarmType) {
        // The unanswered-call pages show their panel only for the alarm
        // they were loaded for and keep it through the end of the call.
        CidHtmlPopupData loadedFor = d;
        loadedFor.strAlarmType = d.strPageAlarmType;
        // The result goes back together with the alarm, because BuildCidHtmlPageCall derives the
        // normal-state button from it.
        loadedFor.nCallResult = d.nPageCallResult;
        plan.calls.push_back(BuildCidHtmlPageCall(loadedFor));
        CidHtmlPopupData since = d;
        // The second call is an update; with the flag left on, the page would be told to
        // initialize twice.
        since.nIsInit = 0;
        plan.calls.push_back(BuildCidHtmlPageCall(since));
    } else {
        plan.calls.push_back(BuildCidHtmlPageCall(d));
    }
    // Added last, after the call information, and only while the call is connected.
    if (d.IsOutgoing() || d.nCidKind == CIDKIND_CALL_RECV) {
        if (d.bCallTermActive && d.nCallResult == 200)
            plan.calls.push_back(
                {"funcCallForceEndShow", {int64_t{d.nCallTermExecTime}, int64_t{d.nCallTermNotiTime}}});
    }
    return plan;
}

void ApplyCidHtmlMemoPage(CidHtmlPopupData &d, char direction, const CCallMemoTbData *first, int total, int read)
{
    // Nothing was found that way, so the memo on display stays and just the arrow for that
    // direction is cleared. Any direction other than 'L' counts as right.
    if (first == nullptr) {
        (direction == 'L' ? d.nIsCallMemo_LeftBtn : d.nIsCallMemo_RightBtn) = 0;
        return;
    }
    // The count appears from two memos on: a total of 3 gives "통화메모 (3)", a total of 1 the bare
    // caption.
    d.strCallMemo_Caption = total > 1 ? StringFormat("통화메모 (%d)", total) : "통화메모";
    d.strCallMemo_Time = first->m_strModTime;
    d.strCallMemo_Memo = first->m_strMemo;
    d.strCallMemo_InsTime = first->m_strInsTime;
    d.nIsCallMemo_ListBtn = total > 0 ? 1 : 0;
    // Both arrows are set anew, so one cleared at the end of the list returns after a step the
    // other way.
    const CidPagerButtons pager = DecideCidPager(direction, total, read);
    d.nIsCallMemo_LeftBtn = pager.prev ? 1 : 0;
    d.nIsCallMemo_RightBtn = pager.next ? 1 : 0;
}

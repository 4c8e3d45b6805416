/*
 * Turns a popup's button presses into calls on the main program's actions. Free functions take the
 * popup's facts and decide what to search, edit or record, and the CCidPopupCommands methods carry
 * that out through m_actions and m_db. The direction of the call runs through all of it: PeerPhone
 * gives the other party's number, CidRecordTargetOf the user's own line.
 */
#include "cid_popup_commands.h"
#include "bidi_isolate.h"

#include "CQDBManager.h"
#include "ICidPopupActions.h"
#include "cid_types.h"
#include "daily_log.h"
#include "text_util.h"

bool CidPopupFacts::IsOutgoing() const
{
    return nCidKind == CIDKIND_CALL_SEND;
}

bool CidPopupFacts::IsAiMemo() const
{
    return nCidKind == CIDKIND_AIMEMO || nCidKind == CIDKIND_AIMEMO_SYNC;
}

const std::string &CidPopupFacts::PeerPhone() const
{
    return IsOutgoing() ? strCalleePhone : strCallerPhone;
}

std::string CidPeerLabel(const std::string &strName, const std::string &strPeerPhone)
{
    return IsolatedNameWithNumber(strName, FormatPhoneNumber(strPeerPhone));
}

CidHistorySearch CidRecordHistorySearch(const CidPopupFacts &facts)
{
    return {5, facts.PeerPhone()};
}

// Takes the caller's number directly; the AI-memo kinds are not outgoing, so PeerPhone would give
// the same one.
CidHistorySearch CidAiMemoHistorySearch(const CidPopupFacts &facts)
{
    return {6, facts.strCallerPhone};
}

// A memo number above 0 opens the memo already linked to the call, with its own title and time.
// Otherwise 0 goes to the editor with the party's label and the call's time as the starting
// values.
CidMemoEditorArgs CidMemoEditorFor(const CidPopupFacts &facts, const CCallMemoTbData &linked)
{
    if (linked.m_llCallMemoNo > 0)
        return {linked.m_llCallMemoNo, facts.llLogNo, linked.m_strCallTitle, linked.m_strModTime};
    return {0, facts.llLogNo, facts.strPeerLabel, facts.strLogTime};
}

// The first line with the number as either of its two phones wins. No match gives lines.size(),
// which the caller must test for before indexing.
size_t CidNormalStateLineIndex(const std::vector<CidLineNumbers> &lines, const std::string &strCalleePhone)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].strUserPhone == strCalleePhone || lines[i].strHVPhone == strCalleePhone)
            return i;
    return lines.size();
}

std::string CidNormalStateQuestion(const std::string &strCalleePhone)
{
    return strCalleePhone + " 번의 '부재중 멘트' 상태를\n'정상통화' 상태로 변경하겠습니까?";
}

// The reverse of PeerPhone: recording runs on the user's line, which is the caller of an outgoing
// call and the callee of any other.
CidRecordTarget CidRecordTargetOf(const CidPopupFacts &facts)
{
    if (facts.IsOutgoing())
        return {facts.strCallerPhone, 1};
    return {facts.strCalleePhone, 2};
}

// Maps a request's result to what the popup and the list show next. After a successful start (200)
// the status is 1, the button offers Stop and the list state is 1; after a successful stop they
// are 0, Start and 0. Only the HTML popup gets a marker.
CidRecordOutcome DecideCidRecordResult(bool bStop, int nResult, bool bHtml)
{
    CidRecordOutcome o;
    if (nResult == 200) {
        o.nRecordStatus = bStop ? 0 : 1;
        o.button = bStop ? CidRecordButton::Start : CidRecordButton::Stop;
        o.nListState = bStop ? 0 : 1;
        if (bHtml)
            o.marker = bStop ? CidRecordMarker::Stop : CidRecordMarker::Start;
        return o;
    }
    if (nResult == 4004) {
        // No storage left: the list can no longer start one; a start that
        // failed so (and on the HTML popup either request) leaves no button.
        o.nListState = 2;
        if (!bStop || bHtml)
            o.button = CidRecordButton::Hidden;
        o.strMessage = kCidRecordQuotaText;
        return o;
    }
    // Any other result leaves status, button and list state unset, so the popup stays as it was
    // and only the message with the number appears. Both texts take exactly one %d, as the
    // argument is shared.
    o.strMessage = StringFormat(bStop ? "레코딩 종료에 실패했습니다.\n\n에러번호 = %d"
                                      : "레코딩 시작에 실패했습니다.\n\n에러번호 = %d",
                                nResult);
    o.bTopMost = true;
    return o;
}

void CCidPopupCommands::OpenAddressEntry(const CidPopupFacts &facts)
{
    m_actions.OpenAddressEntry(facts.nAgType, facts.llArNo, facts.PeerPhone());
}

void CCidPopupCommands::CallBack(const CidPopupFacts &facts)
{
    m_actions.RestoreMainWindow();
    m_actions.ClickToCall(facts.PeerPhone());
}

void CCidPopupCommands::Compose(const CidPopupFacts &facts)
{
    m_actions.RestoreMainWindow();
    m_actions.ComposeTo(facts.strPeerLabel, facts.PeerPhone());
}

void CCidPopupCommands::CallMemos(const CidPopupFacts &facts)
{
    m_actions.RestoreMainWindow();
    m_actions.SearchCallMemos(facts.PeerPhone());
}

// For the AI-memo kinds the button leads to the call history; the other kinds get the written
// memos of the party.
void CCidPopupCommands::AllMemos(const CidPopupFacts &facts)
{
    if (facts.IsAiMemo())
        AiMemoHistory(facts);
    else
        CallMemos(facts);
}

void CCidPopupCommands::WriteMemo(const CidPopupFacts &facts)
{
    CCallMemoTbData linked;
    // The lookup's return is not used: CidMemoEditorFor tells from the memo number in linked
    // whether a memo was found.
    m_db.CallMemo_Get_ByCallLogNo(facts.llLogNo, linked);
    const CidMemoEditorArgs args = CidMemoEditorFor(facts, linked);
    m_actions.RestoreMainWindow();
    m_actions.EditCallMemo(args.llCallMemoNo, args.llCallLogNo, args.strCallTitle, args.strCallTime);
}

void CCidPopupCommands::AllMessages(const std::string &strKeyword)
{
    m_actions.RestoreMainWindow();
    m_actions.SearchMessages(strKeyword);
}

void CCidPopupCommands::RecordHistory(const CidPopupFacts &facts)
{
    const CidHistorySearch search = CidRecordHistorySearch(facts);
    m_actions.SearchCallHistory(search.nLogKind, search.strKeyword);
    m_actions.RestoreMainWindow();
}

void CCidPopupCommands::AiMemoHistory(const CidPopupFacts &facts)
{
    const CidHistorySearch search = CidAiMemoHistorySearch(facts);
    m_actions.SearchCallHistory(search.nLogKind, search.strKeyword);
    m_actions.RestoreMainWindow();
}

void CCidPopupCommands::ShowTranscript(const CidPopupFacts &facts)
{
    m_actions.ShowTranscript(facts.llLogNo);
}

void CCidPopupCommands::OpenConversation(int64_t llSmsLogNo)
{
    m_actions.OpenConversation(llSmsLogNo);
}

// The toast appears only after the line has changed; on false nothing is shown here, and the
// caller has to react.
bool CCidPopupCommands::SetLineNormal(const CidPopupFacts &facts)
{
    if (!m_actions.SetLineNormal(facts.strCalleePhone))
        return false;
    m_actions.ShowToast(kCidNormalStateToast, kCidNormalStateToastWidth, kCidNormalStateToastHeight,
                        kCidNormalStateToastMs);
    return true;
}

// One button both starts and stops: status 1 requests a stop, any other value, such as the initial
// -1, a start. strCallId is the caller's own string, so an id found here is kept and the next
// press needs no lookup.
CCidPopupCommands::RecordRun CCidPopupCommands::RecordStartStop(const CidPopupFacts &facts, std::string &strCallId,
                                                                int nRecordStatus, bool bHtml)
{
    RecordRun run;
    if (strCallId.empty())
        m_db.CallLog_Get_CallIdForRecord(facts.llLogNo, strCallId);
    // Without a call id there is nothing to address, so no request is sent and the run goes back
    // as created.
    if (strCallId.empty())
        return run;
    const CidRecordTarget target = CidRecordTargetOf(facts);
    const bool bStop = nRecordStatus == 1;
    run.bRequested = true;
    run.nResult = bStop ? m_actions.RecordStop(target.strLinePhone, strCallId, target.nSource)
                        : m_actions.RecordStart(target.strLinePhone, strCallId, target.nSource);
    run.outcome = DecideCidRecordResult(bStop, run.nResult, bHtml);
    // A negative list state means the result says nothing about the list, so its entry keeps what
    // it shows.
    if (run.outcome.nListState >= 0)
        m_actions.SetListRecordState(facts.llLogNo, run.outcome.nListState);
    return run;
}

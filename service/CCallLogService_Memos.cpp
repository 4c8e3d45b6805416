// The memo requests (open the editor, new, edit, delete), the service deletes
// of calls, recordings and messages, and the line-state request. Private
// memos (type 1) never reach the service: their changes go straight to the
// memo synchronisation as if the service had reported them.
#include "CCallLogService.h"

#include "CQDBManager.h"
#include "CTellaneService.h"
#include "ServiceNumbers.h"
#include "TellaneResult.h"
#include "app_titles.h"
#include "daily_log.h"
#include "text_util.h"
#include "time_util.h"

// Opens the memo editor, for an existing memo or for number 0. With 0 the "no longer exists" check
// is skipped and the editor gets whatever record the lookup left. A database result other than
// DBRET_OK goes back to the caller unchanged.
int CCallLogService::CallMemoMod(int64_t llCallMemoNo, int64_t llCallLogNo, const std::string &strCallTitle,
                                 const std::string &strCallTimeText)
{
    WriteLog("CHalvickDlg::CallMemoMod() llCallMemoNo=%lld, llCallLogNo=%lld, strCallTitle=%s, strCallTimeText=%s",
             static_cast<long long>(llCallMemoNo), static_cast<long long>(llCallLogNo), strCallTitle.c_str(),
             strCallTimeText.c_str());
    CCallMemoTbData memo;
    const int nRet = m_db.CallMemo_Get(llCallMemoNo, memo);
    if (nRet != DBRET_OK)
        return nRet;
    // The lookup can succeed without finding a row, so a missing memo is recognised by the
    // record's number still being 0. The user is told to refresh the list and the method returns
    // 0, the same value as when the editor was shown.
    if (llCallMemoNo > 0 && memo.m_llCallMemoNo == 0) {
        m_ui.MessageBox("해당 통화메모가 존재하지 않습니다.\n\n목록을 \"새로고침\" 하십시오.", kProductTitle,
                        IServiceUi::MsgBoxKind::Information);
        return 0;
    }
    Views().CallMemoInput_Show(llCallMemoNo, llCallLogNo, strCallTitle, strCallTimeText, memo);
    return 0;
}

// Feeds a delete into the memo synchronisation as if an event had arrived. CallMemoDel also uses
// it for a shared memo the service no longer knows, so the type comes from the record and is not
// fixed at 1.
void CCallLogService::ApplyPrivateMemoDelete(const CCallMemoTbData &memo, int64_t llCallMemoNo)
{
    m_memoSync.Event_Tellane_SyncCallMemo_Del(memo.m_nMemoType, Int64ToString(llCallMemoNo),
                                              Int64ToString(memo.m_llCallLogNo), true);
}

// Deletes a memo by one of three routes: a private one through the synchronisation alone, a shared
// one by asking the service, and a shared one the service cannot find through the synchronisation
// again. The local row has to be read first, because only it tells the memo's type.
int CCallLogService::CallMemoDel(int64_t llCallMemoNo)
{
    WriteLog("CHalvickDlg::CallMemoDel() llCallMemoNo=%lld", static_cast<long long>(llCallMemoNo));
    // An editor open on this memo is closed first, so that it cannot go on editing a memo being
    // deleted. This comes before the lookup, so the editor is gone even if the delete is then
    // refused.
    if (Views().CallMemoInput_GetCallMemoNo() == llCallMemoNo)
        Views().CallMemoInput_Destroy();
    CCallMemoTbData memo;
    const int nRet = m_db.CallMemo_Get(llCallMemoNo, memo);
    WriteLog(
        "CHalvickDlg::CallMemoDel() m_QDBManager.CallMemo_Get() nRet=%d, 조회된 objCallMemoData.m_llCallLogNo=%lld",
        nRet, static_cast<long long>(memo.m_llCallLogNo));
    if (nRet != DBRET_OK)
        return nRet;
    if (memo.m_nMemoType == 1) {
        WriteLog("CHalvickDlg::CallMemoDel() llCallMemoNo=%lld. 개인메모 삭제는 API 이벤트가 발생하지 않음으로 "
                 "인위적으로 Event_Tellane_SyncCallMemo_Del() 함수를 호출해 줌.",
                 static_cast<long long>(llCallMemoNo));
        ApplyPrivateMemoDelete(memo, llCallMemoNo);
        return 0;
    }
    // Noted before the service is asked, so the pending delete is already on record when the
    // request goes out. It stays there after a 200 and is taken back on any other result.
    m_memoSync.DelRequests()[llCallMemoNo] = memo.m_nMemoType;
    const std::string strCallMemoNo = Int64ToString(llCallMemoNo);
    const int32_t nResult = m_tellane.DelCallMemo(static_cast<int16_t>(memo.m_nMemoType), strCallMemoNo);
    WriteLog("CHalvickDlg::Tellane_DelCallMemo() m_ctlTellane.DelCallMemo(). strCallMemoNo=%s, nRet=%d(200 "
             "삭제요청성공, 0 대상건을찾지못함, 기타)",
             strCallMemoNo.c_str(), nResult);
    if (nResult == 200)
        return 0;
    m_memoSync.DelRequests().erase(llCallMemoNo);
    // The link is checked before the result is interpreted. A 0 counts as "already deleted" only
    // if the service really answered; taken from a dropped link, it would remove a local memo that
    // the service may still hold.
    if (LinkLost())
        return kCallLogRequestRefused;
    if (nResult != 0)
        return kCallLogRequestRefused;
    WriteLog("CHalvickDlg::CallMemoDel() llCallMemoNo=%lld 로 API 에서 통화메모가 조회되지 않음으로 이미 삭제된 것으로 "
             "간주하고 DB에서 삭제 처리를 진행함.",
             static_cast<long long>(llCallMemoNo));
    ApplyPrivateMemoDelete(memo, llCallMemoNo);
    return 0;
}

// Changes a memo's texts. Returns 0 when the change was applied or accepted, 1 when the service
// answered 0, and kCallLogRequestRefused otherwise, with the reason in *pnErrDetail.
// Tellane_NewCallMemo also calls it, to finish an add that a dropped link had cut off.
int CCallLogService::Tellane_EditCallMemo(int nMemoType, int64_t llCallMemoNo, const std::string &strMemoTitle,
                                          const std::string &strMemoGroup, const std::string &strProgStatus,
                                          const std::string &strMemo, int *pnErrDetail)
{
    // The memo text is the user's own writing: its length is logged, not its text.
    WriteLog("CHalvickDlg::Tellane_EditCallMemo() nMemoType=%d(1 개인, 2 공유), llCallMemoNo=%lld, strMemoTitle=%s, "
             "strMemoGroup=%s, strProgStatus=%s, strMemo(len=%zu)",
             nMemoType, static_cast<long long>(llCallMemoNo), strMemoTitle.c_str(), strMemoGroup.c_str(),
             strProgStatus.c_str(), strMemo.size());
    *pnErrDetail = 0;
    m_memoSync.EditRequests()[llCallMemoNo] = nMemoType;
    if (nMemoType == 1) {
        bool bPageRefresh = true;
        // An edit carries only the memo's number, its texts and the time of the change. The call
        // number goes as "0", and the peer, the call title and the first of the two times go
        // empty, unlike the add in Tellane_NewCallMemo, which fills them.
        m_memoSync.Event_Tellane_SyncCallMemo(kSyncCallMemoModeMod, 1, Int64ToString(llCallMemoNo), "0", "", "",
                                              strMemoTitle, strMemoGroup, strProgStatus, strMemo, "",
                                              GetCurrentTimeString(), &bPageRefresh);
        return 0;
    }
    CCallMemoTbData current;
    int nDetail = 0;
    const int nGet = Tellane_GetCallMemo_Public(llCallMemoNo, current, &nDetail);
    WriteLog("CHalvickDlg::Tellane_EditCallMemo() Tellane_GetCallMemo_Public() nRet=%d, "
             "objCallMemoData.m_llCallMemoNo=%lld",
             nGet, static_cast<long long>(current.m_llCallMemoNo));
    const int32_t nResult = m_tellane.EditCallMemo(static_cast<int16_t>(nMemoType), Int64ToString(llCallMemoNo),
                                                   strMemoTitle, strMemoGroup, strProgStatus, strMemo);
    WriteLog("CHalvickDlg::Tellane_EditCallMemo() m_ctlTellane.EditCallMemo(). nRet=%d(200 통화메모수정요청성공, 기타)",
             nResult);
    if (nResult == 200)
        return 0;
    // A refused edit must not stay pending, or HasPendingSharedMemoRequests would go on reporting
    // it.
    m_memoSync.EditRequests().erase(llCallMemoNo);
    if (LinkLost()) {
        *pnErrDetail = kTellaneErrLinkDown;
        return kCallLogRequestRefused;
    }
    // A result of 0 has its own return value, 1, and leaves the detail at 0, so callers must test
    // the return value and not only the detail.
    if (nResult == 0)
        return 1;
    *pnErrDetail = nResult;
    return kCallLogRequestRefused;
}

// Adds a memo to a call and hands back its number, which stays 0 on failure. A private memo is
// numbered by the local database, a shared one by the service. The pending add is filed under the
// call's number, since the memo has none yet, and each failing path removes it again.
int CCallLogService::Tellane_NewCallMemo(int nMemoType, int64_t llCallLogNo, const std::string &strMemoTitle,
                                         const std::string &strMemoGroup, const std::string &strProgStatus,
                                         const std::string &strMemo, int64_t *pllNewCallMemoNo, int *pnErrDetail)
{
    WriteLog("CHalvickDlg::Tellane_NewCallMemo() nMemoType=%d(1 개인, 2 공유), llCallLogNo=%lld, strMemoTitle=%s, "
             "strMemoGroup=%s, strProgStatus=%s, strMemo(len=%zu)",
             nMemoType, static_cast<long long>(llCallLogNo), strMemoTitle.c_str(), strMemoGroup.c_str(),
             strProgStatus.c_str(), strMemo.size());
    *pllNewCallMemoNo = 0;
    *pnErrDetail = 0;
    const std::string strCallLogNo = Int64ToString(llCallLogNo);
    m_memoSync.AddRequests()[llCallLogNo] = nMemoType;

    if (nMemoType == 1) {
        int64_t llNewNo = 0;
        // A negative result means no number could be drawn. The pending add is dropped and the
        // database's code becomes the error detail.
        const int nRet = m_db.CallMemo_GetNewCallMemoNo(llNewNo);
        if (nRet < 0) {
            m_memoSync.AddRequests().erase(llCallLogNo);
            *pnErrDetail = nRet;
            return kCallLogRequestNoLocalNumber;
        }
        *pllNewCallMemoNo = llNewNo;
        std::string strCallTitle;
        std::string strPeerPhone;
        CCallLogTbData call;
        m_db.CallLog_Get(llCallLogNo, call);
        // A call that is not in the local history leaves both texts empty, and the memo is added
        // all the same. For an outgoing call (m_nCallDirect 1) the callee is the peer and the
        // caller number becomes the title; for others it is the reverse.
        if (call.m_llCallLogNo > 0) {
            const bool outgoing = call.m_nCallDirect == 1;
            strCallTitle = outgoing ? call.m_strCallerPhone : call.m_strCalleePhone;
            strPeerPhone = outgoing ? call.m_strCalleePhone : call.m_strCallerPhone;
        }
        const std::string now = GetCurrentTimeString();
        bool bPageRefresh = true;
        // The peer goes first: the add takes the peer number from its fifth
        // argument and only logs the sixth.
        m_memoSync.Event_Tellane_SyncCallMemo(kSyncCallMemoModeAdd, 1, Int64ToString(llNewNo), strCallLogNo,
                                              strPeerPhone, strCallTitle, strMemoTitle, strMemoGroup, strProgStatus,
                                              strMemo, now, now, &bPageRefresh);
        return 0;
    }

    // An entry here means that an earlier add for this call lost its link before the answer came.
    // Its value is the shared memo the call had before that add, or 0 for none.
    if (const auto cut = m_cutSharedMemoAdds.find(llCallLogNo); cut != m_cutSharedMemoAdds.end()) {
        // Whether the cut request stored the memo is known only once the
        // shared memos were read again; a second memo must not follow it.
        if (m_owner.Gaps().Has(SessionGap::CallMemos)) {
            WriteLog("CHalvickDlg::Tellane_NewCallMemo() llCallLogNo=%lld 연결이 끊긴 이전 요청의 결과를 아직 모름.",
                     static_cast<long long>(llCallLogNo));
            m_memoSync.AddRequests().erase(llCallLogNo);
            *pnErrDetail = kTellaneErrLinkDown;
            return kCallLogRequestRefused;
        }
        // The old number is copied before the erase, which invalidates the iterator.
        const int64_t llBefore = cut->second;
        m_cutSharedMemoAdds.erase(cut);
        const int64_t llMade = SharedMemoOfCall(llCallLogNo);
        // A memo that differs from the earlier one was made by the cut request. With 0 before and
        // 57 now, memo 57 is edited to the new texts and no second one is added. With 57 both
        // times the cut request stored nothing, and the add goes ahead below.
        if (llMade > 0 && llMade != llBefore) {
            WriteLog("CHalvickDlg::Tellane_NewCallMemo() 연결이 끊긴 이전 요청이 만든 통화메모 llCallMemoNo=%lld 를 "
                     "수정함.",
                     static_cast<long long>(llMade));
            // The add has turned into an edit, and Tellane_EditCallMemo files its own pending
            // entry.
            m_memoSync.AddRequests().erase(llCallLogNo);
            const int nRet =
                Tellane_EditCallMemo(nMemoType, llMade, strMemoTitle, strMemoGroup, strProgStatus, strMemo, pnErrDetail);
            if (nRet != 0)
                return kCallLogRequestRefused;
            *pllNewCallMemoNo = llMade;
            return 0;
        }
    }
    // Must be read before the request goes out. If the link drops, this is the number a later
    // attempt compares against to tell whether the memo was stored.
    const int64_t llBefore = SharedMemoOfCall(llCallLogNo);
    const std::string answer = m_tellane.NewCallMemo(static_cast<int16_t>(nMemoType), strCallLogNo, strMemoTitle,
                                                     strMemoGroup, strProgStatus, strMemo);
    WriteLog("CHalvickDlg::Tellane_NewCallMemo() m_ctlTellane.NewCallMemo() strNewCallMemoNo=%s", answer.c_str());
    // An answer that is not a number counts as 0 and so as a failure. A number of 0 or below is
    // passed on as the error detail, unless the link was lost.
    const int64_t llNewNo = ParseDecimalInt64(answer).value_or(0);
    if (llNewNo <= 0) {
        m_memoSync.AddRequests().erase(llCallLogNo);
        *pnErrDetail = static_cast<int>(llNewNo);
        if (LinkLost()) {
            // Remembered so that the next add for this call first finds out what became of this
            // one.
            m_cutSharedMemoAdds[llCallLogNo] = llBefore;
            *pnErrDetail = kTellaneErrLinkDown;
        }
        return kCallLogRequestRefused;
    }
    *pllNewCallMemoNo = llNewNo;
    return 0;
}

// Tells whether the last request failed because the link was down, and if so notes that the shared
// memos must be read again. It reads the control's last result, so it has to be called before
// another request replaces that.
bool CCallLogService::LinkLost()
{
    if (m_tellane.GetLastResult() != kTellaneErrLinkDown)
        return false;
    WriteLog("CHalvickDlg::LinkLost() 공유 통화메모 요청 중 서버 연결 끊김. 연결되면 공유 통화메모를 다시 읽음.");
    m_owner.Gaps().Note(SessionGap::CallMemos, false);
    return true;
}

// Gives the number of the shared memo on a call, going from the call's row to the memo's. Returns
// 0 when the call is unknown, has no memo, or its memo is missing or not of type 2.
int64_t CCallLogService::SharedMemoOfCall(int64_t llCallLogNo)
{
    CCallLogTbData call;
    if (m_db.CallLog_Get(llCallLogNo, call) != DBRET_OK || call.m_llCallMemoNo <= 0)
        return 0;
    CCallMemoTbData memo;
    if (m_db.CallMemo_Get(call.m_llCallMemoNo, memo) != DBRET_OK || memo.m_nMemoType != 2)
        return 0;
    return memo.m_llCallMemoNo;
}

// Tells whether an add, edit or delete of a shared memo is still pending. The three maps hold the
// memo type as their value, and everything other than 1 counts as shared.
bool CCallLogService::HasPendingSharedMemoRequests()
{
    const auto shared = [](const std::unordered_map<int64_t, int> &requests) {
        for (const auto &[llNo, nMemoType] : requests)
            if (nMemoType != 1)
                return true;
        return false;
    };
    return shared(m_memoSync.AddRequests()) || shared(m_memoSync.EditRequests()) ||
           shared(m_memoSync.DelRequests());
}

// Drops the pending shared requests, which a fresh reading of the shared memos has settled;
// private entries stay. The loop goes over pointers so that the synchronisation's own maps are
// changed and not copies. Its condition must match the one in HasPendingSharedMemoRequests.
void CCallLogService::SharedMemosReadAgain()
{
    for (auto *requests : {&m_memoSync.AddRequests(), &m_memoSync.EditRequests(), &m_memoSync.DelRequests()})
        std::erase_if(*requests, [](const auto &entry) { return entry.second != 1; });
}

// Only asks the service to delete the call; no local row is touched here. Any result other than
// 200 becomes kCallLogRequestRefused, with the service's code in *pnErrDetail.
int CCallLogService::Tellane_DelCall(int64_t llCallLogNo, int *pnErrDetail)
{
    WriteLog("CHalvickDlg::Tellane_DelCall() llCallLogNo=%lld", static_cast<long long>(llCallLogNo));
    *pnErrDetail = 0;
    const int32_t nRet = m_tellane.DelCall(Int64ToString(llCallLogNo));
    if (nRet == 200)
        return 0;
    WriteLog("CHalvickDlg::Tellane_DelCall() m_ctlTellane.DelCall() error. nRet=%d", nRet);
    *pnErrDetail = nRet;
    return kCallLogRequestRefused;
}

// A recording has no number of its own here: it is addressed by the number of its call. Results
// are reported as in Tellane_DelCall.
int CCallLogService::Tellane_DelRecord(int64_t llCallLogNo, int *pnErrDetail)
{
    WriteLog("CHalvickDlg::Tellane_DelRecord() llCallLogNo=%lld", static_cast<long long>(llCallLogNo));
    *pnErrDetail = 0;
    const int32_t nRet = m_tellane.DelRecord(Int64ToString(llCallLogNo));
    if (nRet == 200)
        return 0;
    WriteLog("CHalvickDlg::Tellane_DelRecord() m_ctlTellane.DelRecord() error. nRet=%d", nRet);
    *pnErrDetail = nRet;
    return kCallLogRequestRefused;
}

int CCallLogService::Tellane_DelSms(int64_t llSmsLogNo, int *pnErrDetail)
{
    WriteLog("CHalvickDlg::Tellane_DelSms() llSmsLogNo=%lld", static_cast<long long>(llSmsLogNo));
    *pnErrDetail = 0;
    const int32_t nRet = m_tellane.DelSms(Int64ToString(llSmsLogNo));
    WriteLog("CHalvickDlg::Tellane_DelSms() m_ctlTellane.DelSms() nRet=%d", nRet);
    if (nRet == 200)
        return 0;
    *pnErrDetail = nRet;
    return kCallLogRequestRefused;
}

// Asks the service to change how a line answers. The caller passes the user's number, which is
// exchanged for the line's strHVPhone when the owner knows one; an unknown line or an empty
// strHVPhone sends the number as given.
int CCallLogService::Tellane_SetLineState(const std::string &strUserPhone, int16_t nState,
                                          const std::string &strForwardPhone, int *pnErrDetail)
{
    WriteLog("CHalvickDlg::Tellane_SetLineState() strUserPhone=%s, nState=%d(0 정상, 1 착신전환, 2 무응답착신전환, 3 "
             "부재중안내), strForwardPhone=%s",
             strUserPhone.c_str(), nState, strForwardPhone.c_str());
    *pnErrDetail = 0;
    std::string strPhone = strUserPhone;
    if (const CUserPhone_Info_Data *line = m_owner.GetUserPhoneInfo(strUserPhone); line && !line->strHVPhone.empty()) {
        strPhone = line->strHVPhone;
        WriteLog("CHalvickDlg::Tellane_SetLineState() 내부번호로 요청함. strHVPhone=%s", strPhone.c_str());
    }
    const int32_t nRet = m_tellane.SetLineState(strPhone, nState, strForwardPhone);
    WriteLog("CHalvickDlg::Tellane_SetLineState() m_ctlTellane.SetLineState() nRet=%d", nRet);
    if (nRet == 200)
        return 0;
    *pnErrDetail = nRet;
    return kCallLogRequestRefused;
}

// What a delete asks the service about a call or a message before it deletes
// it here, and the end of a deletion that a run cut short
// (deletes_under_way.h).
#include "CCallLogService.h"

#include "CQDBManager.h"
#include "SessionGaps.h"
#include "TellaneResult.h"
#include "text_util.h"

int CCallLogService::Tellane_GetCallForDelete(int64_t llCallLogNo, CCallLogTbData &detail)
{
    std::string strInfoName, strCompany, strSpam;
    int nSpamCount = 0;
    int nErrDetail = 0;
    // A delete reads the call's number and recording only: naming its peer
    // would search the stored calls for the number's latest name once per
    // deleted call, a walk that grows with the history.
    const int nRet =
        ReadServiceCall(llCallLogNo, detail, strInfoName, strCompany, strSpam, &nSpamCount, &nErrDetail);
    if (nRet == -1 && m_tellane.GetLastResult() == kTellaneResultOk) {
        // The service answered, with nothing: it does not know the call.
        detail = CCallLogTbData{};
        return 0;
    }
    return nRet;
}

int CCallLogService::Tellane_GetSmsForDelete(int64_t llSmsLogNo, bool &bHeld)
{
    bHeld = true;
    WriteLog("CHalvickDlg::Tellane_GetSmsForDelete() llSmsLogNo=%lld", static_cast<long long>(llSmsLogNo));
    // Any message in the answer counts as held: nothing is deleted here
    // that the service may still have.
    if (m_tellane.GetSms(Int64ToString(llSmsLogNo)))
        return 0;
    const int32_t nLast = m_tellane.GetLastResult();
    WriteLog("CHalvickDlg::Tellane_GetSmsForDelete() EMPTY. GetLastResult=%d", nLast);
    if (nLast != kTellaneResultOk)
        return nLast != 0 ? nLast : -1;
    // The service answered, with nothing: it holds no such message.
    bHeld = false;
    return 0;
}

CCallLogService::CutDeleteAnswer CCallLogService::AskAboutCutDelete(DeletedHistory kind, int64_t llNo)
{
    if (kind == DeletedHistory::Messages) {
        bool bHeld = true;
        const int nRet = Tellane_GetSmsForDelete(llNo, bHeld);
        if (nRet == 0)
            return bHeld ? CutDeleteAnswer::Held : CutDeleteAnswer::Gone;
        return ReadAgainMayHelp(nRet) ? CutDeleteAnswer::NoAnswer : CutDeleteAnswer::Unusable;
    }
    CCallLogTbData detail;
    const int nRet = Tellane_GetCallForDelete(llNo, detail);
    if (nRet == 0)
        return detail.m_llCallLogNo == 0 ? CutDeleteAnswer::Gone : CutDeleteAnswer::Held;
    // An answer of another kind than a call cannot be used either.
    const int nDetail = nRet == -1 ? FailedDetail() : kTellaneErrBadReply;
    return ReadAgainMayHelp(nDetail) ? CutDeleteAnswer::NoAnswer : CutDeleteAnswer::Unusable;
}

bool CCallLogService::StoredForCutDelete(DeletedHistory kind, int64_t llNo)
{
    if (kind == DeletedHistory::Messages) {
        CSmsLogTbData sms;
        m_db.SmsLog_Get(llNo, sms);
        return sms.m_llSmsLogNo == llNo;
    }
    CCallLogTbData call;
    m_db.CallLog_Get(llNo, call);
    return call.m_llCallLogNo == llNo;
}

bool CCallLogService::FinishDeletesCutShort()
{
    return FinishDeletesCutShort(DeletedHistory::Calls) && FinishDeletesCutShort(DeletedHistory::Messages);
}

bool CCallLogService::FinishDeletesCutShort(DeletedHistory kind)
{
    const bool bSms = kind == DeletedHistory::Messages;
    CUnusableAnswerTries &tries = bSms ? m_cutSmsDeleteTries : m_cutCallDeleteTries;
    const std::vector<int64_t> numbers = DeletesUnderWay(m_db, kind);
    tries.KeepOnly(m_db, numbers);
    if (numbers.empty())
        return true;
    const char *strKind = bSms ? "문자" : "통화";
    WriteLog("CHalvickDlg::FinishDeletesCutShort() 끝나지 않은 %s 내역 삭제. 건수=%zu", strKind, numbers.size());
    CDbTransaction tx(m_db, "CHalvickDlg::FinishDeletesCutShort()");
    std::vector<int64_t> settled;
    bool bAnswered = true;
    int nDeleted = 0;
    for (const int64_t llNo : numbers) {
        m_ui.PaceLongWork();
        if (!StoredForCutDelete(kind, llNo)) {
            settled.push_back(llNo);
            continue;
        }
        if (!tries.MayAsk(m_db, llNo))
            continue;
        const CutDeleteAnswer answer = AskAboutCutDelete(kind, llNo);
        if (answer == CutDeleteAnswer::NoAnswer) {
            // The service is away again: the rest waits for its return.
            bAnswered = false;
            break;
        }
        if (answer == CutDeleteAnswer::Unusable) {
            if (tries.Count(m_db, llNo) != UnusableAnswer::Left) {
                WriteLog("[WARN] CHalvickDlg::FinishDeletesCutShort() 서버 응답을 쓸 수 없음. 다음 로그인에 다시 "
                         "확인함. %s=%lld",
                         strKind, static_cast<long long>(llNo));
                continue;
            }
            WriteLog("[WARN] CHalvickDlg::FinishDeletesCutShort() %d번의 로그인에서 서버 응답을 쓸 수 없어 저장된 "
                     "대로 둠. %s=%lld",
                     kUnusableAnswerLogins, strKind, static_cast<long long>(llNo));
        } else if (answer == CutDeleteAnswer::Gone) {
            WriteLog("CHalvickDlg::FinishDeletesCutShort() 서비스에서 삭제된 %s. 로컬에서도 삭제. 번호=%lld", strKind,
                     static_cast<long long>(llNo));
            if (bSms) {
                m_db.SmsLog_Del(llNo);
            } else {
                m_db.CallLog_Del(llNo);
                m_db.RecordLog_Del(llNo);
            }
            ++nDeleted;
        }
        settled.push_back(llNo);
    }
    DeletesDone(m_db, kind, settled);
    for (const int64_t llNo : settled)
        tries.Settled(m_db, llNo);
    if (!tx.Commit()) {
        WriteLog("[ERROR] CHalvickDlg::FinishDeletesCutShort() COMMIT 실패.");
        return false;
    }
    WriteLog("CHalvickDlg::FinishDeletesCutShort() %s 내역 삭제 마침. 삭제=%d, 확인=%zu, 남음=%zu", strKind, nDeleted,
             settled.size(), numbers.size() - settled.size());
    return bAnswered;
}

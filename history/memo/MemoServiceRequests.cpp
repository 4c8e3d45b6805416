/*
 * Passes the memo editor's and the import's requests on to one call-history service, held by
 * reference, so the service must outlive this object. Edits, new memos and call lookups go through
 * its Tellane calls, and their return codes are handed back as they are or, for a lookup, folded
 * into three answers. Memos without a call go to the service's memo sync instead.
 */
#include "MemoServiceRequests.h"

#include "CCallLogService.h"
#include "TellaneResult.h"

// Detail codes pass through here untranslated, so the build stops should the interface's link-down
// number differ from the service's.
static_assert(ICallMemoRequests::kDetailLinkDown == kTellaneErrLinkDown);

int CMemoServiceRequests::EditCallMemo(int nMemoType, int64_t llCallMemoNo, const std::string &strTitle,
                                       const std::string &strText, int *pnErrDetail)
{
    return m_service.Tellane_EditCallMemo(nMemoType, llCallMemoNo, strTitle, "", "", strText, pnErrDetail);
}

int CMemoServiceRequests::NewCallMemo(int nMemoType, int64_t llCallLogNo, const std::string &strTitle,
                                      const std::string &strText, int64_t *pllNewCallMemoNo, int *pnErrDetail)
{
    return m_service.Tellane_NewCallMemo(nMemoType, llCallLogNo, strTitle, "", "", strText, pllNewCallMemoNo,
                                         pnErrDetail);
}

ICallMemoImportService::CallFound CMemoServiceRequests::GetCall(int64_t llCallLogNo)
{
    CCallLogTbData rec;
    std::string strCompany, strSpamDesc;
    int nSpamCount = 0, nDetail = 0;
    const int nRet = m_service.Tellane_GetCall(llCallLogNo, rec, strCompany, strSpamDesc, &nSpamCount, &nDetail);
    // Only -1 is a failed request. Any other non-zero result, or a record without a positive call
    // number, means No. The import unlinks a row on No but keeps its call on RequestFailed.
    if (nRet == -1)
        return CallFound::RequestFailed;
    return nRet == 0 && rec.m_llCallLogNo > 0 ? CallFound::Yes : CallFound::No;
}

void CMemoServiceRequests::SyncAddPrivateMemo(const CCallMemoTbData &memo)
{
    m_service.MemoSync().Event_Tellane_SyncCallMemo_Add(
        1, std::to_string(memo.m_llCallMemoNo), "0", memo.m_strPeerPhone, "", memo.m_strMemoTitle,
        memo.m_strMemoGroup, memo.m_strProgStatus, memo.m_strMemo, memo.m_strInsTime, memo.m_strModTime, false);
}

bool CMemoServiceRequests::AddRestoredPrivateMemo(const CCallMemoTbData &memo)
{
    return m_service.MemoSync().AddTitledPrivateMemo(memo);
}

bool CMemoServiceRequests::AddRestoredPrivateMemos(const std::vector<CCallMemoTbData> &memos)
{
    return m_service.MemoSync().AddTitledPrivateMemos(memos);
}

void CMemoServiceRequests::ProgressStart(int nTotal, const std::string &strText)
{
    // Calling an empty std::function throws, and the default Progress holds three empty ones.
    if (m_progress.start)
        m_progress.start(nTotal, strText);
}

void CMemoServiceRequests::ProgressSetPos(int nPos)
{
    if (m_progress.setPos)
        m_progress.setPos(nPos);
}

void CMemoServiceRequests::ProgressEnd()
{
    if (m_progress.end)
        m_progress.end();
}

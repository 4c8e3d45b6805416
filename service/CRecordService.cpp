/*
 * Turns the service's answers about recordings, transcripts, summaries and transcript searches
 * into the program's own records. A request goes out through the control in m_deps, its status is
 * checked where the method reports a detail code, and the returned list is walked element by
 * element; a missing list is a different outcome from a list with no elements. Transcript lines
 * pass through the database to pick up the user's corrections, and both summary methods fetch the
 * transcript first to learn whether there is any text. Search hits are completed from the local
 * address entries and memos before they reach the caller's list.
 */
#include "CRecordService.h"

#include "AddressNumberMap.h"
#include "CQDBManager.h"
#include "HVDTypes.h"
#include "HvdRead.h"
#include "ServiceDates.h"
#include "ServiceUiIds.h"
#include "daily_log.h"

#include <cstdarg>
#include <map>

namespace {

// The control takes the call number as decimal text, so 12345 is sent as "12345".
std::string CallNoText(int64_t llCallLogNo)
{
    return std::to_string(llCallLogNo);
}

} // namespace

// The file path is read from m_deps, not from the parameter, which has already been moved from.
// This relies on m_deps being declared before m_fileSyncRecordData in the class, since members are
// initialised in declaration order.
CRecordService::CRecordService(Deps deps) : m_deps(std::move(deps)), m_fileSyncRecordData(m_deps.strSyncRecordFile) {}

void CRecordService::WriteLog(const char *format, ...)
{
    // The format attribute on the declaration lets the compiler check the arguments, which is why
    // 64-bit numbers are cast to long long for %lld and counts to int for %d at the calls.
    va_list args;
    va_start(args, format);
    m_deps.log.VWriteF(format, args);
    va_end(args);
}

int CRecordService::Tellane_GetRecord(const std::string &sDBID, CRecordLogTbDataList &list)
{
    WriteLog("CHalvickDlg::Tellane_GetRecord() API 조회 요청. sDBID=%s", sDBID.c_str());
    const HVDList answer = m_deps.tellane.GetRecord(sDBID);
    // Only a missing list gives -1. A list without elements passes this test, adds nothing and
    // returns 0.
    if (!answer) {
        WriteLog("CHalvickDlg::Tellane_GetRecord() EMPTY.");
        return -1;
    }
    for (const HVDObject &element : *answer) {
        const auto obj = HVDAs<HVDRecordData>(element);
        // An element of another type costs only itself: with three elements of which one is
        // foreign, two records are added and the result is still 0.
        if (!obj) {
            WriteLog("CHalvickDlg::Tellane_GetRecord() WARN. 녹취 객체가 아니라서 제외함. type=%s",
                     element.TypeName().c_str());
            continue;
        }
        CRecordLogTbData rec;
        rec.m_llCallLogNo = obj->GetInt64("DBID");
        rec.m_nRecordingId = obj->GetLong("ID");
        rec.m_strBeginTime = obj->GetText("BeginTime");
        rec.m_strEndTime = obj->GetText("EndTime");
        rec.m_nSource = obj->GetLong("Source");
        // The list is not cleared here, so the records go behind whatever the caller left in it.
        list.AddTail_Copy(&rec);
    }
    WriteLog("CHalvickDlg::Tellane_GetRecord() API 조회 결과. DBID=%s. %d", sDBID.c_str(),
             static_cast<int>(list.GetCount()));
    return 0;
}

// Keep the database, the windows and the work file out of this method, because the download's
// worker thread runs it too. An empty string is the only sign of failure the caller gets.
std::string CRecordService::Tellane_GetRecordFile(const std::string &sDBID, int32_t nId)
{
    WriteLog("CHalvickDlg::Tellane_GetRecordFile() API 파일 조회 요청. sDBID=%s, nId=%d", sDBID.c_str(), nId);
    std::string audio = m_deps.tellane.GetRecordFile(sDBID, nId);
    if (audio.empty())
        WriteLog("CHalvickDlg::Tellane_GetRecordFile() EMPTY.");
    return audio;
}

// The caller fills in the call and recording number of pList and gets the lines appended to it.
// The return value and *pnErrDetail belong together: kRecordTextNone comes with -1 and means the
// service answered without a text, while kRecordTextControlFailed comes with the control's own
// status.
int CRecordService::Tellane_GetRecordText(CScriptTbDataList *pList, int *pnErrDetail)
{
    WriteLog("CHalvickDlg::Tellane_GetRecordText() START llDBId=%lld, nRecordId=%d",
             static_cast<long long>(pList->m_llCallLogNo), pList->m_nRecordingId);
    const HVDList answer = m_deps.tellane.GetRecordText(CallNoText(pList->m_llCallLogNo), pList->m_nRecordingId);
    *pnErrDetail = m_deps.tellane.GetLastResult();
    // The status is tested before the list, so a missing list with status 500 counts as a failed
    // request and not as a call without text.
    if (*pnErrDetail != 200) {
        WriteLog("CHalvickDlg::Tellane_GetRecordText() ERROR. nErrDetail=%d", *pnErrDetail);
        return kRecordTextControlFailed;
    }
    if (!answer) {
        WriteLog("CHalvickDlg::Tellane_GetRecordText() EMPTY.");
        *pnErrDetail = -1;
        return kRecordTextNone;
    }
    int i = 0;
    for (const HVDObject &element : *answer) {
        // Every element keeps its position, so that the corrections, which
        // are stored by position, land on their own lines.
        if (element.TypeName() != HVDRecordTextData::kTypeName)
            WriteLog("CHalvickDlg::Tellane_GetRecordText() WARN. 대본 객체가 아님. i=%d, type=%s", i,
                     element.TypeName().c_str());
        CScriptTbData line;
        // Numbered from 0 in the order of the answer, so the third element gets 2. Skipping an
        // element here would shift the numbers of all lines after it.
        line.m_nScriptNo = i++;
        line.m_nType = element.GetLong("Type");
        line.m_nStartTime = element.GetLong("StartTime");
        line.m_nEndTime = element.GetLong("EndTime");
        line.m_strScript = element.GetText("Script");
        line.m_strInfo1 = element.GetText("Info1");
        line.m_strInfo2 = element.GetText("Info2");
        pList->AddTail_Copy(&line);
    }
    // Has to follow the loop: the corrections can only be laid over lines that are already in the
    // list with their numbers.
    m_deps.db.AiScriptMod_Mod(*pList);
    WriteLog("CHalvickDlg::Tellane_GetRecordText() END");
    return 0;
}

// Reads only m_llCallLogNo from pSummary and fills in the title and the summary lines.
// *pnErrDetail ends as -1 when there is no transcript, otherwise as the control's status for the
// summary request.
int CRecordService::Tellane_GetRecordSummary(CRecordSummaryData *pSummary, int *pnErrDetail)
{
    const long long no = static_cast<long long>(pSummary->m_llCallLogNo);
    WriteLog("CHalvickDlg::Tellane_GetRecordSummary(). pSummaryData.m_llCallLogNo=%lld", no);
    *pnErrDetail = 0;

    // Fetched only to see whether a text exists; the lines are discarded with this local list.
    CScriptTbDataList transcript;
    transcript.m_llCallLogNo = pSummary->m_llCallLogNo;
    transcript.m_nRecordingId = 0;
    int textDetail = 0;
    // Only a confirmed absence of text stops here. When the transcript request itself failed, the
    // summary is still asked for and judged by its own status, and textDetail keeps that failure
    // out of the caller's *pnErrDetail.
    if (Tellane_GetRecordText(&transcript, &textDetail) == kRecordTextNone && textDetail == -1) {
        WriteLog("CHalvickDlg::Tellane_GetRecordSummary() GetRecordText Empty.");
        *pnErrDetail = -1;
        return kRecordSummaryNone;
    }

    const HVDList answer = m_deps.tellane.GetRecordSummary(CallNoText(pSummary->m_llCallLogNo));
    *pnErrDetail = m_deps.tellane.GetLastResult();
    // Tested before the status, the reverse of Tellane_GetRecordText: without a list the result is
    // kRecordSummaryNone whatever the status, which the caller still finds in *pnErrDetail.
    if (!answer) {
        WriteLog("CHalvickDlg::Tellane_GetRecordSummary() EMPTY.");
        return kRecordSummaryNone;
    }
    if (*pnErrDetail != 200) {
        WriteLog("CHalvickDlg::Tellane_GetRecordSummary() ERROR. DBID=%lld, nErrDetail = %d", no, *pnErrDetail);
        // With a list present, status 300 becomes -300 and another one such as 500 becomes -400.
        return *pnErrDetail == 300 ? kRecordSummaryDetail300 : kRecordSummaryFailed;
    }
    int i = 0;
    for (const HVDObject &element : *answer) {
        const auto obj = HVDAs<HVDRTSummary>(element);
        if (!obj) {
            // The index serves the log alone. It is advanced here because continue passes over the
            // increment below.
            WriteLog("CHalvickDlg::Tellane_GetRecordSummary() oHVDRTSummaryPtr = NULL. i = %d.\n", i++);
            continue;
        }
        ++i;
        // Kept as plain text: whoever shows it escapes it for its page.
        const int kind = obj->GetLong("Kind");
        // With several elements of kind 1 the last one becomes the title, while those of kind 2
        // are collected in their order. Other kinds are passed over.
        if (kind == 1)
            pSummary->m_strTitle = obj->GetText("Text");
        else if (kind == 2)
            pSummary->m_listSummary.push_back(obj->GetText("Text"));
    }
    WriteLog("CHalvickDlg::Tellane_GetRecordSummary() 결과. DBID=%lld, nErrDetail = %d", no, *pnErrDetail);
    return 0;
}

int CRecordService::Tellane_GetRecordSummaryRequest(int64_t llCallLogNo, int *pnErrDetail)
{
    const long long no = static_cast<long long>(llCallLogNo);
    CScriptTbDataList transcript;
    transcript.m_llCallLogNo = llCallLogNo;
    transcript.m_nRecordingId = 0;
    int textDetail = 0;
    // Without a text there is nothing to summarise, so no request is sent; a transcript request
    // that failed does not hold it back.
    if (Tellane_GetRecordText(&transcript, &textDetail) == kRecordTextNone && textDetail == -1) {
        *pnErrDetail = -1;
        WriteLog("CHalvickDlg::Tellane_GetRecordSummaryRequest() GetRecordText Empty. sDBID=%lld, nErrorDetail = %d",
                 no, *pnErrDetail);
        return kSummaryRequestNoText;
    }
    // Acceptance is read from the call's own return value. On 200 *pnErrDetail is not written, so
    // it has a meaning only when this method returns nonzero.
    const int32_t ret = m_deps.tellane.GetRecordSummaryRequest(CallNoText(llCallLogNo));
    if (ret == 200) {
        WriteLog("CHalvickDlg::Tellane_GetRecordSummaryRequest() END. sDBID=%lld, nRet=%d", no, ret);
        return 0;
    }
    *pnErrDetail = m_deps.tellane.GetLastResult();
    WriteLog("CHalvickDlg::Tellane_GetRecordSummaryRequest() Error. sDBID=%lld, nRet=%d, nErrDetail=%d", no, ret,
             *pnErrDetail);
    return kSummaryRequestRefused;
}

int CRecordService::Tellane_FindRecordText(const std::string &sDateStart, const std::string &sDateEnd,
                                           const std::string &sCaller, const std::string &sSvcNumber,
                                           const std::string &sKeyword, CCallLogTbDataList *pList, int *pnErrDetail)
{
    WriteLog("CHalvickDlg::Tellane_FindRecordText() START sDateStart=%s, sDateEnd=%s, sCaller=%s, sSvcNumber=%s, "
             "sKeyword=%s",
             sDateStart.c_str(), sDateEnd.c_str(), sCaller.c_str(), sSvcNumber.c_str(), sKeyword.c_str());
    // Only the last day is parsed, since it has to be moved on by one; the first goes out as
    // given. This exit comes before *pnErrDetail is written, so the caller should set it
    // beforehand.
    const auto lastDay = ParseServiceDay(sDateEnd);
    if (!lastDay) {
        WriteLog("CHalvickDlg::Tellane_FindRecordText() ERROR. ParseDateTime FAIL.");
        return -1;
    }
    // The search window names the last day itself, but the request carries the day after: a search
    // ending on 31 March is sent with 1 April.
    const std::string dayAfter = NextDayText(*lastDay);

    const HVDList answer = m_deps.tellane.FindRecordText(sDateStart, dayAfter, sCaller, sSvcNumber, sKeyword);
    *pnErrDetail = m_deps.tellane.GetLastResult();
    if (*pnErrDetail != 200) {
        WriteLog("CHalvickDlg::Tellane_FindRecordText() ERROR. nErrDetail=%d", *pnErrDetail);
        return -1;
    }
    if (!answer) {
        WriteLog("CHalvickDlg::Tellane_FindRecordText() EMPTY.");
        *pnErrDetail = -1;
        return -1;
    }

    // Both maps are built once before the loop, so that a hit costs two lookups in memory instead
    // of database queries.
    const std::map<std::string, CAddressTbData> entryOfNumber = MapAddressEntriesByNumber(m_deps.db);
    std::map<int64_t, int64_t> memoOfCall;
    CCallMemoTbDataList memos;
    // The ascending order matters: a later memo overwrites an earlier one of the same call, so a
    // call with memos 3 and 9 ends up with 9.
    m_deps.db.CallMemo_GetList_ByMemoType(0, CallMemoOrder::MemoNoAsc, 0, memos);
    for (const auto &memo : memos.m_listData)
        memoOfCall.insert_or_assign(memo->m_llCallLogNo, memo->m_llCallMemoNo);

    for (const HVDObject &element : *answer) {
        const auto obj = HVDAs<HVDCallData>(element);
        if (!obj) {
            WriteLog("CHalvickDlg::Tellane_FindRecordText() WARN. 통화 객체가 아니라서 제외함. type=%s",
                     element.TypeName().c_str());
            continue;
        }
        CCallLogTbData rec;
        rec.m_strUserID = m_deps.db.GetUserID();
        rec.m_llCallLogNo = obj->GetInt64("DBID");
        rec.m_strCallTime = obj->GetText("Date");
        rec.m_strCallerPhone = obj->GetText("Caller");
        rec.m_strCalleePhone = obj->GetText("Callee");
        rec.m_nCallResult = static_cast<int>(obj->GetLong("Result"));
        rec.m_nCallKind = obj->GetShort("Kind");
        rec.m_bIsRecordFile = obj->GetLong("RecordFile");
        rec.m_nAiRecord = obj->GetLong("AiRecord");
        rec.m_nAiMemo = obj->GetLong("AiMemo");
        // Kinds 2 and 5 give direction 1, where the other party is the callee; any other kind
        // gives 2, where it is the caller. A call of kind 5 from A to B is therefore looked up
        // under B.
        rec.m_nCallDirect = rec.m_nCallKind == 2 || rec.m_nCallKind == 5 ? 1 : 2;
        const std::string &peer = rec.m_nCallDirect == 1 ? rec.m_strCalleePhone : rec.m_strCallerPhone;
        // The number must equal the map's key exactly. A hit without an address entry is still
        // listed, with the name and entry fields left as they were constructed.
        if (const auto it = entryOfNumber.find(peer); it != entryOfNumber.end()) {
            rec.m_nAgType = it->second.m_nAgType;
            rec.m_llArNo = it->second.m_llArNo;
            rec.m_strPeerName = it->second.m_strArName;
        }
        if (const auto it = memoOfCall.find(rec.m_llCallLogNo); it != memoOfCall.end())
            rec.m_llCallMemoNo = it->second;
        WriteLog("CHalvickDlg::Tellane_FindRecordText() DBID=%lld, Kind=%d, Status=%d",
                 static_cast<long long>(rec.m_llCallLogNo), rec.m_nCallKind, obj->GetLong("Status"));
        pList->AddTail_Copy(&rec);
    }
    WriteLog("CHalvickDlg::Tellane_FindRecordText() END");
    return 0;
}

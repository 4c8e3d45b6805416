// Reading the control's absence lists, call list, call detail and memo lists
// into records, named from the local address book and history.
#include "CCallLogService.h"

#include "CQDBManager.h"
#include "CTellaneService.h"
#include "FreedHeapGiveBack.h"
#include "HistoryRecords.h"
#include "daily_log.h"
#include "text_util.h"

#include <map>
#include <optional>
#include <utility>

namespace {

// Trimmed of blanks at both ends.
std::string Trimmed(const std::string &text)
{
    // Text made only of blanks has no first character to keep and comes back empty.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    // Both positions are inclusive, hence the +1: for two blanks, "ab" and one blank, first is 2,
    // last is 3 and two characters are taken.
    return text.substr(first, last - first + 1);
}

// Each element as the typed object; one of another kind is left out with a WARN.
// A whole history is tens of thousands of them: the windows repaint meanwhile,
// and each element is let go once read, its pages given back as they gather,
// so that the answer and what is made of it are never held whole at once.
template <class T, class Fn>
void ForEachOfType(std::vector<HVDObject> &items, IServiceUi &ui, CDailyLog &log, const char *where, Fn fn)
{
    CFreedHeapGiveBack giveBack;
    // Size of the element handled in the previous turn, 0 at the start. Elements of 100, 80 and
    // 120 bytes are reported as 0, 100 and 80, each one only after it has really been released.
    std::size_t nLetGo = 0;
    for (HVDObject &element : items) {
        ui.PaceLongWork();
        // The element before this one was let go at the end of its turn.
        giveBack.Freed(std::exchange(nLetGo, element.HeldBytes()));
        // Takes the element out of the list and leaves an empty object behind, so its memory goes
        // when this turn ends, also for a skipped one. The size above must be read before this,
        // while the element still holds its data.
        HVDObject item = std::exchange(element, HVDObject());
        if (item.TypeName() != T::kTypeName) {
            log.WriteF("[WARN] %s %s 이 아닌 항목을 건너뜀. type=%s", where, std::string(T::kTypeName).c_str(),
                       item.TypeName().c_str());
            continue;
        }
        // The element's properties move into the typed view: nothing of it is copied.
        const T obj(std::move(item));
        fn(obj);
    }
}

} // namespace

// Appends the calls to the list without clearing it. A missing answer also returns 0 and leaves
// the list as it was; the reason is then in *pnErrDetail, which callers have to look at.
int CCallLogService::Tellane_GetAbsenceCallList(CCallLogTbDataList &list, int *pnErrDetail)
{
    WriteLog("CHalvickDlg::Tellane_GetAbsenceCallList()");
    *pnErrDetail = 0;
    HVDList answer = m_tellane.GetAbsenceCallList();
    if (!answer) {
        *pnErrDetail = FailedDetail();
        WriteLog("CHalvickDlg::Tellane_GetAbsenceCallList() EMPTY.");
        return 0;
    }
    ForEachOfType<HVDCallData>(
        *answer, m_ui, m_log, "CHalvickDlg::Tellane_GetAbsenceCallList()", [&](const HVDCallData &obj) {
            auto rec = std::make_unique<CCallLogTbData>();
            FillCallBasic(obj, m_db.GetUserID(), *rec);
            m_owner.UseOwnLineNumber(*rec);
            // The peer is worked out from the record, so this follows FillCallBasic and
            // UseOwnLineNumber, which set it up. Without an address entry the name fields stay as
            // they were filled.
            if (const auto entry = FindAddressEntry(m_db, PeerNumberOf(*rec))) {
                rec->m_nAgType = entry->m_nAgType;
                rec->m_llArNo = entry->m_llArNo;
                rec->m_strPeerName = entry->m_strArName;
            }
            WriteLog("CHalvickDlg::Tellane_GetAbsenceCallList() llCallLogNo=%lld, strCallTime=%s, strCallerPhone=%s, "
                     "strCalleePhone=%s, nCallResult=%d, nCallKind=%d",
                     static_cast<long long>(rec->m_llCallLogNo), rec->m_strCallTime.c_str(),
                     rec->m_strCallerPhone.c_str(), rec->m_strCalleePhone.c_str(), rec->m_nCallResult,
                     rec->m_nCallKind);
            list.m_listData.push_back(std::move(rec));
        });
    return 0;
}

// Works like Tellane_GetAbsenceCallList, with the same return value and detail for a missing
// answer.
int CCallLogService::Tellane_GetAbsenceSmsList(CSmsLogTbDataList &list, int *pnErrDetail)
{
    WriteLog("CHalvickDlg::Tellane_GetAbsenceSmsList()");
    *pnErrDetail = 0;
    HVDList answer = m_tellane.GetAbsenceSmsList();
    if (!answer) {
        *pnErrDetail = FailedDetail();
        WriteLog("CHalvickDlg::Tellane_GetAbsenceSmsList() EMPTY.");
        return 0;
    }
    ForEachOfType<HVDSmsData>(
        *answer, m_ui, m_log, "CHalvickDlg::Tellane_GetAbsenceSmsList()", [&](const HVDSmsData &obj) {
            auto rec = std::make_unique<CSmsLogTbData>();
            FillAbsenceSms(obj, m_db.GetUserID(), *rec);
            // The sender is looked up directly as the peer, with no choice between caller and
            // callee as for a call.
            if (const auto entry = FindAddressEntry(m_db, rec->m_strCallerPhone)) {
                rec->m_nAgType = entry->m_nAgType;
                rec->m_llArNo = entry->m_llArNo;
                rec->m_strPeerName = entry->m_strArName;
            }
            WriteLog("CHalvickDlg::Tellane_GetAbsenceSmsList() llSmsLogNo=%lld, strSmsTime=%s, strCallerPhone=%s, "
                     "strCalleePhone=%s, nSmsKind=%d",
                     static_cast<long long>(rec->m_llSmsLogNo), rec->m_strSmsTime.c_str(),
                     rec->m_strCallerPhone.c_str(), rec->m_strCalleePhone.c_str(), rec->m_nSmsKind);
            list.m_listData.push_back(std::move(rec));
        });
    return 0;
}

// Reads one call from the service and then names its peer. The naming runs only after a successful
// read, so a failed one leaves the name alone and returns ReadServiceCall's code.
int CCallLogService::Tellane_GetCall(int64_t llCallLogNo, CCallLogTbData &rec, std::string &strCallerInfoCompanyName,
                                     std::string &strCallerInfoSpamDesc, int *pnCallerInfoSpamCount, int *pnErrDetail)
{
    std::string strInfoName;
    const int nRet = ReadServiceCall(llCallLogNo, rec, strInfoName, strCallerInfoCompanyName, strCallerInfoSpamDesc,
                                     pnCallerInfoSpamCount, pnErrDetail);
    if (nRet == 0)
        NamePeerOfCall(rec, strInfoName);
    return nRet;
}

// Fills a record from the service's answer and completes it from the local history. Returns -1
// without an answer and -2 when the answer is not call data; in both cases the record is untouched
// and *pnErrDetail stays 0, so the return value is what tells of failure. The peer is not named
// here: strInfoName is handed back for that.
int CCallLogService::ReadServiceCall(int64_t llCallLogNo, CCallLogTbData &rec, std::string &strInfoName,
                                     std::string &strCallerInfoCompanyName, std::string &strCallerInfoSpamDesc,
                                     int *pnCallerInfoSpamCount, int *pnErrDetail)
{
    WriteLog("CHalvickDlg::Tellane_GetCall() API 조회 요청. llCallLogNo=%lld", static_cast<long long>(llCallLogNo));
    *pnErrDetail = 0;
    const std::optional<HVDObject> answer = m_tellane.GetCall(Int64ToString(llCallLogNo));
    if (!answer) {
        WriteLog("CHalvickDlg::Tellane_GetCall() EMPTY.");
        return -1;
    }
    const std::optional<HVDCallData> obj = HVDAs<HVDCallData>(*answer);
    if (!obj)
        return -2;
    WriteLog("CHalvickDlg::Tellane_GetCall() API 조회 결과. LogicID=%s, Caller=%s, Callee=%s, Result=%s, DBID=%s, "
             "Date=%s, Kind=%d, Status=%d, AiRecord=%d, AiMemo=%d",
             obj->GetText("LogicID").c_str(), obj->GetText("Caller").c_str(), obj->GetText("Callee").c_str(),
             obj->GetText("Result").c_str(), obj->GetText("DBID").c_str(), obj->GetText("Date").c_str(),
             obj->GetShort("Kind"), obj->GetLong("Status"), obj->GetLong("AiRecord"), obj->GetLong("AiMemo"));
    strInfoName = obj->GetText("CallerInfoName");
    WriteLog("CHalvickDlg::Tellane_GetCall() 발신자정보. Name=%s, BizName=%s, Safe=%d, Block=%d, Total=%d, "
             "SpamDesc=%s, SpamCount=%d",
             strInfoName.c_str(), obj->GetText("CallerInfoBizName").c_str(), obj->GetLong("CallerInfoSafe"),
             obj->GetLong("CallerInfoBlock"), obj->GetLong("CallerInfoTotal"), obj->GetText("SpamDesc").c_str(),
             obj->GetLong("SpamCount"));

    // The company name is the trimmed CallerInfoName; CallerInfoBizName goes only to the log.
    // strInfoName itself stays untrimmed for NamePeerOfCall.
    strCallerInfoCompanyName = Trimmed(strInfoName);
    strCallerInfoSpamDesc = Trimmed(obj->GetText("SpamDesc"));
    // The service's wording for "not applicable" is turned into an empty text, so that it does not
    // pass for a spam description. Trimming comes first, so a padded one is caught too.
    if (strCallerInfoSpamDesc == "해당없음")
        strCallerInfoSpamDesc.clear();
    *pnCallerInfoSpamCount = obj->GetLong("SpamCount");

    FillCallBasic(*obj, m_db.GetUserID(), rec);
    m_owner.UseOwnLineNumber(rec);
    rec.m_nAiRecord = obj->GetLong("AiRecord");
    rec.m_nAiMemo = obj->GetLong("AiMemo");
    rec.m_nStatus = obj->GetLong("Status");
    rec.m_nDetailValue = obj->GetLong("DetailValue");
    rec.m_strDetailText = obj->GetText("DetailText");

    CCallLogTbData stored;
    m_db.CallLog_Get(rec.m_llCallLogNo, stored);
    // The memo number and the recording fields are taken from the stored row and replace what the
    // record held. A number above 0 shows that a row was found; for a call not yet in the history
    // the record stays as the service described it.
    if (stored.m_llCallLogNo > 0) {
        rec.m_llCallMemoNo = stored.m_llCallMemoNo;
        rec.m_strCallIdForRecord = stored.m_strCallIdForRecord;
        rec.m_nRecordFlag = stored.m_nRecordFlag;
        rec.m_nRecordUsed = stored.m_nRecordUsed;
        rec.m_bIsRecordFile = stored.m_bIsRecordFile;
    }
    // Fewer than two digits is no usable number: "" and "0" are replaced by the withheld text,
    // "010" is kept. NamePeerOfCall runs after this, so where the caller is the peer it works with
    // the replaced text.
    if (GetDigitsOnly(rec.m_strCallerPhone).size() < 2)
        rec.m_strCallerPhone = kWithheldCallerText;
    WriteLog("CHalvickDlg::Tellane_GetCall() llCallLogNo=%lld, strCallTime=%s, nCallResult=%d, nCallKind=%d",
             static_cast<long long>(rec.m_llCallLogNo), rec.m_strCallTime.c_str(), rec.m_nCallResult, rec.m_nCallKind);
    return 0;
}

// Tries three sources in order: the address book, the name sent by the service, and the newest
// stored call with the same number. Only the address book also sets m_nAgType and m_llArNo. If
// none applies, the name stays as it was.
void CCallLogService::NamePeerOfCall(CCallLogTbData &rec, const std::string &strCallerInfoName)
{
    const std::string peer = PeerNumberOf(rec);
    if (const auto entry = FindAddressEntry(m_db, peer)) {
        rec.m_nAgType = entry->m_nAgType;
        rec.m_llArNo = entry->m_llArNo;
        rec.m_strPeerName = entry->m_strArName;
        return;
    }
    if (!strCallerInfoName.empty()) {
        rec.m_strPeerName = CutCallerInfoName(strCallerInfoName);
        return;
    }
    // A withheld number is no number: an earlier withheld call's name belongs
    // to somebody else.
    if (IsWithheldNumber(peer))
        return;
    CQDBManager::CallLogSearch criteria;
    // Matching the end of the number also finds calls stored with more digits in front: "12345678"
    // matches "0212345678". Newest first with a limit of 1 leaves just the latest such call.
    criteria.strPeerPhoneEndsWith = peer;
    criteria.nLimit = 1;
    CCallLogTbDataList found;
    if (m_db.CallLog_Search(criteria, CQDBManager::CallLogOrder::CallTimeDesc, found) == DBRET_OK && !found.IsEmpty())
        rec.m_strPeerName = found.m_listData.front()->m_strPeerName;
}

// Reads a stretch of the call history and appends it to the list. As the list can be long, names
// and memo numbers are gathered once beforehand and looked up in memory, not queried for each
// call. A missing answer returns 0 with the reason in *pnErrDetail.
int CCallLogService::Tellane_GetCallList(int16_t nCallKind, int32_t nStartIdx, int32_t nCount, CCallLogTbDataList &list,
                                         int *pnErrDetail)
{
    WriteLog("CHalvickDlg::Tellane_GetCallList() START nCallKind=%d, nStartIdx=%d, nCount=%d", nCallKind, nStartIdx,
             nCount);
    *pnErrDetail = 0;
    HVDList answer = m_tellane.GetCallList(nCallKind, nStartIdx, nCount);
    if (!answer) {
        *pnErrDetail = FailedDetail();
        WriteLog("CHalvickDlg::Tellane_GetCallList() EMPTY.");
        return 0;
    }
    // Built only after the answer is known to exist, so a failed request does not cost a reading
    // of the address book.
    const CAddressNamesByNumber numbers(m_db, CAddressNamesByNumber::WithinBook::LowestNumber);
    std::map<int64_t, int64_t> memoOfCall;
    CCallMemoTbDataList memos;
    // Memos come in ascending order of number and later ones overwrite earlier ones, so a call
    // with memos 3 and 7 is mapped to 7. If this read fails the map stays empty and the calls are
    // listed without memo numbers from it.
    if (m_db.CallMemo_GetList_ByMemoType(0, CallMemoOrder::MemoNoAsc, 0, memos) == DBRET_OK) {
        for (const auto &memo : memos.m_listData)
            memoOfCall[memo->m_llCallLogNo] = memo->m_llCallMemoNo;
    }
    ForEachOfType<HVDCallData>(*answer, m_ui, m_log, "CHalvickDlg::Tellane_GetCallList()", [&](const HVDCallData &obj) {
        auto rec = std::make_unique<CCallLogTbData>();
        FillCallBasic(obj, m_db.GetUserID(), *rec);
        m_owner.UseOwnLineNumber(*rec);
        rec->m_nAiRecord = obj.GetLong("AiRecord");
        rec->m_nAiMemo = obj.GetLong("AiMemo");
        // The recording mark comes from the service's answer here, while ReadServiceCall takes it
        // from the stored row when there is one.
        rec->m_bIsRecordFile = obj.GetLong("Record");
        if (const CAddressNamesByNumber::Entry *entry = numbers.Find(PeerNumberOf(*rec))) {
            rec->m_nAgType = entry->nAgType;
            rec->m_llArNo = entry->llArNo;
            rec->m_strPeerName = entry->strArName;
        }
        if (const auto it = memoOfCall.find(rec->m_llCallLogNo); it != memoOfCall.end())
            rec->m_llCallMemoNo = it->second;
        WriteLog("CHalvickDlg::Tellane_GetCallList() llCallLogNo=%lld, strCallTime=%s, strCallerPhone=%s, "
                 "strCalleePhone=%s, nCallResult=%d, nCallKind=%d, nAgType=%d, llArNo=%lld, nStatus=%d, nRecord=%d, "
                 "nAiRecord=%d, nAiMemo=%d",
                 static_cast<long long>(rec->m_llCallLogNo), rec->m_strCallTime.c_str(), rec->m_strCallerPhone.c_str(),
                 rec->m_strCalleePhone.c_str(), rec->m_nCallResult, rec->m_nCallKind, rec->m_nAgType,
                 static_cast<long long>(rec->m_llArNo), obj.GetLong("Status"), rec->m_bIsRecordFile, rec->m_nAiRecord,
                 rec->m_nAiMemo);
        list.m_listData.push_back(std::move(rec));
    });
    WriteLog("CHalvickDlg::Tellane_GetCallList() END");
    return 0;
}

// Reads a stretch of the memos of one type and gives each a peer number and a title. The title
// uses the name on the stored call, else the address book name, else the bare number, else a fixed
// text. As with the other lists, a missing answer returns 0 and sets *pnErrDetail.
int CCallLogService::Tellane_GetCallMemoList(int16_t nMemoType, int32_t nStartIdx, int32_t nCount,
                                             CCallMemoTbDataList &list, int *pnErrDetail)
{
    WriteLog("CHalvickDlg::Tellane_GetCallMemoList() nMemoType=%d(1 개인, 2 공유), nStartIdx=%d, nCount=%d", nMemoType,
             nStartIdx, nCount);
    *pnErrDetail = 0;
    HVDList answer = m_tellane.GetCallMemoList(nMemoType, nStartIdx, nCount);
    if (!answer) {
        *pnErrDetail = FailedDetail();
        WriteLog("CHalvickDlg::Tellane_GetCallMemoList() EMPTY.");
        return 0;
    }
    // Kept outside the lambda so that it outlasts a single memo. If each memo finds its name on a
    // stored call, or has no number at all, the address book is not read.
    std::optional<CAddressNamesByNumber> names;
    ForEachOfType<HVDCallMemoData>(
        *answer, m_ui, m_log, "CHalvickDlg::Tellane_GetCallMemoList()", [&](const HVDCallMemoData &obj) {
            auto rec = std::make_unique<CCallMemoTbData>();
            FillCallMemo(obj, m_db.GetUserID(), nMemoType, *rec);
            rec->m_strPeerPhone = m_owner.GetMemoPeerPhone(MemoFirstNumber(obj), MemoSecondNumber(obj));
            rec->m_strCallTitle = FormatPhoneNumber(rec->m_strPeerPhone);
            CCallLogTbData call;
            m_db.CallLog_Get(rec->m_llCallLogNo, call);
            // The memo's own numbers come first, and the stored call only fills a gap: the callee
            // of an outgoing call, the caller of others. This has to precede the title, which is
            // built from the peer number.
            if (rec->m_strPeerPhone.empty() && call.m_llCallLogNo > 0)
                rec->m_strPeerPhone = call.m_nCallDirect == 1 ? call.m_strCalleePhone : call.m_strCallerPhone;
            if (!call.m_strPeerName.empty()) {
                rec->m_strCallTitle = CallMemoTitle(call.m_strPeerName, FormatPhoneNumber(rec->m_strPeerPhone));
            } else if (!rec->m_strPeerPhone.empty()) {
                // The formatted number is set first because it is both the title when no address
                // entry is found and the second part of the title when one is.
                rec->m_strCallTitle = FormatPhoneNumber(rec->m_strPeerPhone);
                // Read once for the whole list, at its first number to name.
                if (!names)
                    names.emplace(m_db);
                if (const CAddressNamesByNumber::Entry *entry = names->Find(rec->m_strPeerPhone))
                    rec->m_strCallTitle = CallMemoTitle(entry->strArName, rec->m_strCallTitle);
            } else {
                rec->m_strCallTitle = "미 가입번호 내역";
            }
            WriteLog("CHalvickDlg::Tellane_GetCallMemoList() llCallMemoNo=%lld, nMemoType=%d, strCallTitle=%s, "
                     "strMemoTitle=%s, llCallLogNo=%lld, strPeerPhone=%s, strInsTime=%s, strModTime=%s",
                     static_cast<long long>(rec->m_llCallMemoNo), rec->m_nMemoType, rec->m_strCallTitle.c_str(),
                     rec->m_strMemoTitle.c_str(), static_cast<long long>(rec->m_llCallLogNo),
                     rec->m_strPeerPhone.c_str(), rec->m_strInsTime.c_str(), rec->m_strModTime.c_str());
            list.m_listData.push_back(std::move(rec));
        });
    return 0;
}

// Reads a single shared memo, always asking for type 2. Returns -1 without an answer and -2 when
// the answer is not a memo, leaving the record untouched and *pnErrDetail at 0 in both cases.
int CCallLogService::Tellane_GetCallMemo_Public(int64_t llCallMemoNo, CCallMemoTbData &memo, int *pnErrDetail)
{
    WriteLog("CHalvickDlg::Tellane_GetCallMemo_Public() llCallMemoNo=%lld", static_cast<long long>(llCallMemoNo));
    *pnErrDetail = 0;
    const std::optional<HVDObject> answer = m_tellane.GetCallMemo(2, Int64ToString(llCallMemoNo));
    if (!answer) {
        WriteLog("CHalvickDlg::Tellane_GetCallMemo_Public() EMPTY.");
        return -1;
    }
    const std::optional<HVDCallMemoData> obj = HVDAs<HVDCallMemoData>(*answer);
    if (!obj) {
        WriteLog("CHalvickDlg::Tellane_GetCallMemo_Public() oHVDCallDataPtr == NULL.");
        return -2;
    }
    FillCallMemo(*obj, m_db.GetUserID(), 2, memo);
    memo.m_strPeerPhone = m_owner.GetMemoPeerPhone(MemoFirstNumber(*obj), MemoSecondNumber(*obj));
    WriteLog("CHalvickDlg::Tellane_GetCallMemo_Public() llCallMemoNo=%lld, nMemoType=%d, strMemoTitle=%s, "
             "strInsTime=%s, strModTime=%s",
             static_cast<long long>(memo.m_llCallMemoNo), memo.m_nMemoType, memo.m_strMemoTitle.c_str(),
             memo.m_strInsTime.c_str(), memo.m_strModTime.c_str());
    CCallLogTbData call;
    // The result is not checked: if the call is not in the local history, its name is simply empty
    // when the title is made. Unlike Tellane_GetCallMemoList, this neither takes a missing peer
    // number from the call nor asks the address book for a name.
    m_db.CallLog_Get(memo.m_llCallLogNo, call);
    memo.m_strCallTitle = FormatPhoneNumber(memo.m_strPeerPhone);
    memo.m_strCallTitle = CallMemoTitle(call.m_strPeerName, memo.m_strCallTitle);
    return 0;
}

/*
 * Plans sound downloads and writes transcript files for sets of calls, then words the outcome for
 * the user. For sounds, PlanSearchSoundSave checks each call's line and gathers items through
 * AddCallSoundItems, and JudgeSoundSave turns that plan into a message and a stop flag. For
 * transcripts, the search and page variants fetch each recording's text, write a file and collect
 * failures in a TranscriptSaveResult, which the text functions at the end read. One failed call or
 * recording does not end the loop over the others.
 */
#include "record_save_plans.h"

#include "bidi_isolate.h"
#include "page_transcript_file.h"
#include "record_label.h"
#include "text_util.h"
#include "transcript_file.h"

namespace {

std::string CallNoText(int64_t llCallLogNo) { return std::to_string(llCallLogNo); }

} // namespace

bool AddCallSoundItems(IRecordingService &svc, CDayOfWeekText &days, const CallSoundSource &call,
                       std::vector<RecordDownloadItem> &items)
{
    const std::string callNo = CallNoText(call.llCallLogNo);
    CRecordLogTbDataList records;
    const int nResult = svc.GetRecord(callNo, records);
    if (nResult != 0) {
        // No answer is not "no recording": the marks stay for a later try.
        svc.WriteLog("레코딩 목록 요청 실패 llCallLogNo=" + callNo + ", nResult=" + std::to_string(nResult));
        return false;
    }
    const std::string peerShown = FormatPhoneNumber(call.strPeerNumber);
    if (records.m_listData.empty()) {
        svc.WriteLog("레코딩 없음 llCallLogNo=" + callNo);
        // The empty stem and the id -1 fill the fields that only a real recording could supply;
        // the row still shows the peer and the call time.
        items.push_back({"", peerShown, UnknownRecordLabel(days, call.strCallTime), callNo, -1});
        svc.ClearRecordMarks(call.llCallLogNo);
        return true;
    }
    int i = 0;
    for (const auto &rec : records.m_listData) {
        // The position counts from 0 in the service's order, so two recordings of a call with the
        // same begin time still get different numbers in their stems.
        items.push_back({RecordFileStem(call.strOwnNumber, call.strPeerNumber, rec->m_strBeginTime, i++), peerShown,
                         RecordLabel(days, *rec), callNo, rec->m_nRecordingId});
    }
    return true;
}

bool MayDownloadRecords(IRecordingService &svc, const std::string &strNumber)
{
    const auto line = svc.LineOf(GetDigitsOnly(strNumber));
    // Permissions above the required level also pass, and an unknown line fails before its
    // permission is read.
    return line && line->nRecordPermission >= kRecordDownloadPermission;
}

SoundSavePlan PlanSearchSoundSave(IRecordingService &svc, CDayOfWeekText &days,
                                  const std::vector<const CCallLogTbData *> &calls)
{
    SoundSavePlan plan;
    for (const CCallLogTbData *call : calls) {
        const std::string &own = CallOwnNumber(*call);
        if (!MayDownloadRecords(svc, own)) {
            // A set, so several calls of one denied line count once in the message.
            plan.deniedNumbers.insert(own);
            continue;
        }
        // The result is not needed here: a call without an answer has been logged and adds no
        // items, and the next call is still tried.
        AddCallSoundItems(svc, days, {call->m_llCallLogNo, own, CallPeerNumber(*call), call->m_strCallTime},
                          plan.items);
    }
    return plan;
}

// Four cases come from whether lines were denied and whether items exist. Without denied lines, an
// empty plan stops with a hint and a filled one goes on silently; with denied lines, an empty plan
// stops and a filled one goes on after naming them.
SoundSaveVerdict JudgeSoundSave(const SoundSavePlan &plan)
{
    if (plan.deniedNumbers.empty()) {
        if (plan.items.empty())
            return {true, "선택된 레코딩 이력이 없습니다.\n저장할 레코딩 이력을 선택하시기 바랍니다."};
        return {};
    }
    if (plan.items.empty())
        return {true, "다운로드 권한이 없어서 저장할 수 없습니다.\n관리자에게 문의하시기 바랍니다."};
    // Names the first number in the set's text order, not the first one met. With three denied
    // lines the text shows that one followed by " 외 2개".
    std::string text = "일부 회선은 다운로드 권한이 없어서 저장되지 않습니다.\n권한이 있는 회선만 저장 시도합니다.\n\n"
                       "다운로드 권한이 없는 회선 : " +
                       FormatPhoneNumber(*plan.deniedNumbers.begin());
    if (plan.deniedNumbers.size() > 1)
        text += " 외 " + std::to_string(plan.deniedNumbers.size() - 1) + "개";
    return {false, text};
}

TranscriptSaveResult SaveSearchTranscripts(IRecordingService &svc, const std::vector<const CCallLogTbData *> &calls,
                                           const std::filesystem::path &folder)
{
    TranscriptSaveResult result;
    for (const CCallLogTbData *call : calls) {
        if (call->m_nAiRecord != 1)
            continue;
        const std::string wording = RecordPeerWording(*call);
        CRecordLogTbDataList records;
        // Unlike in the sound save, no answer and an empty list are treated alike: the whole call
        // becomes one failure entry.
        if (svc.GetRecord(CallNoText(call->m_llCallLogNo), records) != 0 || records.m_listData.empty()) {
            result.strFailures += call->m_strCallTime + "의 " + wording + " 통화 전체,\n";
            continue;
        }
        const TranscriptCall who{call->m_strCallerPhone, call->m_strCalleePhone, call->m_nCallKind,
                                 call->m_strPeerName};
        for (const auto &rec : records.m_listData) {
            CScriptTbDataList script;
            script.m_llCallLogNo = call->m_llCallLogNo;
            script.m_nRecordingId = rec->m_nRecordingId;
            int nDetail = 0;
            // Prepared before the request because both a failed fetch and a failed write add the
            // same entry.
            const std::string failure =
                call->m_strCallTime + "의 " + wording + " 통화 중 " + std::to_string(rec->m_nRecordingId) + "번,\n";
            // Only a negative result counts as a failure here; the page's save below also looks at
            // the detail code.
            if (svc.GetRecordText(script, &nDetail) < 0) {
                result.strFailures += failure;
                continue;
            }
            const NewFileResult file = WriteTranscriptFile(
                folder, TranscriptFileStem(who, *rec), TranscriptFileText(who, rec->m_strBeginTime, script));
            if (!file.bOk) {
                svc.WriteLog("대본 파일 저장 실패: " + file.strReason);
                result.strFailures += failure;
                continue;
            }
            ++result.nSaved;
            // Later failures leave this at the last file that was really written.
            result.lastFile = file.path;
        }
    }
    return result;
}

TranscriptSaveResult SavePageTranscripts(IRecordingService &svc, const PageTranscriptCall &call,
                                         const CRecordLogTbDataList &records, int64_t llCallLogNo,
                                         const std::filesystem::path &folder)
{
    TranscriptSaveResult result;
    int n = 0;
    for (const auto &rec : records.m_listData) {
        // Counted before the outcome is known, so the number in the file name and in the notes is
        // the recording's position in the list from 1, even after failures.
        ++n;
        CScriptTbDataList script;
        script.m_llCallLogNo = llCallLogNo;
        script.m_nRecordingId = rec->m_nRecordingId;
        int nDetail = 0;
        const int nResult = svc.GetRecordText(script, &nDetail);
        const std::string num = std::to_string(n) + "번 레코딩은 ";
        // Both codes must report success before a file is written. The detail tests below run
        // whatever nResult is.
        if (nResult == 0 && nDetail == 200) {
            const NewFileResult file =
                ReplaceTranscriptFile(folder / PageTranscriptFileName(call, n), PageTranscriptFileText(call, script));
            if (file.bOk) {
                ++result.nSaved;
                result.lastFile = file.path;
            } else {
                svc.WriteLog("대본 파일 저장 실패: " + file.strReason);
                result.notes.push_back(num + "파일을 저장하지 못했습니다.");
            }
        } else if (nDetail == 201) {
            result.notes.push_back(num + "텍스트 변환 전입니다.");
        } else if (nDetail == 301) {
            result.notes.push_back(num + "다운로드 권한이 없습니다.");
        } else {
            // nDetail starts at 0, so the note shows 0 when the call sets no detail.
            result.notes.push_back(num + "다운로드 중 오류가 발생하였습니다.(" + std::to_string(nDetail) + ")");
        }
    }
    return result;
}

std::string RecordPeerWording(const CCallLogTbData &call)
{
    // With direction 1 the callee is the other party; with any other value it is the caller.
    const std::string &peer = call.m_nCallDirect == 1 ? call.m_strCalleePhone : call.m_strCallerPhone;
    return call.m_strPeerName.empty() ? peer + "번과의" : IsolateDirection(call.m_strPeerName) + "(" + peer + ")님과의";
}

std::string SearchTranscriptFailureText(const TranscriptSaveResult &result)
{
    if (result.strFailures.empty())
        return "";
    std::string text = result.strFailures;
    // Each entry ends with a comma and a line break, so the last comma found is the list's own
    // even when a peer name contains one: "A,\nB,\n" becomes "A,\nB\n".
    if (const size_t comma = text.rfind(','); comma != std::string::npos)
        text.erase(comma, 1);
    return "저장에 실패한 이력이 있습니다.\n\n" + text;
}

std::string PageTranscriptDoneText(const TranscriptSaveResult &result)
{
    std::string notes;
    for (const std::string &note : result.notes)
        notes += note + "\n";
    // The question about opening the folder is asked only when at least one file was saved, so
    // lastFile is set then.
    if (result.nSaved > 0) {
        if (notes.empty())
            return "저장을 완료했습니다.\n저장된 폴더를 여시겠습니까?";
        return "저장을 완료했습니다.\n저장되지 않은 레코딩이 있습니다.\n\n" + notes + "저장된 폴더를 여시겠습니까?";
    }
    return notes.empty() ? "저장된 파일이 없습니다." : "저장된 파일이 없습니다.\n\n" + notes;
}

std::string SaveStartFolder(const std::string &strStored, const std::vector<std::string> &fallbacks)
{
    // With an error code, is_directory answers false for a path it cannot examine instead of
    // throwing, and the next folder is tried.
    std::error_code ec;
    // Needs a text that is not empty, since back() reads its last character; both callers test
    // that first.
    auto withSlash = [](std::string s) { return s.back() == '/' ? s : s + "/"; };
    if (!strStored.empty() && std::filesystem::is_directory(strStored, ec))
        return withSlash(strStored);
    for (const std::string &folder : fallbacks) {
        if (!folder.empty() && std::filesystem::is_directory(folder, ec))
            return withSlash(folder);
    }
    return "/";
}

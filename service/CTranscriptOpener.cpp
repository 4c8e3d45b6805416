/*
 * Turns a call number and a recording index into a transcript window. A window already open is
 * reused when it shows that recording or is saving; otherwise the call is read first, then its
 * recordings. A failed step ends with a log line and a message box, and the window is left as it
 * was. Nothing is kept between requests, so each opening reads afresh.
 */
#include "CTranscriptOpener.h"

#include "transcript_fields.h"

#include "app_titles.h"
#include "daily_log.h"
#include "text_util.h"

#include <cstdarg>
#include <iterator>

void CTranscriptOpener::WriteLog(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    m_deps.log.VWriteF(format, args);
    va_end(args);
}

void CTranscriptOpener::Inform(const std::string &text)
{
    m_deps.ui.MessageBox(text, kProductTitle, IServiceUi::MsgBoxKind::Information);
}

void CTranscriptOpener::ShowAIScript(int64_t llCallLogNo, int nIndex, int bAiMemo)
{
    const long long no = static_cast<long long>(llCallLogNo);
    WriteLog("CHalvickDlg::ShowAIScript() llCallLogNo=%lld, nIndex=%d", no, nIndex);
    IRecordUi &window = m_deps.recordUi;
    // A save in progress is never interrupted, and the recording shown needs
    // no new read.
    if (window.AIScript_Exists() && (window.AIScript_Shows(llCallLogNo, nIndex) || window.AIScript_IsSaving())) {
        window.AIScript_BringToFront();
        return;
    }

    CCallLogTbData call;
    // Without a fetch callback the result is -1, which takes the same failure path as a failed
    // read.
    const int callRet = m_deps.fetchCall ? m_deps.fetchCall(llCallLogNo, call) : -1;
    if (callRet != 0) {
        WriteLog("CHalvickDlg::ShowAIScript() Tellane_GetCall FAIL. nRet=%d", callRet);
        Inform(StringFormat("통화 정보를 불러올 수 없습니다.(%d)", callRet));
        return;
    }

    CRecordLogTbDataList recordings;
    const int recordRet = m_deps.records.Tellane_GetRecord(std::to_string(llCallLogNo), recordings);
    // A read that succeeds with no recordings stops here too; the message then shows 0.
    if (recordRet != 0 || recordings.IsEmpty()) {
        WriteLog("CHalvickDlg::ShowAIScript() Tellane_GetRecord FAIL. nRet=%d, nCount=%d", recordRet,
                 recordings.GetCount());
        Inform(StringFormat("레코딩 정보를 불러올 수 없습니다.(%d)", recordRet));
        return;
    }
    // The index is 0-based: with two recordings, 1 passes (2 < 2 is false) and 2 is refused (2 <
    // 3).
    if (nIndex < 0 || recordings.GetCount() < nIndex + 1) {
        WriteLog("CHalvickDlg::ShowAIScript() nCount=%d, nIndex=%d", recordings.GetCount(), nIndex);
        Inform(StringFormat("%d번 스크립트를 불러올 수 없습니다.", nIndex));
        return;
    }

    // No line found: no recording permission.
    const CUserPhone_Info_Data *line = m_deps.userPhoneInfo ? m_deps.userPhoneInfo(AIScriptUserLine(call)) : nullptr;
    // The fields are built under the number asked for, whatever number the fetch left in the
    // record.
    call.m_llCallLogNo = llCallLogNo;
    const AIScriptWindowFields fields =
        MakeAIScriptFields(call, recordings, nIndex, bAiMemo, line ? line->nRecordPermission : 0);
    window.AIScript_Open(fields);
}

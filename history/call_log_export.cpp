/*
 * Turns call records into spreadsheet rows of ten text columns, with numeric codes replaced by
 * Korean labels. CallLogExportRows makes the rows of one call, asks for its recordings only when
 * the record flag is 1 or 2, and hands each row to a sink that can stop the work by returning
 * false. BuildCallLogExport runs it over a whole list and collects the rows in memory under the
 * common head.
 */
#include "call_log_export.h"

#include "app_titles.h"
#include "record_retention.h"

#include <cstdio>

namespace {

std::string DirectionText(int nCallDirect)
{
    return nCallDirect == 1 ? "발신" : nCallDirect == 2 ? "착신" : "";
}

std::string RecordFlagText(int nRecordFlag)
{
    return nRecordFlag == 2 ? "전수" : nRecordFlag == 1 ? "부분" : "";
}

std::vector<std::string> CallColumns(const CCallLogTbData &call)
{
    // The order must match the headers in CallLogExportHead. The user's own number is the caller
    // on direction 1 and the callee on 2; any other direction leaves both number columns empty.
    // The last column is filled in later from the recordings.
    return {DirectionText(call.m_nCallDirect),
            call.m_strCallTime,
            call.m_nCallDirect == 1 ? call.m_strCallerPhone : call.m_nCallDirect == 2 ? call.m_strCalleePhone : "",
            call.m_nCallDirect == 1 ? call.m_strCalleePhone : call.m_nCallDirect == 2 ? call.m_strCallerPhone : "",
            call.m_strPeerName,
            CallKindText(call.m_nCallKind),
            CallResultText(call.m_nCallKind, call.m_nCallResult),
            std::to_string(call.m_nCallResult),
            RecordFlagText(call.m_nRecordFlag),
            ""};
}

} // namespace

std::string CallKindText(int nCallKind)
{
    switch (nCallKind) {
    case 2: return "발신전화";
    case 3: return "수신전화";
    case 4: return "부재중전화";
    case 5: return "전화실패";
    case 7: return "휴대폰전화";
    default: return {};
    }
}

std::string CallResultText(int nCallKind, int nCallResult)
{
    // The kind picks how the code is read: 406 has its own text under kind 4 but falls to the
    // default under kind 3. Kind 2 ignores the code.
    if (nCallKind == 2)
        return "발신";
    if (nCallKind == 3) {
        switch (nCallResult) {
        case 200: case 201: case 291: case 700: case 701: return "통화연결";
        case 101: return "ARS 연결";
        case 102: return "ARS 메뉴선택(문자/음성 안내)";
        case 111: return "ARS 연결 점심 안내";
        case 112: return "ARS 연결 업무외 시간 안내멘트";
        case 202: return "부재중(멘트송출)";
        case 203: return "부재중";
        case 205: return "Lumaring 응대";
        case 404: return "통화중";
        case 407: return "받지못함";
        default: return "기타";
        }
    }
    if (nCallKind == 4) {
        switch (nCallResult) {
        case 202: return "부재중(멘트송출)";
        case 203: return "부재중";
        case 204: return "통화차단";
        case 404: return "통화중";
        case 405: case 407: return "받지못함";
        case 406: return "연결실패";
        case 421: return "Lumaring 응대";
        default: return "기타";
        }
    }
    return {};
}

std::string RecordingDurationText(const std::string &strBegin, const std::string &strEnd)
{
    const std::optional<long long> begin = LocalTimeSeconds(strBegin);
    const std::optional<long long> end = LocalTimeSeconds(strEnd);
    if (!begin || !end || *end < *begin)
        return {};
    // Hours are not wrapped into days: 3725 seconds give 01:02:05, and 90000 give 25:00:00.
    const long long d = *end - *begin;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", d / 3600, (d / 60) % 60, d % 60);
    return buf;
}

ExportTableRows CallLogExportHead()
{
    ExportTableRows out;
    out.strSheetName = kCallLogSheetName;
    out.headers = {"발/착신", "통화일시", "내번호", "상대방번호", "성명", "통화구분", "연결결과", "연결결과값",
                   "레코딩(부분/전수)", "레코딩 시간(시:분:초)"};
    out.columnWidths = {10, 20, 15, 15, 15, 15, 15, 15, 0, 0};
    return out;
}

bool CallLogExportRows(const CCallLogTbData &call, const RecordingsOfCall &recordings, const ExportRowSink &sink)
{
    std::vector<std::string> row = CallColumns(call);
    if (call.m_nRecordFlag == 2) {
        CRecordLogTbDataList list;
        recordings(call.m_llCallLogNo, list);
        // Only the recording with id 0 supplies the duration; without one the call still gets its
        // row, with that column empty.
        for (const auto &rec : list.m_listData) {
            if (rec->m_nRecordingId == 0) {
                row[9] = RecordingDurationText(rec->m_strBeginTime, rec->m_strEndTime);
                break;
            }
        }
    } else if (call.m_nRecordFlag == 1) {
        CRecordLogTbDataList list;
        recordings(call.m_llCallLogNo, list);
        for (const auto &rec : list.m_listData) {
            // Each partial recording gets its own copy of the call's columns, so three recordings
            // make three rows that differ only in duration.
            std::vector<std::string> part = row;
            part[9] = RecordingDurationText(rec->m_strBeginTime, rec->m_strEndTime);
            if (!sink(part))
                return false;
        }
        // With no recordings found, control falls through to the single row below, so the call is
        // not lost from the sheet.
        if (!list.m_listData.empty())
            return true;
    }
    return sink(row);
}

ExportTableRows BuildCallLogExport(const CCallLogTbDataList &calls, const RecordingsOfCall &recordings)
{
    ExportTableRows out = CallLogExportHead();
    for (const auto &call : calls.m_listData) {
        CallLogExportRows(*call, recordings, [&out](const std::vector<std::string> &row) {
            out.rows.push_back(row);
            return true;
        });
    }
    return out;
}

std::string CallLogExportFileName(int nYear, int nMonth, int nDay)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s - 통화내역(%04d-%02d-%02d).xlsx", kProductTitle, nYear, nMonth, nDay);
    return buf;
}

/*
 * Holds the state behind one transcript window and answers what its pages ask for, reading and
 * storing through an IAIScriptSource. Open and the moves change m_fields and then call Refresh,
 * which reads the neighbouring calls and the transcript again; ChoosePage and the JSON builders
 * work from what that left. RecordFileJson has to hand over the sound before RecordToSave returns
 * a record. Corrections are checked against the transcript lines held here before they go to the
 * source.
 */
#include "ai_script_core.h"

#include "BoundedJson.h"
#include "cid_time.h"
#include "daily_log.h"
#include "record_file_names.h"
#include "transcript_fields.h"
#include "web_text.h"

#include <json/json.h>

#include <ctime>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace {

std::string JsonText(const Json::Value &value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

// Seconds of a "YYYY-MM-DD hh:mm:ss" text counted as UTC (only differences
// are used); -1 when it is no such time.
long long TimeSeconds(const std::string &text)
{
    std::tm tm{};
    if (text.size() < 19 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec) != 6)
        return -1;
    // tm counts years from 1900 and months from 0, so 2024-01 becomes 124 and 0.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // timegm, unlike mktime, keeps the local time zone and its daylight saving out of the
    // difference.
    return static_cast<long long>(timegm(&tm));
}

} // namespace

std::string AIScriptRecordTitle(const CRecordLogTbData &record)
{
    const long long begin = TimeSeconds(record.m_strBeginTime), end = TimeSeconds(record.m_strEndTime);
    // A time that does not parse, or an end before the begin, gives length 0. From 10:00:00 to
    // 10:02:05 is 125 seconds, shown as 2분 5초.
    const long long length = begin >= 0 && end >= begin ? end - begin : 0;
    return StringFormat("%s(%d분 %d초)", FormatCidTime(record.m_strBeginTime).c_str(), static_cast<int>(length / 60),
                        static_cast<int>(length % 60));
}

void CAIScriptCore::Open(const AIScriptWindowFields &fields)
{
    m_fields = fields;
    Refresh();
}

void CAIScriptCore::Refresh()
{
    m_script.RemoveAll();
    // The page has no sound for the new transcript yet, so RecordToSave answers null until
    // RecordFileJson has run again.
    m_shownRecord.reset();
    // The list carries its own request: GetRecordText learns from these two values which
    // transcript to read, so they are set before the call.
    m_script.m_llCallLogNo = m_fields.llCallLogNo;
    m_script.m_nRecordingId = m_fields.nIndex;
    // The result of GetPrevNext is not looked at; starting from -1 means a lookup that writes
    // nothing leaves no neighbours.
    m_llPrevCallLogNo = m_llNextCallLogNo = -1;
    m_source.GetPrevNext(m_fields.llCallLogNo, &m_llPrevCallLogNo, &m_llNextCallLogNo);
    // The detail code, not the return value, decides the page. If the source never fills it in, -1
    // stays and ChoosePage shows its error text with (-1).
    int detail = -1;
    m_source.GetRecordText(m_script, &detail);
    m_nGetRecordTextResult = detail;
    m_log.WriteF("CAIScriptDlg::RefreshScriptData() llCallLogNo=%lld, nIndex=%d, nResult=%d, nCount=%d",
                 static_cast<long long>(m_fields.llCallLogNo), m_fields.nIndex, m_nGetRecordTextResult,
                 m_script.GetCount());
}

AIScriptPage CAIScriptCore::ChoosePage() const
{
    switch (m_nGetRecordTextResult) {
    case 200: return {kAIScriptPageTranscript, {}};
    case 201: return {kAIScriptPageConverting, {}};
    case 301: return {0, "AI레코딩/메모 보기 권한이 없습니다. 관리자에게 문의하시기 바랍니다."};
    default:
        return {0, StringFormat("AI레코딩/메모를 불러오던 중에 오류가 발생하였습니다.(%d)", m_nGetRecordTextResult)};
    }
}

std::string CAIScriptCore::InfoJson() const
{
    Json::Value info;
    info["userPhoneNo"] = m_fields.strUserPhone;
    info["peerPhoneNo"] = m_fields.strPeerPhone;
    info["date"] = m_fields.strCallTime;
    return JsonText(info);
}

std::string CAIScriptCore::ScriptJson() const
{
    Json::Value root;
    // Created as an array up front, so that an empty transcript gives "items": [] and not null.
    Json::Value &items = root["items"] = Json::Value(Json::arrayValue);
    for (const auto &line : m_script.m_listData) {
        Json::Value item;
        item["type"] = line->m_nType;
        item["sTime"] = line->m_nStartTime;
        item["eTime"] = line->m_nEndTime;
        // The page shows texts as text: line breaks stay line breaks.
        item["script"] = BrToLineBreaks(line->m_strScript);
        if (!line->m_strModifyDate.empty())
            item["modTime"] = line->m_strModifyDate;
        items.append(item);
    }
    // The condition groups as (nCallKind == 2 || bAiMemo) ? 1 : 0. ScriptSaveText uses the same
    // test to tell which line type is the user's.
    root["callKind"] = m_fields.nCallKind == 2 || m_fields.bAiMemo ? 1 : 0;
    return JsonText(root);
}

bool CAIScriptCore::PrevEnabled() const
{
    // Matches the order in MoveToPrev: an earlier recording of this call or a previous call is
    // enough.
    return m_llPrevCallLogNo >= 0 || m_fields.nIndex > 0;
}

bool CAIScriptCore::NextEnabled() const
{
    return m_llNextCallLogNo >= 0 || m_fields.nIndex < m_fields.nLastIndex;
}

std::string CAIScriptCore::RecordFileJson(const AIScriptSoundHandOff &handOff)
{
    // The player follows the recording the transcript shows.
    CRecordLogTbDataList records;
    // The opener's record is the fallback, kept when the list cannot be read or no longer reaches
    // nIndex.
    CRecordLogTbData record = m_fields.record;
    if (m_source.GetRecords(m_fields.llCallLogNo, records) == 0 && m_fields.nIndex >= 0 &&
        m_fields.nIndex < records.GetCount())
        record = **std::next(records.m_listData.begin(), m_fields.nIndex);
    const std::optional<AIScriptSoundSource> sound = handOff(m_fields.llCallLogNo, record.m_nRecordingId);
    if (!sound)
        return {};
    // Set only once the sound has been handed over, so a recording without sound cannot be named
    // for saving.
    m_shownRecord = record;
    Json::Value file;
    file["title"] = AIScriptRecordTitle(record);
    file["b64src"] = sound->strAddress;
    file["b64pieces"] = static_cast<Json::UInt64>(sound->nPieces);
    file["contentType"] = "audio/mpeg";
    file["index"] = m_fields.nIndex;
    file["recordPermission"] = m_fields.nRecordPermission;
    return JsonText(file);
}

const CRecordLogTbData *CAIScriptCore::RecordToSave(int nIndex) const
{
    // The pointer leads into m_shownRecord and must not be kept past the next Refresh, which
    // resets it.
    return m_shownRecord && nIndex == m_fields.nIndex ? &*m_shownRecord : nullptr;
}

std::string CAIScriptCore::RecordSaveFileName(const CRecordLogTbData &record) const
{
    return RecordRowFileName(m_fields.strUserPhone, m_fields.strPeerPhone, AIScriptRecordTitle(record),
                             m_fields.nIndex);
}

AIScriptMove CAIScriptCore::MoveToNext()
{
    // The recordings of this call come first. With nLastIndex 2, index 1 moves to 2, and from 2
    // the window goes on to recording 0 of the next call.
    if (m_fields.nIndex < m_fields.nLastIndex) {
        ++m_fields.nIndex;
        Refresh();
        return {};
    }
    if (m_llNextCallLogNo < 0)
        return {AIScriptMove::Kind::NoMore, "AI레코딩/메모 다음 내역이 없습니다."};
    return MoveToCall(m_llNextCallLogNo, false);
}

AIScriptMove CAIScriptCore::MoveToPrev()
{
    if (m_fields.nIndex > 0) {
        --m_fields.nIndex;
        Refresh();
        return {};
    }
    if (m_llPrevCallLogNo < 0)
        return {AIScriptMove::Kind::NoMore, "AI레코딩/메모 이전 내역이 없습니다."};
    // Going back enters the earlier call at its last recording, so that stepping back and forth
    // passes the recordings in one order.
    return MoveToCall(m_llPrevCallLogNo, true);
}

// m_fields is replaced only after both reads have succeeded; on a failure the core still describes
// the recording shown before. The number is taken by value, as Refresh overwrites the neighbour
// members it comes from.
AIScriptMove CAIScriptCore::MoveToCall(int64_t llCallLogNo, bool toLast)
{
    CCallLogTbData call;
    const int callRet = m_source.GetCall(llCallLogNo, call);
    if (callRet != 0)
        return {AIScriptMove::Kind::Failed, StringFormat("통화 정보를 불러올 수 없습니다.(%d)", callRet)};
    CRecordLogTbDataList records;
    const int recordRet = m_source.GetRecords(llCallLogNo, records);
    // A call without recordings is a failure too, as there is no index to show; its message then
    // ends in (0).
    if (recordRet != 0 || records.IsEmpty())
        return {AIScriptMove::Kind::Failed, StringFormat("레코딩 정보를 불러올 수 없습니다.(%d)", recordRet)};
    call.m_llCallLogNo = llCallLogNo;
    const int index = toLast ? records.GetCount() - 1 : 0;
    m_fields = MakeAIScriptFields(call, records, index, call.m_nAiMemo == 1 ? 1 : 0,
                                  m_source.RecordPermissionOf(AIScriptUserLine(call)));
    Refresh();
    return {};
}

int CAIScriptCore::SaveModifyScript(const std::string &json)
{
    // The page's corrections: one text per shown line at most. The bound
    // is the bridge's, so that the parsed array (tens of bytes per element)
    // stays within a few megabytes.
    JsonReadRules rules;
    rules.maxBytes = kAIScriptCorrectionsMaxBytes;
    rules.maxDepth = 8;
    rules.dialect = JsonDialect::Lenient;
    const std::optional<Json::Value> read = ReadBoundedJson(json, rules);
    if (!read || !read->isArray())
        return -1;
    // Only lines the window shows can be corrected; a line given twice
    // keeps its last text, as storing both one after the other would.
    std::map<int, std::string> texts;
    for (const Json::Value &element : *read) {
        // The object test has to come first, since looking up a member by name in another kind of
        // JSON value is an error in jsoncpp. Unusable elements are skipped and the rest still
        // count.
        if (!element.isObject() || !element["i"].isInt() || !element["text"].isString())
            continue;
        const int i = element["i"].asInt();
        if (i < 0 || i >= m_script.GetCount())
            continue;
        texts[i] = element["text"].asString();
    }
    CScriptTbDataList edits;
    edits.m_llCallLogNo = m_fields.llCallLogNo;
    // The recording is named by its index within the call, as in Refresh, so corrections are
    // stored under the key the transcript was read with.
    edits.m_nRecordingId = m_fields.nIndex;
    for (auto &[i, text] : texts) {
        CScriptTbData line;
        line.m_nScriptNo = i;
        line.m_strScript = std::move(text);
        edits.AddTail_Copy(&line);
    }
    // An array without a usable line is not an error: 0 is returned and nothing is stored.
    if (edits.IsEmpty())
        return 0;
    const int ret = m_source.SaveCorrections(edits);
    m_log.WriteF("CAIScriptDlg::SaveModifyScript() nCount=%d, nRet=%d", edits.GetCount(), ret);
    return ret < 0 ? -1 : edits.GetCount();
}

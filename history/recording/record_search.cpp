/*
 * Prepares the recording search's inputs and runs the search. The line list, text counter, text
 * limit and end date range serve the filters, and RunRecordSearch queries the calls by line,
 * number, days and memo. When a script text is given, it then narrows that list to the calls whose
 * transcripts match.
 */
#include "record_search.h"

#include "text_util.h"

#include <set>

namespace {

bool HasRecordService(int nType) { return nType == 2000 || nType == 4000 || nType == 6000 || nType == 16000; }

// Whether the byte starts a character (ASCII or a UTF-8 lead).
bool StartsCharacter(unsigned char c) { return (c & 0xC0) != 0x80; }

} // namespace

std::vector<std::string> RecordSearchLineItems(const std::vector<RecordingLine> &lines)
{
    // The entry for all lines comes first, which is why HasSearchableLine needs at least two
    // entries.
    std::vector<std::string> items{kAllLinesItem};
    for (const RecordingLine &line : lines) {
        if (HasRecordService(line.nRecordSvcType))
            items.push_back(" " + FormatPhoneNumber(GetDigitsOnly(line.strUserPhone)));
    }
    return items;
}

bool HasSearchableLine(const std::vector<std::string> &items) { return items.size() >= 2; }

std::string SearchCounterText(const std::string &text)
{
    int n = 0;
    for (const char c : text)
        n += StartsCharacter(static_cast<unsigned char>(c)) ? 1 : 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%d", n, kSearchTextLimit);
    return buf;
}

std::string LimitSearchText(const std::string &text)
{
    int n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only bytes that start a character are counted, and the cut falls just before the first
        // character over the limit, so a Korean letter of three bytes is never split.
        if (StartsCharacter(static_cast<unsigned char>(text[i])) && ++n > kSearchTextLimit)
            return text.substr(0, i);
    }
    return text;
}

EndDateRange EndRangeForStart(std::time_t tStart, std::time_t tNow)
{
    EndDateRange range;
    range.tMin = tStart;
    // The range ends 31 days (31 * 86400 seconds) after the start or now, whichever is earlier: a
    // start ten days ago gives now.
    range.tMax = std::min<std::time_t>(tStart + 2678400, tNow);
    range.tValue = tStart + 86400;
    return range;
}

std::unique_ptr<CCallLogTbDataList> RunRecordSearch(IRecordingService &svc, const RecordSearchFilters &filters)
{
    auto result = std::make_unique<CCallLogTbDataList>();
    const std::string line = GetDigitsOnly(filters.strLineText);
    const std::string number = GetDigitsOnly(filters.strNumber);
    // The times added to the days make both the first and the last day count in full.
    if (svc.SearchRecordedCalls(line, number, filters.strFromDay + " 00:00:00.000", filters.strToDay + " 23:59:59.999",
                                filters.strMemo, *result) < 0) {
        svc.WriteLog("레코딩 검색 조회 실패");
        return std::make_unique<CCallLogTbDataList>();
    }
    if (filters.strScript.empty())
        return result;

    std::vector<std::string> searchLines;
    // A line text without digits means every line, and then only lines whose nAiRecord is not 0
    // are asked for transcripts.
    if (line.empty()) {
        for (const RecordingLine &l : svc.Lines()) {
            if (l.nAiRecord != 0)
                searchLines.push_back(GetDigitsOnly(l.strUserPhone));
        }
    } else {
        searchLines.push_back(line);
    }
    // A set, since the same call may be found through more than one line.
    std::set<int64_t> matches;
    for (const std::string &searchLine : searchLines) {
        CCallLogTbDataList found;
        if (svc.FindRecordText(filters.strFromDay, filters.strToDay, number, searchLine, filters.strScript, found) !=
            0)
            continue;
        for (const auto &call : found.m_listData) {
            if (call->m_bIsRecordFile != 0 && call->m_nAiRecord == 1 && call->m_nAiMemo == 0)
                matches.insert(call->m_llCallLogNo);
        }
    }
    // Keeps the first query's entries and their order; transcript matches outside it are not
    // added.
    result->m_listData.remove_if([&](const auto &call) { return !matches.count(call->m_llCallLogNo); });
    return result;
}

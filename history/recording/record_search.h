// The recording search's decisions: the line choices, the counters of the
// two text filters, the end date's range, and the search itself, which
// builds its result apart so that the shown rows keep their records until
// the new ones replace them.
#pragma once

#include "IRecordingService.h"

#include <ctime>
#include <memory>
#include <string>
#include <vector>

inline constexpr char kAllLinesItem[] = " 전체 회선";
inline constexpr int kSearchTextLimit = 20;

// " 전체 회선" and " <line>" for every line with a recording service, in
// the order of the lines; only " 전체 회선" when none has one.
std::vector<std::string> RecordSearchLineItems(const std::vector<RecordingLine> &lines);
bool HasSearchableLine(const std::vector<std::string> &items);

// "%02d/20": characters, a Korean syllable counting one.
std::string SearchCounterText(const std::string &text);
// The text cut to the limit's characters.
std::string LimitSearchText(const std::string &text);

// After a new start date: the end picker's range [start, min(start+31 days,
// now)] and the end date start+1 day.
struct EndDateRange {
    std::time_t tMin = 0;
    std::time_t tMax = 0;
    std::time_t tValue = 0;
};
EndDateRange EndRangeForStart(std::time_t tStart, std::time_t tNow);

struct RecordSearchFilters {
    std::string strLineText; // the combo's text
    std::string strNumber;   // the number edit's text (not its placeholder)
    std::string strFromDay;  // "YYYY-MM-DD"
    std::string strToDay;
    std::string strMemo;
    std::string strScript;
};

// The calls found, newest first; an empty list for none or a failed query.
std::unique_ptr<CCallLogTbDataList> RunRecordSearch(IRecordingService &svc, const RecordSearchFilters &filters);

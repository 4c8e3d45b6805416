// How a recording is named to the user and on disk: its label with the
// weekday and length, and the file stem made of the two numbers, the begin
// time's digits and the recording's position in its call.
#pragma once

#include "call_records.h"

#include <cstdint>
#include <optional>
#include <string>

class CDayOfWeekText;

// End minus begin in seconds, both read as local date-times
// ("YYYY-MM-DD HH:MM:SS"); nullopt when either cannot be read as a time of
// 1970 or later.
std::optional<int64_t> RecordLengthSeconds(const std::string &strBegin, const std::string &strEnd);

// "2024-03-05(화) 14:22:10(2분 42초)". A recording whose times cannot be
// read keeps its begin time with "(알 수 없음)", so the row never shows a
// made-up length.
std::string RecordLabel(CDayOfWeekText &days, const CRecordLogTbData &rec);

// The label of a call that has no recording left: "<call time(w)>(알 수 없음)".
std::string UnknownRecordLabel(CDayOfWeekText &days, const std::string &strCallTime);

// "<own>-<peer>-<14 digits of the begin time>-<i>" with only safe characters.
std::string RecordFileStem(const std::string &strOwn, const std::string &strPeer, const std::string &strBegin, int i);

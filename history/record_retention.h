// How long a line's recording plan keeps a recording, and whether a call's
// recording is still within it. The row's mark and the play command have
// tables of their own: the play allows three days more per 90, so a row may
// be marked past retention and still play (the service keeps the recording
// that long).
#pragma once

#include <chrono>
#include <optional>
#include <string>

// Hours a plan keeps its recordings (2000: 90 days, 4000: 180, 6000: 360,
// 16000: 1080); none for a plan without a limit.
std::optional<int> RecordRetentionHours(int nRecordSvcType);

// Hours within which the play command plays a plan's recordings (2000: 93
// days, 4000: 186, 6000: 372, 16000: 1116); none for a plan without a limit.
std::optional<int> RecordPlayHours(int nRecordSvcType);

// Seconds since the epoch of a local time "YYYY-MM-DD HH:MM:SS"; none when the
// text is not a valid time.
std::optional<long long> LocalTimeSeconds(const std::string &strLocalTime);

// Whole hours from a local time "YYYY-MM-DD HH:MM:SS" to now, truncated;
// none when the text is not a valid time.
std::optional<long long> HoursSince(const std::string &strLocalTime, std::chrono::system_clock::time_point now);

// Values of a row's recording mark.
inline constexpr int kRecordFileNone = -1;
inline constexpr int kRecordFileExpired = 0;
inline constexpr int kRecordFilePlayable = 1;

// The mark of a recorded call on a line of the plan. A call time that cannot
// be read cannot be judged here: the recording is offered and the service
// answers for it.
int RecordFileState(int nRecordSvcType, const std::string &strCallTime, std::chrono::system_clock::time_point now);

// Whether the play command plays a recorded call on a line of the plan:
// kRecordFilePlayable, or kRecordFileExpired past the play's own limit. A call
// time that cannot be read is left to the service, as for the mark.
int RecordPlayState(int nRecordSvcType, const std::string &strCallTime, std::chrono::system_clock::time_point now);

// The record buttons of a call row: start (state 0) and stop (state 1) the
// recording of a live call, and what the control's answer makes of the row,
// the caller-identification popup and the user's box.
#pragma once

#include <string>

inline constexpr int kRecordResultDone = 200;
inline constexpr int kRecordResultNoCapacity = 4004;

// Whether a press acts: start only from state 0, stop only from state 1.
bool RecordPressActs(bool bStart, int nRecordState);

struct RecordPressOutcome {
    int nListState = -1;  // new state of the row; -1 unchanged
    int nPopupState = -1; // new record button of the popup; -1 unchanged
    std::string strBox;   // information box; "" none
};

RecordPressOutcome RecordPressResult(bool bStart, int nResult);

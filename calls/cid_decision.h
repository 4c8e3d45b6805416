// The native popup's decisions for one call event: which popups of the call
// close first, whether the call's history row is consulted, and the display
// state, title index and auto-close time the popup takes.
#pragma once

#include <optional>
#include <vector>

#include "cid_types.h"

enum class CidPreAction {
    GoOn,    // show the popup
    RowTest, // show it only when the stored call was recorded, or will be ended
    Stop,    // no popup change after the closes
};

// One close: the native popups of that kind with the event's numbers whose
// current result is the one given.
struct CidClose {
    int nKind = 0;
    int nResult = 0;
    bool operator==(const CidClose &) const = default;
};

struct CidPreCheck {
    std::vector<CidClose> closes;
    CidPreAction action = CidPreAction::GoOn;
};

CidPreCheck DecideCidPreCheck(int nCidKind, int nCallResult, bool bIsCallForceEnd);

// The row test: a stored call (number above 0) that is not being recorded
// and will not be ended automatically gets no popup.
bool CidRowTestStops(int64_t llStoredLogNo, int nStoredRecordFlag, bool bIsCallForceEnd);

struct CidDisplayDecision {
    int nDisplayState = 0;
    int nTitleIndex = 0;
    int nAutoCloseSec = 0; // 0: stays until closed
    std::vector<CidClose> closes;
};

// line: the callee's line, when the callee is one of the user's lines; a
// number that is none of them uses no line's state.
CidDisplayDecision DecideCidDisplay(int nCidKind, int nCallResult, const std::optional<CidLineInfo> &line,
                                    int nCidPopupTime, int nCidAutoClose);

// The auto-close time of a received-message popup.
int CidSmsAutoCloseSec(int nCidPopupTime, int nCidAutoClose);

// Whether an expired auto-close time closes the popup: a connected call stays.
bool CidAutoCloseCloses(int nCallResult);

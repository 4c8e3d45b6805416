/*
 * Decides from a call event's kind and result what happens to the native popups. DecideCidPreCheck
 * names the earlier popups to close and says whether to show, stop or consult the stored row,
 * which CidRowTestStops then judges. DecideCidDisplay gives the display state, title, auto-close
 * time and further closes. The functions keep no state and close nothing themselves; the caller
 * carries out the result.
 */
#include "cid_decision.h"

CidPreCheck DecideCidPreCheck(int nCidKind, int nCallResult, bool bIsCallForceEnd)
{
    // Starts as "go on, close nothing", which is what unlisted results of a received call and the
    // kinds not handled below get.
    CidPreCheck d;
    if (nCidKind == CIDKIND_CALL_RECV) {
        switch (nCallResult) {
        case 421:
            // Each pair is a popup kind and its current result, so this closes a popup of kind 1
            // whether it shows 201, 200 or 291.
            d.closes = {{1, 201}, {1, 200}, {1, 291}};
            d.action = CidPreAction::Stop;
            break;
        case 291:
            d.closes = {{1, 201}, {1, 200}};
            d.action = CidPreAction::RowTest;
            break;
        case 200:
            d.action = CidPreAction::RowTest;
            break;
        default:
            break;
        }
        return d;
    }
    if (nCidKind == CIDKIND_CALL_SEND) {
        switch (nCallResult) {
        case 201:
            break;
        case 200:
            d.closes = {{11, 201}};
            break;
        case 291:
            d.closes = {{11, 201}, {11, 200}};
            break;
        default:
            // Any other result ends the outgoing call's popups; the early return keeps the
            // assignment after the switch from replacing Stop.
            d.closes = {{11, 201}, {11, 200}};
            d.action = CidPreAction::Stop;
            return d;
        }
        // With an automatic end ahead the row need not be read, since CidRowTestStops would not
        // stop the popup anyway.
        d.action = bIsCallForceEnd ? CidPreAction::GoOn : CidPreAction::RowTest;
    }
    return d;
}

bool CidRowTestStops(int64_t llStoredLogNo, int nStoredRecordFlag, bool bIsCallForceEnd)
{
    // Without a stored call (number 0) the popup is not stopped. A stored call with record flag 0
    // and no automatic end is.
    return llStoredLogNo > 0 && nStoredRecordFlag == 0 && !bIsCallForceEnd;
}

int CidSmsAutoCloseSec(int nCidPopupTime, int nCidAutoClose)
{
    // Only setting 2 closes the popup by time; other settings give 0, which keeps it open.
    return nCidAutoClose == 2 ? nCidPopupTime : 0;
}

CidDisplayDecision DecideCidDisplay(int nCidKind, int nCallResult, const std::optional<CidLineInfo> &line,
                                    int nCidPopupTime, int nCidAutoClose)
{
    CidDisplayDecision d;
    const std::vector<CidClose> ringingCloses{{1, 101}, {1, 102}, {1, 201}};
    if (nCidKind == CIDKIND_CALL_RECV) {
        switch (nCallResult) {
        case 201:
            d.nDisplayState = (line && line->nUserPhoneState == 1) ? 8 : 0;
            d.nAutoCloseSec = nCidPopupTime;
            return d;
        case 200:
            d.nDisplayState = 1;
            return d;
        case 291:
            d.nDisplayState = 2;
            d.nAutoCloseSec = nCidPopupTime;
            return d;
        case 101:
            d.nDisplayState = 7;
            return d;
        case 102:
            d.nDisplayState = 7;
            d.nAutoCloseSec = nCidPopupTime;
            return d;
        // The cases above return with their own times. Those from here on, and unlisted results,
        // break to the shared ending, which takes the message popup's auto-close time and closes
        // the ringing popups.
        case 202:
        case 203:
            d.nDisplayState = 3;
            d.nTitleIndex = 1;
            break;
        case 404:
            d.nDisplayState = 4;
            d.nTitleIndex = 2;
            break;
        case 405:
        case 407:
            d.nDisplayState = 3;
            d.nTitleIndex = 3;
            break;
        default:
            break;
        }
        d.nAutoCloseSec = CidSmsAutoCloseSec(nCidPopupTime, nCidAutoClose);
        d.closes = ringingCloses;
        return d;
    }
    if (nCidKind == CIDKIND_CALL_SEND) {
        d.nTitleIndex = 5;
        switch (nCallResult) {
        case 201:
            d.nDisplayState = 9;
            d.nAutoCloseSec = nCidPopupTime;
            break;
        case 200:
            d.nDisplayState = 10;
            break;
        case 291:
            d.nDisplayState = 11;
            d.nAutoCloseSec = nCidPopupTime;
            break;
        default:
            // Takes back the title set before the switch, so an unlisted result returns the
            // defaults.
            d.nTitleIndex = 0;
            break;
        }
        return d;
    }
    if ((nCidKind == CIDKIND_AIMEMO || nCidKind == CIDKIND_AIMEMO_SYNC) && nCallResult == 209) {
        d.nDisplayState = 6;
        d.nTitleIndex = 6;
        d.nAutoCloseSec = nCidPopupTime;
        d.closes = {{1, 102}, {1, 201}};
    }
    return d;
}

bool CidAutoCloseCloses(int nCallResult)
{
    return nCallResult != 200;
}

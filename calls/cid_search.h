// Which existing popup an event lands on (update search) and which earlier
// popup a new one covers in the overlapping display mode (placement search).
#pragma once

#include <string>

struct CidPopupKey {
    int nCidKind = 0;
    std::string strCallerPhone;
    std::string strCalleePhone;
    int nCallResult = 0;
};

// The native popup's update search: event kinds 1 and 11 match the same
// kind and numbers with the same result or a same-call pair; 2 matches a
// message popup of the same numbers; 41 an AI-memo popup (kind 4) of the same
// numbers; any other kind never matches. HTML popups have their own
// same-call pairs.
bool CidMatchesForUpdate(const CidPopupKey &popup, const CidPopupKey &event, bool html = false);

// The placement search of both popup classes; numbers are not compared.
bool CidMatchesForPlacement(const CidPopupKey &earlier, const CidPopupKey &placed);

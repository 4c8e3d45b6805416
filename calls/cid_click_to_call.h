// The caller popups' road to click-to-call: the page's call button asks
// for a call from the user's caller number to the peer.
#pragma once

#include <string>

class CDailyLog;

// Logs the request; click-to-call itself is reached from here once the
// main window's CallStart is joined to the popups.
void CidRequestClickToCall(CDailyLog &log, const std::string &strCallerPhone, const std::string &strPeerPhone);

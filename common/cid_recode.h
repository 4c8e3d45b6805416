// The recording details in a call event's JSON text.
#pragma once

#include <string>

struct CidRecode {
    std::string strCallId;
    int nFlag = 0;
    int nUsed = 0;
    // The text held a "recode" object (its members may still be missing).
    bool bPresent = false;
};

// The object "recode" of the event text: "call_id", "flag", "used". A text
// that does not parse, or has no such object or members of other kinds,
// leaves the defaults.
CidRecode ParseCidRecode(const std::string &strEventData);

// The recording page's transcript files: named after the call (its time,
// both numbers in display form, the recording's place from 1), the other
// party named as the page's row names it, and written over an earlier file
// of the same name, so that saving the call again gives the same files.
#pragma once

#include "call_records.h"
#include "transcript_file.h"

#include <string>

struct PageTranscriptCall {
    std::string strUserPhone; // display form
    std::string strPeerPhone; // display form
    std::string strPeerInfo;  // the row's label of the other party; "" for the number
    std::string strCallTime;
    int nCallKind = 0; // 2: the user called
    int nAiMemo = 0;
};

// The page's view of the call the service returned: nCallKind is the
// page's own, which decides which number is the user's.
PageTranscriptCall PageTranscriptCallOf(const CCallLogTbData &call, int nCallKind, const std::string &strPeerInfo);

// "<call time without ':' and with '_' for blanks>_<caller>_<callee>-<n>.txt",
// only safe characters.
std::string PageTranscriptFileName(const PageTranscriptCall &call, int n);

std::string PageTranscriptFileText(const PageTranscriptCall &call, const CScriptTbDataList &script);

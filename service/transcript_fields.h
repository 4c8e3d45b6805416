// What the transcript window shows of one recording of a call, built from
// the call's detail and its recordings (the opener and the window's moves
// to another call build it alike).
#pragma once

#include "IRecordUi.h"

// recordings holds at least index + 1 records; recordPermission is the
// user's line's (0 when the line is unknown).
AIScriptWindowFields MakeAIScriptFields(const CCallLogTbData &call, const CRecordLogTbDataList &recordings, int index,
                                        int bAiMemo, int recordPermission);

// The user's line of the call (the caller of an outgoing call).
const std::string &AIScriptUserLine(const CCallLogTbData &call);

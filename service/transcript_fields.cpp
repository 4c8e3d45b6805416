/*
 * Gathers what the transcript window shows from a stored call and one of its recordings. Kind 2
 * makes the caller the user's line and the callee the peer; any other kind swaps them.
 */
#include "transcript_fields.h"

#include "bidi_isolate.h"
#include "text_util.h"

#include <iterator>

const std::string &AIScriptUserLine(const CCallLogTbData &call)
{
    return call.m_nCallKind == 2 ? call.m_strCallerPhone : call.m_strCalleePhone;
}

AIScriptWindowFields MakeAIScriptFields(const CCallLogTbData &call, const CRecordLogTbDataList &recordings, int index,
                                        int bAiMemo, int recordPermission)
{
    AIScriptWindowFields fields;
    fields.llCallLogNo = call.m_llCallLogNo;
    fields.nIndex = index;
    fields.nLastIndex = recordings.GetCount() - 1;
    // The caller must have checked that index lies from 0 to nLastIndex. The recording is copied
    // by value.
    fields.record = **std::next(recordings.m_listData.begin(), index);
    fields.bAiMemo = bAiMemo;
    const bool outgoing = call.m_nCallKind == 2;
    fields.strPeerPhone = FormatPhoneNumber(outgoing ? call.m_strCalleePhone : call.m_strCallerPhone);
    fields.strUserPhone = FormatPhoneNumber(AIScriptUserLine(call));
    fields.nRecordPermission = recordPermission;
    // Needs strPeerPhone already formatted.
    fields.strTitle = IsolatedNameWithNumber(call.m_strPeerName, fields.strPeerPhone);
    fields.nCallKind = call.m_nCallKind;
    fields.strCallTime = call.m_strCallTime;
    return fields;
}

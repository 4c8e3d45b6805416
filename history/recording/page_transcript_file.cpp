/*
 * Turns a call and its script into the name and text of a transcript file. PageTranscriptCallOf
 * sorts the two numbers into user and peer by the call kind; the other two functions use the same
 * kind to turn them back into caller and callee.
 */
#include "page_transcript_file.h"

#include "record_file_names.h"
#include "text_util.h"

namespace {

bool UserCalled(const PageTranscriptCall &call) { return call.nCallKind == 2; }

} // namespace

PageTranscriptCall PageTranscriptCallOf(const CCallLogTbData &call, int nCallKind, const std::string &strPeerInfo)
{
    const bool bOut = nCallKind == 2;
    return {FormatPhoneNumber(bOut ? call.m_strCallerPhone : call.m_strCalleePhone),
            FormatPhoneNumber(bOut ? call.m_strCalleePhone : call.m_strCallerPhone),
            strPeerInfo,
            call.m_strCallTime,
            nCallKind,
            call.m_nAiMemo};
}

std::string PageTranscriptFileName(const PageTranscriptCall &call, int n)
{
    const std::string time = FileNameTime(call.strCallTime);
    const std::string &caller = UserCalled(call) ? call.strUserPhone : call.strPeerPhone;
    const std::string &callee = UserCalled(call) ? call.strPeerPhone : call.strUserPhone;
    // The extension is added after the cleaning, so SafeFileStem sees only the stem.
    return SafeFileStem(time + "_" + caller + "_" + callee + "-" + std::to_string(n)) + ".txt";
}

std::string PageTranscriptFileText(const PageTranscriptCall &call, const CScriptTbDataList &script)
{
    const std::string &peer = call.strPeerInfo.empty() ? call.strPeerPhone : call.strPeerInfo;
    // An AI memo is spoken by the user, whichever way the call went.
    const int nUserCode = UserCalled(call) || call.nAiMemo != 0 ? 2 : 4;
    // The caller's name comes before the callee's. For an AI memo on a call the user did not make,
    // the peer still stands first although the user code is 2.
    return TranscriptText({UserCalled(call) ? call.strUserPhone : peer, UserCalled(call) ? peer : call.strUserPhone,
                           call.strCallTime, peer, nUserCode},
                          script);
}

/*
 * Builds the text and file name of a call transcript and writes it to disk as CP949. The call's
 * kind decides which side is the user, and from that follow the header, the speaker labels and the
 * speaker code. The layout step knows nothing of calls, so a caller with its own labels can use it
 * directly. Text stays UTF-8 with CRLF line ends until the two write functions convert it.
 */
#include "transcript_file.h"

#include "cp949.h"
#include "record_file_names.h"

namespace {

bool UserCalled(const TranscriptCall &call) { return call.nCallKind == 2; }

// Returns a reference into the call, which must outlive its use.
const std::string &PeerNumber(const TranscriptCall &call)
{
    return UserCalled(call) ? call.strCalleePhone : call.strCallerPhone;
}

std::string PeerLabel(const TranscriptCall &call)
{
    return call.strPeerName.empty() ? PeerNumber(call) : call.strPeerName + "(" + PeerNumber(call) + ")";
}

} // namespace

// The time is the recording's own, not the call's, and the id keeps recordings of one call apart.
std::string TranscriptFileStem(const TranscriptCall &call, const CRecordLogTbData &rec)
{
    const std::string time = FileNameTime(rec.m_strBeginTime);
    return SafeFileStem(time + "_" + call.strCallerPhone + "_" + call.strCalleePhone + "-" +
                        std::to_string(rec.m_nRecordingId));
}

std::string TranscriptText(const TranscriptLayout &layout, const CScriptTbDataList &script)
{
    std::string text = "발신번호 : " + layout.strCaller + "\n수신번호 : " + layout.strCallee + "\n통화일시 : " +
                       layout.strTime + "\n" + std::string(60, '-') + "\n";
    // The service names two speakers; any other code is read as the other
    // party, as the transcript window reads it.
    int nPrevCode = 0;
    // Needed because a first line with code 0 would equal the initial previous code and lose its
    // blank line.
    bool bFirst = true;
    for (const auto &line : script.m_listData) {
        // A blank line marks a change of code, so successive lines of one speaker stay together.
        if (bFirst || line->m_nType != nPrevCode)
            text += "\n";
        bFirst = false;
        nPrevCode = line->m_nType;
        text += (line->m_nType == layout.nUserCode ? std::string("나") : layout.strPeerLabel) + " : " +
                line->m_strScript + "\n";
    }
    std::string crlf;
    crlf.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        // Dropping each carriage return first keeps a script that already has CRLF from ending up
        // with two.
        if (c == '\r')
            continue;
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

std::string TranscriptFileText(const TranscriptCall &call, const std::string &strBeginTime,
                               const CScriptTbDataList &script)
{
    const std::string peer = PeerLabel(call);
    // When the user called, the user is the caller and speaks as code 2; otherwise the user is the
    // callee with code 4.
    return TranscriptText({UserCalled(call) ? call.strCallerPhone : peer, UserCalled(call) ? peer : call.strCalleePhone,
                           strBeginTime, peer, UserCalled(call) ? 2 : 4},
                          script);
}

NewFileResult WriteTranscriptFile(const std::filesystem::path &folder, const std::string &stem,
                                  const std::string &text)
{
    return WriteNewFile(folder, SafeFileStem(stem), ".txt", Utf8ToCp949(text));
}

// Takes a complete path, so unlike the function above it doesn't clean the name.
NewFileResult ReplaceTranscriptFile(const std::filesystem::path &path, const std::string &text)
{
    return ReplaceWholeFile(path, Utf8ToCp949(text));
}

#include "transcript_file.h"

#include "cp949.h"
#include "record_file_names.h"

namespace {

bool UserCalled(const TranscriptCall &call) { return call.nCallKind == 2; }

const std::string &PeerNumber(const TranscriptCall &call)
{
    return UserCalled(call) ? call.strCalleePhone : call.strCallerPhone;
}

std::string PeerLabel(const TranscriptCall &call)
{
    return call.strPeerName.empty() ? PeerNumber(call) : call.strPeerName + "(" + PeerNumber(call) + ")";
}

} // namespace

std::string TranscriptFileStem(const TranscriptCall &call, const CRecordLogTbData &rec)
{
    std::string time;
    for (const char c : rec.m_strBeginTime) {
        if (c != ':')
            time += c == ' ' ? '_' : c;
    }
    return SafeFileStem(time + "_" + call.strCallerPhone + "_" + call.strCalleePhone + "-" +
                        std::to_string(rec.m_nRecordingId));
}

std::string TranscriptFileText(const TranscriptCall &call, const std::string &strBeginTime,
                               const CScriptTbDataList &script)
{
    const std::string peer = PeerLabel(call);
    const std::string &caller = UserCalled(call) ? call.strCallerPhone : peer;
    const std::string &callee = UserCalled(call) ? peer : call.strCalleePhone;
    std::string text = "발신번호 : " + caller + "\n수신번호 : " + callee + "\n통화일시 : " + strBeginTime + "\n" +
                       std::string(60, '-') + "\n";
    // The service names two speakers; any other code is read as the other
    // party, as the transcript window reads it.
    const int nUserCode = UserCalled(call) ? 2 : 4;
    int nPrevCode = 0;
    bool bFirst = true;
    for (const auto &line : script.m_listData) {
        if (bFirst || line->m_nType != nPrevCode)
            text += "\n";
        bFirst = false;
        nPrevCode = line->m_nType;
        text += (line->m_nType == nUserCode ? std::string("나") : peer) + " : " + line->m_strScript + "\n";
    }
    std::string crlf;
    crlf.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

NewFileResult WriteTranscriptFile(const std::filesystem::path &folder, const std::string &stem,
                                  const std::string &text)
{
    return WriteNewFile(folder, SafeFileStem(stem), ".txt", Utf8ToCp949(text));
}

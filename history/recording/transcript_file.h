// The transcript of one recording as a text file: the layout every save
// shares (header, then the lines with an empty line at each change of
// speaker) in code page 949 with CR LF line ends, and the search's own
// names and header. The recording page names its files after the call
// (page_transcript_file.h).
#pragma once

#include "call_records.h"
#include "new_file_writer.h"

#include <filesystem>
#include <string>

struct TranscriptCall {
    std::string strCallerPhone;
    std::string strCalleePhone;
    int nCallKind = 0;       // 2: the user called
    std::string strPeerName; // "" when the peer has no name
};

// "<begin time without ':' and with '_' for blanks>_<caller>_<callee>-<recording>",
// only safe characters.
std::string TranscriptFileStem(const TranscriptCall &call, const CRecordLogTbData &rec);

// What a transcript file says around its lines.
struct TranscriptLayout {
    std::string strCaller;
    std::string strCallee;
    std::string strTime;
    std::string strPeerLabel; // names the other party's lines
    int nUserCode = 2;        // the speaker code of the user's lines ("나")
};

// A file's text in UTF-8 with "\r\n" line ends: the header (caller, callee,
// time, 60 dashes), then every line, an empty line before the first and at
// each change of speaker.
std::string TranscriptText(const TranscriptLayout &layout, const CScriptTbDataList &script);

// The search's file text: the call's numbers, the recording's begin time.
std::string TranscriptFileText(const TranscriptCall &call, const std::string &strBeginTime,
                               const CScriptTbDataList &script);

// Writes the text as CP949 under the first free name of the stem's series.
NewFileResult WriteTranscriptFile(const std::filesystem::path &folder, const std::string &stem,
                                  const std::string &text);
// Writes the text as CP949 under path, replacing a file of that name once
// the new one is whole.
NewFileResult ReplaceTranscriptFile(const std::filesystem::path &path, const std::string &text);

// The transcript of one recording as a text file, one layout for every
// save: its name, its text (header, then the lines with an empty line at
// each change of speaker) and the file itself in code page 949 with CR LF
// line ends.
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

// The file's text in UTF-8 with "\r\n" line ends.
std::string TranscriptFileText(const TranscriptCall &call, const std::string &strBeginTime,
                               const CScriptTbDataList &script);

// Writes the text as CP949 under the first free name of the stem's series.
NewFileResult WriteTranscriptFile(const std::filesystem::path &folder, const std::string &stem,
                                  const std::string &text);

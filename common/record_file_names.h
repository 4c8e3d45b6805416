// File names made of service data: only characters that are safe in a name
// of the chosen folder, a bounded length, and the first free name of the
// "<stem> (n)<ext>" series, so that no file is ever overwritten.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

inline constexpr std::size_t kMaxFileStemBytes = 120;

// Keeps ASCII letters and digits, "-", "_", ".", "(", ")" and blanks and the
// whole UTF-8 sequences of other letters (Korean names); everything else,
// "/" and control bytes above all, becomes "_". Leading dots are dropped so
// a name can never be "." or ".." or hidden; capped at kMaxFileStemBytes
// without cutting a character in two. Never empty.
std::string SafeFileStem(const std::string &text);

// folder/stem+ext, or folder/"stem (n)"+ext with the smallest n >= 1 when
// that name is taken.
std::filesystem::path FreeFilePath(const std::filesystem::path &folder, const std::string &stem,
                                   const std::string &ext);

// The name a row of the recording page offers for its recording: the
// user's digits, the peer's digits, the first 14 digits of the row's label
// (the begin date and time) and the row's index, joined by "-", and ".mp3".
std::string RecordRowFileName(const std::string &strUserPhone, const std::string &strPeerPhone,
                              const std::string &strLabel, int nIndex);

// A date and time as file names take it: every ":" left out, every blank
// made "_" ("2024-01-15 10:20:30" gives "2024-01-15_102030").
std::string FileNameTime(const std::string &strTime);

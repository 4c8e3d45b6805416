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

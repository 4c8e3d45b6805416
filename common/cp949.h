// Byte lengths and cuts as the code page 949 counts them, and conversion at
// the boundaries whose format fixes CP949 (exported files, encrypted backups,
// fixed-size records). Program text is UTF-8 everywhere else.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Bytes the text takes in CP949: one for ASCII, two for every other
// character (every non-ASCII character CP949 holds is a double-byte one;
// characters it cannot hold count two as well, as a conservative bound).
size_t Cp949ByteLength(std::string_view utf8);

// The longest prefix of the text that fits into maxBytes CP949 bytes; never
// splits a character.
std::string Cp949Cut(std::string_view utf8, size_t maxBytes);

// Conversions through iconv. Characters CP949 cannot hold become '?' on the
// way out; a byte sequence that is not valid CP949 gives nullopt on the way in.
std::string Utf8ToCp949(std::string_view utf8);
std::optional<std::string> Cp949ToUtf8(std::string_view cp949);

// Byte lengths and cuts as the code page 949 counts them, and conversion at
// the boundaries whose format fixes CP949 (exported files, encrypted backups,
// fixed-size records). Program text is UTF-8 everywhere else.
#pragma once

#include <cstddef>
#include <memory>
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
// The longest end of the text that fits into maxBytes CP949 bytes (a text's
// last bytes); never splits a character.
std::string Cp949CutTail(std::string_view utf8, size_t maxBytes);

// Conversions through iconv. Characters CP949 cannot hold become '?' on the
// way out; a byte sequence that is not valid CP949 gives nullopt on the way in.
std::string Utf8ToCp949(std::string_view utf8);
std::optional<std::string> Cp949ToUtf8(std::string_view cp949);

// Cp949ToUtf8 for a text that comes in pieces (a file read a block at a
// time): a character cut between two pieces is completed by the next one,
// so the result is the same however the text is cut.
class Cp949StreamDecoder {
public:
    Cp949StreamDecoder();
    ~Cp949StreamDecoder();
    Cp949StreamDecoder(const Cp949StreamDecoder&) = delete;
    Cp949StreamDecoder& operator=(const Cp949StreamDecoder&) = delete;

    // Appends the UTF-8 of the piece to out. False from the first byte
    // sequence that is not CP949 on (nothing more is converted).
    bool Feed(std::string_view piece, std::string& out);
    // After the last piece: true when every piece converted and no
    // character was left cut at the end.
    bool Finish() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// The text encoding of a comma-separated file a user imports. The files this
// program writes are CP949, as the system's own; the spreadsheet and text
// tools of this platform write UTF-8, with or without a byte-order mark. Both
// are taken, decided once for the whole file before it is split into
// records (neither encoding puts a comma, a quote or a line end inside a
// character, so splitting the decoded text finds the same fields).
#pragma once

#include "cp949.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class CsvTextEncoding {
    Ascii, // both readings agree
    Utf8,
    Cp949,
};

struct CsvFileText {
    std::string strUtf8; // without the byte-order mark
    CsvTextEncoding encoding = CsvTextEncoding::Ascii;
};

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points past U+10FFFF, no sequence cut at the end).
bool IsValidUtf8(std::string_view bytes);

// IsValidUtf8 over a text that comes in pieces: a character cut between two
// pieces is completed by the next one.
class Utf8Check {
public:
    void Feed(std::string_view piece);
    // After the last piece.
    bool Valid() const { return m_bValid && m_nNeeded == 0; }

private:
    bool m_bValid = true;
    int m_nNeeded = 0; // continuation bytes still to come
    int m_nLength = 0; // of the character under way
    uint32_t m_cp = 0;
};

// The file's text as UTF-8, by these rules in order:
// - a UTF-8 byte-order mark declares UTF-8: the rest must be valid UTF-8;
// - bytes below 0x80 only: ASCII, the same in both;
// - valid UTF-8 with multi-byte characters: UTF-8. CP949 text is almost never
//   valid UTF-8 (its Hangul lead bytes B0 to C1 cannot start a UTF-8
//   character, and its trail bytes above BF cut any UTF-8 sequence; only a
//   text made of a few syllables such as "채", C3 A4, reads as UTF-8 too),
//   while UTF-8 Korean may well be valid CP949 and would read as other
//   characters;
// - valid CP949: CP949;
// - anything else (a broken file, or one that mixes both): none.
std::optional<CsvFileText> DecodeCsvFileText(std::string_view bytes);

// The same decision over a file read a piece at a time, so that a reader
// decides before it splits anything and never holds the whole file.
class CsvTextEncodingScan {
public:
    CsvTextEncodingScan();
    ~CsvTextEncodingScan();
    CsvTextEncodingScan(const CsvTextEncodingScan &) = delete;
    CsvTextEncodingScan &operator=(const CsvTextEncodingScan &) = delete;

    void Feed(std::string_view piece);
    // After the last piece: the encoding by the rules above, or none.
    std::optional<CsvTextEncoding> Finish();

private:
    std::string m_head; // the first bytes, up to a byte-order mark's length
    bool m_bAscii = true;
    Utf8Check m_utf8;
    Cp949StreamDecoder m_cp949;
    bool m_bCp949 = true;
    std::string m_scratch; // the CP949 reading, dropped piece by piece
};

// The UTF-8 byte-order mark, which a UTF-8 file may start with.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// What the import tells the user when a file is neither.
inline constexpr char kCsvEncodingUnreadableText[] =
    "파일의 글자를 읽을 수 없습니다. CP949(완성형) 또는 UTF-8로 저장된 CSV 파일만 가져올 수 있습니다.";

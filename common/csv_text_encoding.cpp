/*
 * Decides which encoding a CSV file's bytes are in and turns them into UTF-8. The scan runs the
 * ASCII, UTF-8 and CP949 tests side by side over the same pieces, and its Finish picks among those
 * that still hold. Decoding a whole text runs that scan first and converts only after the choice
 * is made.
 */
#include "csv_text_encoding.h"

#include "cp949.h"


namespace {

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

} // namespace

void Utf8Check::Feed(std::string_view piece)
{
    for (const char ch : piece) {
        if (!m_bValid)
            return;
        const auto c = static_cast<unsigned char>(ch);
        // The bytes still needed and the code point so far are members, so a character may be cut
        // between two pieces.
        if (m_nNeeded > 0) {
            if (!IsContinuation(c)) {
                m_bValid = false;
                return;
            }
            m_cp = (m_cp << 6) | (c & 0x3F);
            // Judged once the last byte is in: E0 80 80 gives 0, too small for three bytes, and ED
            // A0 80 gives the surrogate D800. Two-byte overlongs were already refused by their
            // lead.
            if (--m_nNeeded == 0 &&
                ((m_nLength == 3 && m_cp < 0x800) || (m_nLength == 4 && m_cp < 0x10000) || m_cp > 0x10FFFF ||
                 (m_cp >= 0xD800 && m_cp <= 0xDFFF)))
                m_bValid = false;
            continue;
        }
        if (c < 0x80)
            continue;
        if (c >= 0xC2 && c <= 0xDF) {
            m_nLength = 2;
            m_cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            m_nLength = 3;
            m_cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            m_nLength = 4;
            m_cp = c & 0x07;
        } else {
            m_bValid = false; // a continuation byte, an overlong lead (C0, C1) or F5-FF
            return;
        }
        m_nNeeded = m_nLength - 1;
    }
}

bool IsValidUtf8(std::string_view bytes)
{
    Utf8Check check;
    check.Feed(bytes);
    return check.Valid();
}

CsvTextEncodingScan::CsvTextEncodingScan() = default;
CsvTextEncodingScan::~CsvTextEncodingScan() = default;

void CsvTextEncodingScan::Feed(std::string_view piece)
{
    // Collects the first bytes across calls, since a short first piece may hold only part of the
    // mark.
    if (m_head.size() < kUtf8ByteOrderMark.size())
        m_head.append(piece.substr(0, kUtf8ByteOrderMark.size() - m_head.size()));
    if (m_bAscii)
        for (const char c : piece)
            if (static_cast<unsigned char>(c) >= 0x80) {
                m_bAscii = false;
                break;
            }
    m_utf8.Feed(piece);
    // After the first failure the decoder is not fed again. The converted text is thrown away
    // piece by piece; only success matters here.
    if (m_bCp949) {
        m_scratch.clear();
        m_bCp949 = m_cp949.Feed(piece, m_scratch);
    }
}

std::optional<CsvTextEncoding> CsvTextEncodingScan::Finish()
{
    // The mark is itself a whole UTF-8 character: the rest is valid exactly
    // when all is.
    if (m_head == kUtf8ByteOrderMark)
        return m_utf8.Valid() ? std::optional(CsvTextEncoding::Utf8) : std::nullopt;
    // The order matters: pure ASCII passes the other tests too, and the bytes C2 A1 are one
    // character in UTF-8 and also a valid pair in CP949, so UTF-8 goes first.
    if (m_bAscii)
        return CsvTextEncoding::Ascii;
    if (m_utf8.Valid())
        return CsvTextEncoding::Utf8;
    if (m_bCp949 && m_cp949.Finish())
        return CsvTextEncoding::Cp949;
    return std::nullopt;
}

std::optional<CsvFileText> DecodeCsvFileText(std::string_view bytes)
{
    CsvTextEncodingScan scan;
    scan.Feed(bytes);
    const std::optional<CsvTextEncoding> encoding = scan.Finish();
    if (!encoding)
        return std::nullopt;
    switch (*encoding) {
    case CsvTextEncoding::Cp949:
        if (std::optional<std::string> text = Cp949ToUtf8(bytes))
            return CsvFileText{std::move(*text), CsvTextEncoding::Cp949};
        return std::nullopt;
    case CsvTextEncoding::Utf8:
        // The mark is dropped so that it does not become part of the first field.
        if (bytes.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
            bytes.remove_prefix(kUtf8ByteOrderMark.size());
        return CsvFileText{std::string(bytes), CsvTextEncoding::Utf8};
    default:
        return CsvFileText{std::string(bytes), CsvTextEncoding::Ascii};
    }
}

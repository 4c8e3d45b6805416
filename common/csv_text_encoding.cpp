#include "csv_text_encoding.h"

#include "cp949.h"

#include <cstdint>

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool IsAscii(std::string_view bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const size_t size = bytes.size();
    size_t i = 0;
    while (i < size) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t len = 0;
        uint32_t cp = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            len = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            len = 3;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            len = 4;
            cp = lead & 0x07;
        } else {
            return false; // a continuation byte, an overlong lead (C0, C1) or F5-FF
        }
        if (size - i < len)
            return false;
        for (size_t k = 1; k < len; ++k) {
            if (!IsContinuation(p[i + k]))
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

std::optional<CsvFileText> DecodeCsvFileText(std::string_view bytes)
{
    if (bytes.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) {
        const std::string_view rest = bytes.substr(kUtf8ByteOrderMark.size());
        if (!IsValidUtf8(rest))
            return std::nullopt;
        return CsvFileText{std::string(rest), CsvTextEncoding::Utf8};
    }
    if (IsAscii(bytes))
        return CsvFileText{std::string(bytes), CsvTextEncoding::Ascii};
    if (IsValidUtf8(bytes))
        return CsvFileText{std::string(bytes), CsvTextEncoding::Utf8};
    if (std::optional<std::string> text = Cp949ToUtf8(bytes))
        return CsvFileText{std::move(*text), CsvTextEncoding::Cp949};
    return std::nullopt;
}

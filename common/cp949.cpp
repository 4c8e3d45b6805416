#include "cp949.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {

// Length of the UTF-8 sequence that starts with this byte; 1 for a stray byte
// so that invalid input still advances.
size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

}  // namespace

size_t Cp949ByteLength(std::string_view utf8)
{
    size_t bytes = 0;
    for (size_t i = 0; i < utf8.size();) {
        const size_t len = SequenceLength(static_cast<unsigned char>(utf8[i]));
        bytes += (len == 1 && static_cast<unsigned char>(utf8[i]) < 0x80) ? 1 : 2;
        i += len;
    }
    return bytes;
}

std::string Cp949Cut(std::string_view utf8, size_t maxBytes)
{
    size_t bytes = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        const size_t len = SequenceLength(lead);
        const size_t cost = (lead < 0x80) ? 1 : 2;
        if (bytes + cost > maxBytes || i + len > utf8.size())
            break;
        bytes += cost;
        i += len;
    }
    return std::string(utf8.substr(0, i));
}

namespace {

// Runs the whole text through iconv. Strict: a byte sequence that cannot be
// converted fails the whole text. Otherwise such a character becomes '?'.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view text, bool strict)
{
    Iconv cd(to, from);
    if (!cd.ok())
        return std::nullopt;
    std::string out;
    out.reserve(text.size() * 3 / 2);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char buf[1024];
    while (inLeft > 0) {
        char* o = buf;
        size_t oLeft = sizeof(buf);
        const size_t rc = iconv(cd.get(), &in, &inLeft, &o, &oLeft);
        out.append(buf, static_cast<size_t>(o - buf));
        if (rc != static_cast<size_t>(-1) || errno == E2BIG)
            continue;
        if (strict)
            return std::nullopt;
        out.push_back('?');
        const size_t skip = std::min(inLeft, SequenceLength(static_cast<unsigned char>(*in)));
        in += skip;
        inLeft -= skip;
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

}  // namespace

std::string Utf8ToCp949(std::string_view utf8) { return Convert("CP949", "UTF-8", utf8, false).value_or(""); }

std::optional<std::string> Cp949ToUtf8(std::string_view cp949) { return Convert("UTF-8", "CP949", cp949, true); }

/*
 * Converts text between UTF-8 and CP949 through iconv, and measures or cuts UTF-8 text by the
 * bytes it takes in CP949. Measuring and cutting open no converter: they step from lead byte to
 * lead byte and charge one byte for ASCII, two for anything else. Each conversion opens its own
 * descriptor, so calls share no state. On bad input, writing CP949 substitutes a character, while
 * reading it gives up.
 */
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

// Owns one descriptor; a copy would close it twice. iconv_open reports failure as -1, not null,
// hence the comparison.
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

// Stops before the first character that would pass maxBytes or that is broken off at the end, so
// none is split: "a가" with maxBytes 2 gives "a", since 1 + 2 is over.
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

std::string Utf8ToCp949(std::string_view utf8)
{
    Iconv cd("CP949", "UTF-8");
    std::string out;
    if (!cd.ok())
        return out;
    out.reserve(utf8.size());
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char buf[1024];
    while (inLeft > 0) {
        char* o = buf;
        size_t oLeft = sizeof(buf);
        const size_t rc = iconv(cd.get(), &in, &inLeft, &o, &oLeft);
        out.append(buf, static_cast<size_t>(o - buf));
        if (rc == static_cast<size_t>(-1)) {
            // A full buffer is no error: its bytes are already appended and iconv has moved in and
            // inLeft on, so the next round resumes there.
            if (errno == E2BIG)
                continue;
            // Unconvertible or broken input: write '?' and skip the character.
            out.push_back('?');
            // iconv leaves in at the failing character. Without the limit to inLeft, a sequence
            // cut off at the end would wrap the unsigned count.
            const size_t skip = std::min(inLeft, SequenceLength(static_cast<unsigned char>(*in)));
            in += skip;
            inLeft -= skip;
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

std::optional<std::string> Cp949ToUtf8(std::string_view cp949)
{
    Iconv cd("UTF-8", "CP949");
    if (!cd.ok())
        return std::nullopt;
    std::string out;
    out.reserve(cp949.size() * 3 / 2);
    char* in = const_cast<char*>(cp949.data());
    size_t inLeft = cp949.size();
    char buf[1024];
    while (inLeft > 0) {
        char* o = buf;
        size_t oLeft = sizeof(buf);
        const size_t rc = iconv(cd.get(), &in, &inLeft, &o, &oLeft);
        out.append(buf, static_cast<size_t>(o - buf));
        if (rc == static_cast<size_t>(-1) && errno != E2BIG)
            return std::nullopt;
    }
    return out;
}

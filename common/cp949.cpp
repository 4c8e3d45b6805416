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

std::string Cp949CutTail(std::string_view utf8, size_t maxBytes)
{
    size_t over = Cp949ByteLength(utf8);
    size_t i = 0;
    while (over > maxBytes && i < utf8.size()) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        over -= lead < 0x80 ? 1 : 2;
        i += SequenceLength(lead);
    }
    return std::string(utf8.substr(std::min(i, utf8.size())));
}

namespace {

// Converts from *in on until the input is used up (0) or a byte sequence
// stops the conversion (EILSEQ: not of the code page; EINVAL: cut at the end
// of the input); *in then points at it.
int ConvertAll(iconv_t cd, char** in, size_t* inLeft, std::string& out)
{
    char buf[4096];
    while (*inLeft > 0) {
        char* o = buf;
        size_t oLeft = sizeof(buf);
        const size_t rc = iconv(cd, in, inLeft, &o, &oLeft);
        out.append(buf, static_cast<size_t>(o - buf));
        if (rc == static_cast<size_t>(-1) && errno != E2BIG)
            return errno;
    }
    return 0;
}

// Runs the whole text through iconv; a character that cannot be converted
// becomes '?'.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view text)
{
    Iconv cd(to, from);
    if (!cd.ok())
        return std::nullopt;
    std::string out;
    out.reserve(text.size() * 3 / 2);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    while (ConvertAll(cd.get(), &in, &inLeft, out) != 0) {
        out.push_back('?');
        const size_t skip = std::min(inLeft, SequenceLength(static_cast<unsigned char>(*in)));
        in += skip;
        inLeft -= skip;
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

}  // namespace

std::string Utf8ToCp949(std::string_view utf8) { return Convert("CP949", "UTF-8", utf8).value_or(""); }

std::optional<std::string> Cp949ToUtf8(std::string_view cp949)
{
    Cp949StreamDecoder decoder;
    std::string out;
    out.reserve(cp949.size() * 3 / 2);
    if (!decoder.Feed(cp949, out) || !decoder.Finish())
        return std::nullopt;
    return out;
}

struct Cp949StreamDecoder::Impl {
    Iconv cd{"UTF-8", "CP949"};
    // The start of a character the last piece cut (at most a lead byte).
    std::string carried;
    bool failed = !cd.ok();
};

Cp949StreamDecoder::Cp949StreamDecoder() : m(std::make_unique<Impl>()) {}
Cp949StreamDecoder::~Cp949StreamDecoder() = default;

bool Cp949StreamDecoder::Feed(std::string_view piece, std::string& out)
{
    if (m->failed)
        return false;
    std::string joined;
    if (!m->carried.empty()) {
        joined = std::move(m->carried);
        joined.append(piece);
        piece = joined;
        m->carried.clear();
    }
    char* in = const_cast<char*>(piece.data());
    size_t inLeft = piece.size();
    switch (ConvertAll(m->cd.get(), &in, &inLeft, out)) {
    case 0:
        return true;
    case EINVAL:
        // A character the next piece completes.
        m->carried.assign(in, inLeft);
        return true;
    default:
        m->failed = true;
        return false;
    }
}

bool Cp949StreamDecoder::Finish() const
{
    return !m->failed && m->carried.empty();
}

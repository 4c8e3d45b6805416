#include "cp949.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <vector>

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

namespace {

// What each byte of CP949 text is where a character begins, and the UTF-8
// of every two-byte character, as iconv decodes them: asked once of iconv
// for every byte and every pair of a lead byte and a trail byte, so that a
// file of 60 MB is decoded without a call into iconv a character.
class Cp949Table {
public:
    enum class Kind : unsigned char { Ascii, Single, Lead, Invalid };
    struct Utf8 {
        unsigned char nLength = 0; // 0: not a character
        char bytes[4] = {};
    };

    Cp949Table()
    {
        Iconv cd("UTF-8", "CP949");
        if (!cd.ok())
            return;
        for (int b = 0; b < 0x80; ++b)
            m_kinds[b] = Kind::Ascii;
        for (int b = 0x80; b < 0x100; ++b) {
            const char lone[1] = {static_cast<char>(b)};
            Utf8 single;
            switch (ConvertOne(cd.get(), lone, 1, single)) {
            case 0:
                m_kinds[b] = Kind::Single;
                m_singles[b - 0x80] = single;
                break;
            case EINVAL:
                m_kinds[b] = Kind::Lead;
                for (int t = 0; t < 0x100; ++t) {
                    const char pair[2] = {static_cast<char>(b), static_cast<char>(t)};
                    Utf8 &utf8 = m_pairs[static_cast<size_t>((b - 0x80) * 0x100 + t)];
                    if (ConvertOne(cd.get(), pair, 2, utf8) != 0)
                        utf8.nLength = 0;
                }
                break;
            default:
                m_kinds[b] = Kind::Invalid;
                break;
            }
        }
        m_bOk = true;
    }

    bool Ok() const { return m_bOk; }
    Kind KindOf(unsigned char b) const { return m_kinds[b]; }
    const Utf8 &Single(unsigned char b) const { return m_singles[b - 0x80]; }
    const Utf8 &Pair(unsigned char lead, unsigned char trail) const
    {
        return m_pairs[static_cast<size_t>((lead - 0x80) * 0x100 + trail)];
    }

private:
    // 0 when iconv made one character of all n bytes, else why not.
    static int ConvertOne(iconv_t cd, const char *bytes, size_t n, Utf8 &utf8)
    {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char *in = const_cast<char *>(bytes);
        size_t inLeft = n;
        char *out = utf8.bytes;
        size_t outLeft = sizeof utf8.bytes;
        const size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
        utf8.nLength = static_cast<unsigned char>(sizeof utf8.bytes - outLeft);
        if (rc == static_cast<size_t>(-1))
            return errno;
        return inLeft == 0 && utf8.nLength > 0 ? 0 : EILSEQ;
    }

    bool m_bOk = false;
    Kind m_kinds[0x100] = {};
    Utf8 m_singles[0x80];
    std::vector<Utf8> m_pairs = std::vector<Utf8>(0x80 * 0x100);
};

const Cp949Table &DecodingTable()
{
    static const Cp949Table table;
    return table;
}

}  // namespace

struct Cp949StreamDecoder::Impl {
    const Cp949Table &table = DecodingTable();
    // The lead byte of a character the last piece cut.
    std::optional<unsigned char> carried;
    bool failed = !table.Ok();
};

Cp949StreamDecoder::Cp949StreamDecoder() : m(std::make_unique<Impl>()) {}
Cp949StreamDecoder::~Cp949StreamDecoder() = default;

bool Cp949StreamDecoder::Feed(std::string_view piece, std::string& out)
{
    if (m->failed)
        return false;
    const Cp949Table &table = m->table;
    // Written a stretch at a time: no character grows past three bytes.
    constexpr size_t kStretch = 4096;
    char written[3 * kStretch + 4];
    size_t i = 0;
    const auto fail = [&] {
        m->failed = true;
        return false;
    };
    if (m->carried && !piece.empty()) {
        const Cp949Table::Utf8 &utf8 = table.Pair(*m->carried, static_cast<unsigned char>(piece[0]));
        if (utf8.nLength == 0)
            return fail();
        out.append(utf8.bytes, utf8.nLength);
        m->carried.reset();
        i = 1;
    }
    while (i < piece.size()) {
        const size_t stretchEnd = std::min(piece.size(), i + kStretch);
        char *o = written;
        while (i < stretchEnd) {
            const auto b = static_cast<unsigned char>(piece[i]);
            if (b < 0x80) {
                *o++ = static_cast<char>(b);
                ++i;
                continue;
            }
            const Cp949Table::Utf8 *utf8 = nullptr;
            switch (table.KindOf(b)) {
            case Cp949Table::Kind::Ascii:
            case Cp949Table::Kind::Invalid:
                out.append(written, static_cast<size_t>(o - written));
                return fail();
            case Cp949Table::Kind::Single:
                utf8 = &table.Single(b);
                ++i;
                break;
            case Cp949Table::Kind::Lead:
                if (i + 1 == piece.size()) {
                    // A character the next piece completes.
                    out.append(written, static_cast<size_t>(o - written));
                    m->carried = b;
                    return true;
                }
                utf8 = &table.Pair(b, static_cast<unsigned char>(piece[i + 1]));
                if (utf8->nLength == 0) {
                    out.append(written, static_cast<size_t>(o - written));
                    return fail();
                }
                i += 2;
                break;
            }
            // Four bytes copied whole, the character's kept.
            std::memcpy(o, utf8->bytes, sizeof utf8->bytes);
            o += utf8->nLength;
        }
        out.append(written, static_cast<size_t>(o - written));
    }
    return true;
}

bool Cp949StreamDecoder::Finish() const
{
    return !m->failed && !m->carried;
}

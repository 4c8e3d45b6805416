/*
 * Writes a method call as compact JSON through one set of templates that accept either of two
 * sinks. A pass into ByteCounter gives the length; a pass into PieceSink cuts the same text into
 * pieces for the caller's function. Both passes run PutBody, so the count and the bytes handed
 * over agree as long as the arguments stay unchanged in between. Any change to the text belongs in
 * the shared writers, never in one sink.
 */
#include "TellaneCallBody.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

// Counts what a writer would write.
struct ByteCounter {
    std::size_t bytes = 0;
    void Put(char) { ++bytes; }
    void Put(std::string_view text) { bytes += text.size(); }
};

// Gathers what a writer writes into pieces and hands each on once full.
class PieceSink {
public:
    explicit PieceSink(const TellaneBodyPieceSink &put) : m_put(put) { m_piece.reserve(kTellaneCallBodyPieceBytes); }
    void Put(char c) { Put(std::string_view(&c, 1)); }
    void Put(std::string_view text)
    {
        // A text longer than the room left is split: with 65530 bytes gathered and 10 more coming,
        // 6 fill the piece and 4 start the next. A piece may therefore end inside a UTF-8
        // character or an escape.
        while (!text.empty() && m_bGoing) {
            const std::size_t n = std::min(text.size(), kTellaneCallBodyPieceBytes - m_piece.size());
            m_piece.append(text.substr(0, n));
            text.remove_prefix(n);
            if (m_piece.size() == kTellaneCallBodyPieceBytes)
                Flush();
        }
    }
    bool Finish()
    {
        if (!m_piece.empty())
            Flush();
        return m_bGoing;
    }

private:
    void Flush()
    {
        // After a refusal put is not called again. The writers don't look at this flag and run on
        // to the end, their text being dropped.
        if (m_bGoing)
            m_bGoing = m_put(m_piece);
        // The piece handed over points into this buffer, so put must use or copy the bytes before
        // it returns.
        m_piece.clear();
    }

    // Held by reference: the caller's function must outlive the sink.
    const TellaneBodyPieceSink &m_put;
    std::string m_piece;
    bool m_bGoing = true;
};

template <class Sink> void PutNumber(Sink &sink, int64_t n)
{
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room and its error code is ignored.
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
    (void)ec;
    sink.Put(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

// As the JSON library writes a text with its UTF-8 kept: the quote, the
// backslash and the control bytes escaped, every other byte as it is.
template <class Sink> void PutQuoted(Sink &sink, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    sink.Put('"');
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, because as a signed char a UTF-8 byte of 0x80 or above would be negative and
        // fail the test against 0x20.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        // Plain bytes go out as one run. For a"b the quote at index 1 sends a, plain becomes 2,
        // and b follows after the loop.
        sink.Put(text.substr(plain, i - plain));
        plain = i + 1;
        switch (c) {
        case '"':
            sink.Put("\\\"");
            break;
        case '\\':
            sink.Put("\\\\");
            break;
        case '\b':
            sink.Put("\\b");
            break;
        case '\f':
            sink.Put("\\f");
            break;
        case '\n':
            sink.Put("\\n");
            break;
        case '\r':
            sink.Put("\\r");
            break;
        case '\t':
            sink.Put("\\t");
            break;
        default: {
            const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
            sink.Put(std::string_view(escape, sizeof escape));
        }
        }
    }
    sink.Put(text.substr(plain));
    sink.Put('"');
}

// {"props":{...},"type":"..."}: the members in the order of their names, as
// the library writes an object.
template <class Sink> void PutObject(Sink &sink, const HVDObject &object)
{
    sink.Put("{\"props\":{");
    bool first = true;
    for (const auto &[name, value] : object.Props()) {
        if (!first)
            sink.Put(',');
        first = false;
        PutQuoted(sink, name);
        sink.Put(':');
        if (const auto *number = std::get_if<int64_t>(&value))
            PutNumber(sink, *number);
        else
            PutQuoted(sink, std::get<std::string>(value));
    }
    sink.Put("},\"type\":");
    PutQuoted(sink, object.TypeName());
    sink.Put('}');
}

// Both integer widths are written as plain numbers, so the wire does not tell them apart. Method
// Ping with 5 and "a" gives {"args":[5,"a"],"method":"Ping"}, 32 bytes.
template <class Sink> void PutBody(Sink &sink, std::string_view method, const std::vector<TellaneArg> &args)
{
    sink.Put("{\"args\":[");
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0)
            sink.Put(',');
        const TellaneArg &arg = args[i];
        if (const auto *s = std::get_if<int16_t>(&arg))
            PutNumber(sink, *s);
        else if (const auto *l = std::get_if<int32_t>(&arg))
            PutNumber(sink, *l);
        else if (const auto *t = std::get_if<std::string>(&arg))
            PutQuoted(sink, *t);
        else
            PutObject(sink, std::get<HVDObject>(arg));
    }
    sink.Put("],\"method\":");
    PutQuoted(sink, method);
    sink.Put('}');
}

} // namespace

std::size_t TellaneCallBodyBytes(std::string_view method, const std::vector<TellaneArg> &args)
{
    ByteCounter counter;
    PutBody(counter, method, args);
    return counter.bytes;
}

bool PutTellaneCallBody(std::string_view method, const std::vector<TellaneArg> &args, const TellaneBodyPieceSink &put)
{
    PieceSink sink(put);
    PutBody(sink, method, args);
    // Hands over the last, partly filled piece; without it the end of the body would be lost.
    return sink.Finish();
}

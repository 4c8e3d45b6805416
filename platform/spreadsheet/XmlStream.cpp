/*
 * Parses XML that arrives in pieces cut at arbitrary places and reports elements and text to a
 * handler. Feed appends to m_buffer and Drain takes out everything complete, through Markup for
 * tags and CharacterData for text; what is cut off waits at the front for the next piece. Finish
 * must be called after the last one, as only then is an unfinished end an error. Any failure is
 * lasting, and m_strError stays empty when it was the handler that refused, so callers can tell
 * the two apart.
 */
#include "XmlStream.h"

#include "cp949.h"

#include <charconv>
#include <cstdint>

namespace {

// A reference is never longer than "&#x10FFFF;"; an '&' further from the end
// of what has arrived than this is plain text, as a lenient reader takes it.
constexpr std::size_t kMaxReferenceBytes = 12;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// "x:row" gives "row". The result is a view into the argument, without a copy.
std::string_view LocalName(std::string_view name)
{
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Expects a code up to 0x10FFFF that is no surrogate, as Reference makes sure. 0xAC00 takes the
// three-byte branch and gives EA B0 80.
void AppendUtf8(std::string &out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The reference at text[0] ('&'), appended to out; the number of bytes it
// took, or 0 when it is none (the '&' is then taken as it is).
std::size_t Reference(std::string_view text, std::string &out)
{
    const std::size_t semicolon = text.find(';');
    // Counted from the '&' at 0. In "&#x10FFFF;" the semicolon is at 9, well within the limit.
    if (semicolon == std::string_view::npos || semicolon > kMaxReferenceBytes)
        return 0;
    const std::string_view name = text.substr(1, semicolon - 1);
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto &[entity, c] : kNamed) {
        if (name == entity) {
            out += c;
            return semicolon + 1;
        }
    }
    if (name.size() < 2 || name[0] != '#')
        return 0;
    const bool hex = name[1] == 'x';
    // For "&#x41;" the name is "#x41" and the digits are "41", which gives 'A' and 6 bytes used.
    const std::string_view digits = name.substr(hex ? 2 : 1);
    std::uint32_t code = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    // from_chars reports overflow through ec and stops at the first foreign character, so "&#12a;"
    // is caught by the end test. Zero and the surrogates are not characters in XML. On each of
    // these ways out, out is still untouched.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || code == 0 || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    AppendUtf8(out, code);
    return semicolon + 1;
}

// Replaces the references in one pass, so a decoded '&' never starts another: "&amp;lt;" becomes
// "&lt;" and stays that. out is cleared first and must not be the storage raw points into.
void Decode(std::string_view raw, std::string &out)
{
    out.clear();
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        if (raw[i] == '&') {
            if (const std::size_t used = Reference(raw.substr(i), out)) {
                i += used;
                continue;
            }
        }
        out += raw[i++];
    }
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Whether text, shorter than prefix, could still become it.
bool CouldBecome(std::string_view text, std::string_view prefix)
{
    return text.size() < prefix.size() && StartsWith(prefix, text);
}

} // namespace

bool XmlStreamParser::Fail(std::string reason)
{
    m_bFailed = true;
    m_strError = std::move(reason);
    return false;
}

// False means that the caller should stop. It covers malformed text and a handler's refusal, and
// each later call returns it again.
bool XmlStreamParser::Feed(std::string_view piece)
{
    if (m_bFailed)
        return false;
    m_buffer.append(piece);
    return Drain(false);
}

bool XmlStreamParser::Finish()
{
    if (m_bFailed || !Drain(true))
        return false;
    if (!m_buffer.empty())
        return Fail("the text ends inside a tag");
    // Checked before the root test, so a cut text is reported by the innermost element still open.
    if (!m_open.empty())
        return Fail("element <" + m_open.back() + "> is not closed");
    if (!m_bRootSeen)
        return Fail("no element");
    return true;
}

// Outside the root element only whitespace is allowed, and it is not reported. One run of text may
// reach the handler in several calls, so a handler has to join them itself.
bool XmlStreamParser::CharacterData(std::string_view raw, bool cdata)
{
    if (m_open.empty()) {
        for (const char c : raw) {
            if (!IsSpace(c))
                return Fail(m_bRootSeen ? "text after the root element" : "text before the root element");
        }
        return true;
    }
    // References are not decoded inside CDATA: "&lt;" there means these four characters.
    if (cdata)
        m_text.assign(raw);
    else
        Decode(raw, m_text);
    if (!m_handler.Text(m_text)) {
        m_bFailed = true;
        return false;
    }
    return true;
}

// Handles everything complete in m_buffer and then removes it. With final set nothing more will
// come, so an unfinished tag fails and an unfinished reference is plain text.
bool XmlStreamParser::Drain(bool final)
{
    std::size_t at = 0;
    if (!m_bStarted) {
        static constexpr std::string_view kBom = "\xEF\xBB\xBF";
        // A byte order mark may itself be cut, so the first one or two bytes wait if they could
        // begin one. m_bStarted limits the test to the very start.
        if (!final && CouldBecome(m_buffer, kBom))
            return true;
        m_bStarted = true;
        if (StartsWith(m_buffer, kBom))
            at = kBom.size();
    }
    while (at < m_buffer.size()) {
        if (m_buffer[at] == '<') {
            std::size_t next = 0;
            const Step step = Markup(at, final, next);
            if (step == Step::Failed)
                return false;
            if (step == Step::NeedMore)
                break;
            at = next;
            continue;
        }
        const std::size_t lt = m_buffer.find('<', at);
        std::size_t stop = lt == std::string::npos ? m_buffer.size() : lt;
        if (lt == std::string::npos && !final) {
            // A reference cut by the end of this piece waits for the next.
            const std::size_t amp = m_buffer.rfind('&');
            // For "a &am" the '&' is 3 bytes from the end and has no semicolon yet, so "a " is
            // reported and "&am" stays. With the next piece "p; b" it reads "&amp; b". Further
            // than kMaxReferenceBytes from the end, it can no longer become a reference.
            if (amp != std::string::npos && amp >= at && stop - amp <= kMaxReferenceBytes &&
                m_buffer.find(';', amp) == std::string::npos)
                stop = amp;
        }
        if (stop > at && !CharacterData(std::string_view(m_buffer).substr(at, stop - at), false))
            return false;
        at = stop;
        if (lt == std::string::npos)
            break;
    }
    // Moves the bytes in the buffer, so views into it end here. Names given to the handler are
    // such views and hold only during the call.
    m_buffer.erase(0, at);
    // Only something unfinished is left by now, so this bounds the memory held between pieces. A
    // comment or CDATA section not yet closed counts like a tag.
    if (m_buffer.size() > kMaxXmlTagBytes)
        return Fail("a tag longer than " + std::to_string(kMaxXmlTagBytes) + " bytes");
    return true;
}

// Handles the one construct that starts with the '<' at position at. next, the position behind it,
// counts only when Done is returned. NeedMore has reported nothing to the handler, so the
// construct can be read again from its start.
XmlStreamParser::Step XmlStreamParser::Markup(std::size_t at, bool final, std::size_t &next)
{
    const std::string_view rest = std::string_view(m_buffer).substr(at);
    const auto needMore = [&] {
        if (!final)
            return Step::NeedMore;
        Fail("the text ends inside a tag");
        return Step::Failed;
    };
    const auto until = [&](std::string_view close, std::size_t from, std::size_t &end) {
        end = rest.find(close, from);
        return end != std::string_view::npos;
    };
    if (rest.size() < 2)
        return needMore();
    std::size_t end = 0;
    if (rest[1] == '?') {
        // The search starts behind the opening, so that "<?>" does not close itself; the comment
        // below is treated the same way for "<!-->".
        if (!until("?>", 2, end))
            return needMore();
        next = at + end + 2;
        return Step::Done;
    }
    if (rest[1] == '!') {
        static constexpr std::string_view kComment = "<!--";
        static constexpr std::string_view kCdata = "<![CDATA[";
        if (StartsWith(rest, kComment)) {
            if (!until("-->", kComment.size(), end))
                return needMore();
            next = at + end + 3;
            return Step::Done;
        }
        if (StartsWith(rest, kCdata)) {
            if (!until("]]>", kCdata.size(), end))
                return needMore();
            if (!CharacterData(rest.substr(kCdata.size(), end - kCdata.size()), true))
                return Step::Failed;
            next = at + end + 3;
            return Step::Done;
        }
        // "<!" or "<![CD" may still turn into a comment or CDATA, so it waits. Anything else, such
        // as "<!DOCTYPE", is refused, and with it every entity a document might declare.
        if (CouldBecome(rest, kComment) || CouldBecome(rest, kCdata))
            return needMore();
        Fail("a document type declaration is not read");
        return Step::Failed;
    }
    if (rest[1] == '/') {
        if (!until(">", 2, end))
            return needMore();
        const Step step = EndTag(at, at + end);
        next = at + end + 1;
        return step;
    }
    char quote = 0;
    // A '>' inside quotes does not end the tag. In <c r="a>b"> the one at 7 is passed over and the
    // one at 10 is taken.
    for (end = 1; end < rest.size(); ++end) {
        const char c = rest[end];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            break;
        }
    }
    if (end >= rest.size())
        return needMore();
    const Step step = StartTag(at, at + end);
    next = at + end + 1;
    return step;
}

// Takes the positions of '<' and '>' in m_buffer. The handler is called only after the whole tag
// has been checked, so it never sees part of a malformed one.
XmlStreamParser::Step XmlStreamParser::StartTag(std::size_t at, std::size_t end)
{
    std::string_view tag = std::string_view(m_buffer).substr(at + 1, end - at - 1);
    const bool empty = !tag.empty() && tag.back() == '/';
    if (empty)
        tag.remove_suffix(1);
    std::size_t i = 0;
    while (i < tag.size() && !IsSpace(tag[i]))
        ++i;
    const std::string_view name = tag.substr(0, i);
    if (name.empty() || name.find_first_of("<>=\"'&/") != std::string_view::npos) {
        Fail("a malformed tag");
        return Step::Failed;
    }
    if (m_open.empty() && m_bRootSeen) {
        Fail("a second root element");
        return Step::Failed;
    }
    // Tested before the element is opened, so m_open never holds more than kMaxXmlDepth names. An
    // empty element at that depth is refused too.
    if (m_open.size() >= kMaxXmlDepth) {
        Fail("elements nested deeper than " + std::to_string(kMaxXmlDepth));
        return Step::Failed;
    }
    m_attributes.clear();
    while (i < tag.size()) {
        while (i < tag.size() && IsSpace(tag[i]))
            ++i;
        if (i >= tag.size())
            break;
        const std::size_t nameStart = i;
        while (i < tag.size() && tag[i] != '=' && !IsSpace(tag[i]))
            ++i;
        const std::string_view attributeName = tag.substr(nameStart, i - nameStart);
        while (i < tag.size() && IsSpace(tag[i]))
            ++i;
        if (attributeName.empty() || i >= tag.size() || tag[i] != '=') {
            Fail("a malformed attribute in <" + std::string(name) + ">");
            return Step::Failed;
        }
        ++i;
        while (i < tag.size() && IsSpace(tag[i]))
            ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) {
            Fail("an attribute value without quotes in <" + std::string(name) + ">");
            return Step::Failed;
        }
        const char quote = tag[i++];
        const std::size_t close = tag.find(quote, i);
        if (close == std::string_view::npos) {
            Fail("an attribute value not closed in <" + std::string(name) + ">");
            return Step::Failed;
        }
        XmlAttribute attribute;
        // The prefix is dropped here as well, so "r:id" reaches the handler as "id".
        attribute.name = LocalName(attributeName);
        Decode(tag.substr(i, close - i), attribute.value);
        m_attributes.push_back(std::move(attribute));
        i = close + 1;
    }
    m_bRootSeen = true;
    const std::string_view local = LocalName(name);
    if (!m_handler.StartElement(local, m_attributes)) {
        m_bFailed = true;
        return Step::Failed;
    }
    // <c/> gives the handler the same two calls as <c></c> and never enters m_open.
    if (empty) {
        if (!m_handler.EndElement(local)) {
            m_bFailed = true;
            return Step::Failed;
        }
    } else {
        // A copy, because the buffer is cut before the end tag comes. The name keeps its prefix,
        // so <x:c> has to be closed by </x:c>.
        m_open.emplace_back(name);
    }
    return Step::Done;
}

XmlStreamParser::Step XmlStreamParser::EndTag(std::size_t at, std::size_t end)
{
    std::string_view name = std::string_view(m_buffer).substr(at + 2, end - at - 2);
    // Whitespace may stand before the '>', as in "</row >", but not after the slash, where it
    // becomes part of the name and fails the comparison.
    while (!name.empty() && IsSpace(name.back()))
        name.remove_suffix(1);
    if (m_open.empty() || m_open.back() != name) {
        Fail("</" + Cp949Cut(name, 100) + "> closes no open element");
        return Step::Failed;
    }
    // name points into m_buffer and not into m_open, so it is still valid after the pop.
    m_open.pop_back();
    if (!m_handler.EndElement(LocalName(name))) {
        m_bFailed = true;
        return Step::Failed;
    }
    return Step::Done;
}

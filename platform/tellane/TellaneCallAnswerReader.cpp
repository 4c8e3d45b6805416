/*
 * Reads the JSON text of a call's answer in one forward pass, without a document tree, into a
 * TellaneCallAnswerBody. Both public functions go through ReadBody, which checks the size, runs a
 * CAnswerReader and gives back either the answer or an error text. Each value reader starts at the
 * value's first byte and leaves m_pos just behind the value, which is what lets them nest. Text
 * that breaks the JSON grammar fails the whole answer, while a well-formed value of an unexpected
 * shape is passed over; warnings about such values are held and logged once the reading has
 * succeeded.
 */
#include "TellaneCallAnswerReader.h"

#include "TellaneJson.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <vector>

namespace {

// A taken body's text read this far past what was let go of it is let go
// of again (CAnswerReader::LetGoOfReadText).
constexpr std::size_t kLetGoStepBytes = 1u << 20;

// The names of one object's members, for finding a name given twice once
// the object has been read.
class CMemberNames {
public:
    void Add(std::string name) { m_names.push_back(std::move(name)); }
    // Sorts the names in place, so equal ones become neighbours: a, b, a turns into a, a, b. One
    // sort at the end avoids comparing each new name with all earlier ones, which would grow with
    // the square of the member count.
    bool HasTwice()
    {
        std::sort(m_names.begin(), m_names.end());
        return std::adjacent_find(m_names.begin(), m_names.end()) != m_names.end();
    }

private:
    std::vector<std::string> m_names;
};

class CAnswerReader {
public:
    // Keeps a view of the text and a reference to the hook, no copies, so both must outlive the
    // reader.
    CAnswerReader(std::string_view text, const TellaneLogHook &log) : m_text(text), m_log(log) {}

    bool ReadAnswer(TellaneAnswerPart part, TellaneCallAnswerBody &out);
    // A result text without escapes is left where it lies, its place noted
    // here (its value is then empty until the caller takes it).
    void LeavePlainTextResult() { m_bLeavePlainText = true; }
    // Offsets from the start of the text, quotes not included. ReadBody uses them to cut the
    // string that holds the text.
    struct Place {
        std::size_t nBegin = 0;
        std::size_t nLength = 0;
    };
    const std::optional<Place> &PlainTextResult() const { return m_plainText; }
    // The text is a taken body of the reader's own: the pages of a list's
    // text are handed back to the system as its elements are read (the
    // reading never goes back over them), so that the answer's text and
    // the result objects made of it are not held whole at once. The text's
    // bytes there read as zeros afterwards.
    void LetGoOfReadText() { m_bLetGoOfReadText = true; }
    std::size_t TextBytesLetGo() const { return m_nLetGo; }
    const std::string &Error() const { return m_error; }
    void FlushWarnings() const;

private:
    // Other is a valid JSON number that is not kept: one with a fraction or an exponent, even 1.0
    // or 1e3, or an integer outside the int64_t range.
    enum class Number { Int64, Other };

    // Returns false in every case, so that a reader can report and give up in one return
    // statement.
    bool Fail(const char *what);
    void SkipSpace();
    bool AtEnd() const { return m_pos >= m_text.size(); }
    // Gives a zero byte at the end of the text, but a zero byte can also stand in the text itself;
    // only AtEnd tells the two apart.
    char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }
    bool Take(char c);
    // The next value must begin here.
    bool BeginValue();
    bool Enter(int depth);

    // out null: checked, not kept.
    bool ReadString(std::string *out);
    bool ReadEscape(std::string *out);
    bool ReadHex4(uint32_t &unit);
    bool ReadNumber(Number &kind, int64_t &value);
    bool ReadLiteral(std::string_view word);
    // Members of the object that begins here, each value read by onMember
    // (given the member's name); a name given twice fails.
    template <class OnMember> bool ReadMembers(int depth, OnMember onMember);
    // Checks the value's grammar as strictly as a kept value's, so an error inside an ignored
    // member still fails the answer. The depth is that of the container around the value; a list
    // or object found here counts as one deeper.
    bool SkipValue(int depth);

    // Leaves out untouched when the result is null or of a shape that can't be used, so the
    // caller's default stands for no result.
    bool ReadResult(int depth, TellaneValue &out);
    // count given: the elements of that type counted, none kept.
    bool ReadList(int depth, std::vector<HVDObject> &out, const std::string *countType = nullptr,
                  int64_t *count = nullptr);
    // A result object; nullopt (with its WARN) for a value of another shape.
    bool ReadResultObject(int depth, std::optional<HVDObject> &out);
    bool ReadProps(int depth, HVDObject::Properties &props, std::vector<std::string> &leftOut);

    void Warn(std::string text);
    // Hands back the whole pages of the text before the reading's place.
    void LetGoUpToHere();

    std::string_view m_text;
    // Never beyond m_text.size(). ReadHex4's subtraction and the substr calls depend on that: the
    // one would wrap around, the others would throw.
    std::size_t m_pos = 0;
    const TellaneLogHook &m_log;
    std::string m_error;
    std::vector<std::string> m_warnings;
    std::size_t m_nWarningsLeftOut = 0;
    // Reused for each object's properties, so that each object keeps a list
    // of its own size.
    HVDObject::Properties m_props;
    bool m_bLeavePlainText = false;
    std::optional<Place> m_plainText;
    bool m_bLetGoOfReadText = false;
    // The bytes from the text's start up to the end of the pages let go.
    std::size_t m_nLetGoUpTo = 0;
    std::size_t m_nLetGo = 0;
};

// Rounds inward: the first page may also hold bytes before the text, and the last one still holds
// text to be read. With 4096-byte pages, a text at address 65552 and m_pos at 1050000, from is
// 69632 and to is 1114112, so 255 pages go. m_nLetGoUpTo becomes 1048560, and the next release
// waits until m_pos reaches 2097136. If madvise fails, the counters stay as they are and the next
// list element tries again.
void CAnswerReader::LetGoUpToHere()
{
    if (!m_bLetGoOfReadText || m_pos < m_nLetGoUpTo + kLetGoStepBytes)
        return;
    static const auto kPage = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto base = reinterpret_cast<std::uintptr_t>(m_text.data());
    const std::uintptr_t from = (base + m_nLetGoUpTo + kPage - 1) / kPage * kPage;
    const std::uintptr_t to = (base + m_pos) / kPage * kPage;
    if (to <= from)
        return;
    // The pages stay the body's; only their contents go.
    if (::madvise(reinterpret_cast<void *>(from), to - from, MADV_DONTNEED) != 0)
        return;
    m_nLetGo += to - from;
    m_nLetGoUpTo = to - base;
}

bool CAnswerReader::Fail(const char *what)
{
    // The first error is kept, as it names the place where the reading broke off.
    if (m_error.empty())
        m_error = std::string(what) + " at byte " + std::to_string(m_pos);
    return false;
}

void CAnswerReader::Warn(std::string text)
{
    // The cap bounds the memory that a long list of unusable elements can take up; warnings beyond
    // it are only counted, and FlushWarnings logs their number in one line.
    if (m_warnings.size() < kTellaneMaxAnswerWarnings)
        m_warnings.push_back(std::move(text));
    else
        ++m_nWarningsLeftOut;
}

void CAnswerReader::FlushWarnings() const
{
    for (const std::string &text : m_warnings)
        TellaneWarn(m_log, text);
    if (m_nWarningsLeftOut > 0)
        TellaneWarn(m_log, std::to_string(m_nWarningsLeftOut) + " more values of the answer were not of the wire's shapes");
}

void CAnswerReader::SkipSpace()
{
    while (!AtEnd()) {
        const char c = m_text[m_pos];
        // Exactly the four white space characters of JSON; isspace would also accept vertical tab
        // and form feed and depends on the locale.
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return;
        ++m_pos;
    }
}

bool CAnswerReader::Take(char c)
{
    // White space stays skipped even when c is not there, so callers can try one character after
    // another, as with a comma and then a closing brace.
    SkipSpace();
    if (Peek() != c || AtEnd())
        return false;
    ++m_pos;
    return true;
}

bool CAnswerReader::BeginValue()
{
    SkipSpace();
    return AtEnd() ? Fail("the text ends where a value should be") : true;
}

// The readers recurse once per nested list or object, and each passes through here first, so the
// limit also bounds the stack used by a text of nothing but opening brackets. The outermost object
// has depth 1, and a depth equal to the limit is still allowed.
bool CAnswerReader::Enter(int depth)
{
    return depth > kTellaneMaxJsonDepth ? Fail("nested deeper than the wire allows") : true;
}

bool CAnswerReader::ReadHex4(uint32_t &unit)
{
    if (m_text.size() - m_pos < 4)
        return Fail("a \\u escape without four hex digits");
    const char *begin = m_text.data() + m_pos;
    // For an unsigned number from_chars takes neither a sign nor a 0x prefix, so stopping at begin
    // + 4 proves four hex digits; 12G4 stops after two and fails.
    const auto [end, ec] = std::from_chars(begin, begin + 4, unit, 16);
    if (ec != std::errc() || end != begin + 4)
        return Fail("a \\u escape without four hex digits");
    m_pos += 4;
    return true;
}

bool CAnswerReader::ReadEscape(std::string *out)
{
    // At the character after the backslash.
    if (AtEnd())
        return Fail("the text ends inside a text");
    const char c = m_text[m_pos++];
    char plain = '\0';
    switch (c) {
    case '"':
    case '\\':
    case '/':
        plain = c;
        break;
    case 'b':
        plain = '\b';
        break;
    case 'f':
        plain = '\f';
        break;
    case 'n':
        plain = '\n';
        break;
    case 'r':
        plain = '\r';
        break;
    case 't':
        plain = '\t';
        break;
    case 'u': {
        uint32_t unit = 0;
        if (!ReadHex4(unit))
            return false;
        uint32_t point = unit;
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return Fail("the second half of a surrogate pair alone");
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            uint32_t low = 0;
            // Near the end of the text substr returns fewer than two characters, which then don't
            // match, so no separate length check is needed.
            if (m_text.substr(m_pos, 2) != "\\u")
                return Fail("the first half of a surrogate pair alone");
            m_pos += 2;
            if (!ReadHex4(low))
                return false;
            if (low < 0xDC00 || low > 0xDFFF)
                return Fail("the first half of a surrogate pair alone");
            point = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        // Only the writing depends on out; the checks above run for skipped texts too. Lone
        // surrogates have been refused by now, so none is encoded as three bytes.
        if (out) {
            if (point < 0x80) {
                out->push_back(static_cast<char>(point));
            } else if (point < 0x800) {
                out->push_back(static_cast<char>(0xC0 | (point >> 6)));
                out->push_back(static_cast<char>(0x80 | (point & 0x3F)));
            } else if (point < 0x10000) {
                out->push_back(static_cast<char>(0xE0 | (point >> 12)));
                out->push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
                out->push_back(static_cast<char>(0x80 | (point & 0x3F)));
            } else {
                out->push_back(static_cast<char>(0xF0 | (point >> 18)));
                out->push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
                out->push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
                out->push_back(static_cast<char>(0x80 | (point & 0x3F)));
            }
        }
        return true;
    }
    default:
        return Fail("an unknown escape");
    }
    if (out)
        out->push_back(plain);
    return true;
}

// Appends whole runs of ordinary bytes at once and stops only at a quote, a backslash or a control
// byte. After a failure out may hold the part read so far.
bool CAnswerReader::ReadString(std::string *out)
{
    // At the opening quote.
    ++m_pos;
    for (;;) {
        const std::size_t begin = m_pos;
        while (!AtEnd()) {
            // Unsigned, because where char is signed the bytes of a multi-byte UTF-8 character are
            // negative and would count as control bytes below 0x20.
            const auto c = static_cast<unsigned char>(m_text[m_pos]);
            if (c == '"' || c == '\\' || c < 0x20)
                break;
            ++m_pos;
        }
        if (out && m_pos > begin)
            out->append(m_text.data() + begin, m_pos - begin);
        if (AtEnd())
            return Fail("the text ends inside a text");
        const char c = m_text[m_pos++];
        if (c == '"')
            return true;
        if (c != '\\') {
            // Steps back so that the error names the control byte itself and not the byte after
            // it.
            --m_pos;
            return Fail("a raw control byte in a text");
        }
        if (!ReadEscape(out))
            return false;
    }
}

bool CAnswerReader::ReadNumber(Number &kind, int64_t &value)
{
    const std::size_t begin = m_pos;
    const auto digits = [this] {
        const std::size_t first = m_pos;
        while (!AtEnd() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9')
            ++m_pos;
        return m_pos - first;
    };
    if (Peek() == '-')
        ++m_pos;
    // A leading zero must stand alone. In 007 the number ends after the first 0, and the caller
    // then fails because neither a comma nor a closing character follows.
    if (Peek() == '0' && !AtEnd())
        ++m_pos;
    else if (digits() == 0)
        return Fail("not a value");
    bool integral = true;
    if (Peek() == '.' && !AtEnd()) {
        ++m_pos;
        integral = false;
        if (digits() == 0)
            return Fail("a number without digits after its point");
    }
    if ((Peek() == 'e' || Peek() == 'E') && !AtEnd()) {
        ++m_pos;
        integral = false;
        if ((Peek() == '+' || Peek() == '-') && !AtEnd())
            ++m_pos;
        if (digits() == 0)
            return Fail("a number without digits in its exponent");
    }
    kind = Number::Other;
    if (integral) {
        const char *first = m_text.data() + begin;
        const char *last = m_text.data() + m_pos;
        // A value out of range is no grammar error: 9223372036854775807 gives Int64, one more
        // leaves the kind at Other, and the caller decides what to do with it.
        const auto [end, ec] = std::from_chars(first, last, value);
        if (ec == std::errc() && end == last)
            kind = Number::Int64;
    }
    return true;
}

bool CAnswerReader::ReadLiteral(std::string_view word)
{
    // Compares only the word's own length. In nullx the word matches, and the x is refused by
    // whoever looks for the next comma, closing character or end of text.
    if (m_text.substr(m_pos, word.size()) != word)
        return Fail("not a value");
    m_pos += word.size();
    return true;
}

// onMember must consume exactly the member's value, since the comma or brace is looked for right
// behind it. A comma must be followed by another quoted name, so {"a":1,} fails.
template <class OnMember> bool CAnswerReader::ReadMembers(int depth, OnMember onMember)
{
    // At the opening brace.
    if (!Enter(depth))
        return false;
    ++m_pos;
    CMemberNames names;
    if (Take('}'))
        return true;
    for (;;) {
        SkipSpace();
        if (Peek() != '"' || AtEnd())
            return Fail("an object's member without a quoted name");
        std::string name;
        if (!ReadString(&name))
            return false;
        if (!Take(':'))
            return Fail("a member's name without a colon");
        if (!BeginValue() || !onMember(name))
            return false;
        // Only after onMember, because the move leaves name without its text.
        names.Add(std::move(name));
        if (Take(','))
            continue;
        if (Take('}'))
            break;
        return Fail("an object's members without a comma or a closing brace");
    }
    // Checked once the object has been read, so onMember may already have run twice for one name.
    // What it stored is then worthless, which is why ReadBody clears out after a failure.
    return names.HasTwice() ? Fail("an object names a member twice") : true;
}

bool CAnswerReader::SkipValue(int depth)
{
    // At the value's first byte.
    switch (Peek()) {
    case '"':
        return ReadString(nullptr);
    case '{':
        return ReadMembers(depth + 1, [&](const std::string &) { return SkipValue(depth + 1); });
    case '[': {
        if (!Enter(depth + 1))
            return false;
        ++m_pos;
        if (Take(']'))
            return true;
        for (;;) {
            if (!BeginValue() || !SkipValue(depth + 1))
                return false;
            if (Take(','))
                continue;
            if (Take(']'))
                return true;
            return Fail("a list's elements without a comma or a closing bracket");
        }
    }
    case 't':
        return ReadLiteral("true");
    case 'f':
        return ReadLiteral("false");
    case 'n':
        return ReadLiteral("null");
    // Every other first byte ends up here, so a stray letter is reported by ReadNumber as not a
    // value.
    default: {
        Number kind = Number::Other;
        int64_t value = 0;
        return ReadNumber(kind, value);
    }
    }
}

bool CAnswerReader::ReadProps(int depth, HVDObject::Properties &props, std::vector<std::string> &leftOut)
{
    // m_props still holds the moved-from entries of the object before.
    props.clear();
    return ReadMembers(depth, [&](const std::string &name) {
        if (Peek() == '"') {
            std::string text;
            if (!ReadString(&text))
                return false;
            props.emplace_back(name, std::move(text));
            return true;
        }
        if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) {
            Number kind = Number::Other;
            int64_t value = 0;
            if (!ReadNumber(kind, value))
                return false;
            if (kind == Number::Int64)
                props.emplace_back(name, value);
            else
                leftOut.push_back(name);
            return true;
        }
        // True, false, null, lists and objects can't be properties. Their names are noted for a
        // warning, because the object's type, which the warning names, may come later in the text.
        leftOut.push_back(name);
        return SkipValue(depth);
    });
}

// False means that the text is broken. True with out empty means a well-formed value that can't be
// used, after which the reading goes on.
bool CAnswerReader::ReadResultObject(int depth, std::optional<HVDObject> &out)
{
    out.reset();
    if (Peek() != '{') {
        // Here depth is the one that an object at this place would have, while SkipValue expects
        // that of the container around it and adds one itself.
        if (!SkipValue(depth - 1))
            return false;
        Warn("result object is not a JSON object");
        return true;
    }
    std::optional<std::string> type;
    bool bHasProps = false;
    std::vector<std::string> leftOut;
    const bool read = ReadMembers(depth, [&](const std::string &name) {
        if (name == "type" && Peek() == '"') {
            type.emplace();
            return ReadString(&*type);
        }
        if (name == "props" && Peek() == '{') {
            bHasProps = true;
            return ReadProps(depth + 1, m_props, leftOut);
        }
        return SkipValue(depth);
    });
    if (!read)
        return false;
    // Without this check on bHasProps, an object with no props would take over what m_props kept
    // from the one before.
    if (!type || type->empty() || !bHasProps) {
        Warn("result object lacks a \"type\" text or a \"props\" object");
        return true;
    }
    // Each name is there once: the members' reader saw to it.
    std::sort(m_props.begin(), m_props.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // The warnings come in name order, whatever the order in the text.
    std::sort(leftOut.begin(), leftOut.end());
    for (const std::string &name : leftOut)
        Warn(*type + " property \"" + name + "\" is neither an integral number nor a text; left out");
    HVDObject::Properties props;
    // Reserved to the exact count, while m_props keeps its grown capacity for the next object.
    props.reserve(m_props.size());
    std::move(m_props.begin(), m_props.end(), std::back_inserter(props));
    out.emplace(std::move(*type), std::move(props), m_log);
    return true;
}

// With count given, countType must be given too, as it is dereferenced. Each element is still
// built and checked in full, but dropped before the next one, so memory stays at one object. Of
// three elements, two of them of the wanted type, count grows by 2 and the third passes without a
// warning.
bool CAnswerReader::ReadList(int depth, std::vector<HVDObject> &out, const std::string *countType, int64_t *count)
{
    // At the opening bracket.
    if (!Enter(depth))
        return false;
    ++m_pos;
    if (Take(']'))
        return true;
    for (;;) {
        std::optional<HVDObject> element;
        if (!BeginValue() || !ReadResultObject(depth + 1, element))
            return false;
        if (element && count)
            *count += element->TypeName() == *countType ? 1 : 0;
        else if (element)
            out.push_back(std::move(*element));
        else
            Warn("list element left out");
        // Safe at this point because the element holds its own copies of its texts and nothing
        // refers to the bytes behind m_pos any more.
        LetGoUpToHere();
        if (Take(','))
            continue;
        if (Take(']'))
            return true;
        return Fail("a list's elements without a comma or a closing bracket");
    }
}

bool CAnswerReader::ReadResult(int depth, TellaneValue &out)
{
    switch (Peek()) {
    case '"': {
        // Looks ahead without moving m_pos, so a text with an escape, a control byte or no end
        // falls through to ReadString from its opening quote. In {"result":"abc"} the place begins
        // at byte 11 with length 3, and the reading goes on at byte 15.
        if (m_bLeavePlainText) {
            const std::size_t nBegin = m_pos + 1;
            std::size_t nEnd = nBegin;
            while (nEnd < m_text.size() && m_text[nEnd] != '"' && m_text[nEnd] != '\\' &&
                   static_cast<unsigned char>(m_text[nEnd]) >= 0x20)
                ++nEnd;
            if (nEnd < m_text.size() && m_text[nEnd] == '"') {
                m_plainText = Place{nBegin, nEnd - nBegin};
                m_pos = nEnd + 1;
                out = TellaneValue::Text({});
                return true;
            }
        }
        std::string text;
        if (!ReadString(&text))
            return false;
        out = TellaneValue::Text(std::move(text));
        return true;
    }
    case '[': {
        std::vector<HVDObject> list;
        if (!ReadList(depth, list))
            return false;
        out = TellaneValue::List(std::move(list));
        return true;
    }
    case '{': {
        std::optional<HVDObject> object;
        if (!ReadResultObject(depth, object))
            return false;
        if (object)
            out = TellaneValue::Object(std::move(*object));
        return true;
    }
    case 'n':
        return ReadLiteral("null");
    case 't':
    case 'f':
        if (!SkipValue(depth - 1))
            return false;
        Warn("result is not null, a number, a text, an object or a list; taken as no result");
        return true;
    default: {
        Number kind = Number::Other;
        int64_t value = 0;
        if (!ReadNumber(kind, value))
            return false;
        if (kind == Number::Int64)
            out = TellaneValue::Number(value);
        else
            Warn("result number is not a 64-bit integer; taken as no result");
        return true;
    }
    }
}

bool CAnswerReader::ReadAnswer(TellaneAnswerPart part, TellaneCallAnswerBody &out)
{
    if (!BeginValue())
        return false;
    // Another kind of value is still read to its end, so that the error can tell a well-formed
    // answer of the wrong kind from a broken text.
    if (Peek() != '{') {
        if (!SkipValue(0))
            return false;
        SkipSpace();
        return AtEnd() ? Fail("not a JSON object") : Fail("text after the value");
    }
    const bool read = ReadMembers(1, [&](const std::string &name) {
        if (name == "result" && part == TellaneAnswerPart::Everything)
            return ReadResult(2, out.result);
        if (name == "result" && part == TellaneAnswerPart::CountOnly) {
            // Only a list can be counted; any other result is read as it would be for the whole
            // answer.
            if (Peek() != '[')
                return ReadResult(2, out.result);
            std::vector<HVDObject> none;
            int64_t count = 0;
            if (!ReadList(2, none, &out.strCountType, &count))
                return false;
            out.result = TellaneValue::Number(count);
            return true;
        }
        if (name == "lastResult" && (Peek() == '-' || (Peek() >= '0' && Peek() <= '9'))) {
            Number kind = Number::Other;
            int64_t value = 0;
            if (!ReadNumber(kind, value))
                return false;
            // A number that doesn't fit, such as 3000000000, is ignored rather than cut to 32
            // bits, and lastResult keeps its default.
            if (kind == Number::Int64 && value >= std::numeric_limits<int32_t>::min() &&
                value <= std::numeric_limits<int32_t>::max())
                out.lastResult = static_cast<int32_t>(value);
            return true;
        }
        if (name == "error" && Peek() == '"') {
            out.error.emplace();
            return ReadString(&*out.error);
        }
        return SkipValue(1);
    });
    if (!read)
        return false;
    SkipSpace();
    return AtEnd() ? true : Fail("text after the value");
}

} // namespace

namespace {

// body: given, a result text without escapes is cut out of it rather than
// copied.
bool ReadBody(std::string_view text, std::string *body, std::size_t maxBytes, TellaneAnswerPart part,
              const TellaneLogHook &log, TellaneCallAnswerBody &out, std::string &error)
{
    // The type to count is input that the caller passes inside out, so it has to survive the
    // reset. The resets after a failed reading don't restore it; a caller who tries again must set
    // it anew.
    std::string strCountType = std::move(out.strCountType);
    out = TellaneCallAnswerBody{};
    out.strCountType = std::move(strCountType);
    error.clear();
    if (text.size() > maxBytes) {
        error = "the text is over " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    try {
        CAnswerReader reader(text, log);
        if (body) {
            reader.LeavePlainTextResult();
            reader.LetGoOfReadText();
        }
        const bool bRead = reader.ReadAnswer(part, out);
        // Fetched before the branches, since a failed reading clears out and the count must be put
        // back: pages may have been released before the error was met.
        const std::size_t nLetGo = reader.TextBytesLetGo();
        if (!bRead) {
            error = reader.Error();
            out = TellaneCallAnswerBody{};
            out.nTextBytesLetGo = nLetGo;
            return false;
        }
        out.nTextBytesLetGo = nLetGo;
        reader.FlushWarnings();
        // Set only when body was given. The tail is cut first, as the erase shifts the offsets; in
        // the example of bytes 11 to 13, resize(14) and erase(0, 11) leave abc in the same buffer.
        // Released pages can't lie in this text: they come from a list result, and an answer with
        // two results has failed.
        if (const auto &place = reader.PlainTextResult()) {
            body->resize(place->nBegin + place->nLength);
            body->erase(0, place->nBegin);
            out.result = TellaneValue::Text(std::move(*body));
        }
        return true;
    } catch (const std::bad_alloc &) {
        error = "out of memory while reading";
    }
    out = TellaneCallAnswerBody{};
    return false;
}

} // namespace

bool ReadTellaneCallAnswerBody(std::string_view text, std::size_t maxBytes, TellaneAnswerPart part,
                               const TellaneLogHook &log, TellaneCallAnswerBody &out, std::string &error)
{
    return ReadBody(text, nullptr, maxBytes, part, log, out, error);
}

// Binding body here moves nothing; it stays the caller's string and is worked on in place. The
// caller must not rely on its contents afterwards, even on failure: it may have been cut, moved
// away or partly zeroed.
bool TakeTellaneCallAnswerBody(std::string &&body, std::size_t maxBytes, TellaneAnswerPart part,
                               const TellaneLogHook &log, TellaneCallAnswerBody &out, std::string &error)
{
    return ReadBody(body, &body, maxBytes, part, log, out, error);
}

#include "TellaneLongText.h"

#include <string_view>

namespace {

constexpr std::string_view kResultKey = "result";

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t SkipSpace(const std::string &text, std::size_t at)
{
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    return at;
}

// The position just past the closing quote of the string literal whose
// opening quote is at `at`; npos when it does not end.
std::size_t StringEnd(const std::string &text, std::size_t at)
{
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return std::string::npos;
}

// The literal's text holds neither an escape nor a control byte, so that its
// bytes between the quotes are its value as the reader would give it.
bool IsPlainLiteral(std::string_view inner)
{
    for (const char c : inner)
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}

} // namespace

std::optional<std::string> TakeLongResultText(std::string &answer, std::size_t nMinBytes)
{
    std::size_t at = SkipSpace(answer, 0);
    if (at >= answer.size() || answer[at] != '{')
        return std::nullopt;
    // Walks the members of the top level, passing over whatever is nested.
    int nDepth = 0;
    bool bKeyNext = false;
    for (; at < answer.size(); ++at) {
        const char c = answer[at];
        if (c == '"') {
            const std::size_t end = StringEnd(answer, at);
            if (end == std::string::npos)
                return std::nullopt;
            const bool bKey = nDepth == 1 && bKeyNext;
            bKeyNext = false;
            if (bKey && std::string_view(answer).substr(at + 1, end - at - 2) == kResultKey) {
                const std::size_t colon = SkipSpace(answer, end);
                if (colon >= answer.size() || answer[colon] != ':')
                    return std::nullopt;
                const std::size_t value = SkipSpace(answer, colon + 1);
                if (value >= answer.size() || answer[value] != '"')
                    return std::nullopt;
                const std::size_t valueEnd = StringEnd(answer, value);
                if (valueEnd == std::string::npos)
                    return std::nullopt;
                const std::string_view inner = std::string_view(answer).substr(value + 1, valueEnd - value - 2);
                if (inner.size() < nMinBytes || !IsPlainLiteral(inner))
                    return std::nullopt;
                std::string text(inner);
                answer.replace(value, valueEnd - value, "null");
                return text;
            }
            at = end - 1;
        } else if (c == '{' || c == '[') {
            ++nDepth;
            bKeyNext = nDepth == 1;
        } else if (c == '}' || c == ']') {
            if (--nDepth <= 0)
                return std::nullopt;
        } else if (c == ',' && nDepth == 1) {
            bKeyNext = true;
        }
    }
    return std::nullopt;
}

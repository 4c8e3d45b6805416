/*
 * Breaks a text into the lines a box of a given width displays, and joins such lines with CRLF.
 * WrapDisplayedLines splits the text at its own line breaks first, then wraps each paragraph on
 * its own, with the caller's measure function giving the widths.
 */
#include "phrase_wrap.h"

namespace {

size_t CharLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

std::vector<std::string> SplitParagraphs(const std::string &text)
{
    // Starts with one paragraph, so an empty text still yields one empty line.
    std::vector<std::string> out(1);
    for (size_t i = 0; i < text.size(); ++i) {
        // The CR of a CRLF pair is skipped and its LF makes the break; a lone CR breaks too.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n' || text[i] == '\r')
            out.emplace_back();
        else
            out.back() += text[i];
    }
    return out;
}

void WrapParagraph(const std::string &paragraph, int width, const std::function<int(const std::string &)> &measure,
                   std::vector<std::string> &lines)
{
    std::string line;
    size_t lastSpaceEnd = std::string::npos; // in line: just past the last space
    for (size_t i = 0; i < paragraph.size();) {
        // Whole UTF-8 characters are taken, cut to what is left when the last sequence is
        // incomplete.
        const size_t n = std::min(CharLength(static_cast<unsigned char>(paragraph[i])), paragraph.size() - i);
        const std::string ch = paragraph.substr(i, n);
        i += n;
        // A space never starts a break: it stays at the end of its line.
        if (ch == " " || line.empty() || measure(line + ch) <= width) {
            line += ch;
            if (ch == " ")
                lastSpaceEnd = line.size();
            continue;
        }
        // At one unit a character and width 5, "ab cdef" breaks at the e into "ab " and "cdef";
        // without a space, "abcdefg" gives "abcde" and "fg".
        if (lastSpaceEnd != std::string::npos && lastSpaceEnd < line.size()) {
            lines.push_back(line.substr(0, lastSpaceEnd));
            line = line.substr(lastSpaceEnd) + ch;
        } else {
            lines.push_back(line);
            line = ch;
        }
        lastSpaceEnd = std::string::npos;
    }
    lines.push_back(line);
}

} // namespace

std::vector<std::string> WrapDisplayedLines(const std::string &text, int width,
                                            const std::function<int(const std::string &)> &measure)
{
    std::vector<std::string> lines;
    for (const std::string &paragraph : SplitParagraphs(text))
        WrapParagraph(paragraph, width, measure, lines);
    return lines;
}

std::string JoinDisplayedLines(const std::vector<std::string> &lines)
{
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            out += "\r\n";
        out += lines[i];
    }
    return out;
}

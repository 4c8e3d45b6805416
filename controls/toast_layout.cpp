/*
 * Works out where a toast goes, the colours of its top gradient and how its text breaks into
 * lines, without drawing anything. WrapText cuts the text at line feeds and hands each paragraph
 * to WrapParagraph, which fills lines word by word and turns to BreakLongWord for a word wider
 * than a line. They append to one shared list of lines, and the caller's measure function alone
 * decides what fits.
 */
#include "toast_layout.h"

#include <algorithm>

namespace {

// Judged by the lead byte alone; a stray continuation byte counts as one, so the caller's loop
// still moves on.
size_t Utf8SequenceLength(unsigned char lead)
{
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

// Splits a word too wide for a line at character boundaries.
void BreakLongWord(std::string_view word, int maxWidth, const std::function<int(std::string_view)> &measure,
                   std::vector<std::string> &lines, std::string &current)
{
    size_t i = 0;
    while (i < word.size()) {
        // The minimum keeps a sequence cut short at the word's end from reaching past it.
        const size_t len = std::min(Utf8SequenceLength(static_cast<unsigned char>(word[i])), word.size() - i);
        std::string candidate = current + std::string(word.substr(i, len));
        // The character is not consumed here: it is tried again on an empty line, which takes it
        // even if it is too wide, so the loop ends. At 10 units a character and a maxWidth of 25,
        // "abcde" adds "ab" and "cd" and leaves "e" in current for the words that follow.
        if (!current.empty() && measure(candidate) > maxWidth) {
            lines.push_back(current);
            current.clear();
            continue;
        }
        current = std::move(candidate);
        i += len;
    }
}

void WrapParagraph(std::string_view paragraph, int maxWidth, const std::function<int(std::string_view)> &measure,
                   std::vector<std::string> &lines)
{
    std::string current;
    size_t pos = 0;
    // An empty paragraph still gets one pass, since pos may equal the size.
    while (pos <= paragraph.size()) {
        size_t space = paragraph.find(' ', pos);
        if (space == std::string_view::npos)
            space = paragraph.size();
        const std::string_view word = paragraph.substr(pos, space - pos);
        // A doubled space gives an empty word, which keeps the extra space inside a line but drops
        // it at a line's start.
        const std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
        if (measure(candidate) <= maxWidth) {
            current = candidate;
        } else {
            if (!current.empty())
                lines.push_back(current);
            current.clear();
            if (measure(word) <= maxWidth)
                current = std::string(word);
            else
                BreakLongWord(word, maxWidth, measure, lines, current);
        }
        pos = space + 1;
    }
    // Pushed even when empty, so a blank line of the text stays a blank line.
    lines.push_back(current);
}

} // namespace

ToastRect PlaceToast(bool ownerVisible, const ToastRect &owner, const ToastRect &primaryScreen, int width,
                     int height)
{
    // Halving each size apart matters for odd ones: an owner 100 wide and a toast 51 wide give 50
    // - 25 = 25, where the screen's formula gives 49 / 2 = 24.
    if (ownerVisible)
        return {owner.x + owner.width / 2 - width / 2, owner.y + owner.height / 2 - height / 2, width, height};
    return {primaryScreen.x + (primaryScreen.width - width) / 2, primaryScreen.y + (primaryScreen.height - height) / 2,
            width, height};
}

ToastRect ToastTextRect(int width, int height)
{
    return {8, 14, width - 10, height - 16};
}

ToastRgb ToastGradientColour(int line)
{
    const auto channel = [line](uint8_t frame, uint8_t body) {
        const float value = static_cast<float>(frame) +
                            static_cast<float>(static_cast<int>(body) - static_cast<int>(frame)) *
                                static_cast<float>(line) / 10.0f;
        return static_cast<uint8_t>(static_cast<int>(value) & 0xFF);
    };
    return {channel(kToastFrameColour.r, kToastBodyColour.r), channel(kToastFrameColour.g, kToastBodyColour.g),
            channel(kToastFrameColour.b, kToastBodyColour.b)};
}

std::vector<std::string> WrapText(std::string_view text, int maxWidth,
                                  const std::function<int(std::string_view)> &measure)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (true) {
        const size_t feed = text.find('\n', pos);
        std::string_view paragraph = text.substr(pos, feed == std::string_view::npos ? std::string_view::npos : feed - pos);
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.remove_suffix(1);
        WrapParagraph(paragraph, maxWidth, measure, lines);
        if (feed == std::string_view::npos)
            break;
        pos = feed + 1;
    }
    return lines;
}

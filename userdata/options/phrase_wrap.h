// The lines a multi-line box shows for a text: its own line breaks, and a
// break after the last space that still fits the width (a word wider than
// the box breaks between characters). The kind-guide phrases are stored as
// the box shows them, so that the popup shows the same lines.
#pragma once

#include <functional>
#include <string>
#include <vector>

// measure: the pixel width of a piece of text in the box's font.
std::vector<std::string> WrapDisplayedLines(const std::string &text, int width,
                                            const std::function<int(const std::string &)> &measure);

// The lines joined with "\r\n".
std::string JoinDisplayedLines(const std::vector<std::string> &lines);

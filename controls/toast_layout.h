// Placement, colours and text lines of the toast window, kept apart from wx
// so that tests reach them without a display.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct ToastRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ToastRect &) const = default;
};

// Where a toast of the given size goes: centred on its owner window when the
// owner is visible (integer halves), otherwise centred on the primary screen.
ToastRect PlaceToast(bool ownerVisible, const ToastRect &owner, const ToastRect &primaryScreen, int width,
                     int height);

// The rectangle of the toast's text inside a toast of the given size.
ToastRect ToastTextRect(int width, int height);

struct ToastRgb {
    uint8_t r;
    uint8_t g;
    uint8_t b;
    bool operator==(const ToastRgb &) const = default;
};
inline constexpr ToastRgb kToastFrameColour{153, 204, 255};
inline constexpr ToastRgb kToastBodyColour{193, 224, 255};
// Lines 0 to 9 of the top gradient: frame + (body - frame) * line / 10, each
// channel in single precision and cut to its low eight bits.
ToastRgb ToastGradientColour(int line);
inline constexpr int kToastGradientLines = 10;

// Breaks a UTF-8 text into lines no wider than maxWidth as `measure` counts
// widths: at line feeds, between words where it can, inside a word (never
// inside a character) where a single word is wider than the line.
std::vector<std::string> WrapText(std::string_view text, int maxWidth,
                                  const std::function<int(std::string_view)> &measure);

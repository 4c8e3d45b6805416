// The symbol window's 41 double-byte symbols and the cells they are drawn
// in: cell i is in row i / 12 and column i % 12 of the window's picture.
#pragma once

#include <array>
#include <string_view>

inline constexpr int kSpecialCharCount = 41;

struct SpecialCharCell {
    int x = 0, y = 0, w = 0, h = 0;
    bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// The symbols in cell order (UTF-8; each takes two bytes in code page 949).
const std::array<std::string_view, kSpecialCharCount> &SpecialChars();
SpecialCharCell SpecialCharCellRect(int nIndex);
// The cell under a point of the window; -1 between and outside the cells.
int SpecialCharAt(int x, int y);

/*
 * Holds the symbol table and the grid geometry that turns a clicked point into an index into it.
 * Table order and cell order must stay the same.
 */
#include "symbol_chars.h"

const std::array<std::string_view, kSpecialCharCount> &SpecialChars()
{
    static const std::array<std::string_view, kSpecialCharCount> chars = {
        "⊙", "★", "☆", "♥", "♡", "▶", "▷", "○", "◎", "●", "◀", "◁",
        "■", "□", "◆", "◇", "▼", "▽", "▲", "△", "▣", "＠", "☞", "☜",
        "☎", "☏", "♨", "。", "＊", "◑", "◐", "※", "§", "♬", "♪", "♩",
        "↔", "↓", "↑", "←", "→"};
    return chars;
}

SpecialCharCell SpecialCharCellRect(int nIndex)
{
    // Index 24 gives column 0, row 2, so x = 28 and y = 122. Cells of 14 pixels at steps of 17 and
    // 25 leave gaps that hit nothing.
    return {28 + 17 * (nIndex % 12), 72 + 25 * (nIndex / 12), 14, 14};
}

int SpecialCharAt(int x, int y)
{
    for (int i = 0; i < kSpecialCharCount; ++i) {
        if (SpecialCharCellRect(i).Contains(x, y))
            return i;
    }
    return -1;
}

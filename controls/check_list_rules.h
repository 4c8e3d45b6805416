// The check list's decisions without wx: what a click checks, when Ctrl+A
// checks every row, and how a column title is freed from the other columns.
#pragma once

#include <string>
#include <vector>

// A click nearer the left edge than this, in the first column, is the check
// box's own.
inline constexpr int kCheckBoxZone = 14;
// Background of a checked row.
inline constexpr unsigned char kCheckedRowRed = 220, kCheckedRowGreen = 190, kCheckedRowBlue = 255;
// The title of a column that names no field.
inline constexpr const char kNoFieldTitle[] = "선택 안 함";
// Header titles are read through a buffer of 256 bytes.
inline constexpr size_t kColumnTitleMax = 255;

struct CheckClick {
    long row = -1;     // the row hit, -1 for none
    int column = 0;    // the column hit
    int x = 0;         // in the list's client area
    bool shift = false;
};

struct CheckClickPlan {
    bool toggleRow = false; // the clicked row's check turns over
    long rangeFrom = -1;    // rows rangeFrom..rangeTo (both included) are set checked
    long rangeTo = -1;      // -1: no range
    long remembered = -1;   // the row remembered for the next Shift-click
};

// What a click does. The clicked row toggles unless the click is on its check
// box (the list handles that itself); Shift with a remembered row checks the
// rows from there to the clicked one. A Shift-click on no row checks from the
// remembered row to the last row. The clicked row (or none) is remembered.
CheckClickPlan PlanCheckClick(const CheckClick &click, long remembered, long rowCount);

// Ctrl+A checks every row of a list that has any.
bool ChecksAllRows(bool keyIsA, bool ctrl, long rowCount);

// The titles after giving `title` to `column`: any other column that bears
// exactly that title (as read through the title buffer) is freed to
// kNoFieldTitle.
std::vector<std::string> AssignColumnTitle(const std::vector<std::string> &titles, size_t column,
                                           const std::string &title);

// A title as read through the header's buffer: at most kColumnTitleMax bytes
// as the system counts them (CP949), never cutting a character.
std::string ReadableColumnTitle(const std::string &title);

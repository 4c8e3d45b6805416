// What a to-do note decides without a window: its colours, the byte counter,
// the text limit, the smallest size and what a save does with the memo.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int kTodoColourCount = 6;
inline constexpr size_t kTodoMaxBytes = 2000;
inline constexpr int kTodoMinWidth = 200;
inline constexpr int kTodoMinHeight = 200;

struct TodoRgb {
    uint8_t r, g, b;
    bool operator==(const TodoRgb &) const = default;
};

struct TodoColour {
    const char *szMenuName;  // "녹색" ...
    int nCommand;            // menu command of the colour
    TodoRgb background;
    TodoRgb frame;
    unsigned nMenuBitmap;    // the colour's sample beside its menu entry
};

// A stored colour outside 0 to 5 would index past the table: it shows as 0.
int ClampTodoColour(int nColourIdx);
const TodoColour &TodoColourOf(int nColourIdx);

// "%d/2000 byte" with the text's CP949 length.
std::string TodoCounterText(const std::string &text);

// The text cut to the limit on a character boundary, and whether it was cut.
struct TodoTextCut {
    std::string text;
    bool bCut = false;
};
TodoTextCut CutTodoText(const std::string &text);

enum class TodoSaveAction {
    Nothing,         // new note without text: nothing to store yet
    Add,             // first text of a new note
    Modify,          // stored note with text
    DeleteAndClose,  // stored note emptied: the memo goes, the note closes
};
TodoSaveAction DecideTodoSave(int nTodoMemoNo, const std::string &text);

// The save timer's delay after a text change: a note that is not stored yet
// is stored at once, later changes one second after the last key.
inline int TodoSaveDelayMs(int nTodoMemoNo) { return nTodoMemoNo > 0 ? 1000 : 0; }

// A note never gets smaller than 200 x 200.
struct TodoSize {
    int cx, cy;
    bool operator==(const TodoSize &) const = default;
};
TodoSize ClampTodoSize(TodoSize size);

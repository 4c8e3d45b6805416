// The to-do memos that the migration window reads from the previous
// program's folder: packed items of 654 bytes, little-endian, texts in
// CP949 and NUL-terminated inside their fixed fields. Each field is read
// within its own bounds, so an item without its terminators never reads
// into the next field or past the item.
#pragma once

#include "todo_record.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr std::size_t kTodoMigrationItemSize = 654;
// The sequence number that marks an item to skip.
inline constexpr int64_t kTodoMigrationSkip = -1;
inline constexpr int kTodoColourCount = 6;

struct TodoMigrationItem {
    uint32_t uColour = 0;
    int nX = 0;
    int nY = 0;
    int nWidth = 0;
    int nHeight = 0;
    int64_t llSeqNo = 0;
    std::string strPhone;
    std::string strTitle;
    std::string strMemo;
    std::string strCreateTime;
    int nPopup = 0;
};

// Every whole item of the bytes, in order; a short tail is left out. Texts
// that are not valid CP949 come back empty.
std::vector<TodoMigrationItem> ParseTodoMigrationItems(std::span<const uint8_t> bytes);

// The new to-do memo of an item: the phone's digits only, the colour as one
// of the six note colours, the creation time also as the change time.
CTodoMemoTbData TodoMemoFromMigrationItem(const TodoMigrationItem &item);

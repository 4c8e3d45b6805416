/*
 * Checks the parser of fixed-size migration items and the step from a parsed item to a to-do memo.
 * Item builds one valid record through PutLe and PutText, and the tests append to it, overwrite it
 * or cut it before parsing. The byte offsets are the record's layout, so a moved field has to be
 * changed in Item and in the tests that fill or damage fields.
 */
#include "TodoMigrationItem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Writes the lowest byte first whatever the machine's own order: 300 in four bytes becomes 2C 01
// 00 00. The range from at to at + size must lie within the vector.
void PutLe(std::vector<uint8_t> &bytes, size_t at, uint64_t value, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Copies no terminator; the zero fill of the record ends the text.
void PutText(std::vector<uint8_t> &bytes, size_t at, const std::string &text)
{
    std::memcpy(bytes.data() + at, text.data(), text.size());
}

std::vector<uint8_t> Item(int64_t seqNo)
{
    std::vector<uint8_t> item(kTodoMigrationItemSize, 0);
    PutLe(item, 8, 0x00FF00F1u, 4);
    PutLe(item, 16, 100, 4);
    PutLe(item, 20, static_cast<uint32_t>(-20), 4);
    PutLe(item, 24, 300, 4);
    PutLe(item, 28, 200, 4);
    PutLe(item, 32, static_cast<uint64_t>(seqNo), 8);
    PutText(item, 50, "010-1234-5678");
    PutText(item, 64, "\xC1\xA6\xB8\xF1"); // "제목" in CP949
    PutText(item, 115, "memo");
    PutText(item, 628, "2024-05-01 10:20:30");
    PutLe(item, 650, 1, 4);
    return item;
}

TEST(TodoMigrationItem, ReadsEachFieldAndBuildsTheMemo)
{
    // This number needs more than 32 bits, so reading only four of its eight bytes would show.
    std::vector<uint8_t> bytes = Item(5000000000LL);
    const std::vector<uint8_t> second = Item(kTodoMigrationSkip);
    bytes.insert(bytes.end(), second.begin(), second.end());
    // A short tail is not an item.
    bytes.resize(bytes.size() + 100, 0x41);

    const auto items = ParseTodoMigrationItems(bytes);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].llSeqNo, 5000000000LL);
    EXPECT_EQ(items[1].llSeqNo, kTodoMigrationSkip);

    const CTodoMemoTbData memo = TodoMemoFromMigrationItem(items[0]);
    EXPECT_EQ(memo.m_strTodoMemo, "memo");
    EXPECT_EQ(memo.m_strPeerPhone, "01012345678");
    EXPECT_EQ(memo.m_strCallTitle, "제목");
    EXPECT_EQ(memo.m_nIsPopup, 1);
    EXPECT_EQ(memo.m_nBgColorIdx, static_cast<int>(0x00FF00F1u % 6));
    EXPECT_EQ(memo.m_nPosX, 100);
    EXPECT_EQ(memo.m_nPosY, -20);
    EXPECT_EQ(memo.m_nWidth, 300);
    EXPECT_EQ(memo.m_nHeight, 200);
    EXPECT_EQ(memo.m_strInsTime, "2024-05-01 10:20:30");
    EXPECT_EQ(memo.m_strModTime, "2024-05-01 10:20:30");
}

TEST(TodoMigrationItem, FieldsWithoutTerminatorStayInsideTheirBounds)
{
    std::vector<uint8_t> item = Item(1);
    // Every text byte set: each field must end at its own size.
    std::memset(item.data() + 50, '7', 14);
    // The text fields touch: 50 + 14 = 64, 64 + 51 = 115, 115 + 513 = 628. A read past one bound
    // would pick up the next field's characters.
    std::memset(item.data() + 64, 'T', 51);
    std::memset(item.data() + 115, 'M', 513);
    std::memset(item.data() + 628, '9', 22);
    // A colour with its top bit set must still give an index 0 to 5.
    PutLe(item, 8, 0xFFFFFFFFu, 4);
    const auto items = ParseTodoMigrationItems(item);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].strPhone, std::string(14, '7'));
    EXPECT_EQ(items[0].strTitle, std::string(51, 'T'));
    EXPECT_EQ(items[0].strMemo, std::string(513, 'M'));
    EXPECT_EQ(items[0].strCreateTime, std::string(22, '9'));
    const int colour = TodoMemoFromMigrationItem(items[0]).m_nBgColorIdx;
    // Taken as a signed number the colour would be -1, and -1 % 6 is -1 in C++.
    EXPECT_GE(colour, 0);
    EXPECT_LT(colour, kTodoColourCount);
}

TEST(TodoMigrationItem, InvalidTextIsDroppedAndShortInputGivesNothing)
{
    std::vector<uint8_t> item = Item(1);
    // 0xFF starts no CP949 character, so the memo text is emptied while the item itself stays.
    item[115] = 0xFF;
    item[116] = 0xFF;
    const auto items = ParseTodoMigrationItems(item);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].strMemo, "");
    item.resize(kTodoMigrationItemSize - 1);
    EXPECT_TRUE(ParseTodoMigrationItems(item).empty());
}

} // namespace

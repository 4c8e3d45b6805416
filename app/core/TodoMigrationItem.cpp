/*
 * Cuts the byte block into fixed-size items, decodes the fields of each at fixed offsets, and
 * turns a decoded item into a to-do memo record. Parsing and conversion are separate steps, so a
 * caller can look at an item's sequence number in between.
 */
#include "TodoMigrationItem.h"

#include "cp949.h"
#include "text_util.h"

#include <algorithm>

namespace {

struct TextField {
    std::size_t offset;
    std::size_t size;
};

// Byte offsets inside one packed item. They are spelled out instead of overlaying a struct, so
// padding and alignment play no part.
constexpr std::size_t kColourAt = 8;
constexpr std::size_t kXAt = 16;
constexpr std::size_t kYAt = 20;
constexpr std::size_t kWidthAt = 24;
constexpr std::size_t kHeightAt = 28;
constexpr std::size_t kSeqNoAt = 32;
// The text fields lie end to end: 50 + 14 = 64, 64 + 51 = 115, 115 + 513 = 628, 628 + 22 = 650.
constexpr TextField kPhone{50, 14};
constexpr TextField kTitle{64, 51};
constexpr TextField kMemo{115, 513};
constexpr TextField kCreateTime{628, 22};
constexpr std::size_t kPopupAt = 650;
static_assert(kPopupAt + 4 == kTodoMigrationItemSize);

uint64_t ReadLe(std::span<const uint8_t> item, std::size_t at, std::size_t bytes)
{
    uint64_t value = 0;
    // The lowest byte comes first: the bytes 8E 02 give 0x8E + 0x02 * 256 = 654, whatever the byte
    // order of the machine.
    for (std::size_t i = 0; i < bytes; ++i)
        value |= static_cast<uint64_t>(item[at + i]) << (8 * i);
    return value;
}

int32_t ReadInt32(std::span<const uint8_t> item, std::size_t at)
{
    return static_cast<int32_t>(static_cast<uint32_t>(ReadLe(item, at, 4)));
}

std::string ReadText(std::span<const uint8_t> item, TextField field)
{
    const auto bytes = item.subspan(field.offset, field.size);
    // Without a NUL, end is the end of the field and the whole field is taken as text.
    const auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    const std::string raw(bytes.begin(), end);
    return Cp949ToUtf8(raw).value_or(std::string());
}

} // namespace

std::vector<TodoMigrationItem> ParseTodoMigrationItems(std::span<const uint8_t> bytes)
{
    std::vector<TodoMigrationItem> items;
    for (std::size_t at = 0; at + kTodoMigrationItemSize <= bytes.size(); at += kTodoMigrationItemSize) {
        const auto item = bytes.subspan(at, kTodoMigrationItemSize);
        TodoMigrationItem out;
        out.uColour = static_cast<uint32_t>(ReadLe(item, kColourAt, 4));
        out.nX = ReadInt32(item, kXAt);
        out.nY = ReadInt32(item, kYAt);
        out.nWidth = ReadInt32(item, kWidthAt);
        out.nHeight = ReadInt32(item, kHeightAt);
        // Items marked kTodoMigrationSkip are returned like the others; skipping them is left to
        // the caller.
        out.llSeqNo = static_cast<int64_t>(ReadLe(item, kSeqNoAt, 8));
        out.strPhone = ReadText(item, kPhone);
        out.strTitle = ReadText(item, kTitle);
        out.strMemo = ReadText(item, kMemo);
        out.strCreateTime = ReadText(item, kCreateTime);
        out.nPopup = ReadInt32(item, kPopupAt);
        items.push_back(std::move(out));
    }
    return items;
}

CTodoMemoTbData TodoMemoFromMigrationItem(const TodoMigrationItem &item)
{
    CTodoMemoTbData memo;
    memo.m_strTodoMemo = item.strMemo;
    memo.m_strPeerPhone = GetDigitsOnly(item.strPhone);
    memo.m_strCallTitle = item.strTitle;
    memo.m_nIsPopup = item.nPopup;
    // The colour is read unsigned: a colour value with its top bit set
    // would otherwise give a negative index.
    memo.m_nBgColorIdx = static_cast<int>(item.uColour % kTodoColourCount);
    memo.m_nPosX = item.nX;
    memo.m_nPosY = item.nY;
    memo.m_nWidth = item.nWidth;
    memo.m_nHeight = item.nHeight;
    memo.m_strInsTime = item.strCreateTime;
    memo.m_strModTime = item.strCreateTime;
    return memo;
}

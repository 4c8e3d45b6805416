/*
 * Answers the questions a note has about colour, size, text length and saving, with no state but a
 * constant colour table.
 */
#include "todo_note_rules.h"

#include "cp949.h"

#include <array>
#include <cstdio>

namespace {

constexpr std::array<TodoColour, kTodoColourCount> kColours{{
    {"녹색", 32860, {238, 255, 223}, {198, 215, 183}, 439},
    {"노랑", 32864, {255, 255, 215}, {215, 215, 175}, 442},
    {"회색", 32863, {247, 247, 247}, {207, 207, 207}, 438},
    {"파랑", 32859, {228, 253, 246}, {188, 213, 206}, 437},
    {"분홍", 32861, {255, 234, 228}, {215, 194, 188}, 440},
    {"자주", 32865, {241, 235, 255}, {201, 195, 215}, 441},
}};

} // namespace

int ClampTodoColour(int nColourIdx)
{
    return (nColourIdx >= 0 && nColourIdx < kTodoColourCount) ? nColourIdx : 0;
}

const TodoColour &TodoColourOf(int nColourIdx)
{
    // The clamp comes before the cast, so a negative index turns into 0 and not into a huge
    // unsigned one.
    return kColours[static_cast<size_t>(ClampTodoColour(nColourIdx))];
}

std::string TodoCounterText(const std::string &text)
{
    char buf[32];
    // Even a length of 20 digits gives 20 + 1 + 4 + 5 characters and the terminator, 31 in all, so
    // the buffer holds it.
    std::snprintf(buf, sizeof buf, "%zu/%zu byte", Cp949ByteLength(text), kTodoMaxBytes);
    return buf;
}

TodoTextCut CutTodoText(const std::string &text)
{
    // A text of exactly 2000 bytes still passes whole and is not reported as cut.
    if (Cp949ByteLength(text) <= kTodoMaxBytes)
        return {text, false};
    std::string cut = Cp949Cut(text, kTodoMaxBytes);
    // Half a CR LF would become a whole one when stored, a byte past the limit.
    if (!cut.empty() && cut.back() == '\r')
        cut.pop_back();
    return {std::move(cut), true};
}

TodoSaveAction DecideTodoSave(int nTodoMemoNo, const std::string &text)
{
    // A memo number above 0 marks a note that is already stored.
    if (nTodoMemoNo > 0)
        return text.empty() ? TodoSaveAction::DeleteAndClose : TodoSaveAction::Modify;
    return text.empty() ? TodoSaveAction::Nothing : TodoSaveAction::Add;
}

TodoSize ClampTodoSize(TodoSize size)
{
    return {size.cx < kTodoMinWidth ? kTodoMinWidth : size.cx, size.cy < kTodoMinHeight ? kTodoMinHeight : size.cy};
}

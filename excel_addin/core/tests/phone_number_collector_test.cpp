/*
 * Follows a phone number from a cell to the collected list in three steps, one test for each.
 * AddPhoneNumber reduces any text to its digits, PhoneNumberCellText turns a cell into text or
 * nothing, and CollectSelectionNumbers walks a whole selection with both rules in force. The last
 * test also counts the area reads, because the numbers alone would not show how far a walk went.
 */
#include "FakeSpreadsheet.h"
#include "PhoneNumberCollector.h"

#include <gtest/gtest.h>

namespace {

using Numbers = std::vector<std::string>;

TEST(AddPhoneNumber, KeepsTheFirstThirteenDigitsOfAnyText)
{
    struct Case {
        std::string text;
        Numbers expected;
    };
    // The second text holds 14 digits, 82101234567899 with the extension, so its last 9 is
    // dropped. A text without digits adds no entry at all, not an empty one.
    const Case cases[] = {
        {"010-1234-5678", {"01012345678"}},
        {"+82 (10) 1234 5678 내선 99", {"8210123456789"}},
        {"홍길동", {}},
        {"", {}},
        {"7", {"7"}},
        {"12345678901234567", {"1234567890123"}},
    };
    for (const Case &c : cases) {
        Numbers numbers;
        AddPhoneNumber(c.text, numbers);
        EXPECT_EQ(numbers, c.expected) << c.text;
    }
}

TEST(PhoneNumberCellText, NumbersLoseTheirDecimalsAndOtherKindsGiveNothing)
{
    struct Case {
        SelectionCell cell;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {Num(12.6), "13"},
        // A numeric cell keeps no leading zero.
        {Num(1012345678), "1012345678"},
        {Num(1e300), std::string("1") + std::string(300, '0')},
        {Text("010-1234-5678"), "010-1234-5678"},
        {Other(), std::nullopt},
        {Empty(), std::nullopt},
    };
    for (const Case &c : cases) {
        const auto text = PhoneNumberCellText(c.cell);
        // Both must agree before the text is dereferenced below; for a cell that gives nothing the
        // comparison ends here.
        ASSERT_EQ(text.has_value(), c.expected.has_value());
        if (c.expected) {
            // A double holds about 16 exact digits; the rest is its binary value.
            EXPECT_EQ(text->size(), c.expected->size());
            EXPECT_EQ(text->substr(0, 13), c.expected->substr(0, 13));
        }
    }
    // Far too many digits still make one 13-digit number.
    Numbers numbers;
    AddPhoneNumber(*PhoneNumberCellText(Num(1e300)), numbers);
    EXPECT_EQ(numbers, Numbers{"1000000000000"});
}

TEST(CollectSelectionNumbers, WalksEachShapeOfSelectionInOrder)
{
    struct Case {
        const char *name;
        FakeSelection selection;
        Numbers expected;
        long expectedAreaCalls;
    };
    FakeSelection one;
    one.count = 1;
    one.value = Single(Text("010-1111-2222"));

    FakeSelection block;
    block.count = 6;
    // Row one gives 0101 and 2, with the Other cell between them skipped. Row two gives 0101
    // again, as the empty cell and the name hold no digits.
    block.value = Rows({{Text("010-1"), Other(), Num(2)}, {Empty(), Text("010-1"), Text("이름")}});

    FakeSelection areas;
    areas.count = 4;
    areas.value = Single(Num(5));
    // Area 2 is an array and adds nothing, although it holds numbers; area 3 is missing and is
    // passed over without ending the walk. That leaves 5 and 8 after four reads.
    areas.areas = {{1, Single(Num(5))}, {2, Rows({{Num(6), Num(7)}})}, {4, Single(Text("8"))}};

    // With no count the walk cannot know where to stop, so it runs to kUnknownSelectionCount. Area
    // 3 lies behind a gap and must still be found.
    FakeSelection unknownCount;
    unknownCount.value = Single(Num(5));
    unknownCount.areas = {{1, Single(Num(5))}, {3, Single(Num(9))}};

    // A count without a value ends the work before any area is read.
    FakeSelection noValue;
    noValue.count = 3;

    const Case cases[] = {
        {"one cell", one, {"01011112222"}, 0},
        {"rows left to right, repeats kept", block, {"0101", "2", "0101"}, 0},
        {"single-cell areas only", areas, {"5", "8"}, 4},
        {"a failed count walks 20000 areas", unknownCount, {"5", "9"}, kUnknownSelectionCount},
        {"no value", noValue, {}, 0},
    };
    for (const Case &c : cases) {
        // A copy, because the cases are const and the walk raises areaCalls.
        FakeSelection selection = c.selection;
        EXPECT_EQ(CollectSelectionNumbers(selection), c.expected) << c.name;
        EXPECT_EQ(selection.areaCalls, c.expectedAreaCalls) << c.name;
    }
}

} // namespace

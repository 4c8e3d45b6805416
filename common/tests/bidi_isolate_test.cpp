/*
 * Checks how text that can change the writing direction is wrapped in an isolate (FSI before, PDI
 * after) before it is joined with other text. The first test fixes what is wrapped and how stray
 * or open controls are balanced, the second that stripping undoes the wrapping, the third how
 * names are joined with numbers and separators.
 */
#include "bidi_isolate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The UTF-8 bytes of U+2068, U+2069, U+202E, U+2067 and U+200F, written as escapes because the
// characters are invisible and would reorder the source line in an editor.
const std::string FSI = "\xE2\x81\xA8";
const std::string PDI = "\xE2\x81\xA9";
const std::string RLO = "\xE2\x80\xAE";
const std::string RLI = "\xE2\x81\xA7";
const std::string RLM = "\xE2\x80\x8F";

TEST(IsolateDirection, WrapsOnlyTextsThatChangeDirection)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"", ""},
        {"홍길동", "홍길동"},
        {"Kim, 010-1234-5678", "Kim, 010-1234-5678"},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},           // accented Latin, emoji
        {"\xE2\x80\x8E" "abc", "\xE2\x80\x8E" "abc"},                              // LRM changes nothing
        {"사진" + RLO + "gpj.exe", FSI + "사진" + RLO + "gpj.exe" + PDI},             // an override left open
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", FSI + "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D" + PDI}, // Hebrew
        {"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", FSI + "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85" + PDI}, // Arabic
        {"name" + RLM, FSI + "name" + RLM + PDI},
        // A pop the text never opened would end the wrapping early: dropped.
        {"a" + PDI + RLO + "b", FSI + "a" + RLO + "b" + PDI},
        // An isolate the text opens and closes itself stays; one left open is closed.
        {RLI + "x" + PDI + "y", FSI + RLI + "x" + PDI + "y" + PDI},
        {RLI + "x", FSI + RLI + "x" + PDI + PDI},
        // Bytes that are no UTF-8 pass through untouched.
        {"\xFF\xE2" + RLO, FSI + "\xFF\xE2" + RLO + PDI},
        {std::string("\xE2\x80", 2), std::string("\xE2\x80", 2)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsolateDirection(c.text), c.expected) << c.text;
        // The predicate has to agree with the wrapping: it is true exactly for the rows whose
        // expected text differs from the input.
        EXPECT_EQ(HasDirectionalText(c.text), c.text != c.expected) << c.text;
    }
}

TEST(IsolateDirection, StripGivesBackTheName)
{
    for (const std::string &text : {std::string("홍길동"), "사진" + RLO + "gpj.exe", "a" + RLM + " (3)"})
        EXPECT_EQ(StripDirectionIsolate(IsolateDirection(text)), text) << text;
    // A lone opening mark has no closing partner, so it is not a wrapping and has to stay.
    EXPECT_EQ(StripDirectionIsolate(FSI), FSI);
}

TEST(IsolateDirection, JoinsIsolateEachTextAndLeaveOutEmptyOnes)
{
    // After the override "gpj.exe" is drawn as "exe.jpg"; unwrapped, the override would also
    // reorder the number or separator that follows the name.
    const std::string name = "사진" + RLO + "gpj.exe";
    struct Case {
        std::string joined;
        std::string expected;
    };
    // Empty texts take their separator with them, and a number without a name loses its brackets.
    const Case cases[] = {
        {IsolatedNameWithNumber(name, "010-7777-2360"), FSI + name + PDI + "(010-7777-2360)"},
        {IsolatedNameWithNumber("홍길동", "010-1234-5678"), "홍길동(010-1234-5678)"},
        {IsolatedNameWithNumber("", "010-1234-5678"), "010-1234-5678"},
        {JoinIsolated({name, "영업팀", "과장"}, " / "), FSI + name + PDI + " / 영업팀 / 과장"},
        {JoinIsolated({"", "영업팀", "", name}, " / "), "영업팀 / " + FSI + name + PDI},
        {JoinIsolated({"", ""}, " / "), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.joined, c.expected);
}

} // namespace

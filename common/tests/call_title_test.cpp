#include "bidi_isolate.h"
#include "call_title.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string FSI = "\xE2\x81\xA8";
const std::string PDI = "\xE2\x81\xA9";
const std::string RLO = "\xE2\x80\xAE";
const std::string RLI = "\xE2\x81\xA7";
const std::string kName = "사진" + RLO + "gpj.exe";

TEST(IsOneIsolate, OnlyATextThatOneIsolateSpansWhole)
{
    struct Case {
        std::string text;
        bool expected;
    };
    const Case cases[] = {
        {"", false},
        {kName, false},
        {FSI + kName + PDI, true},
        {RLI + "x" + PDI, true},
        {FSI + FSI + "x" + PDI + PDI, true},
        {FSI + "a" + PDI + "b" + PDI, false}, // the first isolate ends before the text does
        {FSI + "a" + PDI + FSI + "b" + PDI, false},
        {FSI + "a", false}, // never closed
        {"a" + FSI + "b" + PDI, false},
        {RLO + "x" + PDI, false}, // an override is no isolate
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsOneIsolate(c.text), c.expected) << c.text;
}

// What a window draws for a stored title: the name isolated, the number as
// stored, in either stored form; a title without a name as it is.
TEST(IsolatedCallTitle, IsolatesTheNameBeforeTheBracketedNumber)
{
    struct Case {
        std::string stored;
        std::string shown;
    };
    const Case cases[] = {
        {kName + "\r\n(010-7777-2360)", FSI + kName + PDI + "\r\n(010-7777-2360)"},
        {kName + "(010-7777-2360)", FSI + kName + PDI + "(010-7777-2360)"},
        {"(주)한국" + RLO + "\r\n(02-123-4567)", FSI + "(주)한국" + RLO + PDI + "\r\n(02-123-4567)"},
        {"홍길동\r\n(010-1234-5678)", "홍길동\r\n(010-1234-5678)"},
        {"010-1234-5678", "010-1234-5678"},
        {"미 가입번호 내역", "미 가입번호 내역"},
        {kName + " (010-7777-2360)", FSI + kName + PDI + " (010-7777-2360)"}, // a popup's party
        {kName, FSI + kName + PDI},
        // A name that is one isolate already (as the history rows hand it
        // on) is not wrapped twice.
        {FSI + kName + PDI + "(010-7777-2360)", FSI + kName + PDI + "(010-7777-2360)"},
        {FSI + kName + PDI + " (010-7777-2360)", FSI + kName + PDI + " (010-7777-2360)"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsolatedCallTitle(c.stored), c.shown) << c.stored;
}

} // namespace

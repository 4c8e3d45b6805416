/*
 * Checks the byte arithmetic of text messages: counting and classifying, cutting to a budget,
 * joining a signature and noticing a change of kind. Most tests walk a table of cases, and
 * SCOPED_TRACE names the row, so a failed expectation shows which input caused it. The checks are
 * EXPECT and not ASSERT, so the rows after a failed one still run. Expected sizes count a Korean
 * syllable as two bytes, however many the string literal itself takes.
 */
#include "sms_text_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Repeat(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

const std::string kHan = "가";  // two bytes in CP949

TEST(SmsTextRules, CountsKindCounterAndStatus)
{
    struct Case {
        const char* name;
        std::string text;
        std::string signature;
        // False stands for the first entry of the signature list: the signature is then left out
        // of the count even when its text is not empty.
        bool chosen;
        int pictures;
        int rows;
        int counted;
        const char* kind;
        const char* counter;
        const char* status;
    };
    // The border lies between 80 and 81 bytes. With a chosen signature, its trailing spaces go and
    // one byte is added for the line break before it: "hi" with ten digits gives 2 + 1 + 10 = 13,
    // and 75 letters with "abcde" give 75 + 1 + 5 = 81, already long. A picture makes the message
    // MMS whatever its length, even with no text.
    const Case cases[] = {
        {"empty", "", "", false, 0, 3, 0, "SMS", "0/80", "총 0 건"},
        {"empty ignores signature", "", "서명입니다", true, 0, 2, 0, "SMS", "0/80", "총 0 건"},
        {"80 ascii is short", Repeat("a", 80), "", false, 0, 1, 80, "SMS", "80/80", "단문 총 1 건"},
        {"81 ascii is long", Repeat("a", 81), "", false, 0, 4, 81, "LMS", "81/2000", "장문 총 4 건"},
        {"40 syllables are 80 bytes", Repeat(kHan, 40), "", false, 0, 1, 80, "SMS", "80/80", "단문 총 1 건"},
        {"CR LF counts one", "ab\r\ncd", "", false, 0, 0, 5, "SMS", "5/80", "단문 총 0 건"},
        {"signature adds length plus one", "hi", "0123456789  ", true, 0, 1, 13, "SMS", "13/80", "단문 총 1 건"},
        {"first entry adds nothing", "hi", "0123456789", false, 0, 1, 2, "SMS", "2/80", "단문 총 1 건"},
        {"signature pushes to long", Repeat("a", 75), "abcde", true, 0, 1, 81, "LMS", "81/2000", "장문 총 1 건"},
        {"picture makes multimedia", "hi", "", false, 1, 2, 2, "MMS", "2/2000", "MMS 총 2 건"},
        {"picture with empty text", "", "", false, 3, 0, 0, "MMS", "0/2000", "MMS 총 0 건"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MessageCount count = CountMessage(c.text, c.signature, c.chosen, c.pictures, c.rows);
        EXPECT_EQ(count.counted, c.counted);
        // As a std::string the kind is compared by content; EXPECT_EQ on two plain char pointers
        // would compare addresses.
        EXPECT_EQ(std::string(MessageKindText(count.kind)), c.kind);
        EXPECT_EQ(count.counterText, c.counter);
        EXPECT_EQ(count.statusText, c.status);
        // The byte for the joining line break must be in one of the two parts, or they would not
        // add up to the total.
        EXPECT_EQ(count.messageBytes + count.signatureBytes, count.counted);
    }
}

TEST(SmsTextRules, KindColours)
{
    // The parentheses keep the commas inside the braces from being taken as separators of macro
    // arguments.
    EXPECT_EQ(MessageKindColour(MessageKind::Sms), (RgbColour{24, 117, 222}));
    EXPECT_EQ(MessageKindColour(MessageKind::Lms), (RgbColour{228, 44, 0}));
    EXPECT_EQ(MessageKindColour(MessageKind::Mms), (RgbColour{228, 44, 0}));
}

TEST(SmsTextRules, CutNeverSplitsACharacter)
{
    struct Case {
        const char* name;
        int start;
        std::string source;
        int budget;
        // Counted from the beginning of the source, not from start: from 2 with a budget of 10,
        // "abcdef" ends at 6. It is -1 when start is at or past the end.
        int position;
        std::string result;
    };
    const std::string mixed = "a" + kHan + "b" + kHan;  // bytes: a(0) 가(1,2) b(3) 가(4,5)
    // With a budget of 2 the mixed text yields only "a", because the syllable after it would bring
    // the total to 3. From 3998 a budget of 10 yields two letters, as the count stops at 4000.
    const Case cases[] = {
        {"ascii within budget", 0, "abcdef", 4, 4, "abcd"},
        {"budget past the end", 2, "abcdef", 10, 6, "cdef"},
        {"stops before a split syllable", 0, mixed, 2, 1, "a"},
        {"whole syllable fits", 0, mixed, 3, 3, "a" + kHan},
        {"from a middle position", 3, mixed, 3, 6, "b" + kHan},
        {"start at the end", 6, mixed, 3, -1, "untouched"},
        {"start past the end", 9, "abc", 3, -1, "untouched"},
        {"only 4000 bytes count", 3998, Repeat("a", 4100), 10, 4000, "aa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand, so the rows expecting -1 also prove that the output is left alone.
        std::string result = "untouched";
        EXPECT_EQ(CutTextByBytes(c.start, c.source, result, c.budget), c.position);
        EXPECT_EQ(result, c.result);
    }
}

TEST(SmsTextRules, LimitKeepsTheFirstBytes)
{
    struct Case {
        const char* name;
        std::string text;
        // Room taken from the 2000 bytes: 11 leaves 1989.
        int signatureBytes;
        bool cut;
        int keptBytes;  // counted bytes of the result in LF form
    };
    // The Korean row keeps 1 + 999 * 2 = 1999 bytes, since another syllable would make 2001. In
    // the line break row each piece counts 3, so 666 pieces make 1998 and "ab" fills up to 2000.
    const Case cases[] = {
        {"at the limit", Repeat("a", 2000), 0, false, 2000},
        {"one past", Repeat("a", 2001), 0, true, 2000},
        {"signature leaves room", Repeat("a", 2000), 11, true, 1989},
        {"korean paste ends at 1999", "a" + Repeat(kHan, 1500), 0, true, 1999},
        {"line breaks count one", Repeat("ab\r\n", 700), 0, true, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LimitedText limited = LimitMessageText(c.text, c.signatureBytes);
        EXPECT_EQ(limited.cut, c.cut);
        // Measured by counting again, without signature or picture, because the string's own size
        // differs from the counted bytes for CR LF and Korean text.
        const MessageCount count = CountMessage(limited.text, "", false, 0, 0);
        EXPECT_EQ(count.messageBytes, c.keptBytes);
        EXPECT_EQ(c.text.compare(0, 10, limited.text, 0, 10), 0) << "the start is kept";
    }
}

TEST(SmsTextRules, LimitRemovesRecordSeparatorsAndKeepsCrLf)
{
    // The literal is in two pieces because a hex escape takes in every hex digit after it, and "b"
    // is one.
    const LimitedText limited = LimitMessageText("a\x1E" "b\r\nc", 0);
    EXPECT_FALSE(limited.cut);
    EXPECT_EQ(limited.text, "ab\r\nc");

    // The thousand lines count 2 bytes each and fill the limit exactly, so "tail" is what goes
    // over it.
    const LimitedText cut = LimitMessageText(Repeat("x\r\n", 1000) + "tail", 0);
    EXPECT_TRUE(cut.cut);
    EXPECT_EQ(cut.text.find("\n\n"), std::string::npos);
    EXPECT_EQ(cut.text.substr(0, 6), "x\r\nx\r\n");
}

TEST(SmsTextRules, SendTextJoinsSignature)
{
    struct Case {
        const char* name;
        std::string text;
        std::string signature;
        bool chosen;
        std::string expected;
    };
    // Line breaks inside the text come out as LF, and a signature of spaces adds no break of its
    // own.
    const Case cases[] = {
        {"trailing space dropped", "hello  \r\n", "", false, "hello"},
        {"signature joined", "hi\r\nthere", "sig ", true, "hi\nthere\nsig"},
        {"blank signature ignored", "hi", "   ", true, "hi"},
        {"first entry ignored", "hi", "sig", false, "hi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuildSendText(c.text, c.signature, c.chosen), c.expected);
    }
    EXPECT_EQ(ReservedKind(Repeat("a", 80)), MessageKind::Sms);
    EXPECT_EQ(ReservedKind(Repeat("a", 81)), MessageKind::Lms);
}

TEST(SmsTextRules, SignatureEntryAndLimit)
{
    // Fifty syllables are 100 bytes; the entry keeps 80, which is 40 syllables.
    EXPECT_EQ(CutSignatureEntry(Repeat(kHan, 50)), Repeat(kHan, 40));
    EXPECT_EQ(CutSignatureEntry(""), "");
    // 1989 + 1 + 10 is exactly 2000 and still fits; one byte more does not.
    EXPECT_FALSE(SignatureExceedsLimit(1989, "0123456789"));
    EXPECT_TRUE(SignatureExceedsLimit(1990, "0123456789"));
    EXPECT_FALSE(SignatureExceedsLimit(0, Repeat("a", 80)));
}

TEST(SmsTextRules, NoticeOnlyFromShortToLong)
{
    struct Step {
        MessageKind kind;
        bool notice;
    };
    // One tracker goes through all the steps, so their order matters. Only a direct step from SMS
    // to LMS gives a notice; coming to LMS from MMS gives none.
    const Step steps[] = {
        {MessageKind::Lms, false},  // the first count sets the kind silently
        {MessageKind::Sms, false}, {MessageKind::Lms, true},  {MessageKind::Lms, false},
        {MessageKind::Mms, false}, {MessageKind::Lms, false}, {MessageKind::Sms, false},
        {MessageKind::Mms, false}, {MessageKind::Sms, false}, {MessageKind::Lms, true},
    };
    MessageKindTracker tracker;
    EXPECT_EQ(tracker.CurrentKind(), "");
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        EXPECT_EQ(tracker.Update(s.kind), s.notice);
        EXPECT_EQ(tracker.CurrentKind(), MessageKindText(s.kind));
    }
}

TEST(SmsTextRules, UserTexts)
{
    EXPECT_EQ(LengthLimitNotice(), "최대 2000 byte 까지만 입력이 가능합니다.");
    // Only the part naming the limit is checked, so the wording around it may change.
    EXPECT_NE(SignatureTooLongText().find("장문크기(2000 Byte)"), std::string::npos);
}

}  // namespace

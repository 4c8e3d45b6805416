// The tool windows' decisions: symbol cells, the saved messages' counter,
// save limit, storage and hand-over, the preview content and the emoticon
// text.
#include "emoticon_text.h"
#include "my_lms_msg.h"
#include "sms_preview_content.h"
#include "symbol_chars.h"

#include "cp949.h"
#include "db_fixture.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

// Stands in for a message editor and keeps what it was handed. Inserted pieces pile up in call
// order, while a replacement keeps just the latest text. Both strings start empty, so a test can
// read them without any reset.
class RecordingTarget final : public IMessageEditTarget {
public:
    void InsertAtCaret(const std::string &text) override { inserted += text; }
    void ReplaceText(const std::string &text) override { replaced = text; }
    std::string inserted, replaced;
};

// A parse failure is reported with the parser's errors and the whole text, yet the function still
// returns, so the caller's own checks run on whatever value was built.
Json::Value ParseJson(const std::string &text)
{
    Json::Value value;
    std::istringstream in(text);
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &value, &errors)) << errors << "\n" << text;
    return value;
}

} // namespace

TEST(SpecialChars, CellsHitTheirSymbolAndGapsHitNothing)
{
    struct Case {
        int x, y;
        int expected;
    };
    // The rows fix the grid: the first cell starts at 28,72, columns repeat every 17 pixels and
    // rows every 25, with twelve cells to a row. An index is therefore row * 12 + column. For
    // example, x = 28 + 17 * 4 and y = 72 + 25 * 3 give 3 * 12 + 4 = 40, the last symbol; the next
    // position to the right has no symbol and gives -1.
    const Case cases[] = {
        {28, 72, 0},           // first cell, top-left corner
        {41, 85, 0},           // its last pixel
        {42, 85, -1},          // right edge is exclusive
        {43, 72, -1},          // between cells 0 and 1
        {45, 72, 1},
        {28 + 17 * 11, 72, 11},
        {28, 97, 12},          // second row
        {28, 96, -1},          // between rows
        {28, 72 + 25 * 2, 24}, // "☎"
        {28 + 17 * 4, 72 + 25 * 3, 40},
        {28 + 17 * 5, 72 + 25 * 3, -1}, // no cell 41
        {0, 0, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SpecialCharAt(c.x, c.y), c.expected) << c.x << "," << c.y;
    EXPECT_EQ(SpecialChars()[24], "☎");
    EXPECT_EQ(SpecialChars()[40], "→");
    // Each symbol must take two bytes in CP949, the measure the message counter uses, so a picked
    // symbol adds exactly 2 to the count.
    for (const std::string_view symbol : SpecialChars())
        EXPECT_EQ(Cp949ByteLength(symbol), 2u) << symbol;
}

TEST(MyLmsMsg, CounterKindsAndCut)
{
    struct Case {
        std::string text;
        std::string kind, counter;
        bool bCut;
        size_t nBytes;
    };
    const std::string a80(80, 'a');
    // One syllable is two bytes in CP949, so this is exactly 2000 bytes. With an "x" in front it
    // becomes 2001, and the last syllable would straddle the limit. It is left out whole, which
    // gives 1 + 999 * 2 = 1999.
    const std::string hangul1000 = [] {
        std::string s;
        for (int i = 0; i < 1000; ++i)
            s += "가";
        return s;
    }();
    const Case cases[] = {
        {"", "SMS", "0/80", false, 0},
        {a80, "SMS", "80/80", false, 80},
        {a80 + "b", "LMS", "81/2000", false, 81},
        {"a\r\nb", "SMS", "3/80", false, 3}, // a line break counts one
        {std::string(2100, 'x'), "LMS", "2000/2000", true, 2000},
        {"x" + hangul1000, "LMS", "1999/2000", true, 1999}, // never splits a syllable
    };
    for (const Case &c : cases) {
        const MyLmsCount count = CountMyLmsText(c.text);
        // The number printed on a failure is the UTF-8 size of the input, which for Hangul differs
        // from the CP949 count under test.
        EXPECT_EQ(count.strKind, c.kind) << c.text.size();
        EXPECT_EQ(count.strCounter, c.counter) << c.text.size();
        EXPECT_EQ(count.bCut, c.bCut) << c.text.size();
        EXPECT_EQ(count.nBytes, c.nBytes) << c.text.size();
        // The returned text itself has to measure what the counter reports, so a cut must shorten
        // the text and not just the number shown.
        EXPECT_EQ(Cp949ByteLength(count.strText), c.nBytes);
    }
}

TEST(MyLmsMsg, SaveRefusedOnlyOverTheLimit)
{
    // Exactly 2000 bytes is still accepted, and no refusal comes back.
    EXPECT_FALSE(MyLmsSaveRefusal(std::string(2000, 'a')));
    const auto refusal = MyLmsSaveRefusal(std::string(2010, 'a'));
    // This must stop the test on an empty result, because the next line dereferences it.
    ASSERT_TRUE(refusal);
    // The message names the excess, not the length: 2010 - 2000 = 10.
    EXPECT_EQ(*refusal, "내문자 저장 길이를 초과했습니다.\n내문자는 최대 2000 Byte까지 저장할 수있으며 10 Byte 초과된 상태입니다.");
}

TEST(MyLmsMsg, PickHandsCrLfTextOnlyToALiveEditor)
{
    RecordingTarget target;
    // The saved text holds bare LF breaks and reaches the editor through ReplaceText, not
    // InsertAtCaret, with each break turned into CR LF.
    EXPECT_TRUE(HandOverSavedText("첫줄\n둘째줄", &target));
    EXPECT_EQ(target.replaced, "첫줄\r\n둘째줄");
    // The conversation window closed: the resolver answers null, nothing is
    // handed over and nothing crashes.
    EXPECT_FALSE(HandOverSavedText("첫줄", nullptr));
}

class MyLmsMsgSettingsTest : public DbFolderTest {};

TEST_F(MyLmsMsgSettingsTest, SavingIndexThreeStoresMyLmsMsg4AndUploads)
{
    CQDBManager db;
    OpenCurrent(db, "demo01");
    int nUploads = 0;
    // The callback counts uploads in a local captured by reference, so the counter has to be
    // declared before the store and outlive it.
    CMyLmsMsgSettings store(db, "demo01", [&] { ++nUploads; });
    ASSERT_TRUE(store.Store(3, "네번째\n문자"));
    std::string value;
    // Reads the table directly, past the store, to pin the stored name: the index counts from 0
    // and the name from 1, so index 3 lands in MyLmsMsg_4.
    ASSERT_EQ(db.SysConfig_Get("demo01", "USERDATA", "MyLmsMsg_4", value), DBRET_OK);
    EXPECT_EQ(value, "네번째\n문자");
    EXPECT_EQ(nUploads, 1);
    const auto texts = store.Texts();
    EXPECT_EQ(texts[3], "네번째\n문자");
    // A slot that was never saved reads as an empty text.
    EXPECT_EQ(texts[0], "");
    // An index outside the slots is refused before any upload, so the count stays at 1.
    EXPECT_FALSE(store.Store(9, "x"));
    EXPECT_EQ(nUploads, 1);
}

TEST(SmsPreview, WebSenderPrefixAndPicturePaths)
{
    EXPECT_EQ(MmsPreviewText("안녕", 1), "[Web발신]\r\n안녕");
    EXPECT_EQ(MmsPreviewText("안녕", 2), "안녕");
    // The quote and the closing script tag must come back unchanged after parsing, which shows
    // that the builder escapes the text without altering it.
    const Json::Value withPictures =
        ParseJson(BuildPreviewContentJson(MmsPreviewText("a\"b</script>", 1), true, {"C:\\pic\\1.jpg", "/tmp/2.jpg"}));
    EXPECT_EQ(withPictures["msg"].asString(), "[Web발신]\r\na\"b</script>");
    EXPECT_EQ(withPictures["hasmms"].asInt(), 1);
    EXPECT_EQ(withPictures["info"].asInt(), 0);
    EXPECT_EQ(withPictures["direct"].asInt(), 0);
    ASSERT_EQ(withPictures["mms"].size(), 2u);
    EXPECT_EQ(withPictures["mms"][0].asString(), "C:/pic/1.jpg");
    EXPECT_EQ(withPictures["mms"][1].asString(), "/tmp/2.jpg");
    const Json::Value textOnly = ParseJson(BuildPreviewContentJson("안녕", false, {}));
    EXPECT_EQ(textOnly["hasmms"].asInt(), 0);
    // The size check alone would also pass for a missing member, since a null value has size 0;
    // this makes sure an empty array is really there.
    EXPECT_TRUE(textOnly["mms"].isArray());
    EXPECT_EQ(textOnly["mms"].size(), 0u);
    EXPECT_EQ(textOnly["caller"].asString(), "");
}

TEST(Emoticon, PageTextBecomesPlainLimitedMessageText)
{
    struct Case {
        std::string page, expected;
    };
    // The control character row passes its length, 5, because the NUL inside would otherwise end
    // the string after "a". The literals are split before "c" and "b" because those are hex digits
    // and would be read as part of the escape.
    const Case cases[] = {
        {"(^_^)", "(^_^)"},
        {"♥\n♥", "♥\r\n♥"},
        {"<b>x</b>", "<b>x</b>"},          // markup stays text
        {std::string("a\0b\x1b" "c", 5), "abc"}, // control characters dropped
        {"a\xff\xfe" "b", "ab"},             // invalid UTF-8 dropped
        {std::string(2500, 'z'), std::string(2000, 'z')},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EmoticonPickText(c.page), c.expected);
    EXPECT_EQ(EmoticonPageUrl("127.0.0.1:8080"), "http://127.0.0.1:8080/emoticon/emoticon1_1.html");
}

// The page's row objects and texts: keys, status texts, types and
// pictures, day and time, and ids that keep all 64 bits.
#include "chat_feed.h"
#include "chat_rows.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <sstream>

namespace {

// Builds a record with a fixed time, so that day and clock texts can be compared literally. The
// kind follows the direction: 2 for direction 1 and 3 for the other.
CSmsLogTbData Message(int64_t no, int direct, int type, int result, const std::string &text = "안녕")
{
    CSmsLogTbData rec;
    rec.m_llSmsLogNo = no;
    rec.m_nSmsDirect = direct;
    rec.m_nSmsType = type;
    rec.m_nSmsResult = result;
    rec.m_nSmsKind = direct == 1 ? 2 : 3;
    rec.m_strSmsTime = "2024-01-15 10:20:30";
    rec.m_strMessage = text;
    return rec;
}

// The error text is shown on failure, but the test carries on with the value as it is.
Json::Value Parse(const std::string &text)
{
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(text);
    EXPECT_TRUE(Json::parseFromStream(builder, in, &value, &errors)) << errors;
    return value;
}

TEST(ChatRows, StatusTextsOfStoredResults)
{
    // Neighbouring numbers can differ: 2900 is waiting and 2901 has failed. A result outside the
    // known ones, such as 0 or 200, gives an empty text and not a failure.
    struct Case {
        int result;
        const char *text;
    } cases[] = {{1200, "(성공)"}, {2200, "(성공)"}, {2000, "(대기)"}, {2900, "(대기)"},
                 {2400, "(실패)"}, {2901, "(실패)"}, {0, ""},         {200, ""}};
    for (const Case &c : cases)
        EXPECT_EQ(ChatStatusText(c.result), c.text) << c.result;
}

TEST(ChatRows, DeliveryResultsOfTheService)
{
    // These numbers are read differently from the stored results: 200 is a success here but has no
    // text there, and 0 is a failure here. The two functions cannot stand in for each other.
    struct Case {
        int result;
        const char *text;
    } cases[] = {{200, "(성공)"}, {1000, "(성공)"}, {0, "(실패)"}, {900, "(실패)"}, {-1, "(실패)"}};
    for (const Case &c : cases)
        EXPECT_EQ(ChatSendResultText(c.result), c.text) << c.result;
}

TEST(ChatRows, IdsKeepAllSixtyFourBits)
{
    // 2147483648 is one more than a signed 32-bit number holds, and 4294967297 would turn into 1
    // if cut to 32 bits. One past INT64_MAX is refused and not clamped. Zero, negative numbers,
    // trailing letters and leading blanks are refused too, so an id is either read whole or not at
    // all.
    struct Case {
        const char *text;
        std::optional<int64_t> no;
    } cases[] = {
        {"12", 12},
        {"2147483648", int64_t{2147483648}},
        {"4294967297", int64_t{4294967297}},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"12a", std::nullopt},
        {" 12", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseChatRowId(c.text), c.no) << c.text;
    EXPECT_EQ(ChatRowId(int64_t{4294967297}), "4294967297");
    // Writing an id and reading it back must give the same number, also above the 32-bit range.
    EXPECT_EQ(ParseChatRowId(ChatRowId(int64_t{3000000000})), int64_t{3000000000});
}

TEST(ChatRows, RowObjectKeysAndTypes)
{
    // Type 1 gives SMS. Type 2 gives LMS or MMS, depending on whether there are picture paths.
    struct Case {
        const char *name;
        int type;
        std::vector<std::string> pictures;
        const char *expectType;
        int hasMms;
    } cases[] = {
        {"short", 1, {}, "SMS", 0},
        {"long without pictures", 2, {}, "LMS", 0},
        {"pictures", 2, {"C:\\pics\\a.jpg", "/tmp/b.jpg"}, "MMS", 1},
    };
    for (const Case &c : cases) {
        CDayOfWeekText day;
        ChatRowPictures pictures;
        // Mirrors the feed, which looks up pictures for type 2 alone.
        pictures.asked = c.type == 2;
        pictures.paths = c.pictures;
        // The id 5000000000 does not fit into 32 bits, so a narrowing anywhere on the way would
        // show in the row.
        const Json::Value row = BuildChatRow(Message(int64_t{5000000000}, 1, c.type, 2000), pictures, day);
        EXPECT_EQ(row["type"].asString(), c.expectType) << c.name;
        EXPECT_EQ(row["hasMms"].asInt(), c.hasMms) << c.name;
        // Without pictures the key is absent, not an empty array.
        EXPECT_EQ(row.isMember("mms"), c.hasMms == 1) << c.name;
        EXPECT_EQ(row["id"].asString(), "5000000000") << c.name;
        EXPECT_EQ(row["result"].asString(), "(대기)") << c.name;
        EXPECT_EQ(row["direct"].asInt(), 1) << c.name;
        EXPECT_EQ(row["kind"].asInt(), 2) << c.name;
        EXPECT_EQ(row["day"].asString(), "2024-01-15(월)") << c.name;
        EXPECT_EQ(row["time"].asString(), " 10:20:30") << c.name;
    }
    CDayOfWeekText day;
    ChatRowPictures two;
    // Backslashes in a path become forward slashes, and a path that already has them stays as it
    // is.
    two.paths = {"C:\\pics\\a.jpg", "/tmp/b.jpg"};
    const Json::Value row = BuildChatRow(Message(1, 1, 2, 2000), two, day);
    EXPECT_EQ(row["mms"][0].asString(), "C:/pics/a.jpg");
    EXPECT_EQ(row["mms"][1].asString(), "/tmp/b.jpg");
}

TEST(ChatRows, MessageTextTravelsAsTextWithItsLineBreaks)
{
    CDayOfWeekText day;
    // Markup, the ampersand and the quotes must reach the row unchanged, with no escaping added.
    // The one change is that CR LF becomes LF.
    const std::string hostile = "<img src=x onerror=alert(1)>\r\n둘째 줄 & \"따옴표\"";
    const Json::Value row = BuildChatRow(Message(7, 2, 1, 0, hostile), {}, day);
    EXPECT_EQ(row["msg"].asString(), "<img src=x onerror=alert(1)>\n둘째 줄 & \"따옴표\"");
    // The JSON text parses back to the same message.
    Json::Value items(Json::arrayValue);
    items.append(row);
    // The two numbers arrive as isDirection and setScroll, in that order.
    const Json::Value message = Parse(BuildAddMessageText(items, 1, 2));
    EXPECT_EQ(message["items"][0]["msg"].asString(), row["msg"].asString());
    EXPECT_EQ(message["isDirection"].asInt(), 1);
    EXPECT_EQ(message["setScroll"].asInt(), 2);
}

TEST(ChatRows, DayAndTimeOfShortAndLongTimeTexts)
{
    // The clock is the last nine characters: of the full 19 that is the blank and the time, of the
    // 15 in the third case it is "1-15 10:2". A text of five characters comes back whole. The
    // weekday is added for the full times and not for the shorter texts.
    struct Case {
        const char *time;
        const char *day;
        const char *clock;
    } cases[] = {
        {"2024-01-15 10:20:30", "2024-01-15(월)", " 10:20:30"},
        {"2024-01-21 23:59:59", "2024-01-21(일)", " 23:59:59"},
        {"2024-01-15 10:2", "2024-01-15 10:", "1-15 10:2"},
        {"12:00", "12:00", "12:00"},
    };
    for (const Case &c : cases) {
        CDayOfWeekText day;
        EXPECT_EQ(ChatRowDay(c.time, day), c.day) << c.time;
        EXPECT_EQ(ChatRowTime(c.time), c.clock) << c.time;
    }
}

TEST(ChatRows, ResultMessageCarriesTheFullId)
{
    // 2147483649 lies two above the largest signed 32-bit number, and 1000 is one of the delivery
    // results that count as success.
    const Json::Value message = Parse(BuildRefreshResultText(int64_t{2147483649}, 1000));
    EXPECT_EQ(message["id"].asString(), "2147483649");
    EXPECT_EQ(message["result"].asString(), "(성공)");
}

} // namespace

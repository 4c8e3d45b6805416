// The portions in which the page receives a conversation: the first page
// around the start message, more rows at the top and the bottom, received
// messages behind unseen ones, and the page calls that carry them.
#include "chat_feed.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <sstream>

namespace {

// Messages numbered 1 (oldest) to count, newest first as the database gives them.
void FillConversation(CSmsLogTbDataList &list, int count)
{
    // Counting down puts number count at the front, the order the pager expects from the database.
    // A count of 0 leaves the list empty.
    for (int no = count; no >= 1; --no) {
        auto rec = std::make_unique<CSmsLogTbData>();
        rec->m_llSmsLogNo = no;
        // Odd numbers get direction 1 and even ones 2, so a conversation of two or more rows holds
        // both directions.
        rec->m_nSmsDirect = no % 2 ? 1 : 2;
        rec->m_nSmsType = 1;
        rec->m_strSmsTime = "2024-01-15 10:20:30";
        rec->m_strMessage = "m" + std::to_string(no);
        list.m_listData.push_back(std::move(rec));
    }
}

// The numbers come out in the order of the rows, so a comparison checks order as well as content.
std::vector<int64_t> Numbers(const ChatRows &rows)
{
    std::vector<int64_t> out;
    for (const auto &r : rows)
        out.push_back(r->m_llSmsLogNo);
    return out;
}

// A failed parse is reported with the parser's own error text but does not stop the test: the
// caller goes on with whatever value came out.
Json::Value Parse(const std::string &text)
{
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(text);
    EXPECT_TRUE(Json::parseFromStream(builder, in, &value, &errors)) << errors;
    return value;
}

// Reads the ids back from the JSON text of the call, as strings and in page order, so the checks
// see what the page would receive and not the feed's inner rows.
std::vector<std::string> Ids(const ChatPageCall &call)
{
    std::vector<std::string> out;
    const Json::Value message = Parse(call.text);
    for (const Json::Value &row : message["items"])
        out.push_back(row["id"].asString());
    return out;
}

TEST(ChatPaging, FirstPageAroundTheStartMessage)
{
    // Items run newest first from the start message downwards, and followers run oldest first
    // upwards from it. With 25 rows and start 18, the items are 18 to 9, rows 8 to 1 stay as 8
    // older, 19 to 23 are the five followers, and 24 and 25 stay as 2 newer. Start 0 begins at the
    // newest row. A start that is not found gives no items, and all 25 rows count as newer: five
    // followers and 20 queued.
    struct Case {
        const char *name;
        int rows;
        int64_t start;
        std::vector<int64_t> items;
        std::vector<int64_t> followers;
        size_t older, newer;
    } cases[] = {
        {"newest of 25", 25, 0, {25, 24, 23, 22, 21, 20, 19, 18, 17, 16}, {}, 15, 0},
        {"8th newest of 25", 25, 18, {18, 17, 16, 15, 14, 13, 12, 11, 10, 9}, {19, 20, 21, 22, 23}, 8, 2},
        {"start not among the rows", 25, 999, {}, {1, 2, 3, 4, 5}, 0, 20},
        {"empty conversation", 0, 0, {}, {}, 0, 0},
        {"fewer than a page", 4, 0, {4, 3, 2, 1}, {}, 0, 0},
    };
    for (const Case &c : cases) {
        CSmsLogTbDataList list;
        FillConversation(list, c.rows);
        CSmsChatPager pager;
        const CSmsChatPager::FirstPage page = pager.TakeFirstPage(list, c.start);
        EXPECT_EQ(Numbers(page.items), c.items) << c.name;
        EXPECT_EQ(Numbers(page.followers), c.followers) << c.name;
        EXPECT_EQ(pager.OlderCount(), c.older) << c.name;
        EXPECT_EQ(pager.NewerCount(), c.newer) << c.name;
        // The rows are moved out of the list and not copied, so nothing may stay behind in it.
        EXPECT_TRUE(list.IsEmpty()) << c.name;
    }
}

TEST(ChatPaging, TwentyFiveRowsComeAsTenTenFive)
{
    CSmsLogTbDataList list;
    FillConversation(list, 25);
    CSmsChatFeed feed(nullptr);
    const std::vector<ChatPageCall> first = feed.FirstPage(list, 0);
    // An assertion and not an expectation, because the next lines index into the vector.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(Ids(first[0]).size(), 10u);
    EXPECT_EQ(Parse(first[0].text)["isDirection"].asInt(), 0);
    EXPECT_EQ(Parse(first[0].text)["setScroll"].asInt(), 1);

    const auto second = feed.MoreTop();
    ASSERT_TRUE(second);
    EXPECT_EQ(Ids(*second), (std::vector<std::string>{"15", "14", "13", "12", "11", "10", "9", "8", "7", "6"}));
    EXPECT_EQ(Parse(second->text)["isDirection"].asInt(), 0);
    EXPECT_EQ(Parse(second->text)["setScroll"].asInt(), 0);
    const auto third = feed.MoreTop();
    ASSERT_TRUE(third);
    EXPECT_EQ(Ids(*third), (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    // Ten, ten and five make 25, so the top queue is used up. Nothing was ever queued below,
    // because the page opened at the newest row.
    EXPECT_FALSE(feed.MoreTop());
    EXPECT_FALSE(feed.MoreBottom());
}

TEST(ChatPaging, OpenedInTheMiddleFollowersThenTheRestBelow)
{
    CSmsLogTbDataList list;
    FillConversation(list, 25);
    CSmsChatFeed feed(nullptr);
    const std::vector<ChatPageCall> calls = feed.FirstPage(list, 18);
    // One call for the ten items and one for each of the five followers.
    ASSERT_EQ(calls.size(), 6u);
    for (size_t i = 1; i < calls.size(); ++i) {
        // Call i carries the row i places above the start: i = 1 gives 19 and i = 5 gives 23.
        EXPECT_EQ(Ids(calls[i]), std::vector<std::string>{std::to_string(18 + i)});
        EXPECT_EQ(Parse(calls[i].text)["isDirection"].asInt(), 1);
        EXPECT_EQ(Parse(calls[i].text)["setScroll"].asInt(), 0);
    }
    const auto below = feed.MoreBottom();
    ASSERT_TRUE(below);
    // What the followers left over comes in one call, oldest first, so that appending it keeps the
    // page in order.
    EXPECT_EQ(Ids(*below), (std::vector<std::string>{"24", "25"}));
    EXPECT_EQ(Parse(below->text)["isDirection"].asInt(), 1);
}

TEST(ChatPaging, ReceivedMessageWaitsBehindUnseenNewerRows)
{
    CSmsLogTbDataList list;
    FillConversation(list, 25);
    CSmsChatFeed feed(nullptr);
    // Leaves 24 and 25 queued below the page. The returned calls do not matter here.
    feed.FirstPage(list, 18);
    CSmsLogTbData received;
    received.m_llSmsLogNo = 26;
    received.m_nSmsDirect = 2;
    received.m_strMessage = "new";
    // No call comes back: shown now, 26 would stand directly under 23, before 24 and 25. It joins
    // the queue and comes out last.
    EXPECT_FALSE(feed.Received(received));
    const auto below = feed.MoreBottom();
    ASSERT_TRUE(below);
    EXPECT_EQ(Ids(*below), (std::vector<std::string>{"24", "25", "26"}));
    // With nothing queued it shows at once, scrolling only when at the bottom.
    received.m_llSmsLogNo = 27;
    const auto now = feed.Received(received);
    ASSERT_TRUE(now);
    EXPECT_EQ(Ids(*now), std::vector<std::string>{"27"});
    EXPECT_EQ(Parse(now->text)["setScroll"].asInt(), 2);
}

TEST(ChatPaging, PicturesAreAskedOnlyForLongMessages)
{
    std::vector<int64_t> asked;
    // Stands in for the picture lookup: it notes each number it is asked for and has a picture for
    // number 3 alone. It holds asked by reference, so asked is declared before the feed.
    CSmsChatFeed feed([&](int64_t no, std::vector<_MMS_DATA> &list) {
        asked.push_back(no);
        if (no == 3) {
            _MMS_DATA mms;
            mms.strPath = "/pics/3.jpg";
            list.push_back(mms);
        }
    });
    CSmsLogTbDataList list;
    FillConversation(list, 4);
    for (auto &rec : list.m_listData)
        rec->m_nSmsType = rec->m_llSmsLogNo >= 3 ? 2 : 1;
    // Numbers 4 and 3 are of type 2, while 2 and 1 are of type 1 and must not cause a lookup. The
    // order 4, 3 follows the rows, newest first.
    const std::vector<ChatPageCall> calls = feed.FirstPage(list, 0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(asked, (std::vector<int64_t>{4, 3}));
    const Json::Value items = Parse(calls[0].text)["items"];
    // A long message whose lookup finds nothing is LMS, one with a picture is MMS, and a short one
    // is SMS.
    EXPECT_EQ(items[0]["type"].asString(), "LMS");
    EXPECT_EQ(items[1]["type"].asString(), "MMS");
    EXPECT_EQ(items[1]["mms"][0].asString(), "/pics/3.jpg");
    EXPECT_EQ(items[2]["type"].asString(), "SMS");
}

TEST(ChatPaging, EmptyingForgetsTheQueues)
{
    CSmsLogTbDataList list;
    FillConversation(list, 25);
    CSmsChatFeed feed(nullptr);
    // Opening at 18 leaves 8 older and 2 newer rows queued. Without both, the two checks at the
    // end would pass even if the queues were kept.
    feed.FirstPage(list, 18);
    const ChatPageCall call = feed.DeleteAll();
    EXPECT_EQ(call.function, "DelMessageAll");
    EXPECT_FALSE(feed.MoreTop());
    EXPECT_FALSE(feed.MoreBottom());
}

} // namespace

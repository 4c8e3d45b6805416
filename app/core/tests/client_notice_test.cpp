// The notices: the list text, the suppression time, the row of windows and
// what each page element asks.
#include "ClientNotice.h"

#include <gtest/gtest.h>

TEST(ClientNotice, ListTextKeepsOnlyCompleteItems)
{
    // Four items, of which two survive: B2 has no digit in its width and D4 has no height. The
    // blanks around C3 do no harm.
    const auto list = ParseNotiPopupList("<{NotiId=A1}{Seq=3}{Url=http://h/n?a=1}{Width=300}{Height=400}>"
                                         "<{NotiId=B2}{Seq=1}{Url=http://h/m}{Width=abc}{Height=200}>"
                                         " <{NotiId=C3}{Seq=2}{Url=http://h/c}{Width=3x0}{Height=2}> "
                                         "<{NotiId=D4}{Seq=1}{Url=x}{Width=1}>");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].m_strNotiId, "A1");
    EXPECT_EQ(list[0].m_strSeq, "3");
    EXPECT_EQ(list[0].m_strUrl, "http://h/n?a=1");
    EXPECT_EQ(list[0].m_nWidth, 300);
    EXPECT_EQ(list[0].m_nHeight, 400);
    // The width "3x0" is read by its digits, which gives 30; the stray letter does not drop the
    // item.
    EXPECT_EQ(list[1].m_nWidth, 30);
    EXPECT_TRUE(ParseNotiPopupList("").empty());
}

TEST(ClientNotice, SuppressionIsA64BitTimeOfWholeDays)
{
    // Above 2,147,483,647, so a time kept in 32 bits anywhere on the way would fail these cases.
    const int64_t now = 2'200'000'000; // after 2038
    struct Case {
        std::string text;
        int64_t until;
    } cases[] = {
        {"7", now + 7 * 86400}, {" 7일", now + 7 * 86400}, {"0", 0}, {"", 0}, {"abc", 0},
        {"99999", now + int64_t{99999} * 86400}, {"123456", 0},
    };
    // The text is a count of days, each 86400 seconds. Blanks before the digits and text after
    // them are ignored, five digits are still taken, and six digits give 0, which means no
    // suppression, as do "0" and a text without digits.
    for (const Case &c : cases)
        EXPECT_EQ(NoticeSuppressUntil(now, c.text), c.until) << c.text;
    EXPECT_EQ(NoticeSuppressName("A1", "3"), "NEXT_NOTI_TIME_A1_3");
}

TEST(ClientNotice, RowIsCentredAndOverlapsWhenTooWide)
{
    const std::vector<NoticeRect> primary = {{0, 0, 1024, 738}};
    // A gap of 10 is added to each window's width and to the tallest height. Widths of 300 and 200
    // give 310 + 210 = 520, and a height of 300 gives y = (738 - 310) / 2 = 214 for both windows.
    // Three windows of 400 need 1230, more than 1024, so they are spread at steps of (1024 - 400)
    // / 2 = 312 and overlap.
    struct Case {
        std::vector<NoticeRect> sizes;
        std::vector<NoticeRect> screens;
        int mainX;
        std::vector<int> xs;
        int y;
    } cases[] = {
        {{{0, 0, 400, 300}, {0, 0, 400, 300}, {0, 0, 400, 300}}, primary, 10, {0, 312, 624}, 214},
        {{{0, 0, 300, 200}, {0, 0, 200, 300}}, primary, 10, {(1024 - 520) / 2, (1024 - 520) / 2 + 310}, 214},
        {{{0, 0, 300, 200}}, {{0, 0, 1024, 738}, {1024, 0, 1280, 1024}}, 1500, {1024 + (1280 - 310) / 2}, 407},
        {{{0, 0, 300, 200}}, {{0, 0, 1024, 738}, {1024, 0, 1280, 1024}}, 100, {(1024 - 310) / 2}, 264},
    };
    for (const Case &c : cases) {
        // mainX picks the screen: 1500 lies on the second one, so the row is centred there, while
        // 100 keeps it on the first.
        const auto row = PlaceNoticeRow(c.sizes, c.screens, c.mainX, 10);
        ASSERT_EQ(row.size(), c.xs.size());
        for (size_t i = 0; i < row.size(); ++i) {
            EXPECT_EQ(row[i].x, c.xs[i]) << i;
            EXPECT_EQ(row[i].y, c.y) << i;
        }
    }
}

TEST(ClientNotice, ElementsAndWhatTheyAsk)
{
    using K = NoticeAction::Kind;
    struct Case {
        std::string id;
        K kind;
        int code;
    } cases[] = {
        {"ButtonOK", K::Result1, 0},       {"ButtonCancel", K::Result2, 0},
        {"Button_Cid_Opt", K::Action, 2},  {"Button_MMS_UserHelp_Close", K::Result2, 5},
        {"Button_Call_Close", K::DialAndResult1, 0}, {"btnCloseBtn", K::None, 0},
    };
    for (const Case &c : cases) {
        // The kind alone is not enough: both Button_MMS_UserHelp_Close and ButtonCancel give
        // Result2, but with codes 5 and 0.
        EXPECT_EQ(NoticeActionOf(c.id).kind, c.kind) << c.id;
        EXPECT_EQ(NoticeActionOf(c.id).code, c.code) << c.id;
    }
    // Every element a notice page may click is one the window answers.
    for (const BridgeEventRule &rule : NoticePageEvents()) {
        // Ties the two tables together: an element added to the page's rules without an action in
        // NoticeActionOf fails here.
        EXPECT_TRUE(rule.remoteAllowed) << rule.id;
        EXPECT_NE(NoticeActionOf(rule.id).kind, K::None) << rule.id;
    }
}

TEST(ClientNotice, TheOwnInformationPageANoticeAsksFor)
{
    struct Case {
        std::string opt;
        int page;
    } cases[] = {
        {"", 36897}, {"36915", 36915}, {"36897", 36897}, {"123456", 123456}, {"0", 0}, {"12345678901", 36897},
    };
    // An empty text and one of eleven digits fall back to 36897. "0" is a number like the others
    // and stays 0.
    for (const Case &c : cases)
        EXPECT_EQ(NoticeMyInfoPage(c.opt), c.page) << c.opt;
}

TEST(ClientNotice, TheCaptionIsThePagesTitleAndNeverEmpty)
{
    struct Case {
        std::string title;
        bool failed;
        std::string caption;
    } cases[] = {
        {"이달의 공지", false, "이달의 공지"},
        // A page without a title, and one that could not be loaded (the
        // engine's own error page has a title of its own).
        {"", false, "공지사항"},
        {" \t", false, "공지사항"},
        {"", true, "공지사항"},
        {"Problem loading page", true, "공지사항"},
    };
    // A failed load gives the default caption even when a title came with it, and a title of
    // blanks counts as none.
    for (const Case &c : cases)
        EXPECT_EQ(NoticeCaption(c.title, c.failed), c.caption) << c.title << " " << c.failed;
}

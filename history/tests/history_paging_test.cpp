// The paged list's arithmetic: page counts, page groups and the arrows.
#include "paged_list_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Joins the button texts with commas and leaves out the blank ones, because the model keeps an
// empty text for a place with no page. The last group of 25 pages then reads "21,22,23,24,25".
std::string Buttons(const CPagedListModel &m)
{
    std::string out;
    for (const std::string &text : m.ButtonTexts()) {
        if (!text.empty())
            out += (out.empty() ? "" : ",") + text;
    }
    return out;
}

} // namespace

TEST(PagedList, PageCountsGroupsAndShownRows)
{
    struct Case {
        int nPageSize;
        int nItems;
        int nPageNo;
        int nPages;
        int nShownPage;
        int nShown;
        std::string buttons;
    };
    // 1001 calls at 100 a page make 11 pages; page 11 opens the second group, so its only button
    // is "11" and it shows one row. Asking for page 7 of 250 calls falls back to page 3 with 50
    // rows. An empty list still counts as one page.
    const std::vector<Case> cases = {
        {kCallLogPageSize, 0, 1, 1, 1, 0, "1"},
        {kCallLogPageSize, 100, 1, 1, 1, 100, "1"},
        {kCallLogPageSize, 101, 2, 2, 2, 1, "1,2"},
        {kCallLogPageSize, 1000, 1, 10, 1, 100, "1,2,3,4,5,6,7,8,9,10"},
        {kCallLogPageSize, 1001, 11, 11, 11, 1, "11"},
        {kCallLogPageSize, 250, 7, 3, 3, 50, "1,2,3"},
        {kSmsLogPageSize, 50, 1, 1, 1, 50, "1"},
        {kSmsLogPageSize, 51, 2, 2, 2, 1, "1,2"},
    };
    for (const Case &c : cases) {
        CPagedListModel m(c.nPageSize);
        m.Init(c.nItems, c.nPageNo);
        EXPECT_EQ(m.PageCount(), c.nPages) << c.nItems;
        EXPECT_EQ(m.CurPageNo(), c.nShownPage) << c.nItems;
        EXPECT_EQ(m.ShownCount(), c.nShown) << c.nItems;
        EXPECT_EQ(Buttons(m), c.buttons) << c.nItems;
        // PressedButton is an index into the button texts, not a page number, so the text found
        // there must spell the shown page.
        EXPECT_EQ(m.ButtonTexts()[m.PressedButton()], std::to_string(c.nShownPage)) << c.nItems;
    }
}

TEST(PagedList, ArrowsMoveBetweenGroupsAndStopAtTheEnds)
{
    CPagedListModel m(kCallLogPageSize);
    m.Init(2500, 25); // group 3: pages 21-25
    EXPECT_EQ(Buttons(m), "21,22,23,24,25");
    EXPECT_FALSE(m.NextGroup());
    EXPECT_EQ(m.CurPageNo(), 25);
    ASSERT_TRUE(m.PrevGroup());
    // Going back lands on the last page of the earlier group, 20, not on its first.
    EXPECT_EQ(m.CurPageNo(), 20);
    EXPECT_EQ(Buttons(m), "11,12,13,14,15,16,17,18,19,20");
    ASSERT_TRUE(m.First());
    EXPECT_EQ(m.CurPageNo(), 1);
    EXPECT_FALSE(m.PrevGroup());
    EXPECT_EQ(m.CurPageNo(), 1);
    ASSERT_TRUE(m.Last());
    EXPECT_EQ(m.CurPageNo(), 25);
    // The index counts rows from zero: 24 full pages of 100 lie before page 25.
    EXPECT_EQ(m.FirstIndex(), 2400);

    CPagedListModel empty(kCallLogPageSize);
    empty.Init(0, 1);
    // With nothing to show the group arrows refuse, while First and Last still report success and
    // stay on page 1.
    EXPECT_FALSE(empty.PrevGroup());
    EXPECT_FALSE(empty.NextGroup());
    EXPECT_TRUE(empty.First());
    EXPECT_TRUE(empty.Last());
    EXPECT_EQ(empty.CurPageNo(), 1);
}

TEST(PagedList, AReloadStaysOnTheShownPage)
{
    CPagedListModel m(kCallLogPageSize);
    m.Init(300, 2);
    // Page number 0 keeps the page already shown, cut back to the last page when the list got
    // shorter: 120 calls still have a page 2, 50 calls have only page 1.
    m.Init(300, 0);
    EXPECT_EQ(m.CurPageNo(), 2);
    m.Init(120, 0); // the list shrank under the shown page
    EXPECT_EQ(m.CurPageNo(), 2);
    m.Init(50, 0);
    EXPECT_EQ(m.CurPageNo(), 1);
    EXPECT_FALSE(m.ClickButton(1));
}

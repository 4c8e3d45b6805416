// The dial pad's number box, call check and caller numbers, and the
// announcement's look, without a display.
#include "address_records.h"
#include "ctc_announce.h"
#include "dial_pad.h"

#include <gtest/gtest.h>

namespace {

// Every case starts with an empty box and feeds it one key at a time, so digits, stars, erasing
// and clearing can be mixed in one string.
TEST(DialPad, KeysEraseAndStarsShowAsThePhoneHelperFormats)
{
    struct Case {
        const char *keys; // 'e' erase, 'c' clear with ""
        const char *shown;
    };
    // A star shows only while it stands last: 0212*3 reads 02-123, with the star gone once the 3
    // follows. One erase after a star takes the star and the digit before it, so 0212*e leaves
    // 021. Erasing an empty box leaves it empty.
    const Case cases[] = {
        {"0212345678", "02-1234-5678"},
        {"0212345678e", "02-123-4567"},
        {"0212*", "02-12*"},
        {"0212*3", "02-123"},
        {"0212*e", "021"},
        {"5e", ""},
        {"e", ""},
        {"0212c", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        CDialNumber box;
        for (const char *k = c.keys; *k; ++k) {
            if (*k == 'e')
                box.EraseLast();
            else if (*k == 'c')
                box.ClearDialNumber("");
            else
                box.AppendDialNumber(std::string(1, *k));
        }
        EXPECT_EQ(box.Text(), c.shown);
    }
}

// A number given to the clear call must match the one in the box, while an empty one, as the c key
// above passes, clears whatever is there.
TEST(DialPad, ClearingEmptiesOnlyTheSameNumber)
{
    CDialNumber box;
    box.SetNumber("0212345678");
    box.ClearDialNumber("01099998888");
    EXPECT_EQ(box.Text(), "02-1234-5678");
    // The box was filled without dashes and is cleared with them, so the comparison must not
    // depend on the dashes.
    box.ClearDialNumber("02-1234-5678");
    EXPECT_EQ(box.Text(), "");
}

TEST(DialPad, CallNeedsACallerAndEightDigits)
{
    struct Case {
        const char *caller;
        const char *callee;
        std::string message;
    };
    // The first case has a valid callee, so only the missing caller can give its message. Seven
    // digits are refused and eight pass, and an empty message means the call may go ahead.
    const Case cases[] = {
        {"", "0212345678", kDialNoCallerText},
        {"0212345678", "1234567", kDialShortCalleeText},
        {"0212345678", "12345678", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckDial(c.caller, c.callee), c.message) << c.callee;
}

// The choice falls through in steps: the stored number, the main number, the line marked as main,
// then the first line. Spaces around a number do not matter, and without lines the selection is
// -1.
TEST(DialPad, CallerComboSelectsTheStoredLineThenTheMainOne)
{
    const std::vector<DialLine> lines = {
        {"0212345678", "07045671001", 0}, {"01012345678", "07045671002", 1}, {"0313334444", "07045671003", 0}};
    struct Case {
        const char *stored;
        const char *mainNum;
        std::vector<DialLine> lines;
        int selected;
    };
    // No line here carries the main mark, so the choice has to fall back to index 0.
    const std::vector<DialLine> noMain = {{"0212345678", "0701", 0}, {"01012345678", "0702", 0}};
    const Case cases[] = {
        {"", "(null)", noMain, 0},
        {"07045671003", "", lines, 2}, // an operator number selects its line
        {" 0212345678 ", "", lines, 0},
        {"", " 0313334444 ", lines, 2},
        {"", "(null)", lines, 1}, // the line marked as main
        {"0299990000", "", lines, 0},
        {"", "", {}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.stored) + "/" + c.mainNum);
        const CallerCombo combo = BuildCallerCombo(c.lines, c.stored, c.mainNum);
        EXPECT_EQ(combo.nSelected, c.selected);
        EXPECT_EQ(combo.items.size(), c.lines.size());
    }
    // The items hold the formatted text for display, not the bare digits of the line.
    EXPECT_EQ(BuildCallerCombo(lines, "", "").items[1], "010-1234-5678");
}

TEST(DialPad, AnItemGivesItsPreferredNumber)
{
    CAddressbookTree_Item_Data item;
    item.m_strMobilePhone = "01011112222";
    item.m_strOfficePhone = "0233334444";
    item.m_strHomePhone = "0315556666";
    item.m_strFaxPhone = "0327778888";
    // Indexed by priority: 1 to 4 pick mobile, office, home and fax, and the values just outside
    // that range, 0 and 5, give an empty number.
    const char *expected[] = {"", "01011112222", "0233334444", "0315556666", "0327778888", ""};
    for (int priority = 0; priority <= 5; ++priority) {
        item.m_nPhonePriority = priority;
        EXPECT_EQ(PreferredNumberOf(item), expected[priority]) << priority;
    }
}

// Each ASSERT_TRUE comes before the first dereference, because an unknown type such as 0 or 3 has
// no look to read.
TEST(CtcAnnounce, EachTypeHasItsSizeAndPeriod)
{
    ASSERT_TRUE(CtcAnnounceLookOf(1));
    EXPECT_EQ(CtcAnnounceLookOf(1)->autoCloseMs, 8000);
    EXPECT_EQ(CtcAnnounceLookOf(1)->width, 340);
    ASSERT_TRUE(CtcAnnounceLookOf(2));
    EXPECT_EQ(CtcAnnounceLookOf(2)->autoCloseMs, 10000);
    EXPECT_EQ(CtcAnnounceLookOf(2)->height, 198);
    EXPECT_FALSE(CtcAnnounceLookOf(0));
    EXPECT_FALSE(CtcAnnounceLookOf(3));
}

TEST(CtcAnnounce, PageWindowFillsOnlyItsOwnPageWhileItsTimeRuns)
{
    // The cases keep pointers into this string, so it must outlive them unchanged.
    const std::string alarm = "hvres://app/ctc/702.html";
    struct Case {
        const char *loaded;
        const char *alarmUrl;
        bool running;
        CtcPageLoadStep step;
    } cases[] = {
        {"hvres://app/ctc/702.html", alarm.c_str(), true, CtcPageLoadStep::Fill},
        // The page came after its 10 s: the window closes without showing.
        {"hvres://app/ctc/702.html", alarm.c_str(), false, CtcPageLoadStep::Close},
        {"hvres://app/blank.html", alarm.c_str(), true, CtcPageLoadStep::Ignore},
        {"hvres://app/blank.html", alarm.c_str(), false, CtcPageLoadStep::Ignore},
        // Nothing asked for yet: no page is the announcement.
        {"", "", false, CtcPageLoadStep::Ignore},
    };
    // The address is decided before the time: a blank page is ignored even when the time is over,
    // and two empty addresses are equal yet still count as no match.
    for (const Case &c : cases)
        EXPECT_EQ(DecideCtcPageLoad(c.loaded, c.alarmUrl, c.running), c.step) << c.loaded << " " << c.running;
    EXPECT_EQ(CtcAnnouncePagePath(), "ctc/702.html");
}

} // namespace

// The popups' pure decisions: time texts, event data, placement, sizes,
// buttons and layout.
#include "cid_address_button.h"
#include "cid_buttons.h"
#include "cid_decision.h"
#include "cid_html_events.h"
#include "cid_layout.h"
#include "cid_marquee.h"
#include "cid_page_drag.h"
#include "cid_placement.h"
#include "cid_popup_data.h"
#include "cid_recode.h"
#include "cid_skin.h"
#include "cid_time.h"

#include <gtest/gtest.h>

#include <ctime>

// Input that is long enough and dated 1970 or later gets its weekday inserted after the tenth
// character, and the rest passes through untouched, milliseconds included. Input that does not
// qualify must come back exactly as it went in, so a caller can show the result without checking
// it first.
TEST(CidTime, WeekdayAfterTheDate)
{
    struct Case {
        const char *in;
        const char *expected;
    };
    // Row order matters: the third row repeats the first row's date and minute, so it reuses
    // earlier work only if it runs after the first.
    const Case cases[] = {
        {"2024-05-01 10:20:30", "2024-05-01(수) 10:20:30"},
        {"2024-05-05 00:00:00.000", "2024-05-05(일) 00:00:00.000"},
        {"2024-05-01 10:20:31", "2024-05-01(수) 10:20:31"}, // from the cached prefix
        {"2024-05-01 10:20:", "2024-05-01 10:20:"},         // 18 characters
        {"2024-13-01 10:20:30", "2024-13-01 10:20:30"},
        {"1969-12-31 23:59:59", "1969-12-31 23:59:59"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatCidTime(c.in), c.expected) << c.in;
}

TEST(CidTime, EmptyEventTimeShowsNowAndQueriesNow)
{
    // The struct starts zeroed, tm_year counts from 1900 and tm_mon from 0, so 11 stands for
    // December and the expected texts read 12/13.
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 13;
    tm.tm_hour = 9;
    tm.tm_min = 5;
    tm.tm_sec = 7;
    // A negative value lets mktime work out daylight saving itself. Left at 0 it would claim
    // standard time, and the hour could shift in a zone where summer time applies in December.
    tm.tm_isdst = -1;
    // mktime reads the fields as local time, so the expected texts do not depend on the time zone
    // of the machine that runs the test.
    const auto now = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    // Shown text and query text differ on purpose: the shown one drops the year and the seconds,
    // while the query needs the full sortable form with zero padding, 09:05:07 rather than 9:5:7.
    EXPECT_EQ(CidDefaultTimeText(now), "12/13 09:05");
    EXPECT_EQ(CidMemoQueryTime("", now), "2026-12-13 09:05:07");
    // A time that came with the event wins over the clock, although now is two years later here.
    EXPECT_EQ(CidMemoQueryTime("2024-05-01 10:20:30", now), "2024-05-01 10:20:30");
}

TEST(CidRecode, ReadsTheRecodeObjectOnly)
{
    struct Case {
        const char *json;
        const char *callId;
        int flag;
        int used;
    };
    // A value counts only with the right JSON type: the flag "1" in quotes is not converted and
    // reads as 0. An array in place of the object, a missing key, broken JSON and empty input all
    // end in the same defaults, so callers need no separate error path.
    const Case cases[] = {
        {R"({"recode":{"call_id":"C-77","flag":1,"used":3}})", "C-77", 1, 3},
        {R"({"recode":{"flag":"1"}})", "", 0, 0},
        {R"({"recode":[1,2]})", "", 0, 0},
        {R"({"other":1})", "", 0, 0},
        {"not json", "", 0, 0},
        {"", "", 0, 0},
    };
    for (const Case &c : cases) {
        const CidRecode r = ParseCidRecode(c.json);
        EXPECT_EQ(r.strCallId, c.callId) << c.json;
        EXPECT_EQ(r.nFlag, c.flag) << c.json;
        EXPECT_EQ(r.nUsed, c.used) << c.json;
    }
}

TEST(CidPlacement, StacksFromEachCornerThenNextColumnThenStart)
{
    // The two column starts differ only for the bottom corners, and only when the work area does
    // not begin at 0. With a top of 40 and a bottom of 1080, the corner gives y 1080 - 290 = 790,
    // while the work height gives 1040 - 290 = 750. With a top of 0 both give 750, so the rows
    // with a top of 40 are the ones that tell them apart.
    constexpr auto kNative = CidColumnStart::StartCornerY;
    constexpr auto kHtml = CidColumnStart::WorkAreaBottom;
    struct Case {
        CidColumnStart columnStart;
        int corner;
        CidRect work;
        std::vector<CidPoint> expected;
    };
    // One size serves every row, so the positions can be checked by hand. For corner 1 in 1920 x
    // 1040 the start is x 1920 - 340 = 1580 and y 1040 - 290 = 750. Steps of 290 give 460 and 170;
    // the next would be -120, so the fourth popup starts a new column at x 1580 - 340 = 1240.
    const CidSize size{340, 290};
    const Case cases[] = {
        {kNative, 1, {0, 0, 1920, 1040}, {{1580, 750}, {1580, 460}, {1580, 170}, {1240, 750}, {1240, 460}}},
        {kNative, 2, {0, 0, 1920, 1040}, {{1580, 0}, {1580, 290}, {1580, 580}, {1240, 0}}},
        {kNative, 3, {0, 0, 1920, 1040}, {{0, 750}, {0, 460}, {0, 170}, {340, 750}}},
        {kNative, 4, {0, 0, 1920, 1040}, {{0, 0}, {0, 290}, {0, 580}, {340, 0}}},
        // No room for a second column: back to the start corner.
        {kNative, 1, {0, 0, 500, 600}, {{160, 310}, {160, 20}, {160, 310}}},
        // A panel above the work area: the native columns keep the corner's y.
        {kNative, 1, {0, 40, 1920, 1080}, {{1580, 790}, {1580, 500}, {1580, 210}, {1240, 790}}},
        // The HTML popups start a new bottom column at the work height.
        {kHtml, 1, {0, 0, 1920, 1040}, {{1580, 750}, {1580, 460}, {1580, 170}, {1240, 750}, {1240, 460}}},
        {kHtml, 1, {0, 40, 1920, 1080}, {{1580, 790}, {1580, 500}, {1580, 210}, {1240, 750}, {1240, 460}}},
        {kHtml, 3, {0, 40, 1920, 1080}, {{0, 790}, {0, 500}, {0, 210}, {340, 750}}},
        {kHtml, 2, {0, 40, 1920, 1080}, {{1580, 0}, {1580, 290}, {1580, 580}, {1240, 0}}},
        // ... and that y is the start the fall-back returns to.
        {kHtml, 1, {0, 40, 500, 640}, {{160, 350}, {160, 60}, {160, 310}, {160, 20}}},
    };
    for (const Case &c : cases) {
        CidPlacement placement(c.columnStart);
        // Each popup depends on the ones before it, so a row runs on a single placement object:
        // Restart fixes the corner for the first popup, and Step moves on from the last position
        // for the later ones.
        for (size_t i = 0; i < c.expected.size(); ++i) {
            if (i == 0)
                placement.Restart(c.work, c.corner, size);
            else
                placement.Step(c.corner, size);
            EXPECT_EQ(placement.Next(), c.expected[i]) << "html " << (c.columnStart == kHtml) << " corner " << c.corner
                                                       << " top " << c.work.top << " popup " << i;
            // Done after Next has been read, so that the following Step starts from a position
            // that counts as taken.
            placement.MarkPlaced();
        }
    }
}

TEST(CidPageDrag, FollowsThePointerWhileTheButtonIsHeld)
{
    struct Step {
        CidPoint pointer;
        bool leftDown;
        // An empty optional means that the window must stay where it is, which is different from a
        // move to (0, 0).
        std::optional<CidPoint> window;
    };
    struct Case {
        const char *name;
        bool downAtBegin;
        std::vector<Step> steps;
    } cases[] = {
        // Taken at (30, 20) inside a window at (100, 200): it keeps that offset.
        {"drag", true, {{{140, 230}, true, CidPoint{110, 210}}, {{50, 20}, true, CidPoint{20, 0}}}},
        // Off the screen's left and top edges too: the pointer decides.
        {"past the edge", true, {{{10, 5}, true, CidPoint{-20, -15}}}},
        // Released: the drag ends and later motion moves nothing.
        {"release", true, {{{150, 250}, false, std::nullopt}, {{160, 260}, true, std::nullopt}}},
        // The page's report came after a short click had ended.
        {"late report", false, {{{140, 230}, true, std::nullopt}}},
    };
    for (const Case &c : cases) {
        CidPageDrag drag;
        // The pointer and the window position at the start fix the offset for the whole drag:
        // (130, 220) - (100, 200) = (30, 20). Later positions are the pointer minus that offset,
        // not a sum of single moves, so a jump to (50, 20) lands on (20, 0). Begin answers whether
        // a drag started, which needs the button to be down still.
        EXPECT_EQ(drag.Begin({130, 220}, {100, 200}, c.downAtBegin), c.downAtBegin) << c.name;
        // The steps of a row share one drag, so the step after a release shows that pressing the
        // button again does not revive it.
        for (const Step &s : c.steps)
            EXPECT_EQ(drag.Follow(s.pointer, s.leftDown), s.window) << c.name;
    }
}

TEST(CidPageDrag, OnlyTheProgramsOwnPagesMayAskForIt)
{
    // The same well-formed message is used for each origin, so a refusal can come only from the
    // origin. The configured host is refused as well: being set in the options does not give a
    // page the right to move the window.
    const std::string message = R"({"id":"cidWindowDrag","values":{}})";
    struct Case {
        WebOrigin origin;
        bool accepted;
    } cases[] = {{WebOrigin::Own, true}, {WebOrigin::ConfiguredHost, false}, {WebOrigin::Other, false}};
    for (const Case &c : cases)
        EXPECT_EQ(ParseBridgeMessage(message, c.origin, CidHtmlPageEvents()).has_value(), c.accepted)
            << static_cast<int>(c.origin);
}

TEST(CidDecision, NativePopupPreChecksByKindAndResult)
{
    using A = CidPreAction;
    // Each pair is the kind and the call result of popups to close. Vectors compare element by
    // element, so the order in which the decision lists them is part of the expectation.
    const std::vector<CidClose> ringing{{1, 201}, {1, 200}}, everyIncoming{{1, 201}, {1, 200}, {1, 291}};
    const std::vector<CidClose> outRinging{{11, 201}}, outEvery{{11, 201}, {11, 200}};
    struct Case {
        int kind, result;
        bool forceEnd;
        std::vector<CidClose> closes;
        // Stop ends the handling once the closes are done, GoOn leads to a popup without a further
        // check, and RowTest leaves the choice to the stored call. The forced end matters for
        // outgoing calls: 11/201 goes on with it and needs the row test without it, while 1/200
        // needs the row test either way. Outgoing results other than 201, 200 and 291 close both
        // outgoing popups and stop.
        CidPreAction action;
    } cases[] = {
        {1, 421, false, everyIncoming, A::Stop},
        {1, 421, true, everyIncoming, A::Stop},
        {1, 291, false, ringing, A::RowTest},
        {1, 200, false, {}, A::RowTest},
        {1, 200, true, {}, A::RowTest},
        {1, 201, false, {}, A::GoOn},
        {1, 101, false, {}, A::GoOn},
        {1, 102, false, {}, A::GoOn},
        {1, 202, false, {}, A::GoOn},
        {1, 404, false, {}, A::GoOn},
        {1, 405, false, {}, A::GoOn},
        {1, 700, false, {}, A::GoOn},
        {1, 701, false, {}, A::GoOn},
        {11, 201, true, {}, A::GoOn},
        {11, 201, false, {}, A::RowTest},
        {11, 200, true, outRinging, A::GoOn},
        {11, 200, false, outRinging, A::RowTest},
        {11, 291, true, outEvery, A::GoOn},
        {11, 291, false, outEvery, A::RowTest},
        {11, 202, false, outEvery, A::Stop},
        {11, 404, true, outEvery, A::Stop},
        {11, 421, false, outEvery, A::Stop},
        {11, 0, false, outEvery, A::Stop},
        {4, 209, false, {}, A::GoOn},
        {41, 209, false, {}, A::GoOn},
        {41, 291, false, {}, A::GoOn},
        {2, 200, false, {}, A::GoOn},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.result) + (c.forceEnd ? " force-end" : ""));
        const CidPreCheck d = DecideCidPreCheck(c.kind, c.result, c.forceEnd);
        EXPECT_EQ(d.closes, c.closes);
        EXPECT_EQ(d.action, c.action);
    }
}

TEST(CidDecision, NativePopupStateTitleAndAutoCloseByKindAndResult)
{
    // The auto-close: none, the popup time, or the popup time only when the
    // option CidAutoClose is 2.
    enum class Close { None, Always, ByOption };
    // Results that end an incoming call without an answer take down these three, so an old ringing
    // or menu popup does not stay beside the new one.
    const std::vector<CidClose> ringing{{1, 101}, {1, 102}, {1, 201}};
    const std::vector<CidClose> aiMemo{{1, 102}, {1, 201}};
    // The first member is the line's phone state, and 1 means forwarding. It changes the display
    // for a ringing call alone, from state 0 to 8; a forwarded line with result 202 still shows
    // state 3. A line that is not known counts as a normal one.
    const std::optional<CidLineInfo> normal = CidLineInfo{0, 0, 0}, forwarding = CidLineInfo{1, 0, 0};
    struct Case {
        int kind, result;
        std::optional<CidLineInfo> line;
        int state, title;
        Close close;
        std::vector<CidClose> closes;
    } cases[] = {
        {1, 201, normal, 0, 0, Close::Always, {}},
        {1, 201, forwarding, 8, 0, Close::Always, {}},
        {1, 201, std::nullopt, 0, 0, Close::Always, {}},
        {1, 200, normal, 1, 0, Close::None, {}},
        {1, 291, normal, 2, 0, Close::Always, {}},
        {1, 101, normal, 7, 0, Close::None, {}},
        {1, 102, normal, 7, 0, Close::Always, {}},
        {1, 202, normal, 3, 1, Close::ByOption, ringing},
        {1, 203, normal, 3, 1, Close::ByOption, ringing},
        {1, 404, normal, 4, 2, Close::ByOption, ringing},
        {1, 405, normal, 3, 3, Close::ByOption, ringing},
        {1, 407, normal, 3, 3, Close::ByOption, ringing},
        // Every other incoming result: the ringing state, closing as an end does.
        {1, 111, normal, 0, 0, Close::ByOption, ringing},
        {1, 112, normal, 0, 0, Close::ByOption, ringing},
        {1, 204, normal, 0, 0, Close::ByOption, ringing},
        {1, 401, normal, 0, 0, Close::ByOption, ringing},
        {1, 406, normal, 0, 0, Close::ByOption, ringing},
        {1, 408, normal, 0, 0, Close::ByOption, ringing},
        {1, 700, normal, 0, 0, Close::ByOption, ringing},
        {1, 701, normal, 0, 0, Close::ByOption, ringing},
        {1, 202, forwarding, 3, 1, Close::ByOption, ringing},
        {11, 201, normal, 9, 5, Close::Always, {}},
        {11, 200, normal, 10, 5, Close::None, {}},
        {11, 291, normal, 11, 5, Close::Always, {}},
        {11, 202, normal, 0, 0, Close::None, {}},
        {4, 209, normal, 6, 6, Close::Always, aiMemo},
        {41, 209, normal, 6, 6, Close::Always, aiMemo},
        {4, 200, normal, 0, 0, Close::None, {}},
        {41, 291, normal, 0, 0, Close::None, {}},
        {2, 201, normal, 0, 0, Close::None, {}},
        {21, 209, normal, 0, 0, Close::None, {}},
    };
    constexpr int kPopupTime = 20;
    // Every row runs under both option values, because a ByOption row has to give a different
    // answer for each while the other rows must not change.
    for (const int autoCloseOption : {1, 2}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.result) +
                         " CidAutoClose=" + std::to_string(autoCloseOption));
            const CidDisplayDecision d = DecideCidDisplay(c.kind, c.result, c.line, kPopupTime, autoCloseOption);
            EXPECT_EQ(d.nDisplayState, c.state);
            EXPECT_EQ(d.nTitleIndex, c.title);
            // Turns the row's rule into seconds, where 0 means that the popup stays open. For
            // 1/405, a ByOption row, that is 0 under option 1 and 20 under option 2; for 1/201 it
            // is 20 under both.
            const int expectedClose = c.close == Close::Always                                 ? kPopupTime
                                      : c.close == Close::ByOption && autoCloseOption == 2 ? kPopupTime
                                                                                          : 0;
            EXPECT_EQ(d.nAutoCloseSec, expectedClose);
            EXPECT_EQ(d.closes, c.closes);
        }
    }
}

TEST(CidPlacement, PopupSizes)
{
    struct Case {
        int type, size;
        CidSize expected;
    };
    // The sizes follow no formula: type 2 is 465 wide at size 2 but 440 at size 3, so one entry
    // cannot be worked out from its neighbours. A size outside 1 to 3 gives 0 x 0 instead of the
    // nearest valid one.
    const Case cases[] = {{1, 1, {272, 230}}, {1, 2, {340, 290}}, {1, 3, {440, 370}},
                          {2, 1, {420, 257}}, {2, 2, {465, 285}}, {2, 3, {440, 336}}, {1, 4, {0, 0}}};
    for (const Case &c : cases)
        EXPECT_EQ(CidPopupSize(c.type, c.size), c.expected) << c.type << "/" << c.size;
}

TEST(CidButtons, CallButtonsHiddenOnlyWhileRinging)
{
    struct Case {
        int kind;
        int result;
        bool call;
        bool message;
        bool recordHistory;
    };
    // Ringing, result 201 in either direction, hides the call and message buttons; they return
    // once the call is answered or over. The record history follows another rule: it stays for
    // 201, 200 and 291 but goes for a missed call (405) and for a text message.
    const Case cases[] = {
        {1, 201, false, false, true}, {1, 200, true, true, true},    {1, 291, true, true, true},
        {1, 405, true, true, false},  {11, 201, false, false, true}, {11, 200, true, true, true},
        {2, 0, true, true, false},
    };
    for (const Case &c : cases) {
        CidPopupData data;
        data.nCidKind = c.kind;
        data.nCallResult = c.result;
        const CidButtons b = DecideCidButtons(data, 0, false);
        EXPECT_EQ(b.call, c.call) << c.kind << "/" << c.result;
        EXPECT_EQ(b.message, c.message) << c.kind << "/" << c.result;
        EXPECT_EQ(b.recordHistory, c.recordHistory) << c.kind << "/" << c.result;
    }
}

TEST(CidButtons, ByKindAndMemoCount)
{
    CidPopupData call;
    call.nCidKind = 1;
    call.nCallResult = 200;
    // A single memo leaves nothing to page to, so the next button needs more than one.
    EXPECT_FALSE(DecideCidButtons(call, 1, false).next);
    EXPECT_TRUE(DecideCidButtons(call, 3, false).next);
    call.nRecordFlag = 1;
    // The record flag is the same in both checks, so the third argument alone decides here: a call
    // marked for recording still gets no record button when that argument is false.
    EXPECT_TRUE(DecideCidButtons(call, 0, true).record);
    EXPECT_FALSE(DecideCidButtons(call, 0, false).record);

    // Text messages drop the time box and the memo buttons and get the message list and details
    // instead. Kinds 2 and 21 differ in the mms button.
    CidPopupData sms;
    sms.nCidKind = 2;
    const CidButtons s = DecideCidButtons(sms, 0, false);
    EXPECT_FALSE(s.timeBox || s.memo || s.allMemo || s.mms);
    EXPECT_TRUE(s.allSms && s.details);
    sms.nCidKind = 21;
    EXPECT_TRUE(DecideCidButtons(sms, 0, false).mms);

    CidPopupData ai;
    ai.nCidKind = 4;
    ai.nCallResult = 209;
    EXPECT_FALSE(DecideCidButtons(ai, 0, false).memoCheck);
    // Kinds 4 and 41 carry the same result and title, so the memo check depends on the kind alone.
    ai.nCidKind = 41;
    EXPECT_TRUE(DecideCidButtons(ai, 0, false).memoCheck);

    CidPopupData absent;
    absent.nCidKind = 1;
    // The call result is left at its default, so it is the title index that marks this popup as an
    // absent call.
    absent.nTitleIndex = 1;
    EXPECT_TRUE(DecideCidButtons(absent, 0, false).normalState);
}

TEST(CidButtons, MemoPagerAndCallEndTexts)
{
    // The numbers work as a count followed by a position from 1: 2 of 3 has neighbours on both
    // sides, 1 of 1 has no next, and 1 of 2 has a next but no previous.
    EXPECT_TRUE(DecideCidPager('R', 3, 2).next);
    EXPECT_TRUE(DecideCidPager('R', 3, 2).prev);
    EXPECT_FALSE(DecideCidPager('R', 1, 1).next);
    EXPECT_FALSE(DecideCidPager('L', 2, 1).prev);
    EXPECT_TRUE(DecideCidPager('L', 2, 1).next);
    // 75 seconds are 1 minute 15. With false the text ends in a slash, ready for a second time to
    // follow it.
    EXPECT_EQ(CidElapsedText(75, false), "01:15 /");
    EXPECT_EQ(CidElapsedText(75, true), "01:15");
    // 60 - 75 would be negative, so the remaining time stops at zero; 180 - 75 = 105 seconds gives
    // 01:45.
    EXPECT_EQ(CidRemainText(60, 75), "00:00");
    EXPECT_EQ(CidRemainText(180, 75), "01:45");
}

TEST(CidLayout, RowRunsLeftFromTheAddressButtonAndSkipsHiddenOnes)
{
    CidLayoutInput in;
    in.nSizeIndex = 0;
    in.width = 272;
    in.height = 230;
    in.buttons.recordHistory = true;
    auto boxes = LayoutCid(in);
    EXPECT_EQ(boxes[IDC_CID_ADDRESS], (CidBox{244, 121, 24, 24}));
    // Buttons are 24 wide with a gap of 3, so each place lies 27 further left: 244, 217, 190, 163.
    // Message and call need no setting here; they are present in the input's defaults.
    EXPECT_EQ(boxes[IDC_CID_RECORD_HISTORY].x, 217);
    EXPECT_EQ(boxes[IDC_CID_MESSAGE].x, 190);
    EXPECT_EQ(boxes[IDC_CID_CALL].x, 163);
    EXPECT_EQ(boxes[IDC_CID_MEMO_TIME].y, 172);
    EXPECT_EQ(boxes[IDC_CID_MEMO], (CidBox{8, 189, 263, 26}));
    in.buttons.recordHistory = false;
    boxes = LayoutCid(in);
    // Uses count because indexing a map with a missing key would insert an empty box and hide the
    // difference between absent and zero-sized. With the button gone, the message button moves
    // from 190 to 217 and leaves no hole.
    EXPECT_EQ(boxes.count(IDC_CID_RECORD_HISTORY), 0u);
    EXPECT_EQ(boxes[IDC_CID_MESSAGE].x, 217);
    // The call-end area takes room from the upper part: the marquee moves to y 28, the company
    // line loses its box and the extend button gets one.
    in.callEndArea = true;
    boxes = LayoutCid(in);
    EXPECT_EQ(boxes[IDC_CID_MARQUEE].y, 28);
    EXPECT_EQ(boxes.count(IDC_CID_COMPANY), 0u);
    EXPECT_EQ(boxes[IDC_CID_EXTEND], (CidBox{140, 76, 57, 15}));
}

TEST(CidPopupTexts, TitleBadgeAndTimeBox)
{
    CidPopupData d;
    d.strCallerInfo = "홍길동 (010-1234-5678)";
    d.strCalleeInfo = "수신 : 02-1234-5678";
    d.nTitleIndex = 0;
    EXPECT_EQ(CidWindowTitle(d), "전화왔음:홍길동 (010-1234-5678)");
    d.nTitleIndex = 5;
    EXPECT_EQ(CidWindowTitle(d), "전화연결:수신 : 02-1234-5678");
    EXPECT_EQ(CidBadgeText(8), "착신전환");
    // 11 is the highest display state that the decisions above give, so 12 stands for an unknown
    // state, which must yield an empty text.
    EXPECT_EQ(CidBadgeText(12), "");
    EXPECT_EQ(CidTimeBoxText("2024-05-01(수) 10:20:30"), "10:20:30");
    EXPECT_EQ(CidBadgeId(1, 0), 882u);
    EXPECT_EQ(CidPictureId(CidPicture::Background, 2, 6), 813u);
    EXPECT_EQ(CidPictureId(CidPicture::RecordStart, 0, 5), 586u);
    EXPECT_EQ(CidPictureId(CidPicture::RecordingMarker, 1, 0, true), 910u);
}

TEST(CidPopupTexts, EveryTitleIndexHasItsFormatAndLine)
{
    CidPopupData d;
    d.strCallerInfo = "홍길동 (010-1234-5678)";
    d.strCalleeInfo = "수신 : 02-1234-5678";
    const struct Case {
        int index;
        std::string title;
    } cases[] = {
        {0, "전화왔음:홍길동 (010-1234-5678)"}, {1, "부재중:홍길동 (010-1234-5678)"},
        {2, "통화중:홍길동 (010-1234-5678)"},   {3, "받지못함:홍길동 (010-1234-5678)"},
        {4, "문자수신:홍길동 (010-1234-5678)"}, {5, "전화연결:수신 : 02-1234-5678"},
        {6, "AI메모:수신 : 02-1234-5678"},      {7, "전화왔음:홍길동 (010-1234-5678)"},
        {-1, "전화왔음:홍길동 (010-1234-5678)"},
    };
    for (const Case &c : cases) {
        d.nTitleIndex = c.index;
        EXPECT_EQ(CidWindowTitle(d), c.title) << c.index;
    }
}

TEST(CidMarquee, FitsStaysCentredWiderSlidesAndRepeats)
{
    CidMarquee still;
    // The arguments are the text width and the width of the area. The text fits, so it stands
    // centred at (300 - 100) / 2 = 100.
    still.SetText(100, 300);
    EXPECT_FALSE(still.Slides());
    EXPECT_EQ(still.FirstX(), 100);

    CidMarquee wide;
    // One pixel too wide is enough to slide. The second copy follows at 301 + 60 = 361, where 60
    // is the gap between the copies.
    wide.SetText(301, 300);
    EXPECT_TRUE(wide.Slides());
    EXPECT_EQ(wide.FirstX(), 0);
    EXPECT_EQ(wide.SecondX(), 361);
    wide.Step(1);
    EXPECT_EQ(wide.FirstX(), -1);
    // Starts at 1 because one step has been made already; 360 more complete the period of 361,
    // after which the first copy is back at 0.
    for (int i = 1; i < 361; ++i)
        wide.Step(1);
    EXPECT_EQ(wide.FirstX(), 0); // one period: width + gap
}

TEST(CidAddressButton, AMissingEntryIsReportedNeverDeleted)
{
    struct Case {
        int64_t llArNo;
        bool bTreeHoldsEntry;
        CidAddressAction expected;
    };
    // The entry number is judged before the tree: 0 and -1 mean a new entry even when the tree
    // claims to hold one. A valid number without an entry in the tree stays a case of its own, so
    // it is not mistaken for a new entry. 5000000001 does not fit 32 bits, which is why the number
    // is an int64_t.
    const Case cases[] = {
        {5000000001, true, CidAddressAction::EditEntry},
        {5000000001, false, CidAddressAction::EntryMissing},
        {0, false, CidAddressAction::NewEntry},
        {-1, true, CidAddressAction::NewEntry},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecideCidAddressAction(c.llArNo, c.bTreeHoldsEntry), c.expected) << c.llArNo;

    // The prefix chooses the field: a 010 number fills the mobile phone, a 02 number the office
    // phone. The other field must stay empty, or the same number would be stored twice.
    EXPECT_EQ(CidNewEntryNumbersFor("01012345678").strMobilePhone, "01012345678");
    EXPECT_EQ(CidNewEntryNumbersFor("01012345678").strOfficePhone, "");
    EXPECT_EQ(CidNewEntryNumbersFor("0212345678").strOfficePhone, "0212345678");
    EXPECT_EQ(CidNewEntryNumbersFor("0212345678").strMobilePhone, "");
}

// The HTML popups' decisions: alarms and pages per event, the outgoing
// call's alarm steps, the page calls of one fill, and the manager's
// create / update / close over event sequences.
#include "cid_html_popup.h"
#include "cid_test_support.h"
#include "db_fixture.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the popup window and records every fill. It only refers to the popup's data, so
// that data must outlive the view.
struct FakeHtmlView : ICidHtmlPopupView {
    explicit FakeHtmlView(CidHtmlPopupData &d) : data(d) {}
    void ShowCidThankyouInfo(int bInit) override
    {
        // The plan and alarm are stored by value at the moment of the fill. The next event changes
        // the same data object, so reading it later would show only the last alarm. Entry n of the
        // three lists belongs to the same fill.
        fills.push_back(bInit);
        plans.push_back(PlanCidHtmlPage(data, bInit == 1));
        alarms.push_back(data.strAlarmType);
    }
    // The window shows once its page has been filled (PageLoaded).
    void ShowAt(CidPoint at, CidSize s) override
    {
        // The placement tests read the position back from here. A popup that is moved later is
        // shown again at its new place, which overwrites the old one.
        pos = at;
        size = s;
    }
    void BringToTop() override {}
    CidPoint GetPosition() const override { return pos; }
    void SetRecordButton(int n) override { recordButton = n; }
    void StartRecordingGif() override {}
    void StopRecordingGif() override {}
    void WebCid_Show_CallEndMent(int, int) override {}
    void WebCid_Set_CallEndTime(int, int) override {}
    void WebCid_Disable_CallExtend() override {}
    void WebCid_Hide_CallStatusNormalBtn() override { normalHidden = true; }

    CidHtmlPopupData &data;
    std::vector<int> fills;
    std::vector<CidPagePlan> plans;
    std::vector<std::string> alarms;
    CidPoint pos;
    CidSize size;
    bool pageLoaded = false;
    int recordButton = 99;
    bool normalHidden = false;
};

class FakeHtmlHost : public FakeCidHost {
public:
    // Ownership passes to the caller. The fixture's View() relies on this being where the HTML
    // views come from, because it casts them without a check.
    std::unique_ptr<ICidHtmlPopupView> CreateCidHtmlPopup(CidHtmlPopupData &data) override
    {
        return std::make_unique<FakeHtmlView>(data);
    }
};

// Where the popup of a call was placed.
struct Placed {
    // The call's number within its test, which is its record number less 100, not an index into
    // the popup list.
    int call;
    CidPoint at;
    // Lets a whole vector of placements be compared in one EXPECT_EQ, order included.
    bool operator==(const Placed &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Placed. Without it a failed comparison would print raw bytes.
void PrintTo(const Placed &p, std::ostream *out)
{
    *out << "call " << p.call << " at (" << p.at.x << ", " << p.at.y << ")";
}

// Keeps the order of the calls and drops their arguments, so a test can check the sequence a page
// receives.
std::vector<std::string> FunctionsOf(const CidPagePlan &plan)
{
    std::vector<std::string> out;
    for (const CidPageCall &c : plan.calls)
        out.push_back(c.function);
    return out;
}

// The core is built from references to the host, database and log, so it is declared after them:
// members are constructed in order of declaration and destroyed in reverse. Moving m_core up would
// let it use objects that do not exist yet.
class CidHtmlManagerTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        // The base class has to run first, as OpenCurrent works on what it prepares.
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "demo01");
        m_host.options.m_nCidPopupEnable = 2;
        m_host.options.m_nCidSize = 2;
        m_host.options.m_nCidType = 2;
        // The first value is the line state, which several tests overwrite. The key is the number
        // that Event() uses as the user's own side in both directions.
        m_host.lines["0212345678"] = CidLineInfo{0, 300, 60};
        // With 2 as the first value the HTML popups are in use. A later call with 1 there empties
        // their list.
        m_core.ApplyCidOptions(2, 2, 1, 1, 1);
    }
    CidCallEvent Event(int kind, int result, const std::string &data = "") const
    {
        CidCallEvent ev;
        ev.nCidKind = kind;
        // Kind 11 is the outgoing call, so the two numbers change sides and 0212345678 becomes the
        // caller. The line entry in SetUp thus fits both directions.
        ev.strCallerPhone = kind == 11 ? "0212345678" : "01012345678";
        ev.strCalleePhone = kind == 11 ? "01012345678" : "0212345678";
        // The record number is the same for each event built here, so successive events belong to
        // one call. Tests that need several calls must change it along with the caller's number.
        ev.llLogNo = 5;
        ev.strLogTime = "2024-05-01 10:20:30";
        ev.nCallResult = result;
        ev.strEventData = data;
        return ev;
    }
    // The index must lie below GetCount(), and the reference is good only until that popup is
    // deleted. Closing a popup shifts the indexes after it.
    FakeHtmlView &View(int i) { return static_cast<FakeHtmlView &>(*m_core.HtmlPopups().GetView(i)); }

    CQDBManager m_db;
    CDailyLog m_log{"/nonexistent/", "HalvickLog"};
    FakeHtmlHost m_host;
    CCidManagerCore m_core{m_host, m_db, m_log};
};

} // namespace

// Checks the pure decision, without a manager or popup. For unanswered incoming results, option 2
// gives the timed close and option 1 gives 0. Ringing (201) and the outgoing end (11/291) are
// timed under both options. Line state 1 turns ringing into the forward alarm, while state 3 rings
// as state 0 does.
TEST(CidHtmlAlarm, EventsGiveTheirAlarmAndPage)
{
    struct Case {
        int kind, result, lineState, autoCloseOpt;
        std::string alarm;
        int page, autoCloseMs;
        bool deleteRinging;
        // Defaults to false so that just the AI-memo rows, result 209 of kinds 4 and 41, have to
        // name it. The same result under kind 1 has no alarm at all.
        bool deleteAiMemoCalls = false;
    } cases[] = {
        {1, 201, 0, 1, "call_incomming", 697, 20000, false},
        {1, 201, 1, 1, "call_incomming_forward", 698, 20000, false},
        {1, 200, 0, 2, "call_answer", 697, 0, false},
        {1, 291, 0, 2, "call_terminate", 697, 0, false},
        {1, 203, 3, 1, "call_absence", 696, 0, true},
        {1, 404, 0, 2, "call_onbusy", 700, 20000, true},
        {1, 407, 0, 1, "call_missing", 699, 0, true},
        {11, 201, 0, 2, "stay_start", 701, 0, false},
        {11, 200, 0, 2, "stay_finish", 701, 0, false},
        {11, 291, 0, 1, "call_finish", 701, 20000, false},
        {41, 209, 0, 1, "call_aimemo", 861, 0, false, true},
        {4, 200, 0, 1, "", 0, 0, false},
        // Every row of the table: each result of a shared row, both
        // auto-close options.
        {1, 201, 0, 2, "call_incomming", 697, 20000, false},
        {1, 201, 3, 1, "call_incomming", 697, 20000, false},
        {1, 200, 0, 1, "call_answer", 697, 0, false},
        {1, 291, 0, 1, "call_terminate", 697, 0, false},
        {1, 202, 0, 1, "call_absence", 696, 0, true},
        {1, 202, 0, 2, "call_absence", 696, 20000, true},
        {1, 203, 0, 2, "call_absence", 696, 20000, true},
        {1, 204, 0, 1, "call_absence", 696, 0, true},
        {1, 204, 0, 2, "call_absence", 696, 20000, true},
        {1, 404, 0, 1, "call_onbusy", 700, 0, true},
        {1, 405, 0, 1, "call_missing", 699, 0, true},
        {1, 405, 0, 2, "call_missing", 699, 20000, true},
        {1, 407, 0, 2, "call_missing", 699, 20000, true},
        {11, 201, 0, 1, "stay_start", 701, 0, false},
        {11, 200, 0, 1, "stay_finish", 701, 0, false},
        {11, 291, 0, 2, "call_finish", 701, 20000, false},
        {4, 209, 0, 1, "call_aimemo", 861, 0, false, true},
        {4, 209, 0, 2, "call_aimemo", 861, 0, false, true},
        {41, 209, 0, 2, "call_aimemo", 861, 0, false, true},
        // Results without an alarm of their own keep the popup's.
        {1, 101, 0, 2, "", 0, 0, false},
        {1, 102, 0, 2, "", 0, 0, false},
        {1, 209, 0, 2, "", 0, 0, false},
        {1, 421, 0, 2, "", 0, 0, false},
        {1, 701, 0, 2, "", 0, 0, false},
        {11, 404, 0, 2, "", 0, 0, false},
        {41, 201, 0, 2, "", 0, 0, false},
    };
    for (const Case &c : cases) {
        // The last argument is the auto-close time in seconds and the result is in milliseconds:
        // 20 becomes the 20000 of the table.
        const CidHtmlAlarm a = DecideCidHtmlAlarm(c.kind, c.result, c.lineState, c.autoCloseOpt, 20);
        EXPECT_EQ(a.strAlarmType, c.alarm) << c.kind << "/" << c.result;
        EXPECT_EQ(a.nPageId, c.page) << c.kind << "/" << c.result;
        EXPECT_EQ(a.nAutoCloseMs, c.autoCloseMs) << c.kind << "/" << c.result;
        EXPECT_EQ(a.bDeleteRinging, c.deleteRinging) << c.kind << "/" << c.result;
        EXPECT_EQ(a.bDeleteAiMemoCalls, c.deleteAiMemoCalls) << c.kind << "/" << c.result;
    }
}

TEST(CidHtmlPage, PhrasesAreJoinedAndTextsStayTexts)
{
    // With true as the second argument a CR LF inside a phrase becomes <br>, and with false it
    // stays as it is. The bar goes between phrases only, so an empty list gives an empty string.
    EXPECT_EQ(JoinCidPhrases({"a\r\nb", "c"}, true), "a<br>b|c");
    EXPECT_EQ(JoinCidPhrases({"k1", "k\r\n2"}, false), "k1|k\r\n2");
    EXPECT_EQ(JoinCidPhrases({}, true), "");

    CidHtmlPopupData d;
    d.nCidKind = 1;
    d.strAlarmType = "call_answer";
    d.nIsCustomMent = 1;
    d.bHasRepeatGuide = true;
    d.arrRepeatGuide = {"g1\r\nline", "g2"};
    d.strCallerInfo_Name = "<script>x</script>";
    const CidPageCall call = BuildCidHtmlPageCall(d);
    // An assertion that stops the test, since the indexed reads below would run past the end of a
    // shorter argument list.
    ASSERT_EQ(call.args.size(), 25u);
    // The name reaches the page call as a string argument with its characters unchanged; building
    // the call neither escapes nor strips markup.
    EXPECT_EQ(std::get<std::string>(call.args[8]), "<script>x</script>");
    // In the repeat guide a CR LF becomes a plain line feed, not the <br> that JoinCidPhrases
    // makes with true: "g1\r\nline" and "g2" give "g1\nline|g2".
    EXPECT_EQ(std::get<std::string>(call.args[22]), "g1\nline|g2");
    EXPECT_EQ(std::get<std::string>(call.args[23]), "");
    // Only the kind changes from here on, so the argument count follows from the kind alone: 25
    // for kind 1, then 18, 9 and 14. The page functions take arguments by position, so a change in
    // count shifts what the page reads.
    d.nCidKind = 11;
    EXPECT_EQ(BuildCidHtmlPageCall(d).args.size(), 18u);
    d.nCidKind = 21;
    EXPECT_EQ(BuildCidHtmlPageCall(d).args.size(), 9u);
    d.nCidKind = 41;
    EXPECT_EQ(BuildCidHtmlPageCall(d).args.size(), 14u);
    // A kind without a page function gives an empty function name, not an error, so a caller has
    // to check the name.
    d.nCidKind = 7;
    EXPECT_EQ(BuildCidHtmlPageCall(d).function, "");
}

// States 0 and 1 first set the button's face and then show it, while -1 only hides it. Other
// values, here 2 and 7, show the button and leave its face alone.
TEST(CidHtmlPage, RecordButtonStates)
{
    struct Case {
        int state;
        std::vector<std::string> functions;
    } cases[] = {
        {0, {"funcSetRecordButtonStart", "funcSetRecordButtonShow"}},
        {1, {"funcSetRecordButtonStop", "funcSetRecordButtonShow"}},
        {-1, {"funcSetRecordButtonHide"}},
        {2, {"funcSetRecordButtonShow"}},
        {7, {"funcSetRecordButtonShow"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CidRecordButtonFunctions(c.state), c.functions) << c.state;
}

// The alarm depends on the step the popup has reached as well as on the result. The decision table
// gives stay_finish for 11/200, yet the second 200 on the same popup becomes call_start.
TEST_F(CidHtmlManagerTest, OutgoingCallStepsThroughItsAlarmsOnOnePopup)
{
    // The same event data goes with all four events; its call_id must end up in the popup's
    // strCallId, checked at the end.
    const std::string flag = R"({"recode":{"call_id":"c1","flag":1}})";
    for (const int result : {201, 200, 200, 291})
        m_core.RecvCid_Call(Event(11, result, flag));
    ASSERT_EQ(m_core.HtmlPopups().GetCount(), 1);
    FakeHtmlView &view = View(0);
    // Only the event that creates the popup fills it with init 1. The three later ones update the
    // page in place, so one popup holds four fills.
    EXPECT_EQ(view.fills, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(view.alarms, (std::vector<std::string>{"stay_start", "stay_finish", "call_start", "call_finish"}));
    using F = std::vector<std::string>;
    // Plan n belongs to event n, counted from 0. The record button appears with call_start, and
    // the finish sends callStart and hides the button before the call info goes out.
    EXPECT_EQ(FunctionsOf(view.plans[1]), F{"funcShow_CallSendInfo"});
    EXPECT_EQ(FunctionsOf(view.plans[2]), (F{"funcSetRecordButtonShow", "funcShow_CallSendInfo"}));
    EXPECT_EQ(FunctionsOf(view.plans[3]), (F{"callStart", "funcSetRecordButtonHide", "funcShow_CallSendInfo"}));
    EXPECT_TRUE(view.plans[3].closeCallEndWindows);
    EXPECT_EQ(m_core.HtmlPopups().GetData(0).strCallId, "c1");
}

TEST_F(CidHtmlManagerTest, IncomingCallIsPlacedFilledAndEndedInPlace)
{
    m_core.RecvCid_Call(Event(1, 201));
    m_core.RecvCid_Call(Event(1, 200));
    m_core.RecvCid_Call(Event(1, 291));
    ASSERT_EQ(m_core.HtmlPopups().GetCount(), 1);
    FakeHtmlView &view = View(0);
    // The size that m_nCidSize 2 from SetUp gives. The placement tests below calculate with the
    // same 465 x 285.
    EXPECT_EQ(view.size, (CidSize{465, 285}));
    EXPECT_EQ(view.alarms, (std::vector<std::string>{"call_incomming", "call_answer", "call_terminate"}));
    // DecideCidHtmlAlarm returns 0 for 1/291 under both options, so these ten seconds are set
    // outside that decision, when the call's popup is ended.
    EXPECT_EQ(m_core.HtmlPopups().GetData(0).nAutoCloseTime, 10000);
    // One creation and two updates on the same popup leave the count at 2.
    EXPECT_EQ(m_core.HtmlPopups().GetData(0).nSameAlarmCount, 2);

    // A missed call replaces the ringing popup of the same numbers.
    m_core.RecvCid_Call(Event(1, 201));
    // The new ring carries the same numbers and record number as the ended call, yet it gets its
    // own popup: an ended popup is not taken up again.
    ASSERT_EQ(m_core.HtmlPopups().GetCount(), 2);
    m_core.RecvCid_Call(Event(1, 405));
    // The count stays at 2 because the ringing popup is deleted and the missed one added. The
    // ended popup at index 0 is left alone, and the new one goes to the end of the list.
    ASSERT_EQ(m_core.HtmlPopups().GetCount(), 2);
    EXPECT_EQ(m_core.HtmlPopups().GetData(1).strAlarmType, "call_missing");

    // Closing goes by popup id because an index changes as soon as an earlier popup leaves the
    // list.
    m_core.OnCidWindowClose(m_core.HtmlPopups().GetData(0).nPopupId, CID_CLASS_HTML);
    EXPECT_EQ(m_core.HtmlPopups().GetCount(), 1);
    m_core.ApplyCidOptions(1, 2, 1, 1, 1);
    EXPECT_EQ(m_core.HtmlPopups().GetCount(), 0);
}

TEST_F(CidHtmlManagerTest, EventsThatShowNothing)
{
    // Line state 1 is the forwarding state of the alarm table. An answered call shows nothing in
    // it, though ringing still would.
    m_host.lines["0212345678"] = CidLineInfo{1, 0, 0};
    m_core.RecvCid_Call(Event(1, 200));
    m_core.RecvCid_Call(Event(1, 500));
    m_core.RecvCid_Call(Event(11, 404));
    EXPECT_EQ(m_core.HtmlPopups().GetCount(), 0);
    // The message does open a popup under the same settings, which proves that the zero count
    // above comes from the events and not from popups being switched off.
    m_core.RecvCid_Sms(2, "01012345678", "0212345678", 9, "2024-05-01 10:20:30", "안녕<br>하세요", -1, "", nullptr);
    ASSERT_EQ(m_core.HtmlPopups().GetCount(), 1);
    EXPECT_EQ(m_core.HtmlPopups().GetData(0).strAlarmType, "message_recv");
}

// Each row starts from an empty screen. The two directions differ at the end of a call: 11/291
// makes a popup with nothing before it, while 1/291 needs one to update.
TEST_F(CidHtmlManagerTest, OnlyTheResultsTheHtmlPopupShowsMakeOne)
{
    // Every result the incoming-call event hands over, a few it does not,
    // and the outgoing and AI-memo kinds. An end (291) with no popup of its
    // call shows nothing and keeps nothing.
    struct Case {
        int kind, result, lineState;
        bool popup;
    } cases[] = {
        {1, 201, 0, true},   {1, 202, 0, true},  {1, 203, 0, true},  {1, 204, 0, true},  {1, 404, 0, true},
        {1, 405, 0, true},   {1, 407, 0, true},  {1, 200, 0, true},  {1, 291, 0, false}, {1, 201, 1, true},
        {1, 200, 1, false},  {1, 291, 1, false}, {1, 101, 0, false}, {1, 102, 0, false}, {1, 111, 0, false},
        {1, 112, 0, false},  {1, 209, 0, false}, {1, 401, 0, false}, {1, 406, 0, false}, {1, 408, 0, false},
        {1, 421, 0, false},  {1, 700, 0, false}, {1, 701, 0, false}, {1, 205, 0, false}, {1, 206, 0, false},
        {1, 410, 0, false},  {11, 201, 0, true}, {11, 200, 0, true}, {11, 291, 0, true}, {11, 202, 0, false},
        {11, 404, 0, false}, {4, 209, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.result) + " line state " +
                     std::to_string(c.lineState));
        // All rows use record number 5, so a popup left from the row before would be updated or
        // deleted by this event and falsify the count.
        m_core.CloseAllCidWindows();
        m_host.lines["0212345678"] = CidLineInfo{c.lineState, 0, 0};
        m_core.RecvCid_Call(Event(c.kind, c.result));
        EXPECT_EQ(m_core.HtmlPopups().GetCount(), c.popup ? 1 : 0);
    }
}

// Result 421 removes an incoming popup that is ringing, answered or ended, but leaves the absent
// (202) and busy (404) ones for the user to see. For an outgoing call the results 404, 0 and 202
// each delete the popup, whatever step it shows.
TEST_F(CidHtmlManagerTest, ResultsThatEndACallDeleteItsPopups)
{
    // A popup of the call with one result (an ended incoming call's popup
    // rang first), then the event that may delete it.
    struct Case {
        int kind, shownResult, endingResult;
        bool deleted;
    } cases[] = {
        {1, 201, 421, true},  {1, 200, 421, true},  {1, 291, 421, true},  {1, 202, 421, false},
        {1, 404, 421, false}, {11, 201, 404, true}, {11, 200, 404, true}, {11, 291, 404, true},
        {11, 201, 0, true},   {11, 200, 202, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.shownResult) + " then " +
                     std::to_string(c.endingResult));
        m_core.CloseAllCidWindows();
        // An incoming end creates no popup by itself, so the call has to ring first for there to
        // be one showing 291.
        if (c.kind == 1 && c.shownResult == 291)
            m_core.RecvCid_Call(Event(c.kind, 201));
        m_core.RecvCid_Call(Event(c.kind, c.shownResult));
        ASSERT_EQ(m_core.HtmlPopups().GetCount(), 1);
        // Makes sure the popup really stands at the result under test; otherwise a deletion would
        // prove nothing about that state.
        ASSERT_EQ(m_core.HtmlPopups().GetData(0).nCallResult, c.shownResult);
        m_core.RecvCid_Call(Event(c.kind, c.endingResult));
        EXPECT_EQ(m_core.HtmlPopups().GetCount(), c.deleted ? 0 : 1);
    }
}

TEST_F(CidHtmlManagerTest, PopupsStackFromTheCornerOrCoverTheEarlierOne)
{
    // A panel above the work area; popups 465 x 285 from the bottom right.
    m_host.workArea = {0, 40, 1920, 1080};
    // Start position 1 is the bottom right corner: x = 1920 - 465 = 1455 and y = 1080 - 285 = 795.
    m_host.options.m_nCidStartPos = 1;
    struct Case {
        int displayMode;
        // Spread goes up by 285: 795, 510, 225. The next would be -60, above the work area, so a
        // new column starts at x = 1455 - 465 = 990. Its y is taken from the work height, 1080 -
        // 40 = 1040, less 285, which gives 755.
        std::vector<CidPoint> expected;
    } cases[] = {
        // Spread: the next column starts at the work height, not the corner's y.
        {1, {{1455, 795}, {1455, 510}, {1455, 225}, {990, 755}}},
        // Overlap: every ringing popup covers the first one.
        {2, {{1455, 795}, {1455, 795}, {1455, 795}, {1455, 795}}},
    };
    for (const Case &c : cases) {
        m_core.CloseAllCidWindows();
        m_host.options.m_nCidDisplayMode = c.displayMode;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            CidCallEvent ev = Event(1, 201);
            // Caller and record number both differ per popup. With equal ones the events would
            // count as one call and update a single popup.
            ev.strCallerPhone = "0100000000" + std::to_string(i);
            ev.llLogNo = static_cast<int64_t>(10 + i);
            m_core.RecvCid_Call(ev);
        }
        ASSERT_EQ(m_core.HtmlPopups().GetCount(), static_cast<int>(c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(View(static_cast<int>(i)).pos, c.expected[i]) << "mode " << c.displayMode << " popup " << i;
    }
}

// Memory is looked at when a popup is deleted and others remain, and trimmed only if it is
// strictly above 1.1 times the baseline. With a base of 100,000,000 the limit is 110,000,000:
// exactly that does not trim, one byte more does. Deleting the last popup does not even read the
// value.
TEST_F(CidHtmlManagerTest, DeletedPopupsGiveMemoryBackWhileOthersRemain)
{
    constexpr uint64_t kBase = 100'000'000;
    struct Case {
        const char *name;
        bool messageKept;  // a message popup stays on the screen
        uint64_t afterNew; // resident memory once the popups were placed
        int reads;         // after the ringing popup was deleted
        int trims;
    };
    const Case cases[] = {
        {"above 1.1 times the baseline", true, 110'000'001, 1, 1},
        {"at 1.1 times the baseline", true, 110'000'000, 1, 0},
        {"the last popup deleted", false, 200'000'000, 0, 0},
    };
    for (const Case &c : cases) {
        m_core.CloseAllCidWindows();
        // Has to be set before the first popup, while the baseline is taken. The higher value
        // follows only once the ringing popup exists.
        m_host.workingSet = kBase;
        m_host.trims = 0;
        // This message has another caller and record number than the call, so the 421 below
        // deletes the ringing popup and leaves this one.
        if (c.messageKept)
            m_core.RecvCid_Sms(2, "01099998888", "0212345678", 8, "2024-05-01 10:20:00", "문자", -1, "", nullptr);
        m_core.RecvCid_Call(Event(1, 201));
        m_host.workingSet = c.afterNew;
        // Creating popups may read the memory as well, so only the reads after this point are
        // counted.
        const int readsBefore = m_host.workingSetReads;
        // The service gives the call to the operator's answering service:
        // the ringing popup goes.
        m_core.RecvCid_Call(Event(1, 421));
        EXPECT_EQ(m_core.HtmlPopups().GetCount(), c.messageKept ? 1 : 0) << c.name;
        EXPECT_EQ(m_host.workingSetReads - readsBefore, c.reads) << c.name;
        EXPECT_EQ(m_host.trims, c.trims) << c.name;
    }
}

TEST_F(CidHtmlManagerTest, ShownPopupsNeverShareAPlaceAndAnEmptyScreenStartsAtTheCorner)
{
    // The test display: 1280 x 1024 without a panel, popups 465 x 285 from
    // the bottom right. Its six places in the order they are taken:
    m_host.workArea = {0, 0, 1280, 1024};
    m_host.options.m_nCidStartPos = 1;
    // Columns are at x = 1280 - 465 = 815 and 815 - 465 = 350; a third would be at -115. Rows are
    // at y = 1024 - 285 = 739, then 454 and 169; a fourth would be at -116. Two columns of three
    // make the six places.
    const CidPoint S[] = {{815, 739}, {815, 454}, {815, 169}, {350, 739}, {350, 454}, {350, 169}};
    // Each call has its own caller and record number. 'e' an event of the
    // call, 'l' its popup's page has loaded, 'c' the user closes its popup.
    struct Step {
        char op;
        int call;
        // Used by 'e' steps only, so 'l' and 'c' steps leave it out.
        int result = 0;
    };
    // Ring, absence, end. The 202 replaces the ringing popup and the 291 updates the new one, so
    // each missed call leaves a single popup.
    const auto missed = [](int call) {
        return std::vector<Step>{{'e', call, 201}, {'e', call, 202}, {'e', call, 291}};
    };
    const auto join = [](std::initializer_list<std::vector<Step>> parts) {
        std::vector<Step> all;
        for (const auto &p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    struct Case {
        const char *name;
        std::vector<Step> steps;
        // Positions are those after the last step. A close moves later popups up: with calls 1 to
        // 3 on S[0] to S[2], closing 2 puts call 3 on S[1], and call 4 then takes S[2].
        std::vector<Placed> expected; // every popup of the list, in its order
    } cases[] = {
        {"missed calls in a row stack up, one popup each",
         join({missed(1), missed(2), missed(3)}),
         {{1, S[0]}, {2, S[1]}, {3, S[2]}}},
        {"with every shown popup closed the next call starts at the corner",
         join({missed(1), missed(2), {{'l', 1}, {'l', 2}, {'c', 1}, {'c', 2}, {'e', 3, 201}}}),
         {{3, S[0]}}},
        {"after closes the next call takes the place after the last shown one",
         join({missed(1), missed(2), missed(3), {{'c', 2}, {'e', 4, 201}}}),
         {{1, S[0]}, {3, S[1]}, {4, S[2]}}},
        {"a popup whose page still loads keeps a place of its own",
         {{'e', 1, 201}, {'l', 1}, {'e', 2, 201}, {'e', 3, 201}, {'l', 3}, {'c', 1}, {'e', 4, 201}},
         {{2, S[0]}, {3, S[1]}, {4, S[2]}}},
        {"an end that finds no popup of its call keeps no entry",
         {{'e', 1, 201}, {'c', 1}, {'e', 1, 291}, {'e', 2, 201}},
         {{2, S[0]}}},
        {"a full screen starts again at the corner",
         join({missed(1), missed(2), missed(3), missed(4), missed(5), missed(6), missed(7)}),
         {{1, S[0]}, {2, S[1]}, {3, S[2]}, {4, S[3]}, {5, S[4]}, {6, S[5]}, {7, S[0]}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_core.CloseAllCidWindows();
        // Looks the popup up by record number at every step, since closes and replacements change
        // the indexes.
        const auto indexOf = [&](int call) {
            for (int i = 0; i < m_core.HtmlPopups().GetCount(); ++i)
                if (m_core.HtmlPopups().GetData(i).llLogNo == 100 + call)
                    return i;
            return -1;
        };
        for (const Step &s : c.steps) {
            if (s.op == 'e') {
                CidCallEvent ev = Event(1, s.result);
                ev.strCallerPhone = "0105555000" + std::to_string(s.call);
                ev.llLogNo = 100 + s.call;
                m_core.RecvCid_Call(ev);
                continue;
            }
            const int i = indexOf(s.call);
            // Loading and closing need a popup on the screen; this stops a wrongly written step
            // before -1 is used as an index.
            ASSERT_GE(i, 0) << "call " << s.call;
            if (s.op == 'l')
                View(i).pageLoaded = true;
            else
                m_core.OnCidWindowClose(m_core.HtmlPopups().GetData(i).nPopupId, CID_CLASS_HTML);
        }
        std::vector<Placed> placed;
        for (int i = 0; i < m_core.HtmlPopups().GetCount(); ++i)
            placed.push_back({static_cast<int>(m_core.HtmlPopups().GetData(i).llLogNo - 100), View(i).pos});
        EXPECT_EQ(placed, c.expected);
    }
}

TEST_F(CidHtmlManagerTest, APageThatLoadsAfterItsMissedCallEndedShowsWhatItWasLoadedFor)
{
    // The page's fill as the popup holds it when its page comes: the main
    // call and the alarm and result of every page function call.
    struct Shown {
        std::string alarm;
        int64_t init;
        bool operator==(const Shown &) const = default;
    };
    struct Case {
        std::vector<int> results;
        // The first entry is the alarm the page was loaded for, a second one the latest alarm. A
        // 202 makes a new popup, so its page starts with call_absence; a 200 updates the ringing
        // popup, whose page still starts with call_incomming. In 201, 200, 291 the answer in
        // between is dropped.
        std::vector<Shown> fill;
        // Becomes 1 only for 202 while the line is in state 3. The same state with 203, 404 or
        // 405, or with a ringing first call, gives 0.
        int normalButton; // of the first call
    } cases[] = {
        // Absent with the line in its absence announcement: the panel and
        // its back-to-normal button, then the end, which that page keeps.
        {{201, 202, 291}, {{"call_absence", 1}, {"call_terminate", 0}}, 1},
        {{201, 203, 291}, {{"call_absence", 1}, {"call_terminate", 0}}, 0},
        {{201, 404, 291}, {{"call_onbusy", 1}, {"call_terminate", 0}}, 0},
        {{201, 405, 291}, {{"call_missing", 1}, {"call_terminate", 0}}, 0},
        // A page that loads before the end is filled as it is.
        {{201, 202}, {{"call_absence", 1}}, 1},
        {{201, 200}, {{"call_incomming", 1}, {"call_answer", 0}}, 0},
        {{201, 200, 291}, {{"call_incomming", 1}, {"call_terminate", 0}}, 0},
    };
    m_host.lines["0212345678"] = CidLineInfo{3, 0, 0};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.results));
        m_core.CloseAllCidWindows();
        for (const int result : c.results)
            m_core.RecvCid_Call(Event(1, result));
        ASSERT_EQ(m_core.HtmlPopups().GetCount(), 1);
        // A copy, so that setting nIsInit to imitate a late page load does not alter the popup in
        // the manager's list.
        CidHtmlPopupData data = m_core.HtmlPopups().GetData(0);
        data.nIsInit = 1;
        const CidPagePlan plan = PlanCidHtmlPage(data, true);
        std::vector<Shown> fill;
        // The plan also holds other page functions, such as those for the record button; only the
        // call info carries the alarm (argument 2) and the init flag (argument 1).
        for (const CidPageCall &call : plan.calls)
            if (call.function == "funcShow_CallInfo")
                fill.push_back({std::get<std::string>(call.args[2]), std::get<int64_t>(call.args[1])});
        EXPECT_EQ(fill, c.fill);
        // Checked before indexing. The main call must be the first entry of the fill, the alarm
        // the page was loaded for, and not the later end.
        ASSERT_LT(plan.mainIndex, plan.calls.size());
        EXPECT_EQ(plan.calls[plan.mainIndex].function, "funcShow_CallInfo");
        EXPECT_EQ(std::get<std::string>(plan.calls[plan.mainIndex].args[2]), c.fill.front().alarm);
        EXPECT_EQ(std::get<int64_t>(plan.calls[plan.mainIndex].args[6]), c.normalButton);
    }
}

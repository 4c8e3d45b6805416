// The HTML caller popup on a display of its own: the page of the call,
// filled through its page functions, at the option's size; texts of other
// people shown as text; the outgoing call's alarms; the call button.
#include "CCidManagerDlg.h"
#include "CCidThankyouDlg.h"
#include "CProgramUserOptData.h"
#include "CQDBManager.h"
#include "CWebWindow.h"
#include "EventPump.h"
#include "ScreenCapture.h"
#include "daily_log.h"
#include "web_navigation.h"
#include "db_fixture.h"
#include "fake_cid_actions.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <cstdio>
#include <cstdlib>

namespace {

// A web engine on a busy machine may take long to start or load; only a
// page that never comes waits this long.
constexpr std::chrono::seconds kWebWait{90};

// WebKit's compositing needs a GPU the test display does not have.
const bool kCompositingOff = [] { return ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0) == 0; }();

const char kHtmlLine[] = "0212345678";

class CidHtmlGuiTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kCompositingOff);
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "demo01");
        m_log = std::make_unique<CDailyLog>(m_folder, "HalvickLog");
        m_log->SetEnabled(true);
        m_options.m_nCidPopupEnable = 2;
        m_options.m_nCidPopupTime = 60;
        m_options.m_nCidType = 2;
        m_owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(40, 40), wxSize(200, 100));
        m_owner->Show();
        m_manager = new CCidManagerDlg(m_owner, m_options, m_db, *m_log, [this](const std::string &number) {
            return number == kHtmlLine ? std::optional<CidLineInfo>(CidLineInfo{m_nLineState, 300, 60}) : std::nullopt;
        });
        m_manager->ApplyCidOptions(2, 2, 1, 1, 1);
        m_manager->SetPopupActions(&m_actions);
    }
    void TearDown() override
    {
        m_manager->CloseAllCidWindows();
        m_manager->Destroy();
        m_owner->Destroy();
        PumpUntil([] { return true; }, std::chrono::milliseconds(50));
        DbFolderTest::TearDown();
    }

    CCidThankyouDlg &Popup(int index = 0)
    {
        return static_cast<CCidThankyouView &>(*m_manager->Core().HtmlPopups().GetView(index)).Dlg();
    }
    std::string Eval(CCidThankyouDlg &popup, const std::string &script)
    {
        std::string out;
        EXPECT_TRUE(popup.Web().RunPageScript(script, &out)) << script;
        return out;
    }
    std::string Text(CCidThankyouDlg &popup, const std::string &id)
    {
        return Eval(popup, "document.getElementById('" + id + "').textContent");
    }
    void Call(int kind, int result, const std::string &data = "")
    {
        const bool out = kind == 11;
        m_manager->RecvCid_Call(kind, out ? kHtmlLine : "01011112222", out ? "01011112222" : kHtmlLine, 31,
                                "2024-05-01 10:20:30", result, 0, "", "", "", 0, data, false);
    }

    // A memo of the caller, written before the call.
    void AddCallerMemo(const std::string &text)
    {
        CCallMemoTbData memo;
        memo.m_llCallMemoNo = 1;
        memo.m_nMemoType = 1;
        memo.m_strPeerPhone = "01011112222";
        memo.m_strMemo = text;
        memo.m_strInsTime = memo.m_strModTime = "2024-04-01 09:00:00";
        ASSERT_GE(m_db.CallMemo_Add(memo), 0);
    }

    CQDBManager m_db;
    FakeCidActions m_actions;
    std::unique_ptr<CDailyLog> m_log;
    CProgramUserOptData m_options;
    wxFrame *m_owner = nullptr;
    CCidManagerDlg *m_manager = nullptr;
    // The state of the user's line the calls come to (3: absence
    // announcement).
    int m_nLineState = 0;
};

} // namespace

TEST_F(CidHtmlGuiTest, RingingPageShowsTheCallerAsTextAtEachSize)
{
    CAddressTbData entry;
    entry.m_nAgType = 2;
    entry.m_llArNo = 1;
    entry.m_strArName = "<script>window.hacked=1</script><img src=x onerror=\"window.hacked=2\">홍길동";
    entry.m_strMobilePhone = "01011112222";
    entry.m_strCompany = "누리상사";
    entry.m_strTeam = "영업팀";
    entry.m_strTitle = "과장";
    ASSERT_GE(m_db.Address_Add(entry), 0);
    const std::string memo = "지난번 견적 <b>회신</b> 요청";
    ASSERT_NO_FATAL_FAILURE(AddCallerMemo(memo));

    struct Case {
        int cidSize;
        wxSize size;
        int smallClass;
    } cases[] = {{1, wxSize(420, 257), 1}, {2, wxSize(465, 285), 0}, {3, wxSize(440, 336), 0}};
    for (const Case &c : cases) {
        m_manager->CloseAllCidWindows();
        m_options.m_nCidSize = c.cidSize;
        m_manager->ApplyCidOptions(2, c.cidSize, 1, 1, 1);
        Call(1, 201);
        ASSERT_EQ(m_manager->Core().HtmlPopups().GetCount(), 1);
        CCidThankyouDlg &popup = Popup();
        ASSERT_TRUE(PumpUntil([&] { return popup.IsShownOnScreen(); }, kWebWait)) << c.cidSize;
        EXPECT_EQ(popup.GetSize(), c.size);
        EXPECT_EQ(Text(popup, "nameText"), entry.m_strArName + "(010-1111-2222)");
        EXPECT_EQ(Eval(popup, "String(window.hacked)"), "undefined");
        // The name's own span holds text only: no element of the name was made.
        EXPECT_EQ(Eval(popup,
                       "String(document.querySelectorAll('#nameText span *, #nameText script, #nameText img').length)"),
                  "0");
        EXPECT_EQ(Text(popup, "detailText"), "누리상사 / 영업팀 / 과장");
        EXPECT_EQ(Text(popup, "callMemoText"), memo);
        EXPECT_EQ(Text(popup, "lineText"), "(수신) 02-1234-5678");
        EXPECT_EQ(Eval(popup, "String(document.getElementById('cid').classList.contains('small') ? 1 : 0)"),
                  std::to_string(c.smallClass));
        PumpUntil([] { return false; }, std::chrono::milliseconds(300)); // let it paint
        EXPECT_TRUE(SaveWindowScreenshot(popup.GetScreenRect(),
                                         TestOutputFolder() + "/html_popup_size" + std::to_string(c.cidSize) + ".png"));
    }
}

TEST_F(CidHtmlGuiTest, OutgoingCallMovesThroughItsAlarmsAndCallButtonAsksForACall)
{
    const std::string flag = R"({"recode":{"call_id":"c9","flag":1}})";
    Call(11, 201, flag);
    CCidThankyouDlg &popup = Popup();
    ASSERT_TRUE(PumpUntil([&] { return popup.IsShownOnScreen(); }, kWebWait));
    auto alarm = [&] { return Eval(popup, "document.getElementById('cid').getAttribute('data-alarm')"); };
    auto recordShown = [&] {
        return Eval(popup, "String(!document.getElementById('btnRecordStartBtn').classList.contains('hidden'))");
    };
    EXPECT_EQ(alarm(), "stay_start");
    Call(11, 200, flag);
    EXPECT_EQ(alarm(), "stay_finish");
    EXPECT_EQ(recordShown(), "false");
    Call(11, 200, flag);
    EXPECT_EQ(alarm(), "call_start");
    EXPECT_EQ(recordShown(), "true");
    EXPECT_EQ(Eval(popup, "String(document.getElementById('callPanel').classList.contains('on'))"), "true");
    Call(11, 291, flag);
    ASSERT_EQ(m_manager->Core().HtmlPopups().GetCount(), 1);
    EXPECT_EQ(alarm(), "call_finish");
    EXPECT_EQ(recordShown(), "false");
    EXPECT_EQ(Text(popup, "callStateText"), "통화 종료");

    Eval(popup, "document.getElementById('btnCallStartBtn').click(); 'ok'");
    ASSERT_TRUE(PumpUntil([&] { return m_actions.asked.size() >= 2; }, kWebWait));
    EXPECT_EQ(m_actions.asked, (std::vector<std::string>{"restore", "call 01011112222"}));
    EXPECT_NE(ReadLogFile().find("strPeer=01~"), std::string::npos);

    // The close element asks the manager, which destroys the popup.
    Eval(popup, "document.getElementById('btnCloseBtn').click(); 'ok'");
    ASSERT_TRUE(PumpUntil([&] { return m_manager->Core().HtmlPopups().GetCount() == 0; }, kWebWait));
}

TEST_F(CidHtmlGuiTest, AnsweredCallShowsTheGuideStepPicturesAndAMovingRecordingMarker)
{
    // The user's own guide: a greeting and four steps, each with its icon
    // key; an empty key takes the counselling picture, an unknown one none.
    m_options.m_nIsCustomMent = 1;
    m_options.m_nCallStepInterval = 3;
    m_options.m_pArrCustomGuide = std::make_unique<std::vector<std::string>>(
        std::vector<std::string>{"인사", "확인", "안내", "주의", "마무리"});
    m_options.m_pArrCustomMent = std::make_unique<std::vector<std::string>>(
        std::vector<std::string>{"안녕하세요", "성함을 여쭙니다", "안내드립니다", "주의하세요", "감사합니다"});
    m_options.m_pArrCustomImage = std::make_unique<std::vector<std::string>>(
        std::vector<std::string>{"stay_step1", "absence_connect", "", "no_such_key", "stay_step4"});
    Call(1, 201);
    CCidThankyouDlg &popup = Popup();
    ASSERT_TRUE(PumpUntil([&] { return popup.IsShownOnScreen(); }, kWebWait));
    Call(1, 200);
    const auto picture = [&](int step) {
        return Eval(popup, "(function(){var i=document.querySelector('#guideSteps [data-step=\"" +
                               std::to_string(step) +
                               "\"] .gimg');return i.classList.contains('none')?'none':"
                               "i.getAttribute('src')+' '+(i.complete?i.naturalWidth:0);})()");
    };
    struct Case {
        int step;
        std::string shown;
    } cases[] = {{1, "../img/guide_stay_step1.gif 40"},
                 {2, "../img/guide_absence_connect.gif 40"},
                 {3, "../img/guide_stay_call1.gif 40"},
                 {4, "none"},
                 {5, "../img/guide_stay_step4.gif 40"}};
    for (const Case &c : cases)
        EXPECT_TRUE(PumpUntil([&] { return picture(c.step) == c.shown; }, kWebWait))
            << "step " << c.step << ": " << picture(c.step);

    // The marker is a picture that fades out and in while it runs.
    popup.StartRecordingGif();
    const auto marker = [&] {
        return Eval(popup, "(function(){var m=document.getElementById('recordMarker'),i=m.querySelector('img');"
                           "return (i.complete?i.naturalWidth:0)+' '+(getComputedStyle(m).display=='none'?'none':'shown');})()");
    };
    ASSERT_TRUE(PumpUntil([&] { return marker() == "46 shown"; }, kWebWait)) << marker();
    const auto opacity = [&] { return std::stod(Eval(popup, "getComputedStyle(document.getElementById('recordMarker')).opacity")); };
    EXPECT_TRUE(PumpUntil([&] { return opacity() < 0.9; }, kWebWait)) << "the marker never fades";
    PumpUntil([] { return false; }, std::chrono::milliseconds(300)); // let it paint
    EXPECT_TRUE(SaveWindowScreenshot(popup.GetScreenRect(), TestOutputFolder() + "/html_popup_guide_steps.png"));
    EXPECT_TRUE(PumpUntil([&] { return opacity() > 0.95; }, kWebWait)) << "the marker never comes back";
    popup.StopRecordingGif();
    EXPECT_TRUE(PumpUntil([&] { return marker() == "46 none"; }, kWebWait)) << marker();
}

namespace {

// The shown elements of a call's state panel and button row that lie outside
// the page or over one another, one "a/b" or "a out" per fault; empty when
// every one has its own place in sight.
const char kOverlaps[] = R"((function () {
    var ids = ['btnCallStartBtn', 'btnMessageSendBtn', 'btnAddressBtn', 'btnCallMemoBtn', 'btnCallLogRecord',
               'callStateText', 'callTimeCounter', 'recordMarker', 'btnRecordStartBtn', 'endCountdown',
               'btnCallExtend', 'btnCallEnd', 'endNotice'];
    var shown = [];
    document.querySelectorAll('#guideSteps .gstep').forEach(function (s) {
        if (s.offsetParent) shown.push(['step' + s.getAttribute('data-step'), s.getBoundingClientRect()]);
    });
    ids.forEach(function (id) {
        var e = document.getElementById(id);
        if (e && e.offsetParent && e.getClientRects().length) shown.push([id, e.getBoundingClientRect()]);
    });
    var faults = [], w = window.innerWidth, h = window.innerHeight;
    shown.forEach(function (a, i) {
        var r = a[1];
        if (r.left < 0 || r.top < 0 || r.right > w || r.bottom > h) faults.push(a[0] + ' out');
        shown.slice(i + 1).forEach(function (b) {
            var q = b[1];
            if (r.left < q.right && q.left < r.right && r.top < q.bottom && q.top < r.bottom)
                faults.push(a[0] + '/' + b[0]);
        });
    });
    return faults.join(' ') + (shown.length < 8 ? ' only ' + shown.length + ' shown' : '');
})())";

} // namespace

// An answered call with its recording, its end countdown and its end notice
// all shown at once: at every size of the option each element keeps a place
// of its own inside the popup.
TEST_F(CidHtmlGuiTest, AnAnsweredCallsStateLinesStayApartAndInsideAtEachSize)
{
    struct Case {
        int cidSize;
        int kind; // 1 incoming, 11 outgoing
    } cases[] = {{1, 1}, {2, 1}, {3, 1}, {1, 11}, {2, 11}};
    const std::string flag = R"({"recode":{"call_id":"c9","flag":1}})";
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.cidSize) + (c.kind == 1 ? " incoming" : " outgoing"));
        m_manager->CloseAllCidWindows();
        m_manager->ApplyCidOptions(2, c.cidSize, 1, 1, 1);
        Call(c.kind, 201, c.kind == 11 ? flag : "");
        ASSERT_EQ(m_manager->Core().HtmlPopups().GetCount(), 1);
        CCidThankyouDlg &popup = Popup();
        ASSERT_TRUE(PumpUntil([&] { return popup.IsShownOnScreen(); }, kWebWait));
        if (c.kind == 11)
            Call(c.kind, 200, flag); // the user's own phone answered
        Call(c.kind, 200, c.kind == 11 ? flag : "");
        ASSERT_TRUE(PumpUntil(
            [&] { return Eval(popup, "String(document.getElementById('callPanel').classList.contains('on'))") == "true"; },
            kWebWait));
        popup.SetRecordButton(1);
        popup.StartRecordingGif();
        Eval(popup, "funcCallForceEndShow(600, 540); 'ok'");
        popup.WebCid_Show_CallEndMent(600, 540);
        ASSERT_TRUE(PumpUntil(
            [&] {
                return Text(popup, "btnRecordStartBtn") == "레코딩 중지" &&
                       Eval(popup, "String(!document.getElementById('endNotice').classList.contains('hidden'))") ==
                           "true" &&
                       Eval(popup, "getComputedStyle(document.getElementById('callPanel')).opacity") == "1";
            },
            kWebWait));
        EXPECT_EQ(Eval(popup, kOverlaps), "");
        EXPECT_TRUE(SaveWindowScreenshot(popup.GetScreenRect(), TestOutputFolder() + "/html_popup_state_lines_" +
                                                                     std::to_string(c.cidSize) + "_" +
                                                                     std::to_string(c.kind) + ".png"));
    }
}

namespace {

// The memo box's height and its text area's, "box/text" in whole pixels.
const char kMemoHeights[] = R"((function () {
    var box = document.querySelector('.memo'), text = document.getElementById('callMemoText');
    return Math.round(box.getBoundingClientRect().height) + '/' + text.clientHeight;
})())";

// How many guide rows are shown, and the guide pictures (those a row has a
// key for) that have not loaded: "rows:N missing:a,b".
const char kGuideRows[] = R"((function () {
    var shown = 0, missing = [];
    document.querySelectorAll('#guideSteps .gstep').forEach(function (s) {
        if (s.offsetParent) shown += 1;
        var i = s.querySelector('.gimg');
        if (!i.classList.contains('none') && !(i.complete && i.naturalWidth > 0))
            missing.push(s.getAttribute('data-step'));
    });
    return 'rows:' + shown + ' missing:' + missing.join(',');
})())";

} // namespace

// An answered call that ended before its popup's page had loaded shows the
// ended call as one that was seen answered: the memo keeps the room it has
// there, one guide row shows, and every guide picture is loaded.
TEST_F(CidHtmlGuiTest, ACallThatEndedBeforeItsPageLoadedKeepsTheMemoAndTheGuidePictures)
{
    const std::string memo = "견적서 회신 요청\n다음 주 화요일 방문";
    ASSERT_NO_FATAL_FAILURE(AddCallerMemo(memo));
    m_options.m_nIsCustomMent = 1;
    m_options.m_pArrCustomGuide = std::make_unique<std::vector<std::string>>(
        std::vector<std::string>{"", "확인", "안내", "마무리"});
    m_options.m_pArrCustomMent = std::make_unique<std::vector<std::string>>(
        std::vector<std::string>{"안녕하세요", "성함을 여쭙니다", "안내드립니다", "감사합니다"});
    m_options.m_pArrCustomImage = std::make_unique<std::vector<std::string>>(
        std::vector<std::string>{"stay_step1", "absence_connect", "stay_call2", "stay_step4"});

    // An ended call's popup goes ten seconds after it has shown: it is read
    // as soon as its page is filled and its pictures are settled (loaded, or
    // found missing), and a popup that went is no popup.
    const auto popup = [&]() -> CCidThankyouDlg * {
        CCidHtmlPopups &html = m_manager->Core().HtmlPopups();
        return html.GetCount() == 1 && html.GetView(0) ? &Popup() : nullptr;
    };
    const auto endedAndSettled = [&] {
        CCidThankyouDlg *p = popup();
        return p && p->IsShownOnScreen() && p->IsPageFilled() && Text(*p, "callStateText") == "통화 종료" &&
               Eval(*p, "String(Array.prototype.every.call(document.querySelectorAll('#guideSteps .gimg'),"
                        " function (i) { return i.complete; }))") == "true";
    };
    for (int cidSize : {1, 2, 3}) {
        SCOPED_TRACE(cidSize);
        m_options.m_nCidSize = cidSize;
        m_manager->ApplyCidOptions(2, cidSize, 1, 1, 1);

        // The layout the popup is drawn for: the answer seen, then the end.
        m_manager->CloseAllCidWindows();
        Call(1, 201);
        ASSERT_TRUE(PumpUntil([&] { return popup() && popup()->IsShownOnScreen(); }, kWebWait));
        Call(1, 200);
        Call(1, 291);
        ASSERT_TRUE(PumpUntil(endedAndSettled, kWebWait));
        ASSERT_EQ(Eval(*popup(), kGuideRows), "rows:1 missing:");
        const std::string designed = Eval(*popup(), kMemoHeights);

        // The whole call comes before the page has loaded.
        m_manager->CloseAllCidWindows();
        Call(1, 201);
        Call(1, 200);
        Call(1, 291);
        ASSERT_NE(popup(), nullptr);
        ASSERT_TRUE(PumpUntil(endedAndSettled, kWebWait));
        CCidThankyouDlg *late = popup();
        EXPECT_EQ(Text(*late, "callMemoText"), memo);
        EXPECT_EQ(Eval(*late, kMemoHeights), designed);
        EXPECT_EQ(Eval(*late, kGuideRows), "rows:1 missing:");
        PumpUntil([] { return false; }, std::chrono::milliseconds(300)); // let it paint
        if ((late = popup()) != nullptr) {
            EXPECT_TRUE(SaveWindowScreenshot(late->GetScreenRect(), TestOutputFolder() + "/html_popup_ended_unseen_" +
                                                                        std::to_string(cidSize) + ".png"));
        }
    }
}

// A call that was not answered and ended at once: its popup's page loads
// after the end, yet shows the panel of the result it was made for, as it
// does when it has loaded in between.
TEST_F(CidHtmlGuiTest, AnUnansweredCallThatEndedBeforeItsPageLoadedShowsItsOwnPanel)
{
    m_nLineState = 3;
    struct Case {
        int result;
        std::string panel;
        std::string text;
        bool normalButton;
    } cases[] = {
        {202, "panelAbsence", "부재중 안내 멘트가 나간 전화입니다.", true},
        {405, "panelMissed", "받지 못한 전화입니다.", false},
        {404, "panelBusy", "통화 중이어서 받지 못한 전화입니다.", false},
    };
    const auto popup = [&]() -> CCidThankyouDlg * {
        CCidHtmlPopups &html = m_manager->Core().HtmlPopups();
        return html.GetCount() == 1 && html.GetView(0) ? &Popup() : nullptr;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.result);
        m_manager->CloseAllCidWindows();
        // Rings, is not answered and ends before the program turns back to
        // its loop: no page can have loaded in between.
        Call(1, 201);
        Call(1, c.result);
        Call(1, 291);
        ASSERT_NE(popup(), nullptr);
        ASSERT_FALSE(popup()->IsPageFilled());
        // It goes ten seconds after it has shown.
        ASSERT_TRUE(
            PumpUntil([&] { return popup() && popup()->IsShownOnScreen() && popup()->IsPageFilled(); }, kWebWait));
        CCidThankyouDlg &shown = *popup();
        // The fill's calls are answered in order: the end after the panel.
        ASSERT_TRUE(PumpUntil([&] { return shown.Web().PendingPageCalls() == 0; }, kWebWait));
        EXPECT_EQ(Eval(shown, "document.querySelector('#statePanel .panel.on').id"), c.panel);
        EXPECT_EQ(Eval(shown, "document.querySelector('#statePanel .panel.on').firstChild.textContent.trim()"), c.text);
        EXPECT_EQ(Eval(shown, "String(!document.getElementById('btnCallStatus_normalBtn').classList"
                              ".contains('hidden'))"),
                  c.normalButton ? "true" : "false");
        PumpUntil([] { return false; }, std::chrono::milliseconds(300)); // let it paint
        EXPECT_TRUE(SaveWindowScreenshot(shown.GetScreenRect(), TestOutputFolder() + "/html_popup_ended_unanswered_" +
                                                                    std::to_string(c.result) + ".png"));
    }
    // The state panel pulses, out and back in (on a ringing popup, which
    // stays for the minute of the option).
    m_manager->CloseAllCidWindows();
    Call(1, 201);
    ASSERT_TRUE(PumpUntil([&] { return popup() && popup()->IsShownOnScreen() && popup()->IsPageFilled(); }, kWebWait));
    CCidThankyouDlg &ringing = *popup();
    const auto opacity = [&] {
        return std::stod(Eval(ringing, "getComputedStyle(document.getElementById('statePanel')).opacity"));
    };
    EXPECT_TRUE(PumpUntil([&] { return opacity() < 0.8; }, kWebWait)) << "the state panel never fades";
    EXPECT_TRUE(PumpUntil([&] { return opacity() > 0.95; }, kWebWait)) << "the state panel never comes back";
}

// The service reports a call's events together: the ringing popup that the
// absence replaces at once never makes a web view, nor the engine's process
// behind one; the absence's popup makes its own once the program is back in
// its loop.
TEST_F(CidHtmlGuiTest, ARingingPopupReplacedAtOnceMakesNoWebView)
{
    Call(1, 201);
    ASSERT_EQ(m_manager->Core().HtmlPopups().GetCount(), 1);
    const wxWeakRef<CCidThankyouDlg> ringing(&Popup());
    Call(1, 202);
    ASSERT_EQ(m_manager->Core().HtmlPopups().GetCount(), 1);
    CCidThankyouDlg &absence = Popup();
    ASSERT_NE(&absence, ringing.get());
    ASSERT_TRUE(ringing); // goes when the loop is idle
    EXPECT_FALSE(ringing->HasPageArea());
    EXPECT_FALSE(absence.HasPageArea());
    ASSERT_TRUE(PumpUntil([&] { return absence.IsShownOnScreen() && absence.IsPageFilled(); }, kWebWait));
    EXPECT_TRUE(absence.HasPageArea());
    EXPECT_FALSE(ringing);
}

namespace {

// Real pointer input through the X server, as a user's hand would give it.
void Pointer(const std::string &action)
{
    ASSERT_EQ(std::system(("xdotool " + action).c_str()), 0) << action;
}

} // namespace

TEST_F(CidHtmlGuiTest, PressOnThePageDragsThePopupButNotOnItsControls)
{
    Call(1, 201);
    CCidThankyouDlg &popup = Popup();
    ASSERT_TRUE(PumpUntil([&] { return popup.IsShownOnScreen(); }, kWebWait));
    auto centreOf = [&](const std::string &selector) {
        const std::string xy =
            Eval(popup, "(function(){var r=document.querySelector('" + selector +
                            "').getBoundingClientRect();"
                            "return Math.round(r.left+r.width/2)+' '+Math.round(r.top+r.height/2);})()");
        int x = 0, y = 0;
        EXPECT_EQ(std::sscanf(xy.c_str(), "%d %d", &x, &y), 2) << xy;
        return popup.Web().ClientToScreen(wxPoint(x, y));
    };
    auto moveTo = [&](const wxPoint &at) { Pointer("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y)); };

    // A press on a control is the control's click and moves nothing.
    const wxPoint start = popup.GetScreenPosition();
    moveTo(centreOf("#btnCallStartBtn"));
    Pointer("mousedown 1");
    moveTo(centreOf("#btnCallStartBtn") + wxPoint(30, 0));
    Pointer("mouseup 1");
    moveTo(centreOf("#btnCallStartBtn"));
    Pointer("click 1");
    ASSERT_TRUE(PumpUntil([&] { return !m_actions.asked.empty(); }, kWebWait));
    EXPECT_FALSE(popup.HasCapture());
    EXPECT_EQ(popup.GetScreenPosition(), start);

    // The information area is the drag area: the window follows the pointer
    // while the button is held and stays where it was let go.
    const wxPoint grab = centreOf(".info");
    moveTo(grab);
    Pointer("mousedown 1");
    ASSERT_TRUE(PumpUntil([&] { return popup.HasCapture(); }, kWebWait));
    const wxPoint by(-80, -60);
    moveTo(grab + wxPoint(-40, -30));
    moveTo(grab + by);
    EXPECT_TRUE(PumpUntil([&] { return popup.GetScreenPosition() == start + by; }, kWebWait))
        << popup.GetScreenPosition().x << "," << popup.GetScreenPosition().y;
    Pointer("mouseup 1");
    ASSERT_TRUE(PumpUntil([&] { return !popup.HasCapture(); }, kWebWait));
    EXPECT_EQ(popup.GetScreenPosition(), start + by);
}

// A synchronised recording whose result is no AI memo has no page of its
// own: its popup never shows and asks to go, as a page that fails would.
TEST_F(CidHtmlGuiTest, APopupWithoutAPageOfItsKindGoesUnseen)
{
    Call(41, 200);
    ASSERT_EQ(m_manager->Core().HtmlPopups().GetCount(), 1);
    CCidThankyouDlg &popup = Popup();
    EXPECT_FALSE(popup.IsShown());
    ASSERT_TRUE(PumpUntil([&] { return m_manager->Core().HtmlPopups().GetCount() == 0; }, kWebWait));
    EXPECT_NE(ReadLogFile().find("Web CID 웹페이지를 정상적으로 표시하지 못 함"), std::string::npos);
}

// A page that cannot be loaded (asked for in place of its own, as a missing
// file of the program would be) is never filled: the popup never shows and
// asks to go, its failure in the log.
TEST_F(CidHtmlGuiTest, APopupWhosePageCannotLoadGoesUnseen)
{
    Call(1, 201);
    ASSERT_EQ(m_manager->Core().HtmlPopups().GetCount(), 1);
    wxWeakRef<CCidThankyouDlg> popup(&Popup());
    // Right after the popup has asked for its page, before that can come.
    bool bAsked = false;
    popup->CallAfter([&] { bAsked = popup->Web().LoadUrl(OwnPageUrl("cid/missing.html")); });
    ASSERT_TRUE(PumpUntil([&] { return m_manager->Core().HtmlPopups().GetCount() == 0; }, kWebWait))
        << "the popup stayed";
    EXPECT_TRUE(bAsked);
    EXPECT_TRUE(!popup || !popup->IsShown());
    EXPECT_NE(ReadLogFile().find("Web CID 웹페이지를 정상적으로 표시하지 못 함. nRet=-101"), std::string::npos);
}

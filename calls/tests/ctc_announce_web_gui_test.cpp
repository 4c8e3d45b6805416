// The page click-to-call announcement on a display of its own: shown only
// once its page has been filled, texts of other people shown as text, the
// page's close control, reuse by the next call, a page that comes after
// the window's time has run out, and the window moved by a press on its page.
#include "CCtcAnnounceThankyouDlg.h"
#include "CWebWindow.h"
#include "ctc_announce.h"
#include "EventPump.h"
#include "ScreenCapture.h"
#include "daily_log.h"
#include "web_navigation.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

// A web engine on a busy machine may take long to start or load; only a
// page that never comes waits this long.
constexpr std::chrono::seconds kWebWait{90};

// WebKit's compositing needs a GPU the test display does not have.
const bool kCompositingOff = [] { return ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0) == 0; }();

// Whether the toolkit has the window on screen; wx's own flag can be set by
// a map that arrived after the window was hidden again.
bool Mapped(wxWindow &window)
{
    using MappedFn = int (*)(void *);
    static const auto mapped = reinterpret_cast<MappedFn>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
    return mapped != nullptr && mapped(window.GetHandle()) != 0;
}

class CtcAnnouncePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kCompositingOff);
        m_folder = std::filesystem::temp_directory_path() / ("ctc_page_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        m_log = std::make_unique<CDailyLog>(m_folder.string() + "/", "HalvickLog");
        m_owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(40, 40), wxSize(200, 100));
        m_owner->Show();
        m_dlg = new CCtcAnnounceThankyouDlg(m_owner, *m_log);
    }
    void TearDown() override
    {
        m_dlg->Release();
        m_owner->Destroy();
        PumpUntil([] { return true; }, std::chrono::milliseconds(50));
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }

    // What timer 31 does.
    void Announce(const std::string &name, const std::string &phone)
    {
        CtcAnnouncement info;
        info.nCidType = 2;
        info.strCalleeName = name;
        info.strCalleePhone = phone;
        info.strMent = "\"070-1234-5678\" 벨이 울리면 전화를 받아 주십시오.";
        m_dlg->SetInfo(info);
        m_dlg->SetSize(338, 198);
        m_dlg->ShowCtcInfo();
    }
    std::string Eval(const std::string &script)
    {
        std::string out;
        EXPECT_TRUE(m_dlg->Web().RunPageScript(script, &out)) << script;
        return out;
    }
    std::string Text(const std::string &id) { return Eval("document.getElementById('" + id + "').textContent"); }
    // The screen point at the centre of the page's element.
    wxPoint CentreOf(const std::string &id)
    {
        const std::string xy = Eval("(function(){var r=document.getElementById('" + id +
                                    "').getBoundingClientRect();"
                                    "return Math.round(r.left+r.width/2)+' '+Math.round(r.top+r.height/2);})()");
        int x = 0, y = 0;
        EXPECT_EQ(std::sscanf(xy.c_str(), "%d %d", &x, &y), 2) << xy;
        return m_dlg->Web().ClientToScreen(wxPoint(x, y));
    }
    static void Pointer(const std::string &action)
    {
        ASSERT_EQ(std::system(("xdotool " + action).c_str()), 0) << action;
    }
    static void PointerTo(const wxPoint &at) { Pointer("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y)); }

    std::filesystem::path m_folder;
    std::unique_ptr<CDailyLog> m_log;
    wxFrame *m_owner = nullptr;
    CCtcAnnounceThankyouDlg *m_dlg = nullptr;
};

TEST_F(CtcAnnouncePageTest, ShowsTheFilledPageAsTextThenClosesOnItsControl)
{
    const std::string name = "<img src=x onerror=\"window.hacked=1\">홍길동<script>window.hacked=2</script>";
    Announce(name, "02-1234-5678");
    EXPECT_FALSE(m_dlg->IsShown());
    EXPECT_TRUE(m_dlg->IsAutoCloseRunning());
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsShownOnScreen(); }, kWebWait));

    EXPECT_EQ(m_dlg->GetSize(), wxSize(338, 198));
    EXPECT_EQ(Text("ptextCallee_name"), name);
    EXPECT_EQ(Text("divCallee_phoneNo"), "02-1234-5678");
    EXPECT_EQ(Text("divMent"), "\"070-1234-5678\" 벨이 울리면 전화를 받아 주십시오.");
    EXPECT_EQ(Eval("String(window.hacked === undefined)"), "true");
    EXPECT_EQ(Eval("document.title"), "Call Send");
    EXPECT_EQ(Eval("document.querySelector('.foot').textContent"), "이 화면은 잠시 후 자동으로 사라집니다.");
    // The status line's dots cycle: none to three.
    std::set<std::string> dots;
    ASSERT_TRUE(PumpUntil([&] {
        dots.insert(Text("spanDots"));
        return dots.size() == 4;
    }, kWebWait));
    EXPECT_EQ(dots, (std::set<std::string>{"", ".", "..", "..."}));
    PumpUntil([] { return false; }, std::chrono::milliseconds(300)); // let it paint
    EXPECT_TRUE(SaveWindowScreenshot(m_dlg->GetScreenRect(), TestOutputFolder() + "/ctc_announce_page.png"));

    Eval("document.getElementById('btnCloseBtn').click(); 'ok'");
    ASSERT_TRUE(PumpUntil([&] { return !m_dlg->IsShown(); }, kWebWait));
    EXPECT_FALSE(m_dlg->IsAutoCloseRunning());
}

TEST_F(CtcAnnouncePageTest, NextCallReusesTheWindowWithItsCallee)
{
    Announce("홍길동", "02-1234-5678");
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsShownOnScreen(); }, kWebWait));

    // No name found: the name stays empty, the number shows alone.
    Announce("", "010-7777-8888");
    EXPECT_FALSE(m_dlg->IsShown());
    EXPECT_TRUE(m_dlg->IsAutoCloseRunning());
    // The window comes on screen again only once the second call's texts
    // are in the page, even when the first showing's map arrives late.
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsShownOnScreen() && Mapped(*m_dlg); }, kWebWait));
    EXPECT_EQ(Text("divCallee_phoneNo"), "010-7777-8888");
    EXPECT_EQ(Text("ptextCallee_name"), "");
}

TEST_F(CtcAnnouncePageTest, PageThatComesAfterItsTimeNeverShows)
{
    Announce("홍길동", "02-1234-5678");
    // Its time runs out (the window closes) before the page has loaded.
    m_dlg->Close();
    EXPECT_FALSE(m_dlg->IsAutoCloseRunning());
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->Web().IsPageLoaded(); }, kWebWait));
    EXPECT_FALSE(m_dlg->IsShown());
    EXPECT_EQ(Text("ptextCallee_name"), "");
}

// A page of the window that cannot be loaded (asked for in place of its own,
// as a missing file of the program would be): the window closes without
// ever being shown, the failure in the log.
TEST_F(CtcAnnouncePageTest, PageThatCannotLoadNeverShows)
{
    m_log->SetEnabled(true);
    ASSERT_TRUE(m_log->CreateLogFolder());
    bool bShown = false;
    m_dlg->Bind(wxEVT_SHOW, [&](wxShowEvent &event) {
        bShown = bShown || event.IsShown();
        event.Skip();
    });
    Announce("홍길동", "02-1234-5678");
    ASSERT_TRUE(m_dlg->IsAutoCloseRunning());
    ASSERT_TRUE(m_dlg->Web().LoadUrl(OwnPageUrl("ctc/missing.html")));
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->Web().IsLoadFailed(); }, kWebWait));
    EXPECT_FALSE(m_dlg->IsAutoCloseRunning()) << "the window waits for its time";
    EXPECT_FALSE(m_dlg->IsShown());
    EXPECT_FALSE(bShown);
    std::ifstream in(m_log->FilePathFor(std::chrono::system_clock::now()));
    const std::string log((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(log.find("CCtcAnnounceThankyouDlg::OnDocumentComplete() ERROR. funcShow_CtcInfo nRet="), std::string::npos);
}

TEST_F(CtcAnnouncePageTest, PressOnThePageBodyDragsTheWindowAndItsCloseStillCloses)
{
    // The window's own ten seconds would race the drag on a busy machine:
    // its time is held back here (a handler bound later runs first).
    m_dlg->Bind(wxEVT_TIMER, [](wxTimerEvent &) {}, kCtcAutoCloseTimerId);
    Announce("홍길동", "02-1234-5678");
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsShownOnScreen() && Mapped(*m_dlg); }, kWebWait));
    const wxPoint start = m_dlg->GetScreenPosition();

    const wxPoint grab = CentreOf("divMent");
    PointerTo(grab);
    Pointer("mousedown 1");
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->HasCapture(); }, kWebWait));
    const wxPoint by(-70, 50);
    PointerTo(grab + wxPoint(-35, 25));
    PointerTo(grab + by);
    EXPECT_TRUE(PumpUntil([&] { return m_dlg->GetScreenPosition() == start + by; }, kWebWait))
        << m_dlg->GetScreenPosition().x << "," << m_dlg->GetScreenPosition().y;
    Pointer("mouseup 1");
    ASSERT_TRUE(PumpUntil([&] { return !m_dlg->HasCapture(); }, kWebWait));
    EXPECT_EQ(m_dlg->GetScreenPosition(), start + by);

    // The close control is a click, not a drag.
    const wxPoint moved = m_dlg->GetScreenPosition();
    PointerTo(CentreOf("btnCloseBtn"));
    Pointer("click 1");
    ASSERT_TRUE(PumpUntil([&] { return !m_dlg->IsShown(); }, kWebWait));
    EXPECT_FALSE(m_dlg->HasCapture());
    EXPECT_EQ(m_dlg->GetScreenPosition(), moved);
}

} // namespace

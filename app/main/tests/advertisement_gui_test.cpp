// The advertisement panel against the simulator's banner page: the page's
// links reach the main window's actions, and the line subscription comes
// only from a click of the user's, never from the page's own scripts.
#include "CAdvertisementDlg.h"
#include "CWebWindow.h"
#include "EventPump.h"
#include "ScreenCapture.h"
#include "SimTestServer.h"
#include "web_addresses.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

#include <csignal>
#include <cstdlib>

namespace {

// A web engine on a busy machine may take long to start or load; only a
// page that never comes waits this long.
constexpr std::chrono::seconds kWebWait{90};

const bool kCompositingOff = [] { return ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0) == 0; }();

class AdvertisementGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kCompositingOff);
        std::signal(SIGPIPE, SIG_IGN);
        m_sim = std::make_unique<hvsim_test::SimTestServer>(m_dir.Path());
        m_authority = ServerAuthority("127.0.0.1", m_sim->Port());
        m_frame = new wxFrame(nullptr, wxID_ANY, "advertisement", wxPoint(30, 30), wxSize(520, 80));
        CAdvertisementDlg::Host host;
        host.dialServiceCenter = [this](const std::string &number) { m_dialed.push_back(number); };
        host.lineJoin = [this] { ++m_lineJoins; };
        host.options = [this](int nTab) { m_tabs.push_back(nTab); };
        host.log = [this](const std::string &line) { m_log.push_back(line); };
        m_panel = new CAdvertisementDlg(m_frame, m_authority, host);
        m_frame->Show();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        PumpUntil([] { return true; }, std::chrono::milliseconds(50));
    }
    std::string Eval(const std::string &script)
    {
        std::string out;
        EXPECT_TRUE(m_panel->Web().RunPageScript(script, &out)) << script;
        return out;
    }
    // A page request that comes after the ones before it: once it is here,
    // those have been handled too.
    void Barrier()
    {
        const size_t before = m_dialed.size();
        Eval("document.getElementById('Button_Call_ServiceCenter').click(); 'ok'");
        ASSERT_TRUE(PumpUntil([&] { return m_dialed.size() == before + 1; }, kWebWait));
    }

    hvsim_test::TempFolder m_dir;
    std::unique_ptr<hvsim_test::SimTestServer> m_sim;
    std::string m_authority;
    wxFrame *m_frame = nullptr;
    CAdvertisementDlg *m_panel = nullptr;
    std::vector<std::string> m_dialed;
    std::vector<int> m_tabs;
    std::vector<std::string> m_log;
    int m_lineJoins = 0;
};

} // namespace

TEST_F(AdvertisementGuiTest, BannerLinksActAndSubscriptionNeedsTheUsersClick)
{
    m_panel->Navigate(AdvertisementAddress("http://" + m_authority + "/ad/banner.htm", "demo01", "0212345678"));
    ASSERT_TRUE(PumpUntil([&] {
        return m_panel->Web().IsPageLoaded() &&
               m_panel->Web().CurrentUrl().find("/ad/banner.htm?userId=demo01&phoneAreaNo=021234") !=
                   std::string::npos;
    }, kWebWait));
    ASSERT_TRUE(PumpUntil([&] { return Eval("String(!!document.getElementById('Button_Recording_Join'))") == "true"; },
                          kWebWait));

    // The page has no "textParameter1": the customer centre's number.
    Barrier();
    EXPECT_EQ(m_dialed.back(), "15880000");

    // Whatever the page's scripts try, no subscription.
    Eval("document.getElementById('Button_Recording_Join').click();"
         "document.getElementById('Button_Recording_Join').dispatchEvent(new MouseEvent('click', {bubbles: true}));"
         "window.hvPost('Button_Recording_Join');"
         "window.webkit.messageHandlers.hv.postMessage(JSON.stringify({id: 'Button_Recording_Join', values: {},"
         " click: '0123456789abcdef0123456789abcdef'}));"
         "Object.defineProperty(Object.prototype, 'click', {set: function (v) { window.stolen = v; },"
         " configurable: true}); 'ok'");
    Barrier();
    EXPECT_EQ(m_lineJoins, 0);

    // The user's own click on the link subscribes, once.
    const std::string rect = Eval("var r = document.getElementById('Button_Recording_Join').getBoundingClientRect();"
                                  "Math.round(r.left + r.width / 2) + ',' + Math.round(r.top + r.height / 2)");
    const size_t comma = rect.find(',');
    ASSERT_NE(comma, std::string::npos) << rect;
    const wxPoint at = m_panel->Web().View()->ClientToScreen(
        wxPoint(std::atoi(rect.substr(0, comma).c_str()), std::atoi(rect.substr(comma + 1).c_str())));
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    PumpUntil([] { return true; }, std::chrono::milliseconds(50));
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return m_lineJoins > 0; }, kWebWait));
    Barrier();
    EXPECT_EQ(m_lineJoins, 1);
    // The page's setter on every object never saw what marks the click.
    EXPECT_EQ(Eval("String(window.stolen)"), "undefined");

    SaveWindowScreenshot(m_frame->GetScreenRect(), HALVICK_TEST_OUTPUT_DIR "/advertisement_panel.png");
}

TEST_F(AdvertisementGuiTest, AddressOfAnotherHostIsNotShown)
{
    m_panel->Navigate("http://127.0.0.2:" + std::to_string(m_sim->Port()) + "/ad/banner.htm");
    m_panel->Navigate("http://" + m_authority + "/ad/banner.htm");
    ASSERT_TRUE(PumpUntil([&] {
        return m_panel->Web().IsPageLoaded() && m_panel->Web().CurrentUrl().find("/ad/banner.htm") != std::string::npos;
    }, kWebWait));
    EXPECT_EQ(m_panel->Web().CurrentUrl(), "http://" + m_authority + "/ad/banner.htm");
}

// The web window under a display: our scheme serves a page, page functions
// are called with texts that stay texts, clicks reach the program through
// the bridge, and addresses outside the allowed ones never load.
#include "CWebWindow.h"
#include "EventPump.h"
#include "ModalWindows.h"
#include "RefusedPort.h"
#include "TempFolder.h"
#include "web_navigation.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>

#include <algorithm>
#include <csignal>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

// A web engine on a busy machine may take long to start or load; only a
// page that never comes waits this long.
constexpr std::chrono::seconds kWebWait{90};

// WebKit's compositing needs a GPU the test display does not have.
const bool kCompositingOff = [] { return ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0) == 0; }();

void WriteFile(const std::filesystem::path &path, const std::string &text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

class WebWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kCompositingOff);
        const auto html = m_folder.Path() / "html";
        WriteFile(html / "t/page.html",
                  "<!DOCTYPE html><html><head><meta charset='utf-8'>"
                  "<meta http-equiv='Content-Security-Policy' content=\"default-src 'self'; script-src 'self' 'unsafe-eval'\">"
                  "<script src='page.js'></script></head>"
                  "<body><div id='name'></div><a id='btnCloseBtn'>x</a><span id='menu1'>01.Cid</span>"
                  "<a id='away' href='http://evil.example/'>away</a></body></html>");
        WriteFile(html / "t/page.js", "function setName(n){document.getElementById('name').textContent=n;}");
        ::setenv("HALVICK_RESOURCES_DIR", m_folder.Path().c_str(), 1);

        m_frame = new wxFrame(nullptr, wxID_ANY, "web");
        CWebWindow::Policy policy;
        policy.serverHost = ServerHost();
        policy.events = {{"btnCloseBtn", false, {{"menu1", BridgeValueKind::Text, 32}}}};
        m_web = new CWebWindow(m_frame, policy);
        m_web->SetOnLoaded([this](const std::string &url) { m_loadedUrl = url; });
        m_web->SetOnRequest([this](const BridgeRequest &r) { m_requests.push_back(r); });
        m_frame->SetClientSize(400, 300);
        m_frame->Show();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        PumpUntil([] { return true; });
        ::unsetenv("HALVICK_RESOURCES_DIR");
    }
    bool LoadPage()
    {
        const std::string url = OwnPageUrl("t/page.html");
        return m_web->LoadUrl(url) && PumpUntil([&] { return m_loadedUrl == url && m_web->IsPageLoaded(); }, kWebWait);
    }
    std::string Eval(const std::string &script)
    {
        std::string out;
        EXPECT_TRUE(m_web->RunPageScript(script, &out)) << script;
        return out;
    }

    // The server's host: a port where nothing answers.
    std::string ServerHost() const { return "127.0.0.1:" + std::to_string(m_gone.Port()); }

    const CRefusedPort m_gone;
    TempFolder m_folder{"halvick-web"};
    wxFrame *m_frame = nullptr;
    CWebWindow *m_web = nullptr;
    std::string m_loadedUrl;
    std::vector<BridgeRequest> m_requests;
};

} // namespace

TEST_F(WebWindowTest, PageFunctionsTakeTextsAsText)
{
    EXPECT_EQ(m_web->CallPageFunction("setName", {std::string("x")}), -101);
    ASSERT_TRUE(LoadPage());
    const std::string name = "<script>window.hacked=1</script><b>김</b>";
    EXPECT_EQ(m_web->CallPageFunction("setName", {name}), 0);
    EXPECT_EQ(Eval("document.getElementById('name').textContent"), name);
    EXPECT_EQ(Eval("String(document.getElementById('name').children.length)"), "0");
    EXPECT_EQ(Eval("String(window.hacked)"), "undefined");
    EXPECT_EQ(m_web->CallPageFunction("noSuchFunction"), -202);
}

// The engine answers a script call from inside its own loop, where a
// signal's handler runs before the call is back: the program must see that
// it may not end from there.
TEST_F(WebWindowTest, ASignalDuringAPageCallSeesTheNestedLoop)
{
    ASSERT_TRUE(LoadPage());
    static bool inCall = false;
    static int handled = 0;
    static int handledInCall = 0;
    static int seenNested = 0;
    inCall = false;
    handled = handledInCall = seenNested = 0;
    wxTheApp->SetSignalHandler(SIGUSR1, [](int) {
        ++handled;
        if (inCall)
            ++handledInCall;
        if (InsideNestedLoop())
            ++seenNested;
    });
    EXPECT_FALSE(InsideNestedLoop());
    std::raise(SIGUSR1);
    inCall = true;
    EXPECT_EQ(Eval("1+1"), "2");
    inCall = false;
    PumpUntil([] { return handled > 0; });
    wxTheApp->SetSignalHandler(SIGUSR1, SIG_DFL);
    ASSERT_EQ(handled, 1);
    EXPECT_EQ(handledInCall, 1);
    EXPECT_EQ(seenNested, handledInCall);
    EXPECT_FALSE(InsideNestedLoop());
}

TEST_F(WebWindowTest, ClicksReachTheProgramWithTheirValues)
{
    ASSERT_TRUE(LoadPage());
    Eval("document.getElementById('btnCloseBtn').click(); 'ok'");
    ASSERT_TRUE(PumpUntil([&] { return !m_requests.empty(); }, kWebWait));
    EXPECT_EQ(m_requests[0].id, "btnCloseBtn");
    EXPECT_EQ(m_requests[0].values.at("menu1"), "01.Cid");
}

TEST_F(WebWindowTest, AddressesOutsideTheAllowedOnesNeverLoad)
{
    EXPECT_FALSE(m_web->LoadUrl("http://evil.example/"));
    EXPECT_FALSE(m_web->LoadUrl("file:///etc/passwd"));
    ASSERT_TRUE(LoadPage());
    Eval("document.getElementById('away').click(); 'ok'");
    Eval("window.location.href = 'file:///etc/passwd'; 'ok'");
    // The page stays: a later call still reaches it.
    ASSERT_TRUE(PumpUntil([&] { return m_web->CallPageFunction("setName", {std::string("still")}) == 0; }, kWebWait));
    EXPECT_EQ(m_web->CurrentUrl(), OwnPageUrl("t/page.html"));
}

// A page that cannot be loaded leaves the window blank, never with the
// engine's own error page nor with the page shown before; the window hears
// of the failure once and never takes it for a loaded page.
TEST_F(WebWindowTest, APageThatCannotLoadLeavesTheWindowBlank)
{
    ASSERT_NE(m_gone.Port(), 0);
    int failures = 0;
    m_web->SetOnLoadFailed([&] { ++failures; });
    const struct {
        const char *name;
        std::string url;
    } cases[] = {
        // The server's host at a port where nothing answers.
        {"refused", "http://" + ServerHost() + "/guide/index.jsp?menu1=01.Cid"},
        {"own page missing", OwnPageUrl("t/missing.html")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LoadPage());
        EXPECT_FALSE(m_web->IsLoadFailed());
        const std::string shown = Eval("document.documentElement.textContent");
        ASSERT_FALSE(shown.empty());
        failures = 0;
        m_loadedUrl.clear();
        ASSERT_TRUE(m_web->LoadUrl(c.url));
        std::string text = shown;
        ASSERT_TRUE(PumpUntil([&] {
            return m_web->RunPageScript("document.documentElement ? document.documentElement.textContent : ''",
                                        &text) &&
                   text != shown;
        }, kWebWait)) << "the page shown before stayed";
        EXPECT_TRUE(m_web->IsLoadFailed());
        EXPECT_EQ(text, "") << "the window shows a page of its own";
        EXPECT_EQ(Eval("document.body ? String(document.body.children.length) : '0'"), "0");
        EXPECT_EQ(failures, 1);
        // Nothing loaded: no page function can be called.
        EXPECT_FALSE(m_web->IsPageLoaded());
        EXPECT_EQ(m_web->CallPageFunction("setName", {std::string("x")}), -101);
        EXPECT_NE(m_loadedUrl, c.url);
    }
}

// Calls that do not wait run no nested loop: nothing else of the program
// happens inside them; their results come later, in order, and a script
// that waits still gets its own answer while they are outstanding.
TEST_F(WebWindowTest, CallsWithoutWaitingAnswerLaterInTheirOrder)
{
    std::vector<int> results;
    m_web->CallPageFunctionAsync("setName", {std::string("x")}, [&](int r) { results.push_back(r); });
    EXPECT_EQ(results, std::vector<int>{-101});
    results.clear();
    ASSERT_TRUE(LoadPage());

    bool ranInside = false;
    m_frame->CallAfter([&] { ranInside = true; });
    m_web->CallPageFunctionAsync("setName", {std::string("first")}, [&](int r) { results.push_back(r); });
    m_web->CallPageFunctionAsync("noSuchFunction", {}, [&](int r) { results.push_back(r); });
    m_web->CallPageFunctionAsync("setName", {std::string("second")}, [&](int r) { results.push_back(r * 10); });
    EXPECT_FALSE(ranInside);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(m_web->PendingPageCalls(), 3u);
    // A window asked to go goes only once the page has answered.
    bool gone = false;
    m_web->CallWhenNoScriptRuns([&] { gone = true; });
    EXPECT_FALSE(gone);
    EXPECT_EQ(Eval("document.getElementById('name').textContent"), "second");
    EXPECT_EQ(results, (std::vector<int>{0, -202, 0}));
    EXPECT_TRUE(gone);
    EXPECT_EQ(m_web->PendingPageCalls(), 0u);
}

// A script that waits for the answers of calls made without waiting waits
// inside a box's own loop: an answer that ends the box ends it, and the
// script still gets its result.
TEST_F(WebWindowTest, AnAnswerThatEndsABoxWhileAScriptWaitsEndsIt)
{
    ASSERT_TRUE(LoadPage());
    wxDialog box(m_frame, wxID_ANY, "box");
    std::string out;
    box.CallAfter([&] {
        m_web->CallPageFunctionAsync("setName", {std::string("first")}, [&](int r) { box.EndModal(r == 0 ? wxID_OK : wxID_ABORT); });
        out = Eval("document.getElementById('name').textContent");
    });
    EXPECT_EQ(box.ShowModal(), wxID_OK);
    EXPECT_EQ(out, "first");
}

// A test's wait checks its condition only while no page script of the
// program waits for its answer: a script the check ran then would be handed
// the waiting one's answer.
TEST_F(WebWindowTest, AWaitChecksOnlyWhileNoPageScriptWaits)
{
    ASSERT_TRUE(LoadPage());
    std::string slow;
    bool started = false;
    std::vector<std::string> checks;
    m_frame->CallAfter([&] {
        started = true;
        slow = Eval("(function(){var t=Date.now();while(Date.now()-t<500){}return 'slow';})()");
    });
    EXPECT_TRUE(PumpUntil(
        [&] {
            if (!started)
                return false;
            checks.push_back(Eval("'check'"));
            return !slow.empty();
        },
        kWebWait));
    EXPECT_EQ(slow, "slow");
    EXPECT_EQ(std::count(checks.begin(), checks.end(), "check"), static_cast<long>(checks.size()));
}

// A new web window is ready at once: making it runs no nested loop, and
// its pages still reach the program.
TEST_F(WebWindowTest, ANewWindowWaitsForNothing)
{
    ASSERT_TRUE(LoadPage());
    bool ranInside = false;
    m_frame->CallAfter([&] { ranInside = true; });
    auto *frame = new wxFrame(nullptr, wxID_ANY, "second");
    CWebWindow::Policy policy;
    policy.events = {{"btnCloseBtn", false, {}}};
    auto *web = new CWebWindow(frame, policy);
    EXPECT_FALSE(ranInside);
    std::vector<BridgeRequest> requests;
    std::string loaded;
    std::vector<std::string> loads;
    web->SetOnLoaded([&](const std::string &url) {
        loaded = url;
        loads.push_back(url);
    });
    web->SetOnRequest([&](const BridgeRequest &r) { requests.push_back(r); });
    frame->SetClientSize(300, 200);
    frame->Show();
    const std::string url = OwnPageUrl("t/page.html");
    ASSERT_TRUE(web->LoadUrl(url));
    ASSERT_TRUE(PumpUntil([&] { return loaded == url && web->IsPageLoaded(); }, kWebWait));
    // The view's own empty first page, finishing after ours was asked for,
    // is never taken for it.
    EXPECT_EQ(loads, std::vector<std::string>{url});
    std::string out;
    EXPECT_TRUE(web->RunPageScript("document.getElementById('btnCloseBtn').click(); 'ok'", &out)) << out;
    EXPECT_TRUE(PumpUntil([&] { return !requests.empty(); }, kWebWait));
    frame->Destroy();
    PumpUntil([] { return true; });
}

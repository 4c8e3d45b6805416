// The postal-code window against a search page served by a local test
// server: the page's SearchEnd hands the postal code and the address to the
// window that opened it, through the designed call.
#include "CPostalSearchWebFrameDlg.h"
#include "CWebWindow.h"
#include "EventPump.h"
#include "IPostalSearchTarget.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <wx/frame.h>

#include <thread>

namespace {

// A web engine on a busy machine may take long to start or load; only a
// page that never comes waits this long.
constexpr std::chrono::seconds kWebWait{90};

const bool kCompositingOff = [] { return ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0) == 0; }();

// The entry window's part: the two boxes the search fills.
struct TestEntryHost : IPostalSearchTarget {
    void SetPostalSearchResult(const std::string &zone, const std::string &address) override
    {
        zoneBox = zone;
        addressBox = address;
        ++calls;
    }
    std::string zoneBox, addressBox;
    int calls = 0;
};

const char kSearchPage[] =
    "<!DOCTYPE html><html><head><meta charset='utf-8'></head><body>"
    "<span id='zoneCodeText'>06236</span><span id='addressText'>서울 강남구 테헤란로 1 &lt;b&gt;</span>"
    "<button id='pick' onclick='window.external.SearchEnd()'>선택</button></body></html>";

class PostalSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kCompositingOff);
        m_server.Get("/PostalSearch.htm", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(kSearchPage, "text/html; charset=utf-8");
        });
        m_server.set_keep_alive_max_count(1);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        m_entry = new wxFrame(nullptr, wxID_ANY, "entry", wxPoint(20, 20), wxSize(300, 200));
        m_entry->Show();
    }
    void TearDown() override
    {
        m_entry->Destroy();
        PumpUntil([] { return true; }, std::chrono::milliseconds(50));
        m_server.stop();
        m_thread.join();
    }

    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    wxFrame *m_entry = nullptr;
    TestEntryHost m_host;
};

} // namespace

TEST_F(PostalSearchTest, SearchEndFillsTheEntryWindowsBoxesAndCloses)
{
    auto *dlg = new CPostalSearchWebFrameDlg(m_entry, m_host, "127.0.0.1:" + std::to_string(m_port));
    dlg->ShowPostalSearch();
    ASSERT_TRUE(PumpUntil([&] { return dlg->Web().IsPageLoaded(); }, kWebWait));
    std::string out;
    dlg->Web().RunPageScript("document.getElementById('pick').click(); 'ok'", &out);
    ASSERT_TRUE(PumpUntil([&] { return m_host.calls == 1; }, kWebWait));
    EXPECT_EQ(m_host.zoneBox, "06236");
    EXPECT_EQ(m_host.addressBox, "서울 강남구 테헤란로 1 <b>");
    EXPECT_FALSE(dlg->IsShown());

    // A page of another host may not hand anything back.
    dlg->ShowPostalSearch();
    ASSERT_TRUE(PumpUntil([&] { return dlg->Web().IsPageLoaded(); }, kWebWait));
    EXPECT_FALSE(dlg->Web().LoadUrl("http://127.0.0.2:" + std::to_string(m_port) + "/PostalSearch.htm"));
}

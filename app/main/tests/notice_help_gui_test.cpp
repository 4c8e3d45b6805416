// The operator's notices and the user guide in their web windows, against the
// simulator's pages: a notice sent with the login opens its window, its
// "확인" keeps it away for the page's number of days, and the help window
// opens the guide at the configured server with the menus asked for.
#include "CProgramUserHelpDlg.h"
#include "CQDBManager.h"
#include "CWebPopupDlg.h"
#include "CWebWindow.h"
#include "ClientNotice.h"
#include "ScreenCapture.h"
#include "main_window_fixture.h"

#include <json/json.h>

#include <ctime>

namespace {

using namespace main_window_test;

// A web engine on a busy machine may take long to start or load; only a
// page that never comes waits this long.
constexpr std::chrono::seconds kWebWait{90};

const bool kCompositingOff = [] { return ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0) == 0; }();

template <class T> std::vector<T *> Shown()
{
    std::vector<T *> found;
    for (wxWindow *w : wxTopLevelWindows)
        if (auto *t = dynamic_cast<T *>(w); t && t->IsShown() && !t->IsBeingDeleted())
            found.push_back(t);
    return found;
}

class NoticeHelpGuiTest : public MainWindowLoginTest {
protected:
    void AdjustStartValues(HalvickStartValues &values) override
    {
        // Notices and the guide come from the version server's host.
        values.servers.SetServer("127.0.0.1", m_server.Port());
    }
    std::string Authority() const { return "127.0.0.1:" + std::to_string(m_server.Port()); }
    std::string Eval(CWebWindow &web, const std::string &script)
    {
        std::string out;
        EXPECT_TRUE(web.RunPageScript(script, &out)) << script;
        return out;
    }
};

TEST_F(NoticeHelpGuiTest, ALoginNoticeOpensAndItsConfirmationKeepsItAwayForItsDays)
{
    ASSERT_TRUE(kCompositingOff);
    Json::Value notice(Json::objectValue);
    notice["id"] = "N1";
    notice["caption"] = "공지";
    notice["resetSeq"] = 1;
    notice["url"] = "http://" + Authority() + "/notice/N1.htm";
    notice["width"] = 400;
    notice["height"] = 300;
    Json::Value body(Json::objectValue);
    body["notices"].append(notice);
    ASSERT_EQ(m_admin.Admin("set-login-notices", body).status, 200);

    LogIn(hvsim::kDemoUser, hvsim::kDemoPassword);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
    CWebPopupDlg *dlg = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        const auto shown = Shown<CWebPopupDlg>();
        dlg = shown.empty() ? nullptr : shown.front();
        return dlg && dlg->IsLoaded();
    }, kWebWait));
    EXPECT_EQ(dlg->NotiId(), "N1");
    EXPECT_EQ(dlg->Seq(), "1");
    PumpUntil([] { return false; }, 300ms); // let it paint
    EXPECT_TRUE(SaveWindowScreenshot(dlg->GetScreenRect(), TestOutputFolder() + "/notice_window.png"));

    // "확인" with seven days: the window goes and the notice stays away.
    const std::time_t before = std::time(nullptr);
    Eval(dlg->Web(), "document.getElementById('ButtonOK').click(); 'ok'");
    ASSERT_TRUE(PumpUntil([&] { return Shown<CWebPopupDlg>().empty(); }, kWebWait));
    int64_t until = 0;
    ASSERT_EQ(m_dlg->GetDB().SysConfig_GetInt64(hvsim::kDemoUser, kNoticeSuppressGroup,
                                                NoticeSuppressName("N1", "1"), &until),
              0);
    EXPECT_GE(until, static_cast<int64_t>(before) + 7 * 86400);
    EXPECT_LE(until, static_cast<int64_t>(std::time(nullptr)) + 7 * 86400);

    CClientNotiPopup again;
    again.m_strNotiId = "N1";
    again.m_strSeq = "1";
    again.m_strUrl = notice["url"].asString();
    again.m_nWidth = 400;
    again.m_nHeight = 300;
    m_dlg->Popup_ClientNoti({again});
    EXPECT_TRUE(Shown<CWebPopupDlg>().empty());
    // A new sequence of the same notice shows it again.
    again.m_strSeq = "2";
    m_dlg->Popup_ClientNoti({again});
    EXPECT_EQ(Shown<CWebPopupDlg>().size(), 1u);
}

TEST_F(NoticeHelpGuiTest, TheHelpWindowOpensTheGuideAtTheConfiguredServer)
{
    ASSERT_TRUE(kCompositingOff);
    LogIn(hvsim::kDemoUser, hvsim::kDemoPassword);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
    m_dlg->Popup_Help("01.Cid", "03.Thanks_set", "");
    CProgramUserHelpDlg *help = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        const auto shown = Shown<CProgramUserHelpDlg>();
        help = shown.empty() ? nullptr : shown.front();
        return help && help->Web().IsPageLoaded();
    }, kWebWait));
    const std::string url = help->Web().CurrentUrl();
    EXPECT_EQ(url.rfind("http://" + Authority() + "/clientUpdateFile/Halvick/User_Help/", 0), 0u) << url;
    EXPECT_NE(url.find("menu1=01.Cid"), std::string::npos) << url;
    EXPECT_NE(url.find("menu2=03.Thanks_set"), std::string::npos) << url;
    // The page names the chapters it was asked for.
    EXPECT_NE(Eval(help->Web(), "document.body.textContent").find("03.Thanks_set"), std::string::npos);
    PumpUntil([] { return false; }, 300ms);
    EXPECT_TRUE(SaveWindowScreenshot(help->GetScreenRect(), TestOutputFolder() + "/help_window.png"));
}

} // namespace

// The operator's notices and the user guide in their web windows, against the
// simulator's pages: a notice sent with the login opens its window, its
// "확인" keeps it away for the page's number of days, a notice whose page
// cannot be loaded says so under a caption and closes with its close box,
// and the help window opens the guide at the configured server with the
// menus asked for.
#include "CMainAreaDlg.h"
#include "CProgramUserHelpDlg.h"
#include "CTodoMemoInputDlg.h"
#include "CQDBManager.h"
#include "CWebPopupDlg.h"
#include "CWebWindow.h"
#include "ClientNotice.h"
#include "ScreenCapture.h"
#include "MainWindowIds.h"
#include "RefusedPort.h"
#include "gtk_symbols.h"
#include "main_window_fixture.h"
#include "message_box_answerer.h"

#include <json/json.h>
#include <wx/button.h>
#include <wx/stattext.h>

#include <ctime>

// Last: Xlib's macros would rename what the headers above declare.
#include "window_stacking_check.h"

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

// A port nothing answers on, as the port of an earlier run of the simulator
// that stored a notice's address.
using CPortOfAnEarlierRun = CRefusedPort;

Json::Value NoticeAt(const std::string &url)
{
    Json::Value notice(Json::objectValue);
    notice["id"] = "N1";
    notice["caption"] = "공지";
    notice["resetSeq"] = 1;
    notice["url"] = url;
    notice["width"] = 400;
    notice["height"] = 300;
    return notice;
}

// What a window asks of the toolkit and, through it, of the window manager
// that draws captions: a decorated window (a caption bar) that may be
// deleted (a close box), and the decorations the window manager reads from
// the window (the toolkit's GDK_DECOR_* bits of _MOTIF_WM_HINTS).
struct AskedDecorations {
    bool decorated = false;
    bool deletable = false;
    bool hintsSet = false;
    unsigned decorations = 0;
};
constexpr unsigned kDecorBorder = 1u << 1;
constexpr unsigned kDecorTitle = 1u << 3;

AskedDecorations DecorationsAskedBy(wxTopLevelWindow &window)
{
    using gtk_symbols::Lookup;
    AskedDecorations asked;
    void *widget = window.GetHandle();
    asked.decorated = Lookup<int (*)(void *)>("gtk_window_get_decorated")(widget) != 0;
    asked.deletable = Lookup<int (*)(void *)>("gtk_window_get_deletable")(widget) != 0;
    void *gdkWindow = Lookup<void *(*)(void *)>("gtk_widget_get_window")(widget);
    int decorations = 0;
    asked.hintsSet =
        gdkWindow && Lookup<int (*)(void *, int *)>("gdk_window_get_decorations")(gdkWindow, &decorations) != 0;
    asked.decorations = static_cast<unsigned>(decorations);
    return asked;
}

// The caption bar's close box: the window manager asks the toolkit to
// close the window, as gtk_window_close does.
void PressCloseBox(wxTopLevelWindow &window)
{
    gtk_symbols::Lookup<void (*)(void *)>("gtk_window_close")(window.GetHandle());
}

wxWindow *ShownChildWithLabel(wxWindow &parent, const std::string &label)
{
    for (wxWindow *child : parent.GetChildren()) {
        if (child->IsShown() && child->GetLabel().utf8_string() == label)
            return child;
        if (wxWindow *inner = ShownChildWithLabel(*child, label); inner && child->IsShown())
            return inner;
    }
    return nullptr;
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
    // The notice window once what it shows is complete and the row has
    // given it its size; null when none comes.
    CWebPopupDlg *WaitForNotice()
    {
        CWebPopupDlg *dlg = nullptr;
        PumpUntil([&] {
            const auto shown = Shown<CWebPopupDlg>();
            dlg = shown.empty() ? nullptr : shown.front();
            return dlg && dlg->IsLoaded() && dlg->GetSize() == wxSize(400, 300);
        }, kWebWait);
        return dlg && dlg->IsLoaded() ? dlg : nullptr;
    }
    // A failed page's window: the failure text and its close button under
    // the program's own caption, and a caption bar with a close box asked of
    // the window manager.
    void ExpectFailureShownUnderACaption(CWebPopupDlg &dlg, const std::string &shot)
    {
        EXPECT_TRUE(dlg.LoadFailed());
        EXPECT_EQ(dlg.GetTitle().utf8_string(), "공지사항");
        EXPECT_NE(ShownChildWithLabel(dlg, kNoticeLoadFailedText), nullptr);
        EXPECT_NE(ShownChildWithLabel(dlg, "닫기"), nullptr);
        EXPECT_TRUE(dlg.HasFlag(wxCAPTION));
        EXPECT_TRUE(dlg.HasFlag(wxCLOSE_BOX));
        const AskedDecorations asked = DecorationsAskedBy(dlg);
        EXPECT_TRUE(asked.decorated);
        EXPECT_TRUE(asked.deletable);
        ASSERT_TRUE(asked.hintsSet);
        EXPECT_EQ(asked.decorations & (kDecorBorder | kDecorTitle), kDecorBorder | kDecorTitle) << asked.decorations;
        Shot(dlg, shot);
    }
    bool SuppressionStored()
    {
        int64_t until = 0;
        return m_dlg->GetDB().SysConfig_GetInt64(hvsim::kDemoUser, kNoticeSuppressGroup, NoticeSuppressName("N1", "1"),
                                                 &until) == 0 &&
               until > 0;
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

// A notice stored with the address of an earlier run of the service (a port
// nothing listens on any more, which the window may not show either).
TEST_F(NoticeHelpGuiTest, ANoticeWhosePageCannotLoadSaysSoUnderACaptionClosesWithItsCloseBoxAndGoesAtLogout)
{
    ASSERT_TRUE(kCompositingOff);
    const CPortOfAnEarlierRun earlierRun;
    const int earlier = earlierRun.Port();
    ASSERT_NE(earlier, 0);
    ASSERT_NE(earlier, m_server.Port());
    Json::Value body(Json::objectValue);
    body["notices"].append(NoticeAt("http://127.0.0.1:" + std::to_string(earlier) + "/notice/N1.htm"));
    ASSERT_EQ(m_admin.Admin("set-login-notices", body).status, 200);

    LogIn(hvsim::kDemoUser, hvsim::kDemoPassword);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
    CWebPopupDlg *dlg = WaitForNotice();
    ASSERT_NE(dlg, nullptr) << "no notice window with its size";
    ExpectFailureShownUnderACaption(*dlg, "notice_load_failed");
    EXPECT_NE(LogText().find("CWebPopupDlg::OnNavigateError() WARN. 공지 페이지를 열지 못함. strNotiId=N1"),
              std::string::npos);

    // The logout takes the user's notices with it.
    {
        MessageBoxAnswerer yes(wxID_YES);
        wxCommandEvent logout(wxEVT_BUTTON, IDC_BTN_LOGOUT);
        m_dlg->ProcessWindowEvent(logout);
    }
    ASSERT_TRUE(PumpUntil([&] { return !m_dlg->IsLogined() && Login().IsShown(); }, 20s));
    EXPECT_TRUE(PumpUntil([] { return Shown<CWebPopupDlg>().empty(); }, 10s)) << "the notice stayed after the logout";

    // The next login brings it again; its close box closes it for now only.
    LogIn(hvsim::kDemoUser, hvsim::kDemoPassword);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
    dlg = WaitForNotice();
    ASSERT_NE(dlg, nullptr) << "no notice window after the second login";
    EXPECT_TRUE(dlg->LoadFailed());
    wxWeakRef<CWebPopupDlg> closing(dlg);
    PressCloseBox(*dlg);
    EXPECT_TRUE(PumpUntil([&] { return !closing || !closing->IsShown(); }, 10s)) << "the close box did not close it";
    EXPECT_TRUE(Shown<CWebPopupDlg>().empty());
    EXPECT_FALSE(SuppressionStored());
}

// The server itself does not answer: the engine reports the failure.
class NoticeServerGoneGuiTest : public NoticeHelpGuiTest {
protected:
    void AdjustStartValues(HalvickStartValues &values) override { values.servers.SetServer("127.0.0.1", m_nGone); }
    std::string Authority() const { return "127.0.0.1:" + std::to_string(m_nGone); }
    const CPortOfAnEarlierRun m_gone;
    const int m_nGone = m_gone.Port();
};

TEST_F(NoticeServerGoneGuiTest, ANoticeOfAServerThatDoesNotAnswerClosesWithItsButton)
{
    ASSERT_TRUE(kCompositingOff);
    ASSERT_NE(m_nGone, 0);
    LogIn(hvsim::kDemoUser, hvsim::kDemoPassword);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
    // As the login-log reply's notices are shown.
    CClientNotiPopup notice;
    notice.m_strNotiId = "N1";
    notice.m_strSeq = "1";
    notice.m_strUrl = "http://" + Authority() + "/notice/N1.htm";
    notice.m_nWidth = 400;
    notice.m_nHeight = 300;
    m_dlg->Popup_ClientNoti({notice});
    CWebPopupDlg *dlg = WaitForNotice();
    ASSERT_NE(dlg, nullptr) << "no notice window with its size";
    ExpectFailureShownUnderACaption(*dlg, "notice_server_gone");

    wxWeakRef<CWebPopupDlg> closing(dlg);
    ClickOn(*dlg->FindWindow(CWebPopupDlg::IDC_BTN_LOAD_FAILED_CLOSE));
    EXPECT_TRUE(PumpUntil([&] { return !closing || !closing->IsShown(); }, 10s)) << "닫기 did not close it";
    EXPECT_TRUE(Shown<CWebPopupDlg>().empty());
    EXPECT_FALSE(SuppressionStored());
}

// The guide of a server that does not answer: the help window, opened by
// its button, stays blank below its band, without the engine's own page.
TEST_F(NoticeServerGoneGuiTest, AHelpPageThatCannotLoadStaysBlank)
{
    ASSERT_TRUE(kCompositingOff);
    ASSERT_NE(m_nGone, 0);
    LogIn(hvsim::kDemoUser, hvsim::kDemoPassword);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
    ASSERT_TRUE(PumpUntil([&] { return !m_dlg->MainArea()->IsSearchFocusPending(); }, 30s));
    ClickOn(*m_dlg->FindWindow(IDC_BTN_HELP));
    CProgramUserHelpDlg *help = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        const auto shown = Shown<CProgramUserHelpDlg>();
        help = shown.empty() ? nullptr : shown.front();
        return help && help->Web().IsLoadFailed();
    }, kWebWait)) << "the guide's failure never came";
    std::string text = "?";
    ASSERT_TRUE(PumpUntil([&] {
        return help->Web().RunPageScript("document.documentElement ? document.documentElement.textContent : ''",
                                         &text) &&
               text.empty();
    }, kWebWait)) << "the window shows: " << text;
    EXPECT_FALSE(help->Web().IsPageLoaded());
    EXPECT_TRUE(help->IsShown());
    // What the screen shows of the page: white, nothing written on it.
    Shot(*help, "help_page_not_loaded");
    wxWindow *view = help->Web().View();
    ASSERT_NE(view, nullptr);
    const wxImage page = SettledCapture(view->GetScreenRect(), [](const std::function<bool()> &done) {
        return PumpUntil(done, 10s);
    });
    ASSERT_TRUE(page.IsOk());
    int written = 0;
    for (int y = 0; y < page.GetHeight(); ++y)
        for (int x = 0; x < page.GetWidth(); ++x)
            if (ImagePixel(page, x, y) != *wxWHITE)
                ++written;
    EXPECT_EQ(written, 0) << "pixels of the page area that are not white";
}

// The windows the program opens at the login stand above the main window,
// also on a display without a window manager (the tests' own), where only
// the program keeps them there: the notices of the start (the launcher's
// list) and of the login, whose "7일 동안 보지 않기" is not covered, and a
// to-do note that opens with the login. At several logins, each checked once
// the login's later work has run: the address book's search box takes the
// keyboard a moment after the login (ten seconds after the first one), and
// a focus given to a box of a window that is not active raises that window.
class NoticeAtLoginGuiTest : public NoticeHelpGuiTest {
protected:
    void AdjustStartValues(HalvickStartValues &values) override
    {
        NoticeHelpGuiTest::AdjustStartValues(values);
        values.tokens.strPopups = "<{NotiId=S1}{Seq=1}{Url=http://" + Authority() +
                                  "/notice/S1.htm}{Width=300}{Height=200}>";
    }
    // The shown notices, once each is loaded and has its size.
    std::vector<CWebPopupDlg *> LoadedNotices(size_t nCount)
    {
        std::vector<CWebPopupDlg *> shown;
        PumpUntil([&] {
            shown = Shown<CWebPopupDlg>();
            return shown.size() == nCount && std::all_of(shown.begin(), shown.end(), [](CWebPopupDlg *d) {
                       return d->IsLoaded() && d->GetSize() == wxSize(d->NoticeWidth(), d->NoticeHeight());
                   });
        }, kWebWait);
        return shown;
    }
};

TEST_F(NoticeAtLoginGuiTest, TheWindowsTheLoginOpensStandAboveTheMainWindowAtEveryLogin)
{
    ASSERT_TRUE(kCompositingOff);
    Json::Value body(Json::objectValue);
    body["notices"].append(NoticeAt("http://" + Authority() + "/notice/N1.htm"));
    ASSERT_EQ(m_admin.Admin("set-login-notices", body).status, 200);
    // The start's notice comes over the login window.
    ASSERT_EQ(LoadedNotices(1).size(), 1u) << "no notice of the start";

    for (int nLogin = 1; nLogin <= 3; ++nLogin) {
        SCOPED_TRACE("login " + std::to_string(nLogin));
        LogIn(hvsim::kDemoUser, hvsim::kDemoPassword);
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
        // The start's notice stays until it is answered; a logout closes it
        // with the login's.
        const std::vector<CWebPopupDlg *> notices = LoadedNotices(nLogin == 1 ? 2 : 1);
        ASSERT_EQ(notices.size(), nLogin == 1 ? 2u : 1u);
        // From the second login on, the note kept open at the first.
        std::vector<CTodoMemoInputDlg *> notes;
        ASSERT_TRUE(PumpUntil([&] { return (notes = Shown<CTodoMemoInputDlg>()).size() == (nLogin == 1 ? 0u : 1u); },
                              10s));
        ASSERT_TRUE(PumpUntil([&] { return !m_dlg->MainArea()->IsSearchFocusPending(); }, 30s));
        SyncWithDisplay();
        wxRect shot = m_dlg->GetScreenRect();
        std::vector<std::pair<std::string, wxWindow *>> opened;
        for (CTodoMemoInputDlg *note : notes)
            opened.emplace_back("to-do note", note);
        for (CWebPopupDlg *notice : notices)
            opened.emplace_back(notice->NotiId(), notice);
        for (const auto &[name, window] : opened) {
            EXPECT_TRUE(StackedAbove(*window, *m_dlg)) << name << " under the main window";
            ASSERT_TRUE(window->GetScreenRect().Intersects(m_dlg->GetScreenRect())) << name;
            shot.Union(window->GetScreenRect());
        }
        PumpUntil([] { return false; }, 300ms); // let them paint
        EXPECT_TRUE(SaveWindowScreenshot(shot, TestOutputFolder() + "/notice_over_main_" + std::to_string(nLogin) +
                                                   ".png"));

        if (nLogin == 1) {
            // A note kept open on the desktop, over the main window's place.
            CTodoMemoTbData memo;
            memo.m_strTodoMemo = "공지 확인하기";
            memo.m_nIsPopup = 1;
            memo.m_nPosX = 60;
            memo.m_nPosY = 150;
            memo.m_nWidth = 220;
            memo.m_nHeight = 160;
            ASSERT_EQ(m_dlg->GetDB().TodoMemo_Add(&memo), 0);
        }
        MessageBoxAnswerer yes(wxID_YES);
        wxCommandEvent logout(wxEVT_BUTTON, IDC_BTN_LOGOUT);
        m_dlg->ProcessWindowEvent(logout);
        ASSERT_TRUE(PumpUntil([&] { return !m_dlg->IsLogined() && Login().IsShown(); }, 20s));
        ASSERT_TRUE(PumpUntil([] { return Shown<CWebPopupDlg>().empty() && Shown<CTodoMemoInputDlg>().empty(); }, 10s));
    }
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

// Received picture messages while the service is gone (the simulator killed
// with SIGKILL, then started again on the same file and port): a picture the
// PC stored shows in the conversation all the same, and a message whose
// popup showed just as the service stopped answering reaches the message
// history by itself once the service is back.
#include "CMainAreaDlg.h"
#include "CQListDlg.h"
#include "CQListPageDlg.h"
#include "CSmsLogMngDlg.h"
#include "CSmsLogViewDlg.h"
#include "CToastDlg.h"
#include "MainAreaTabs.h"
#include "MainSmsLogPage.h"
#include "TellaneMmsListStore.h"
#include "main_window_process_fixture.h"
#include "received_picture_checks.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using namespace main_window_test;
using namespace cid_popup_test;

constexpr char kText[] = "현장 사진 보냅니다";

class PictureOutageTest : public MainWindowSimProcessTest {
protected:
    void SetUp() override
    {
        // WebKit's compositing needs a GPU the test display does not have.
        ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
        MainWindowSimProcessTest::SetUp();
        if (HasFatalFailure())
            return;
        m_picture = SimulatorPicture();
        ASSERT_TRUE(m_picture.IsOk());
        StartProgram();
        ASSERT_TRUE(
            PumpUntil([&] { return m_dlg && m_dlg->IsLogined() && m_dlg->IsShown() && m_dlg->CidManager(); }, 60s));
        ASSERT_TRUE(PumpUntil([&] { return FirstLoginMarked(); }, 30s));
        // The native message popups, on the screen until they are closed.
        m_dlg->UserOptions().m_nCidPopupEnable = 2;
        m_dlg->UserOptions().m_nCidAutoClose = 1;
        m_dlg->UserOptions().m_nCidType = 1;
        m_dlg->CidManager()->ApplyCidOptions(1, 2, 1, 1, 1);
    }

    std::string ReceivePicture()
    {
        Json::Value message(Json::objectValue);
        message["from"] = kPeer;
        message["to"] = kLine;
        message["text"] = kText;
        message["picture"] = true;
        return AdminOk("message", message)["id"].asString();
    }
    static std::filesystem::path PictureFolder() { return ReceivedPictureFolderOf(DefaultUserDataHome()); }
    static std::filesystem::path StoredPicture() { return PictureFolder() / "tellane/mms/picture.png"; }
    // The popup of the message, on the screen with the button that opens
    // its conversation: the picture button (MMS) of a message with
    // pictures, else 자세히보기.
    CCidDlg *ShownPopupOf(const std::string &id, int button)
    {
        CCidDlg *popup = nullptr;
        const auto shown = [&] {
            popup = NativePopupIn(*m_dlg, id);
            return popup && popup->IsShownOnScreen() && popup->IsButtonShown(button);
        };
        return PumpUntil(shown, 30s) ? popup : nullptr;
    }
    // A real click on one of the popup's buttons.
    static void ClickButton(CCidDlg &popup, int id)
    {
        popup.Raise();
        SyncWithDisplay();
        const wxRect button = popup.ButtonScreenRect(id);
        ClickAt(wxPoint(button.x + button.width / 2, button.y + button.height / 2));
    }
    // Whether the message history's page shows the message among its rows,
    // as it stands (no reload of the test's own).
    static bool HistoryShows(int64_t llSmsLogNo)
    {
        CSmsLogMngDlg *page = FindSmsLogPage();
        if (!page)
            return false;
        CSmsLogViewDlg &view = page->View();
        CQListPageDlg &list = view.List().Page();
        for (int i = list.FirstIndex(); i < list.FirstIndex() + list.Count(); ++i)
            if (const CSmsLogTbData *sms = view.Rows().Record(i); sms && sms->m_llSmsLogNo == llSmsLogNo)
                return list.IsShownOnScreen() && !list.RowArea(i).IsEmpty();
        return false;
    }

    wxImage m_picture;
};

TEST_F(PictureOutageTest, AStoredPictureShowsWhileTheServiceDoesNotAnswer)
{
    const std::string id = ReceivePicture();
    CCidDlg *popup = ShownPopupOf(id, IDC_CID_MMS);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(std::filesystem::exists(StoredPicture()));

    m_sim.Kill();
    ClickButton(*popup, IDC_CID_MMS);
    CSmsChatDlg *chat = ShownConversation();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(PictureWidth(*chat), std::to_string(m_picture.GetWidth()));
    EXPECT_TRUE(PictureOnScreen(*chat, m_picture).has_value()) << "the conversation does not show the picture";
    EXPECT_EQ(ChatEval(*chat, "document.querySelector('.sms_item .info_txts strong').textContent"), "MMS");
    Shot(*chat, "picture_outage_chat");

    // The picture's file is gone as well: the conversation, refreshed,
    // names the picture it cannot show.
    std::filesystem::remove(StoredPicture());
    wxWindow *refresh = chat->FindWindow(CSmsChatDlg::IDC_REFRESH);
    ASSERT_NE(refresh, nullptr);
    chat->Raise();
    SyncWithDisplay();
    ClickOn(*refresh);
    const char *missing = "(function(){var i=document.querySelector('.sms_item img');"
                          "return i&&i.complete&&i.closest('.img').classList.contains('broken')?i.alt:'';})()";
    EXPECT_TRUE(PumpUntil([&] { return ChatEval(*chat, missing) == "이미지를 찾을 수 없습니다."; }, kWebWait))
        << ChatEval(*chat, missing);
    EXPECT_TRUE(PumpUntil(
        [&] {
            chat->Raise();
            SyncWithDisplay();
            return !FindPicture(CaptureScreen(chat->m_pHtmlView->GetScreenRect()), m_picture);
        },
        10s))
        << "the picture still shows";
    Shot(*chat, "picture_outage_chat_missing");
}

TEST_F(PictureOutageTest, AMessageWhoseDetailGotNoAnswerReachesTheHistoryWhenTheServiceIsBack)
{
    m_dlg->MainArea()->ShowTab(MAINTAB_SMSLOG);
    ASSERT_TRUE(PumpUntil([&] { return FindSmsLogPage() && FindSmsLogPage()->IsShownOnScreen(); }, 30s));

    // The service dies once the control has the message's pictures and
    // before the program asks for the message: the program's own thread
    // handles nothing meanwhile.
    const std::string id = ReceivePicture();
    const std::filesystem::path kept = PictureFolder() / kTellaneMmsListFolderName / id;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!(std::filesystem::exists(kept) && std::filesystem::exists(StoredPicture())) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(std::filesystem::exists(kept) && std::filesystem::exists(StoredPicture()));
    m_sim.Kill();

    // Without the message the popup knows nothing of its pictures.
    CCidDlg *popup = ShownPopupOf(id, IDC_CID_DETAILS);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(LogHas("Event_Tellane_RecvMsg() 문자를 받지 못함"));
    EXPECT_TRUE(m_dlg->GetService().Gaps().Has(SessionGap::ReceivedMessages)) << m_dlg->GetService().Gaps().Describe();
    EXPECT_FALSE(HistoryShows(std::stoll(id)));
    // Nothing is stored to open yet.
    ClickButton(*popup, IDC_CID_DETAILS);
    EXPECT_TRUE(PumpUntil([&] { return LogHas("OpenSmsChatOfMessage() 저장된 문자 없음"); }, 30s));
    EXPECT_EQ(ShownWindow<CSmsChatDlg>(), nullptr);
    ShotOf(*m_dlg, *popup, "picture_outage_popup");

    m_sim.Restart();
    EXPECT_TRUE(PumpUntil([&] { return HistoryShows(std::stoll(id)); }, 90s)) << m_dlg->GetService().Gaps().Describe();
    EXPECT_TRUE(m_dlg->GetService().Gaps().Empty()) << m_dlg->GetService().Gaps().Describe();
    // The notice of the lost link goes after its time.
    EXPECT_TRUE(PumpUntil(
        [&] {
            for (wxWindow *w : m_dlg->GetChildren())
                if (dynamic_cast<CToastDlg *>(w) && w->IsShown())
                    return false;
            return true;
        },
        30s));
    Shot(*m_dlg, "picture_outage_history");

    popup = ShownPopupOf(id, IDC_CID_DETAILS);
    ASSERT_NE(popup, nullptr);
    ClickButton(*popup, IDC_CID_DETAILS);
    CSmsChatDlg *chat = ShownConversation();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(PictureWidth(*chat), std::to_string(m_picture.GetWidth()));
    EXPECT_TRUE(PictureOnScreen(*chat, m_picture).has_value());
    Shot(*chat, "picture_outage_chat_after");
}

} // namespace

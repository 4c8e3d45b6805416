// The dial pad in the main window against the simulator: a number keyed in
// and the call button make the click-to-call request, the announcement
// shows, the pad is emptied, and the call's CTC events bring up its popup.
// Screenshots are left in the build folder.
#include "CCidManagerDlg.h"
#include "CCtcAnnounceDlg.h"
#include "CDeviceAreaDlg.h"
#include "CMainDialPadHost.h"
#include "CPhoneDeviceDlg.h"
#include "main_window_fixture.h"

namespace {

using namespace main_window_test;

class DialPadCallTest : public MainWindowAutoLoginTest {
protected:
    // The dial pad shown in the device area with the number keyed in; null
    // (and a failure) when it did not show.
    CPhoneDeviceDlg *KeyIn(const std::string &number)
    {
        CPhoneDeviceDlg *pad = DialPadOf(*m_dlg);
        EXPECT_NE(pad, nullptr);
        if (!pad)
            return nullptr;
        m_dlg->DeviceArea()->OnBnClicked_btnPhone();
        EXPECT_TRUE(PumpUntil([&] { return pad->IsShownOnScreen() && !pad->GetCallerPhone().empty(); }, 10s));
        for (const char key : number)
            pad->AppendDialNumber(std::string(1, key));
        return pad;
    }
};

CCtcAnnounceDlg *Announcement()
{
    for (wxWindow *w : wxTopLevelWindows)
        if (auto *dlg = dynamic_cast<CCtcAnnounceDlg *>(w))
            return dlg;
    return nullptr;
}

TEST_F(DialPadCallTest, DialFromThePadShowsTheAnnouncementThenThePopup)
{
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown() && m_dlg->CidManager(); }, 30s));
    m_dlg->UserOptions().m_nCidPopupEnable = 2;
    m_dlg->UserOptions().m_nCidPopupTime = 60;
    CPhoneDeviceDlg *pad = KeyIn("01077778888");
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->GetDialText(), "010-7777-8888");
    Shot(*m_dlg, "dial_pad_in_main_window");

    pad->OnBnClicked_btnCall();
    EXPECT_EQ(pad->GetDialText(), "");
    ASSERT_TRUE(PumpUntil([&] { return Announcement() && Announcement()->IsShownOnScreen(); }, 10s));
    EXPECT_EQ(Announcement()->Info().strCalleeLine, "010-7777-8888");
    Shot(*Announcement(), "ctc_announcement_from_pad");

    CCidManagerCore &core = m_dlg->CidManager()->Core();
    ASSERT_TRUE(PumpUntil([&] { return core.GetCount() > 0; }, 15s));
    PumpUntil([] { return false; }, 300ms); // let the popup paint
    for (wxWindow *w : wxTopLevelWindows)
        if (w != m_dlg && w != Announcement() && w->IsShownOnScreen() && w->GetSize().x < 500)
            Shot(*w, "ctc_call_popup");
}

TEST_F(DialPadCallTest, ANumberKnownOnlyFromTheCallHistoryIsNamedInTheAnnouncement)
{
    // The history is whole once the loading after the login has ended.
    ASSERT_TRUE(PumpUntil([&] { return LogText().find("CHalvickDlg::LoadData() End.") != std::string::npos; }, 60s));
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown() && m_dlg->CidManager(); }, 30s));
    m_dlg->UserOptions().m_nCidPopupEnable = 2;
    m_dlg->UserOptions().m_nCidPopupTime = 60;
    // An earlier call to the number, stored with its name; no address-book
    // entry has the number. Newer calls of numbers that end nearly as it
    // does.
    struct Earlier {
        int64_t no;
        const char *time, *number, *name;
    };
    const Earlier earlier[] = {{990001, "2026-01-01 09:00:00", "01077778888", "홍길동"},
                               {990002, "2026-02-01 09:00:00", "0277778888", "다른 회사"},
                               {990003, "2026-02-01 09:00:00", "01077778880", "다른 사람"}};
    for (const Earlier &e : earlier) {
        CCallLogTbData call;
        call.m_llCallLogNo = e.no;
        call.m_nCallDirect = 1;
        call.m_strCallTime = e.time;
        call.m_strCallerPhone = "0212345678";
        call.m_strCalleePhone = e.number;
        call.m_nCallResult = 200;
        call.m_nCallKind = 2;
        call.m_strPeerName = e.name;
        ASSERT_EQ(m_dlg->GetDB().CallLog_Add(call), 0);
    }

    CPhoneDeviceDlg *pad = KeyIn("01077778888");
    ASSERT_NE(pad, nullptr);
    pad->OnBnClicked_btnCall();
    ASSERT_TRUE(PumpUntil([&] { return Announcement() && Announcement()->IsShownOnScreen(); }, 10s));
    EXPECT_EQ(Announcement()->Info().strCalleeLine, "홍길동 (010-7777-8888)");
    Shot(*Announcement(), "ctc_announcement_named_from_history");
}

} // namespace

// The click-to-call announcement through the main window against the
// simulator: with the page popups chosen (CidType 2, also when chosen after
// the login) the announcement is the page window, and with the native
// popups the native one.
#include "CCtcAnnounceDlg.h"
#include "CCtcAnnounceThankyouDlg.h"
#include "CMainAddressbookHost.h"
#include "CMainSmsDeviceHost.h"
#include "CSmsDeviceDlg.h"
#include "cid_popup_fixture.h"

namespace {

using namespace cid_popup_test;

class CtcAnnounceOptionTest : public CidPopupTest {};

template <class Window>
Window *Shown()
{
    for (wxWindow *w : wxTopLevelWindows)
        if (auto *dlg = dynamic_cast<Window *>(w); dlg && dlg->IsShownOnScreen())
            return dlg;
    return nullptr;
}

TEST_F(CtcAnnounceOptionTest, TheAnnouncementIsTheWindowOfThePopupOptionInForce)
{
    // The option changed after the login, as the options window changes it.
    UsePopupClass(2);
    CMainAddressbookHost(*m_dlg).PopupSmsDevice("수신자", "01099990000");
    ASSERT_NE(SmsDeviceOf(*m_dlg), nullptr);
    ASSERT_EQ(SmsDeviceOf(*m_dlg)->Recipients().Count(), 1);
    ASSERT_EQ(m_dlg->GetService().ClickToCall().CallStart(kOwnLine, kPeer), 0);
    // An accepted request empties the message panel's recipients.
    EXPECT_EQ(SmsDeviceOf(*m_dlg)->Recipients().Count(), 0);
    ASSERT_TRUE(PumpUntil([&] { return Shown<CCtcAnnounceThankyouDlg>() != nullptr; }, kWebWait));
    CCtcAnnounceThankyouDlg &page = *Shown<CCtcAnnounceThankyouDlg>();
    EXPECT_EQ(Shown<CCtcAnnounceDlg>(), nullptr);
    EXPECT_EQ(page.GetSize(), wxSize(338, 198));
    std::string name;
    ASSERT_TRUE(page.Web().RunPageScript("document.getElementById('ptextCallee_name').textContent", &name));
    EXPECT_EQ(name, kPeerName);
    PumpUntil([] { return false; }, 300ms); // let it paint
    Shot(page, "ctc_announce_page_from_main_window");

    UsePopupClass(1);
    ASSERT_EQ(m_dlg->GetService().ClickToCall().CallStart(kOwnLine, kPeer), 0);
    ASSERT_TRUE(PumpUntil([&] { return Shown<CCtcAnnounceDlg>() != nullptr; }, 10s));
}

} // namespace

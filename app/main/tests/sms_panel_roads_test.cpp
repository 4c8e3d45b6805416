// The roads that send a message to one number show the message panel,
// whatever the user opened or closed before: the panel opened and closed
// again with its strip, then an address-book entry's "... 님에게 문자
// 보내기", a message popup's 문자보내기, a call-history row's 문자 보내기 or
// the spreadsheet add-in's numbers. The strip's buttons show what the area
// shows: the message button checked with the panel, none once it is closed.
#include "CAddressbookMngDlg.h"
#include "CAddressbookTree.h"
#include "CDeviceAreaDlg.h"
#include "CHoverButton.h"
#include "CMainAreaDlg.h"
#include "CMainSmsDeviceHost.h"
#include "CSmsDeviceDlg.h"
#include "CopyDataSend.h"
#include "ExtPhoneNumInfo.h"
#include "MainHistoryHost.h"
#include "MainWindowIds.h"
#include "phone_priority.h"
#include "app_titles.h"
#include "cid_popup_fixture.h"
#include "popup_menu_probe.h"

namespace {

using namespace cid_popup_test;
using namespace popup_menu_probe;

class SmsPanelRoadsTest : public CidPopupSettledTest {
protected:
    CHoverButton &Strip(int id) { return *static_cast<CHoverButton *>(m_dlg->FindWindow(id)); }
    CDeviceAreaDlg &Area() { return *m_dlg->DeviceArea(); }
    // The message panel on the screen, in front in its area.
    bool SmsPanelOnScreen()
    {
        CMainAreaPage *panel = Area().MadeSmsDevicePanel();
        return m_dlg->DeviceAreaShown().ShowsSms() && Area().IsShownOnScreen() && panel && panel->IsShownOnScreen() &&
               !Area().PhoneDevicePanel()->IsShown();
    }
    bool AreaHidden() { return !m_dlg->DeviceAreaShown().IsShown() && !Area().IsShown(); }
    // What the strip's two buttons show: "dial pad", "message" or "none".
    std::string StripChecked()
    {
        const bool dial = Strip(IDC_BTN_DIALPAD).GetCheck() == 1;
        const bool sms = Strip(IDC_BTN_SMSPANEL).GetCheck() == 1;
        return dial && sms ? "both" : dial ? "dial pad" : sms ? "message" : "none";
    }

    // The message panel opened and closed again with its strip, as the user
    // clicks it.
    void OpenAndCloseWithTheStrip()
    {
        ClickOn(Strip(IDC_BTN_SMSPANEL));
        ASSERT_TRUE(PumpUntil([&] { return SmsPanelOnScreen(); })) << "the strip did not open the panel";
        EXPECT_EQ(StripChecked(), "message");
        ClickOn(Strip(IDC_BTN_SMSPANEL));
        ASSERT_TRUE(PumpUntil([&] { return AreaHidden(); })) << "the strip did not close the panel";
        EXPECT_EQ(StripChecked(), "none") << "the strip looks selected while the panel is closed";
    }
};

TEST_F(SmsPanelRoadsTest, EachRoadToOneNumberShowsTheMessagePanelAfterItWasClosed)
{
    // An entry of the shared book (as the service seeds it, "연락처 N"), on
    // the screen in the tree.
    Json::Value seed(Json::objectValue);
    seed["user"] = hvsim::kDemoUser;
    seed["count"] = 3;
    ASSERT_EQ(m_admin.Admin("seed-addresses", seed).status, 200);
    m_dlg->GetService().Addressbook().Tellane_ReGetAddress(2);
    CAddressbookTree &tree = m_dlg->AddressbookPage()->Tree();
    AbTreeNode *entry = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        if (AbTreeNode *root = tree.Model().Root(2); root && !root->children.empty() && !root->bExpanded) {
            tree.Model().SetExpanded(root, true);
            tree.Refresh();
        }
        for (const auto &row : tree.Model().VisibleRows()) {
            const wxRect text = row.pNode->IsEntry() ? tree.TextRect(row.pNode) : wxRect();
            if (!text.IsEmpty() && tree.GetClientRect().Contains(text) && !GetPriorityPhone(row.pNode->data).empty()) {
                entry = row.pNode;
                return true;
            }
        }
        return false;
    }, 30s)) << "no entry with a number in the tree";
    const std::string entryNumber = GetPriorityPhone(entry->data);

    struct Road {
        const char *name;
        std::function<void()> take;
        std::string number; // the recipient it leaves in the panel
    };
    const Road roads[] = {
        {"the entry's menu",
         [&] {
             const wxRect text = tree.TextRect(entry);
             const wxPoint at = tree.ClientToScreen(wxPoint(text.x + text.width / 2, text.y + text.height / 2));
             const MenuChoice menu = RightClickMenu(at, [](wxMenu &m) {
                 for (wxMenuItem *item : m.GetMenuItems())
                     if (item->GetItemLabelText().utf8_string().find("님에게 문자 보내기") != std::string::npos)
                         return item;
                 return static_cast<wxMenuItem *>(nullptr);
             });
             EXPECT_TRUE(menu.bChosen) << menu.stage;
         },
         entryNumber},
        {"a message popup's 문자보내기",
         [&] {
             const std::string id = Sim("message", {{"from", kPeer}, {"to", kLine}, {"text", "견적서 보내주세요"}});
             ASSERT_TRUE(PumpUntil([&] { return NativePopupOf(id) && NativePopupOf(id)->IsShownOnScreen(); }));
             CCidDlg &popup = *NativePopupOf(id);
             Press(popup, IDC_CID_MESSAGE);
         },
         kPeer},
        {"a call-history row's 문자 보내기",
         [&] { CMainHistoryHost(*m_dlg).SendSms("01055556666", "01055556666"); }, "01055556666"},
        {"the spreadsheet add-in's numbers",
         [&] {
             const auto record = BuildExtPhoneNumInfo(kExtCallTypeMessage, {"01012345678"});
             ASSERT_TRUE(record.has_value());
             ASSERT_TRUE(CopyDataSend(kMainWindowTitle, UM_EXTERNAL_PHONE_NUMBERS, *record, kCopyDataSendTimeoutMs));
         },
         "01012345678"},
    };
    int nRoad = 0;
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        ASSERT_NO_FATAL_FAILURE(OpenAndCloseWithTheStrip());
        CSmsDeviceDlg *panel = SmsDeviceOf(*m_dlg);
        ASSERT_NE(panel, nullptr);
        ASSERT_NO_FATAL_FAILURE(road.take());
        EXPECT_TRUE(PumpUntil([&] { return SmsPanelOnScreen() && panel->Recipients().Count() == 1; }))
            << "the panel did not come";
        EXPECT_EQ(panel->Recipients().Numbers(), std::vector<std::string>{road.number});
        EXPECT_EQ(StripChecked(), "message");
        Shot(*m_dlg, "sms_panel_road_" + std::to_string(++nRoad));
        // And once more the panel closed by its strip: nothing checked.
        ClickOn(Strip(IDC_BTN_SMSPANEL));
        ASSERT_TRUE(PumpUntil([&] { return AreaHidden(); })) << "the strip did not close the panel";
        EXPECT_EQ(StripChecked(), "none");
        Popups().CloseAllCidWindows();
    }
}

} // namespace

// The spreadsheet add-in's click entries (libVerdell.so) against the
// running main window: the window shows itself on 1048 and opens the
// panel that takes the numbers of the 1045 record.
#include "CDeviceAreaDlg.h"
#include "CMainSmsDeviceHost.h"
#include "CSmsDeviceDlg.h"
#include "FakeSpreadsheet.h"
#include "recipient_rows.h"
#include "Verdell.h"
#include "main_window_fixture.h"

namespace {

using namespace main_window_test;

class SpreadsheetHandOffTest : public MainWindowAutoLoginTest {
protected:
    void SetUp() override
    {
        MainWindowAutoLoginTest::SetUp();
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->GetConnectStatus() == 1; }, 30s));
    }
};

TEST_F(SpreadsheetHandOffTest, TheSelectedNumbersReachTheirPanel)
{
    struct Case {
        const char *name;
        void (*click)(ISpreadsheetHost &);
        std::vector<std::vector<SelectionCell>> rows;
        bool dialPad;
        const char *logged;
        // The panel's recipients afterwards (message cases).
        std::vector<std::string> recipients;
    };
    const Case cases[] = {
        {"message recipients", VerdellOnSendMessageClick, {{Text("010-1111-2222")}, {Num(1022223333)}}, false,
         "pPhoneNum[1].szPhoneNum=1022223333", {"01011112222", "1022223333"}},
        {"a number to dial", VerdellOnMakeCallClick, {{Empty()}, {Text("02-123-4567")}}, true,
         "pPhoneNum[0].szPhoneNum=021234567", {}},
    };
    CSmsDeviceDlg *panel = SmsDeviceOf(*m_dlg);
    ASSERT_NE(panel, nullptr);
    for (const Case &c : cases) {
        // What the panel held before goes: the selection replaces it.
        panel->ClearRecipients();
        panel->AddRecipient(MakeNumberRecipient("이전 수신자", "01099990000"), true);
        FakeSpreadsheet spreadsheet;
        spreadsheet.selection.emplace();
        spreadsheet.selection->count = static_cast<long>(c.rows.size());
        spreadsheet.selection->value = Rows(c.rows);
        // Both sends return once the listener has queued them for the window.
        c.click(spreadsheet);
        EXPECT_TRUE(spreadsheet.messages.empty()) << c.name;
        ASSERT_TRUE(PumpUntil([&] {
            const DeviceAreaState &state = m_dlg->DeviceAreaShown();
            return c.dialPad ? state.ShowsDialPad() : state.ShowsSms();
        })) << c.name;
        EXPECT_TRUE(m_dlg->IsShown()) << c.name;
        const std::string log = LogText();
        EXPECT_NE(log.find("CHalvickDlg::OnCopyData() pCopyDataStruct->dwData=1048"), std::string::npos) << c.name;
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.name;
        if (c.dialPad)
            continue;
        EXPECT_EQ(panel->Recipients().Numbers(), c.recipients) << c.name;
        panel->SetSmsMsg("안내 문자");
        EXPECT_EQ(panel->StatusText(), "단문 총 2 건") << c.name;
        Shot(*m_dlg, "spreadsheet_message_recipients");
        panel->SetSmsMsg("");
    }
}

} // namespace

// The service goes away in the middle of the program's work (the simulator
// killed with SIGKILL) and comes back on the same file and port: the program
// ends with nothing lost and the session whole.
#include "CAddressbookMngDlg.h"
#include "CAddressbookTree.h"
#include "CMainSmsDeviceHost.h"
#include "CSmsDeviceDlg.h"
#include "main_window_process_fixture.h"
#include "CMessageBox.h"
#include "ModalWindows.h"
#include "recipient_rows.h"

#include <wx/timer.h>

#include <functional>
#include <set>

namespace {

using namespace main_window_test;

constexpr int kSeededCalls = 10000;
constexpr int kSeededMessages = 400;

class OutageTest : public MainWindowSimProcessTest {
protected:
    std::string RootLabel(int nAgType)
    {
        CAddressbookMngDlg *page = m_dlg->AddressbookPage();
        const AbTreeNode *root = page ? page->Tree().Model().Root(nAgType) : nullptr;
        return root ? root->strLabel : std::string();
    }
};

class FirstLoginOutageTest : public OutageTest {
protected:
    void SeedSimulator() override
    {
        Json::Value history(Json::objectValue);
        history["calls"] = kSeededCalls;
        history["messages"] = kSeededMessages;
        AdminOk("seed-history", history);
    }
};

TEST_F(FirstLoginOutageTest, TheLoadingCutByAnOutageIsReadAgainWhenTheServiceIsBack)
{
    // The service dies right after it told the program how many calls to fetch.
    m_sim.KillOnLogLine("call GetCallCount ");
    StartProgram();
    ASSERT_TRUE(PumpUntil([&] { return m_sim.KilledYet(); }, 60s));
    ASSERT_TRUE(PumpUntil([&] { return m_dlg && LogHas("CHalvickDlg::LoadData() End."); }, 60s));
    ASSERT_TRUE(m_dlg->IsLogined());

    // What the loading could not read is missing, and the user is not marked
    // as loaded.
    EXPECT_EQ(Rows("CallLog"), 0);
    EXPECT_EQ(Rows("SmsLog"), 0);
    EXPECT_FALSE(FirstLoginMarked());
    EXPECT_TRUE(m_dlg->GetService().IsFirstLoginMarkDue());
    EXPECT_TRUE(m_dlg->GetService().Gaps().Has(SessionGap::CallHistoryAll));
    Shot(*m_dlg, "outage_first_login_cut");

    m_sim.Restart();
    ASSERT_TRUE(PumpUntil([&] { return FirstLoginMarked(); }, 90s)) << m_dlg->GetService().Gaps().Describe();
    EXPECT_TRUE(m_dlg->GetService().Gaps().Empty()) << m_dlg->GetService().Gaps().Describe();
    EXPECT_EQ(Rows("CallLog"), kSeededCalls);
    EXPECT_EQ(Rows("SmsLog"), kSeededMessages);
    EXPECT_EQ(m_dlg->GetService().GetUserPhoneList().GetCount(), 2);
    EXPECT_NE(LinesText().find("2 개 회선 사용중"), std::string::npos) << LinesText();
    // The demo account holds the shared and company books: their roots show.
    EXPECT_EQ(m_dlg->GetService().GetAddressbookAuth() & 3, 3);
    ASSERT_TRUE(PumpUntil([&] { return !RootLabel(2).empty() && !RootLabel(3).empty(); }, 30s))
        << RootLabel(1) << " / " << RootLabel(2) << " / " << RootLabel(3);
    EXPECT_TRUE(LogHas("CHalvickDlg::ReadAgainWhatWasMissed()"));
    Shot(*m_dlg, "outage_first_login_healed");
}

// Ends each message box the operation shows, keeping its text, after
// handing the text to onBox (which runs while the box is still up).
class BoxWatcher {
public:
    explicit BoxWatcher(std::function<void(const std::string &)> onBox)
    {
        m_timer.Bind(wxEVT_TIMER, [this, onBox = std::move(onBox)](wxTimerEvent &) {
            if (auto *box = dynamic_cast<CMessageBox *>(InnermostModalWindow())) {
                boxes.push_back(box->GetMessage().utf8_string());
                onBox(boxes.back());
                box->EndModal(wxID_OK);
            }
        });
        m_timer.Start(50);
    }
    ~BoxWatcher() { m_timer.Stop(); }
    std::vector<std::string> boxes;

private:
    wxTimer m_timer;
};

class SendOutageTest : public OutageTest {
protected:
    // Stored sent messages to those numbers.
    int StoredSent(const std::set<std::string> &numbers)
    {
        SmsLogSearchFilter filter;
        filter.nSmsDirect = 1;
        CSmsLogTbDataList list;
        if (m_dlg->GetDB().SmsLog_Search(filter, SmsLogOrder::None, list) != 0)
            return -1;
        int n = 0;
        for (const auto &rec : list.m_listData)
            n += numbers.count(rec->m_strCalleePhone) != 0 && rec->m_nSmsKind == 2 ? 1 : 0;
        return n;
    }
};

TEST_F(SendOutageTest, MessagesSentJustBeforeAnOutageReachTheHistoryWhenTheServiceIsBack)
{
    StartProgram();
    ASSERT_TRUE(PumpUntil([&] { return m_dlg && m_dlg->IsLogined() && m_dlg->IsShown(); }, 60s));
    ASSERT_TRUE(PumpUntil([&] { return FirstLoginMarked(); }, 30s));
    CSmsDeviceDlg *panel = SmsDeviceOf(*m_dlg);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !panel->GetReplyPhoneText().empty(); }, 10s)) << "the panel knows its lines";

    std::set<std::string> numbers;
    std::vector<CAddressbookTree_Item_Data> items;
    for (int i = 0; i < 20; ++i) {
        const std::string number = "0107777" + std::to_string(1000 + i);
        numbers.insert(number);
        items.push_back(MakeNumberRecipient(number, number));
    }
    panel->AddRecipients(items);
    ASSERT_EQ(panel->Recipients().Count(), 20);
    panel->SetSmsMsg("정전 전에 보낸 문자");

    // The service takes the send and answers it, and dies while the program
    // tells the user, before it fetches what it sent.
    {
        BoxWatcher watcher([&](const std::string &text) {
            if (text == "문자발송 요청을 완료하였습니다.")
                m_sim.Kill();
        });
        panel->OnBnClicked_btnSend();
        EXPECT_EQ(watcher.boxes, std::vector<std::string>{"문자발송 요청을 완료하였습니다."});
    }
    ASSERT_FALSE(m_sim.Running());
    EXPECT_EQ(StoredSent(numbers), 0);
    EXPECT_EQ(m_dlg->GetService().Gaps().OwedMessages(), (std::map<int, int>{{2, 20}}));
    // The lines known before stay while the service cannot be asked.
    EXPECT_EQ(m_dlg->GetService().GetUserPhoneList().GetCount(), 2);

    m_sim.Restart();
    ASSERT_TRUE(PumpUntil([&] { return StoredSent(numbers) == 20; }, 60s)) << StoredSent(numbers);
    EXPECT_TRUE(m_dlg->GetService().Gaps().Empty()) << m_dlg->GetService().Gaps().Describe();
    Shot(*m_dlg, "outage_sent_messages_fetched");
}

} // namespace

// The compose panel of the main window sending against the simulator: 20
// numbers go out in one send, the sent messages are fetched at once, and the
// failed ones come in when the panel's pending-result timer fires.
#include "CMainSmsDeviceHost.h"
#include "CSmsDeviceDlg.h"
#include "CSmsProgressDlg.h"
#include "main_window_fixture.h"
#include "message_box_answerer.h"
#include "recipient_rows.h"

#include <set>

namespace {

using namespace main_window_test;

class ComposeSendSimTest : public MainWindowAutoLoginTest {};

// Local sent messages to those numbers with that kind and state.
int StoredSent(CQDBManager &db, const std::set<std::string> &numbers, int nKind, int nResult)
{
    SmsLogSearchFilter filter;
    filter.nSmsDirect = 1;
    CSmsLogTbDataList list;
    if (db.SmsLog_Search(filter, SmsLogOrder::None, list) != 0)
        return -1;
    int n = 0;
    for (const auto &rec : list.m_listData)
        if (numbers.count(rec->m_strCalleePhone) && rec->m_nSmsKind == nKind && rec->m_nSmsResult == nResult)
            ++n;
    return n;
}

TEST_F(ComposeSendSimTest, TwentyNumbersSentThenTheFailedOnesFetched)
{
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
    CSmsDeviceDlg *panel = SmsDeviceOf(*m_dlg);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !panel->GetReplyPhoneText().empty(); }, 10s)) << "the panel knows its lines";

    // Every message of this send fails at delivery, late enough for the sent
    // messages to be fetched first.
    Json::Value delivery(Json::objectValue);
    delivery["user"] = hvsim::kDemoUser;
    delivery["result"] = 0;
    delivery["delayMs"] = 5000;
    ASSERT_EQ(m_admin.Admin("set-delivery", delivery).status, 200);

    std::set<std::string> numbers;
    std::vector<CAddressbookTree_Item_Data> items;
    for (int i = 0; i < 20; ++i) {
        const std::string number = "0106666" + std::to_string(1000 + i);
        numbers.insert(number);
        items.push_back(MakeNumberRecipient(number, number));
    }
    panel->AddRecipients(items);
    ASSERT_EQ(panel->Recipients().Count(), 20);
    panel->SetSmsMsg("회의는 3시입니다");

    MessageBoxAnswerer answer;
    panel->OnBnClicked_btnSend();

    EXPECT_EQ(answer.boxes, std::vector<std::string>{"문자발송 요청을 완료하였습니다."});
    EXPECT_EQ(panel->Recipients().Count(), 0) << "a successful send empties the panel";
    EXPECT_TRUE(panel->IsSendTimerRunning());
    EXPECT_EQ(panel->SendTimerPeriodMs(), 8200);
    EXPECT_EQ(panel->PendingSentCount(), 20);
    CQDBManager &db = m_dlg->GetDB();
    EXPECT_EQ(StoredSent(db, numbers, 2, 2900), 20) << "the simulator took all 20, fetched as waiting";

    // The delivery results reach the stored messages; the simulator now
    // lists them as failed, which only the timer's fetch brings in.
    ASSERT_TRUE(PumpUntil([&] { return StoredSent(db, numbers, 2, 2000) == 20; }, 60s));
    EXPECT_EQ(StoredSent(db, numbers, 5, 2000), 0);
    panel->OnTimer_SmsLogAfterSend();
    EXPECT_FALSE(panel->IsSendTimerRunning());
    EXPECT_EQ(panel->PendingSentCount(), 0);
    EXPECT_TRUE(PumpUntil([&] { return StoredSent(db, numbers, 5, 2000) == 20; }, 10s));
}

// The message progress windows on the screen now.
int ShownMessageProgress()
{
    int n = 0;
    for (wxWindow *w : wxTopLevelWindows)
        if (dynamic_cast<CSmsProgressDlg *>(w) && w->IsShown())
            ++n;
    return n;
}

TEST_F(ComposeSendSimTest, AFailedSendEndsItsProgressBeforeTheErrorBox)
{
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
    CSmsDeviceDlg *panel = SmsDeviceOf(*m_dlg);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !panel->GetReplyPhoneText().empty(); }, 10s)) << "the panel knows its lines";

    // The service refuses the send once all 20 numbers are handed over.
    Json::Value fault(Json::objectValue);
    fault["user"] = hvsim::kDemoUser;
    fault["result"] = 4005;
    ASSERT_EQ(m_admin.Admin("fail-sends", fault).status, 200);

    std::vector<CAddressbookTree_Item_Data> items;
    for (int i = 0; i < 20; ++i) {
        const std::string number = "0107777" + std::to_string(1000 + i);
        items.push_back(MakeNumberRecipient(number, number));
    }
    panel->AddRecipients(items);
    panel->SetSmsMsg("회의는 4시입니다");

    MessageBoxAnswerer answer;
    std::vector<int> progressUnderBox;
    std::string shot;
    answer.onBox = [&](CMessageBox &box) {
        progressUnderBox.push_back(ShownMessageProgress());
        if (shot.empty()) {
            shot = TestOutputFolder() + "/compose_send_failed.png";
            box.Update();
            SaveWindowScreenshot(m_dlg->GetScreenRect().Union(box.GetScreenRect()), shot);
        }
    };
    panel->OnBnClicked_btnSend();

    ASSERT_EQ(answer.boxes.size(), 1u);
    EXPECT_EQ(answer.boxes[0], "문자발송에 실패했습니다.\n\n에러번호 = -101 (4005)\n발신전화번호 오류");
    EXPECT_EQ(progressUnderBox, std::vector<int>{0}) << "no progress window stands behind the error box";
    EXPECT_EQ(ShownMessageProgress(), 0);
    EXPECT_EQ(panel->Recipients().Count(), 20) << "a failed send keeps the numbers for another try";
}

} // namespace

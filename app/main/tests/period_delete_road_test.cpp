// A deletion by period as the user meets it, through the main window against
// the simulator. An earlier run ended in the middle of one: the PC still
// holds messages the service had deleted, and the numbers of the batch that
// was under way. The login brings the PC to the service's messages. Then
// 문자내역 → 기간삭제 → 삭제 → 예 while the service refuses two of the deletes:
// the box says how many were deleted and how many could not be.
#include "CDateDeleteDlg.h"
#include "CMainAreaDlg.h"
#include "CSmsLogMngDlg.h"
#include "CSmsLogViewDlg.h"
#include "MainAreaTabs.h"
#include "MainSmsLogPage.h"
#include "ModalWindows.h"
#include "deletes_under_way.h"
#include "main_window_fixture.h"
#include "message_box_answerer.h"
#include "period_delete.h"
#include "schema_upgrade.h"
#include "time_util.h"


namespace {

using namespace main_window_test;

constexpr int kServiceMessages = 12;
// Messages the earlier run's deletion took from the service but not from
// here, and two of its batch the service had not reached.
const std::vector<int64_t> kDeletedThere = {9100000001, 9100000002, 9100000003};

// Today at nine: in the period the window proposes.
std::string TodayAtNine()
{
    return GetCurrentTimeString().substr(0, 10) + " 09:00:00";
}

class PeriodDeleteRoadTest : public MainWindowAutoLoginTest {
protected:
    void BeforeStart() override
    {
        MainWindowAutoLoginTest::BeforeStart();
        CQDBManager db;
        std::string error;
        ASSERT_TRUE(db.OpenDB(ProgramFolder(), "Halvick.dat", error)) << error;
        // The layout an earlier run left.
        PrepareDatabaseAtStart(db);
        db.SetUserID(hvsim::kDemoUser);
        const auto store = [&](int64_t no, const std::string &caller, const std::string &text) {
            CSmsLogTbData sms;
            sms.m_llSmsLogNo = no;
            sms.m_nSmsDirect = 2;
            sms.m_nSmsKind = 3;
            sms.m_nSmsType = 1;
            sms.m_nSmsResult = 1200;
            sms.m_strSmsTime = sms.m_strReserveTime = TodayAtNine();
            sms.m_strCallerPhone = caller;
            sms.m_strCalleePhone = "07045671001";
            sms.m_strMessage = text;
            ASSERT_EQ(db.SmsLog_Add(sms), DBRET_OK);
        };
        std::vector<int64_t> batch = kDeletedThere;
        for (int i = 0; i < kServiceMessages; ++i) {
            const std::string caller = "0107000" + std::to_string(1000 + i);
            const std::string text = "오늘 받은 문자 " + std::to_string(i + 1);
            Json::Value body(Json::objectValue);
            body["user"] = hvsim::kDemoUser;
            body["caller"] = caller;
            body["callee"] = "07045671001";
            body["message"] = text;
            body["time"] = TodayAtNine();
            body["absent"] = false;
            const hvsim_test::Answer added = m_admin.Admin("add-message", body);
            ASSERT_EQ(added.status, 200) << added.body;
            const int64_t no = std::stoll(added.body["id"].asString());
            m_serviceMessages.push_back(no);
            store(no, caller, text);
            if (i < 2)
                batch.push_back(no);
        }
        for (const int64_t no : kDeletedThere)
            store(no, "01070009999", "서비스에서 지운 문자");
        ASSERT_TRUE(MarkDeletesUnderWay(db, DeletedHistory::Messages, batch));
    }
    void SetUp() override
    {
        MainWindowAutoLoginTest::SetUp();
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
        ShowAndRaise(m_dlg.get());
    }

    CSmsLogMngDlg *Page() { return FindSmsLogPage(); }
    // The messages the page shows.
    std::set<int64_t> Shown()
    {
        std::set<int64_t> out;
        CSmsLogRowSource &rows = Page()->View().Rows();
        for (int i = rows.FirstShown(); i < rows.FirstShown() + rows.ShownCount(); ++i)
            out.insert(rows.Record(i)->m_llSmsLogNo);
        return out;
    }
    // Read beside the program, which writes the file meanwhile.
    std::vector<int64_t> LeftUnderWay()
    {
        CQDBManager db;
        std::string error;
        if (!db.OpenDB(ProgramFolder(), "Halvick.dat", error))
            return {-1};
        db.SetUserID(hvsim::kDemoUser);
        return DeletesUnderWay(db, DeletedHistory::Messages);
    }

    std::vector<int64_t> m_serviceMessages;
};

TEST_F(PeriodDeleteRoadTest, TheLoginFinishesACutDeletionAndThePeriodsBoxSaysWhatCouldNotBeDeleted)
{
    // The login asked the service about the batch and the rows it had
    // deleted are gone from the page.
    EXPECT_TRUE(PumpUntil([&] { return LeftUnderWay().empty(); }, 30s));
    ClickOn(*m_dlg->MainArea()->FindWindow(IDC_MAINAREA_TAB_FIRST + 2));
    ASSERT_TRUE(PumpUntil([&] { return Page() != nullptr && Page()->IsShownOnScreen(); }, 10s));
    const std::set<int64_t> service(m_serviceMessages.begin(), m_serviceMessages.end());
    EXPECT_TRUE(PumpUntil([&] { return Shown() == service; }, 10s)) << Shown().size() << " shown";
    Shot(*m_dlg, "period_delete_after_login");

    // The service refuses the first two deletes it is asked for (and still
    // holds those messages).
    Json::Value fault(Json::objectValue);
    fault["user"] = hvsim::kDemoUser;
    fault["method"] = "DelSms";
    fault["status"] = 500;
    fault["count"] = 2;
    ASSERT_EQ(m_admin.Admin("fail-calls", fault).status, 200);

    wxWindow *periodDelete = wxWindow::FindWindowByName(wxString::FromUTF8("기간삭제"), Page());
    ASSERT_NE(periodDelete, nullptr);
    ClickOn(*periodDelete);
    CDateDeleteDlg *window = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (window = Page()->View().DateDeleteWindow()) && window->IsShownOnScreen(); },
                          10s));
    Shot(*window, "period_delete_window");

    MessageBoxAnswerer answer(MessageBoxAnswerer::Answer::Click, wxID_YES);
    int nShot = 0;
    answer.onBox = [&](CMessageBox &box) {
        box.Update();
        SaveWindowScreenshot(m_dlg->GetScreenRect().Union(box.GetScreenRect()),
                             TestOutputFolder() + "/period_delete_box" + std::to_string(++nShot) + ".png");
    };
    ClickOn(*window->FindWindow(CDateDeleteDlg::ID_BTN_DELETE));
    EXPECT_TRUE(PumpUntil([&] { return answer.boxes.size() == 2 && InnermostModalWindow() == nullptr; }, 60s));
    EXPECT_EQ(answer.boxes, (std::vector<std::string>{
                                kPeriodDeleteSmsQuestion,
                                std::to_string(kServiceMessages - 2) +
                                    "건의 문자 내역이 삭제되었습니다.\n2건은 삭제하지 못했습니다.",
                            }));
    EXPECT_EQ(answer.nLost, 0);
    // The two the service refused stay.
    EXPECT_TRUE(PumpUntil([&] { return Shown().size() == 2; }, 10s)) << Shown().size() << " shown";
    for (const int64_t no : Shown())
        EXPECT_EQ(service.count(no), 1u) << no;
    Shot(*m_dlg, "period_delete_after_delete");
}

} // namespace

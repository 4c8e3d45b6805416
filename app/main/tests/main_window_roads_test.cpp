// The main window's own roads against the simulator: what its timers and
// events reach once the pages exist (a call that arrives while the call
// history shows, the address book restored from the data server, the sizing
// cursor over the grip, a team change), and what the address book's deletes
// do to the compose panel's recipients.
#include "CAddressbookMngDlg.h"
#include "CAddressbookTree.h"
#include "CCallLogMngDlg.h"
#include "CCallLogViewDlg.h"
#include "CDecryptedBackupFolder.h"
#include "CHalvickDlg.h"
#include "CMainAreaDlg.h"
#include "CMainSmsDeviceHost.h"
#include "CMainUserDataRestore.h"
#include "CProgressDlg.h"
#include "CSmsDeviceDlg.h"
#include "CTellaneService.h"
#include "MainAreaTabs.h"
#include "MainCallLogPage.h"
#include "MainWindowIds.h"
#include "ModalWindows.h"
#include "ServiceUiIds.h"
#include "main_window_fixture.h"
#include "message_box_answerer.h"
#include "recipient_rows.h"

#include <atomic>
#include <filesystem>
#include <set>

#include <wx/utils.h>

namespace {

using namespace main_window_test;

class MainWindowRoadsTest : public MainWindowAutoLoginTest {
protected:
    void SetUp() override
    {
        MainWindowAutoLoginTest::SetUp();
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown() && m_dlg->AddressbookPage(); }, 30s));
    }
    std::string RootLabel(int nAgType)
    {
        const AbTreeNode *root = m_dlg->AddressbookPage()->Tree().Model().Root(nAgType);
        return root ? root->strLabel : std::string();
    }
    Json::Value AdminOk(const char *command, std::initializer_list<std::pair<const char *, Json::Value>> members)
    {
        const hvsim_test::Answer a = m_admin.Admin(command, hvsim_test::UserBody(hvsim::kDemoUser, members));
        EXPECT_EQ(a.status, 200) << command << " " << a.body;
        return a.body;
    }
};

TEST_F(MainWindowRoadsTest, ACallArrivingWhileTheHistoryShowsAppearsWithoutARefresh)
{
    m_dlg->MainArea()->ShowTab(MAINTAB_CALLLOG);
    CCallLogMngDlg *page = FindCallLogPage();
    ASSERT_NE(page, nullptr);
    const std::string id =
        AdminOk("call", {{"from", "01098765432"}, {"to", "07045671001"}, {"outcome", "missed"}})["id"].asString();
    const auto shown = [&] {
        CCallLogRowSource &rows = page->View().Rows();
        for (int i = rows.FirstShown(); i < rows.FirstShown() + rows.ShownCount(); ++i)
            if (rows.Record(i)->m_llCallLogNo == std::stoll(id))
                return true;
        return false;
    };
    EXPECT_TRUE(PumpUntil(shown, 20s));
    Shot(*m_dlg, "main_roads_call_arrived");
}

TEST_F(MainWindowRoadsTest, TheAddressBookRestoredFromTheDataServerShowsInTheTree)
{
    m_dlg->UserOptions().m_nUseUserDataBackup = 1;
    AddPersonalEntry("복원될 연락처", "01055556666");
    ASSERT_EQ(m_dlg->UserDataServer_BackupProcess(false, false, false), 0);

    // Another PC: the personal book empty and never checked there.
    ASSERT_EQ(m_dlg->GetDB().Address_DelAll(1), 0);
    m_dlg->AddressbookPage()->Addressbook_Reload(false);
    ASSERT_EQ(RootLabel(1), "개인주소록 (0)");
    m_dlg->GetDB().SysConfig_DelByPrefix(hvsim::kDemoUser, "USERDATA", "SyncCheck_");
    m_dlg->UserDataServer_SyncCheck();

    // The tree shows the restored copy once the reload's delay has run.
    EXPECT_TRUE(PumpUntil([&] { return RootLabel(1) == "개인주소록 (1)"; }, 15s)) << RootLabel(1);
    Shot(*m_dlg, "main_roads_restored_book");
}

// The book restored on a PC without the user's data is stored and the
// book's page read again under the busy pointer: every statement of the
// restore and of the page's reading (beside the window's thread) runs while
// it shows, and it is gone once the page shows the restored book.
TEST_F(MainWindowRoadsTest, TheRestoredBookIsStoredAndReadAgainUnderTheBusyPointer)
{
    m_dlg->UserOptions().m_nUseUserDataBackup = 1;
    AddPersonalEntry("복원될 연락처", "01055556666");
    ASSERT_EQ(m_dlg->UserDataServer_BackupProcess(false, false, false), 0);
    CDecryptedBackupFolder scratch(std::filesystem::temp_directory_path().string());
    std::string path;
    int detail = 0;
    ASSERT_EQ(m_dlg->UserDataServer_DownloadFile("PriAddress", scratch, path, detail), 0) << detail;
    ASSERT_EQ(m_dlg->GetDB().Address_DelAll(1), 0);
    m_dlg->AddressbookPage()->Addressbook_Reload(false);
    ASSERT_EQ(RootLabel(1), "개인주소록 (0)");

    std::atomic<int> nSteps{0}, nWithoutPointer{0};
    CppSQLite3DB &connection = m_dlg->GetDB().Connection();
    connection.setStepHook([&] {
        ++nSteps;
        if (!wxIsBusy())
            ++nWithoutPointer;
        m_dlg->PaintPace()();
    });
    CMainUserDataRestore restore(*m_dlg);
    const int nRet = restore.Import_PriAddress(hvsim::kDemoUser, path);
    connection.setStepHook(m_dlg->PaintPace().Hook());
    EXPECT_EQ(nRet, 0);
    EXPECT_GT(nSteps.load(), 0);
    EXPECT_EQ(nWithoutPointer.load(), 0) << "of " << nSteps.load() << " statement steps";
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(RootLabel(1), "개인주소록 (1)");
}

TEST_F(MainWindowRoadsTest, ThePointerRestingOnTheGripShowsTheSizingCursor)
{
    ShowAndRaise(m_dlg.get());
    const wxSize size = m_dlg->GetClientSize();
    const auto moveTo = [&](wxPoint pt) {
        m_dlg->WarpPointer(pt.x, pt.y);
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetPosition(pt);
        motion.SetEventObject(m_dlg.get());
        m_dlg->ProcessWindowEvent(motion);
    };
    moveTo(wxPoint(size.x - 8, size.y - 8));
    EXPECT_TRUE(PumpUntil([&] { return m_dlg->GetCursor().IsOk(); }, 5s));
    moveTo(wxPoint(size.x / 2, size.y / 2));
    EXPECT_FALSE(m_dlg->GetCursor().IsOk());
}

TEST_F(MainWindowRoadsTest, ATeamChangeDownloadsTheNewTeamsSharedBookShowingItsProgress)
{
    AdminOk("seed-addresses", {{"count", 25}});
    ASSERT_EQ(RootLabel(2), "공유주소록 (0)");
    MessageBoxAnswerer answerer;
    m_dlg->PostMessage(UM_USERTEAM_CHANGED, 0, 0);
    // The main window's progress window shows while the book comes, and is
    // gone once the tree stands.
    const auto progress = [] {
        for (wxWindow *window : wxTopLevelWindows)
            if (auto *dlg = dynamic_cast<CProgressDlg *>(window); dlg && dlg->IsShown())
                return dlg;
        return static_cast<CProgressDlg *>(nullptr);
    };
    std::set<std::string> texts;
    EXPECT_TRUE(PumpUntil(
        [&] {
            if (const CProgressDlg *dlg = progress())
                texts.insert(dlg->Text());
            return RootLabel(2) == "공유주소록 (25)";
        },
        30s))
        << RootLabel(2);
    EXPECT_FALSE(texts.empty()) << "the progress window did not show";
    for (const std::string &text : texts)
        EXPECT_TRUE(text == "서버로부터 데이터 불러오는 중 ..." || text == "처리 중입니다. 기다려 주십시오.") << text;
    EXPECT_TRUE(PumpUntil([&] { return progress() == nullptr; }, 5s));
    Shot(*m_dlg, "main_roads_team_book");
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_NE(answerer.boxes[0].find("'공유주소록 다시 내려받기'를 진행함"), std::string::npos);
}

// The service moved the user to another department while the program was
// away: the control's data file takes the change at the login, and the
// program tells the user and downloads the new team's shared book.
class TeamMovedTest : public MainWindowRoadsTest {
protected:
    void BeforeStart() override
    {
        MainWindowRoadsTest::BeforeStart();
        const fs::path control = m_folder.Path() / "Velmora";
        fs::create_directories(control);
        fs::copy_file(HALVICK_PELTA_A, control / "Pelta_A.dat");
        CQDBManager db;
        std::string error;
        ASSERT_TRUE(db.OpenDB(ProgramFolder(), "Halvick.dat", error)) << error;
        ASSERT_EQ(db.SysConfig_SetInt64(hvsim::kDemoUser, "USER", "TEAM_CODE", 1001), 0);
        ASSERT_EQ(db.SysConfig_Set(hvsim::kDemoUser, "USER", "TEAM_NAME", "영업1팀"), 0);
        Json::Value team = hvsim_test::UserBody(hvsim::kDemoUser, {{"code", 1002}, {"name", "영업2팀"}});
        ASSERT_EQ(m_admin.Admin("set-team", team).status, 200);
        Json::Value seed = hvsim_test::UserBody(hvsim::kDemoUser, {{"count", 7}});
        ASSERT_EQ(m_admin.Admin("seed-addresses", seed).status, 200);
    }
    // Answers the team-change box as soon as it shows, whenever that is.
    MessageBoxAnswerer m_answerer;
};

TEST_F(TeamMovedTest, TheNextLoginTellsTheUserAndDownloadsTheNewTeamsBook)
{
    EXPECT_TRUE(PumpUntil([&] { return RootLabel(2) == "공유주소록 (7)"; }, 30s)) << RootLabel(2);
    ASSERT_FALSE(m_answerer.boxes.empty());
    EXPECT_NE(m_answerer.boxes[0].find("'영업2팀'(부서코드 1002)"), std::string::npos) << m_answerer.boxes[0];
    int64_t stored = 0;
    EXPECT_EQ(m_dlg->GetDB().SysConfig_GetInt64(hvsim::kDemoUser, "USER", "TEAM_CODE", &stored), 0);
    EXPECT_EQ(stored, 1002);
}

TEST_F(MainWindowRoadsTest, ADeletedEntryLeavesTheComposePanelsRecipients)
{
    const CAddressTbData entry = AddPersonalEntry("지울 연락처", "01077770000");
    ASSERT_GT(entry.m_llArNo, 0);

    CAddressbookTree_Item_Data item;
    item.m_nAgType = 1;
    item.m_nItemKind = 2;
    item.m_llItemNo = entry.m_llArNo;
    item.m_llItemParentNo = entry.m_llAgNo;
    item.m_strItemName = entry.m_strArName;
    item.m_nPhonePriority = 1;
    item.m_strMobilePhone = entry.m_strMobilePhone;
    CSmsDeviceDlg *panel = SmsDeviceOf(*m_dlg);
    ASSERT_NE(panel, nullptr);
    panel->ClearRecipients();
    panel->AddRecipient(item, true);
    panel->AddRecipient(MakeNumberRecipient("남을 번호", "01011110000"), true);
    ASSERT_EQ(panel->Recipients().Count(), 2);

    int nResult = 0;
    bool bCancelled = false;
    ASSERT_EQ(m_dlg->GetService().Addressbook().Tellane_DelAddressData_Bulk({&item}, &nResult, &bCancelled), 0);
    EXPECT_EQ(panel->Recipients().Numbers(), std::vector<std::string>{"01011110000"});
}

} // namespace

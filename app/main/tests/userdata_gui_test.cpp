// The main window's user-data operations against the simulator's data
// server: a backup that reaches it once, its download, the call-setting data
// and the my-info options.
#include "AddressbookImportRoad.h"
#include "CAddressbookMngDlg.h"
#include "CAddressbookTree.h"
#include "CDecryptedBackupFolder.h"
#include "CHalvickDlg.h"
#include "CMainAreaDlg.h"
#include "CProgramUserOptDlg.h"
#include "IAddressbookPageHost.h"
#include "MemoServiceRequests.h"
#include "MainAreaTabs.h"
#include "ModalWindows.h"
#include "UserDataFolder.h"
#include "addressbook_menu_rules.h"
#include "backup_switch_mark.h"
#include "cp949.h"
#include "main_window_fixture.h"
#include "message_box_answerer.h"
#include "popup_menu_probe.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace main_window_test;
using namespace popup_menu_probe;

class UserDataWindowTest : public MainWindowAutoLoginTest {
protected:
    void SetUp() override
    {
        MainWindowAutoLoginTest::SetUp();
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
    }
    Json::Value StoredFiles() { return m_admin.Admin("userdata-files").body["files"]; }
    bool Stored(const std::string &suffix)
    {
        for (const Json::Value &file : StoredFiles())
            if (file["name"].asString().ends_with(suffix))
                return true;
        return false;
    }
};

TEST_F(UserDataWindowTest, ABackupReachesTheServerOnceAndComesBack)
{
    m_dlg->UserOptions().m_nUseUserDataBackup = 1;
    CTodoMemoTbData memo;
    memo.m_strUserID = hvsim::kDemoUser;
    memo.m_strTodoMemo = "백업할 할일";
    ASSERT_EQ(m_dlg->GetDB().TodoMemo_Add(&memo), 0);

    EXPECT_EQ(m_dlg->UserDataServer_BackupProcess(false, false, false), 0);
    EXPECT_TRUE(Stored("_TodoMemo.dat"));
    // The empty book and call memos were never backed up from here.
    EXPECT_FALSE(Stored("_PriAddress.dat"));
    EXPECT_EQ(m_dlg->UserDataServer_BackupProcess(false, false, false), 11);

    CDecryptedBackupFolder scratch(std::filesystem::temp_directory_path().string());
    std::string path;
    int detail = 0;
    ASSERT_EQ(m_dlg->UserDataServer_DownloadFile("TodoMemo", scratch, path, detail), 0) << detail;
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(Utf8ToCp949("백업할 할일")), std::string::npos);

    Json::Value fault(Json::objectValue);
    fault["fault"] = "fail";
    m_admin.Admin("userdata-fault", fault);
    CTodoMemoTbData another;
    another.m_strUserID = hvsim::kDemoUser;
    another.m_strTodoMemo = "하나 더";
    ASSERT_EQ(m_dlg->GetDB().TodoMemo_Add(&another), 0);
    EXPECT_EQ(m_dlg->UserDataServer_BackupProcess(false, false, false), -202);
    // The change is still pending: the next run uploads it.
    EXPECT_EQ(m_dlg->UserDataServer_BackupProcess(false, false, false), 0);
}

// A PC whose to-do table is empty and whose first-use check has not run takes
// the server's copy back at the check, through the main window's restore.
TEST_F(UserDataWindowTest, AnEmptyTableTakesTheBackedUpCopyBackAtTheFirstUseCheck)
{
    m_dlg->UserOptions().m_nUseUserDataBackup = 1;
    CTodoMemoTbData memo;
    memo.m_strUserID = hvsim::kDemoUser;
    memo.m_strTodoMemo = "돌아올 할일";
    ASSERT_EQ(m_dlg->GetDB().TodoMemo_Add(&memo), 0);
    ASSERT_EQ(m_dlg->UserDataServer_BackupProcess(false, false, false), 0);
    ASSERT_TRUE(Stored("_TodoMemo.dat"));

    // Another PC: the table empty, the kind never checked there.
    CTodoMemoTbDataList local;
    ASSERT_EQ(m_dlg->GetDB().TodoMemo_GetList(local), 0);
    for (const auto &row : local.m_listData)
        ASSERT_EQ(m_dlg->GetDB().TodoMemo_Del(row->m_nTodoMemoNo), 0);
    m_dlg->GetDB().SysConfig_DelByPrefix(hvsim::kDemoUser, "USERDATA", "SyncCheck_");
    m_dlg->UserDataServer_SyncCheck();

    CTodoMemoTbDataList restored;
    ASSERT_EQ(m_dlg->GetDB().TodoMemo_GetList(restored), 0);
    ASSERT_EQ(restored.m_listData.size(), 1u);
    EXPECT_EQ(restored.m_listData.front()->m_strTodoMemo, "돌아올 할일");
    std::string mark;
    EXPECT_EQ(m_dlg->GetDB().SysConfig_Get(hvsim::kDemoUser, "USERDATA", "SyncCheck_TodoMemo", mark), 0);
    EXPECT_EQ(mark, "1");
}

// Personal call memos of both kinds, a memo of a call and a memo of no call
// in turn, backed up by one PC and restored at the first check of another
// whose table is empty: every memo comes back as it was, none lost.
class MemoRoundTripTest : public UserDataWindowTest {
protected:
    void BeforeStart() override
    {
        UserDataWindowTest::BeforeStart();
        ASSERT_EQ(m_admin.Admin("seed-history", hvsim_test::UserBody(hvsim::kDemoUser, {{"calls", 3}, {"messages", 0}}))
                      .status,
                  200);
    }
    // Every personal memo as its fields, in the order of their texts.
    std::vector<std::string> PrivateMemos()
    {
        std::vector<std::string> rows;
        CppSQLite3Query q;
        EXPECT_TRUE(m_dlg->GetDB().ExecSelect(q,
                                              "SELECT szMemo, szMemoTitle, szPeerPhone, szCallTitle, nCallLogNo, "
                                              "dtInsTime FROM CallMemo WHERE szUserID = ? AND nMemoType = 1 ORDER BY 1",
                                              {std::string(hvsim::kDemoUser)}));
        for (; !q.eof(); q.nextRow()) {
            std::string row;
            for (int i = 0; i < 6; ++i)
                row += std::string(q.getStringField(i, "<null>")) + " | ";
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(MemoRoundTripTest, MemosOfBothKindsComeBackWhole)
{
    ASSERT_TRUE(PumpUntil(
        [&] {
            int nCalls = 0;
            return m_dlg->GetDB().CallLog_GetCount(nCalls) == DBRET_OK && nCalls >= 3;
        },
        30s));
    m_dlg->UserOptions().m_nUseUserDataBackup = 1;
    std::vector<int64_t> calls;
    {
        CppSQLite3Query q;
        ASSERT_TRUE(m_dlg->GetDB().ExecSelect(
            q, "SELECT nCallLogNo FROM CallLog WHERE szUserID = ? ORDER BY nCallLogNo LIMIT 3",
            {std::string(hvsim::kDemoUser)}));
        for (; !q.eof(); q.nextRow())
            calls.push_back(q.getInt64Field(0));
    }
    ASSERT_EQ(calls.size(), 3u);
    CMemoServiceRequests requests(m_dlg->GetService().CallLog());
    for (int i = 0; i < 3; ++i) {
        // A memo of a call, written in the call's memo editor.
        int64_t llNo = 0;
        int nDetail = 0;
        ASSERT_EQ(requests.NewCallMemo(1, calls[i], "통화 메모 " + std::to_string(i), "통화 내용 " + std::to_string(i),
                                       &llNo, &nDetail),
                  0)
            << nDetail;
        ASSERT_EQ(m_dlg->GetDB().CallMemo_Mod_InsTime(llNo, "2026-03-0" + std::to_string(2 * i + 1) + " 09:00:00"),
                  DBRET_OK);
        // A memo of no call, as an import of a memo file stores it.
        ASSERT_EQ(m_dlg->GetDB().CallMemo_GetNewCallMemoNo(llNo), DBRET_OK);
        CCallMemoTbData memo;
        memo.m_nMemoType = 1;
        memo.m_llCallMemoNo = llNo;
        memo.m_strPeerPhone = "0311112222";
        memo.m_strMemoTitle = "메모 " + std::to_string(i);
        memo.m_strMemo = "내용 " + std::to_string(i);
        memo.m_strInsTime = memo.m_strModTime = "2026-03-0" + std::to_string(2 * i + 2) + " 09:00:00";
        requests.SyncAddPrivateMemo(memo);
    }
    const std::vector<std::string> onA = PrivateMemos();
    ASSERT_EQ(onA.size(), 6u);
    ASSERT_EQ(m_dlg->UserDataServer_BackupProcess(false, false, false), 0);
    ASSERT_TRUE(Stored("_PriCallMemo.dat"));

    // Another PC: no memo, the kind never checked there.
    ASSERT_EQ(m_dlg->GetDB().CallMemo_DelAll(1), DBRET_OK);
    ASSERT_TRUE(m_dlg->GetDB().ExecQuery("UPDATE CallLog SET nCallMemoNo = 0 WHERE szUserID = ?",
                                         {std::string(hvsim::kDemoUser)}));
    m_dlg->GetDB().SysConfig_DelByPrefix(hvsim::kDemoUser, "USERDATA", "SyncCheck_");
    m_dlg->UserDataServer_SyncCheck();

    EXPECT_EQ(PrivateMemos(), onA);
    std::string mark;
    EXPECT_EQ(m_dlg->GetDB().SysConfig_Get(hvsim::kDemoUser, "USERDATA", "SyncCheck_PriCallMemo", mark), 0);
    EXPECT_EQ(mark, "1");
}

// What a run ended in the middle of 옵션 → 데이터 저장 left: the folder of
// its backup's files, a copy of the data file not yet whole, and the
// switch-on that saved nothing.
class EndedRunLeftoversTest : public MainWindowAutoLoginTest {
protected:
    void BeforeStart() override
    {
        MainWindowAutoLoginTest::BeforeStart();
        // A process of the user that is gone.
        const pid_t gone = ::fork();
        ASSERT_GE(gone, 0);
        if (gone == 0)
            ::_exit(0);
        ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
        m_workFolder = std::filesystem::path(CDecryptedBackupFolder::DefaultBase()) /
                       ("udbf-" + std::to_string(gone) + "-a1B2c3");
        std::filesystem::create_directories(m_workFolder);
        std::ofstream(m_workFolder / "Xq3Zr8Lm.csv.dat");
        const std::filesystem::path backups = BackupFolderOf(DefaultUserDataHome());
        std::filesystem::create_directories(backups);
        for (const char *name : {"Halvick.dat.tmp.Q1w2E3", "Halvick.dat.tmp.Q1w2E3-journal"}) {
            m_copies.push_back(backups / name);
            std::ofstream(m_copies.back()) << "part of a copy";
        }
        // The switch-on's mark, which that run never took away.
        CQDBManager db;
        std::string error;
        ASSERT_TRUE(db.OpenDB(ProgramFolder(), "Halvick.dat", error)) << error;
        db.SetUserID(hvsim::kDemoUser);
        alignas(CBackupSwitchOnMark) static unsigned char neverEnded[sizeof(CBackupSwitchOnMark)];
        new (neverEnded) CBackupSwitchOnMark(db);
    }
    std::filesystem::path m_workFolder;
    std::vector<std::filesystem::path> m_copies;
};

TEST_F(EndedRunLeftoversTest, TheNextStartClearsTheFilesAndTheLoginSaysTheOptionWasNotSet)
{
    EXPECT_FALSE(std::filesystem::exists(m_workFolder));
    for (const std::filesystem::path &copy : m_copies)
        EXPECT_FALSE(std::filesystem::exists(copy)) << copy;

    MessageBoxAnswerer answerer(MessageBoxAnswerer::Answer::Click);
    answerer.onBox = ShotOfBoxOver(*m_dlg, TestOutputFolder() + "/switch_on_cut_short_at_login.png");
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && !answerer.boxes.empty() && !InsideNestedLoop(); }, 40s));
    EXPECT_EQ(answerer.boxes,
              std::vector<std::string>{"데이터파일 백업에 실패하여 \"데이터 자동 저장\" 옵션을 지정할 수 없습니다."});
    EXPECT_EQ(m_dlg->UserOptions().m_nUseUserDataBackup, 0);
    // Said once: the next check says nothing.
    m_dlg->UserDataServer_SyncCheck();
    EXPECT_EQ(answerer.boxes.size(), 1u);
}

TEST_F(UserDataWindowTest, CallSettingsAndMyInfoTravelThroughTheServer)
{
    CUserCallSettingData &data = m_dlg->UserCallSettingData();
    data.m_strMyLmsMsgs[1] = "부재중입니다";
    data.m_strCallTransNos[0] = "0212345678";
    m_dlg->UserDataServer_Upload_UserCallSettingData();
    EXPECT_TRUE(Stored("_CallSetting.dat"));

    // Another PC: nothing local, nothing read yet this login.
    data = CUserCallSettingData{};
    m_dlg->GetDB().SysConfig_DelByPrefix(hvsim::kDemoUser, "USERDATA", "My");
    m_dlg->UserDataServer_Download_UserCallSettingData();
    EXPECT_TRUE(data.m_bDownloadedFromServer);
    EXPECT_EQ(data.m_strMyLmsMsgs[1], "부재중입니다");
    EXPECT_EQ(m_dlg->CallSettingNumbers().At(0), "0212345678");

    CProgramUserOptData options;
    options.m_nCidPopupTime = 10;
    ASSERT_EQ(m_dlg->UserDataServer_Upload_UserMyInfo(&options, 0), 0);
    std::string reply;
    ASSERT_EQ(m_dlg->UserDataServer_Request_UserMyInfo(reply), 0);
    m_dlg->UserDataServer_Response_UserMyInfo(reply);
    EXPECT_EQ(m_dlg->UserOptions().m_nCidPopupTime, 10);
}

constexpr char kSavedText[] =
    "서버에 저장하였습니다.\n(저장된 데이터는 '가져오기'를 이용하여 다시 불러올 수 있습니다)";
constexpr char kConsentQuestion[] =
    "서버에 '데이터 자동 저장' 동의한 경우에만 이 메뉴를 사용할 수 있습니다.\n'데이터 자동 저장' 동의는 '옵션' 메뉴에서 "
    "설정할 수 있습니다.\n\n'데이터 자동 저장' 동의를 설정하겠습니까?";
constexpr char kServiceBusyText[] = "현재, 서비스 사용량 증가로 이 메뉴를 잠시 사용할 수 없습니다.\n사용을 원하시면 "
                                    "잠시 후에 다시 로그인하여 사용하십시오.\n불편을 드려 죄송합니다.";
constexpr char kNoChangeText[] = "데이터 변경이 없거나 이미 서버에 저장된 상태입니다.";

// The address-book view's "개인주소록, 개인통화메모, TODO메모 데이터를 서버에
// 저장하기" as the user chooses it: a right click on the personal book's root
// and a click on the entry, through the display server. The agreement to the
// automatic backup is the data server's, read at the login.
class BackupNowTest : public UserDataWindowTest {
protected:
    virtual int Agreement() const { return 1; }
    void BeforeStart() override
    {
        UserDataWindowTest::BeforeStart();
        const Json::Value body =
            hvsim_test::UserBody(hvsim::kDemoUser, {{"name", "useUserDataBackup"}, {"value", Agreement()}});
        ASSERT_EQ(m_admin.Admin("userdata-myinfo", body).status, 200);
    }
    void SetUp() override
    {
        UserDataWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // The login has read the agreement and run its first-use check.
        ASSERT_TRUE(PumpUntil(
            [&] {
                return m_dlg->UserOptions().m_nUseUserDataBackup == Agreement() &&
                       LogText().find("CHalvickDlg::UserDataServer_SyncCheck() UseUserDataBackup=") !=
                           std::string::npos;
            },
            30s));
        m_dlg->MainArea()->ShowTab(MAINTAB_ADDRESSBOOK);
        m_page = m_dlg->AddressbookPage();
        ASSERT_NE(m_page, nullptr);
        ShowAndRaise(m_dlg.get());
    }

    size_t BackupsRun() { return LogCount("CHalvickDlg::UserDataServer_BackupProcess() nRet="); }

    // Chooses the command and answers every box it shows with a click on
    // `answer`; each box is left as a picture "<shot>_<n>.png" over the main
    // window. Returns the texts of the boxes.
    std::vector<std::string> SaveToServer(int answer, const std::string &shot)
    {
        CAddressbookTree &tree = m_page->Tree();
        const AbTreeNode *root = tree.Model().Root(1);
        EXPECT_NE(root, nullptr);
        if (!root)
            return {};
        const wxRect label = tree.TextRect(root);
        EXPECT_FALSE(label.IsEmpty());
        const wxPoint at = tree.ClientToScreen(wxPoint(label.x + label.width / 2, label.y + label.height / 2));

        MessageBoxAnswerer answerer(MessageBoxAnswerer::Answer::Click, answer);
        int nBox = 0;
        answerer.onBox = [&](CMessageBox &box) {
            PumpUntil([&] { return box.IsShownOnScreen(); });
            // The menu's going and the box's first paint reach the screen
            // before it is read; the box in front of what the main window's
            // own work may have raised over it (no window manager keeps it
            // there on the test display).
            box.Raise();
            SyncWithDisplay();
            wxYield();
            box.Refresh();
            box.Update();
            SyncWithDisplay();
            SaveWindowScreenshot(m_dlg->GetScreenRect().Union(box.GetScreenRect()),
                                 TestOutputFolder() + "/" + shot + "_" + std::to_string(++nBox) + ".png");
        };
        const size_t nBefore = BackupsRun();
        const MenuChoice choice = RightClickMenu(at, EntryWithId(AbCmd::kBackupNow));
        // The backup has run and the command has come to its end: no menu
        // and no box left open.
        EXPECT_TRUE(PumpUntil([&] { return choice.bChosen && BackupsRun() > nBefore && !InsideNestedLoop(); }, 40s))
            << choice.stage << ", menu open " << (OpenPopupMenu() != nullptr) << ", backups run "
            << BackupsRun() - nBefore;
        return answerer.boxes;
    }

    CAddressbookMngDlg *m_page = nullptr;
};

TEST_F(BackupNowTest, EachOutcomeOfTheBackupHasItsBox)
{
    const auto addTodo = [&](const char *text) {
        CTodoMemoTbData memo;
        memo.m_strUserID = hvsim::kDemoUser;
        memo.m_strTodoMemo = text;
        ASSERT_EQ(m_dlg->GetDB().TodoMemo_Add(&memo), 0);
    };
    struct Case {
        const char *name;
        std::function<void()> before;
        std::vector<std::string> boxes; // the texts, or how they begin
    };
    const Case cases[] = {
        {"changed data", [&] { addTodo("서버에 저장할 할일"); }, {kSavedText}},
        {"nothing changed since", [] {}, {kNoChangeText}},
        // A failure shows the backup's own box and nothing after it.
        {"upload fails",
         [&] {
             addTodo("올라가지 못할 할일");
             Json::Value fault(Json::objectValue);
             fault["fault"] = "fail";
             m_admin.Admin("userdata-fault", fault);
         },
         {"서버백업 실패했습니다.\n(백업파일 업로드 실패)\n에러번호=-711, "}},
        {"backup service off", [&] { m_dlg->SetUserDataServer_BackupServiceEnabled(false); }, {kServiceBusyText}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        const std::vector<std::string> boxes = SaveToServer(wxID_OK, "backup_now_" + std::to_string(++n));
        ASSERT_EQ(boxes.size(), c.boxes.size());
        for (size_t i = 0; i < boxes.size(); ++i)
            EXPECT_EQ(boxes[i].rfind(c.boxes[i], 0), 0u) << boxes[i];
        if (n == 1) {
            EXPECT_TRUE(Stored("_TodoMemo.dat"));
        }
    }
    EXPECT_EQ(m_dlg->ProgramUserOptWindow(), nullptr);
}

// Without the agreement the command asks for it: 아니오 leaves it there, 예
// opens the options on their data-backup tab.
class BackupNowNotAgreedTest : public BackupNowTest {
protected:
    int Agreement() const override { return 0; }
};

TEST_F(BackupNowNotAgreedTest, TheQuestionOpensTheOptionsDataTabOnYes)
{
    EXPECT_EQ(SaveToServer(wxID_NO, "backup_now_not_agreed_no"), std::vector<std::string>{kConsentQuestion});
    EXPECT_TRUE(m_dlg->ProgramUserOptWindow() == nullptr || !m_dlg->ProgramUserOptWindow()->IsShown());

    EXPECT_EQ(SaveToServer(wxID_YES, "backup_now_not_agreed_yes"), std::vector<std::string>{kConsentQuestion});
    CProgramUserOptDlg *options = m_dlg->ProgramUserOptWindow();
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return options->IsShownOnScreen(); }));
    EXPECT_EQ(options->CurrentTab(), 2);
    EXPECT_TRUE(options->FindWindow(CProgramUserOptDlg::IDC_BACKUP_ON)->IsShown());
    Shot(*options, "backup_now_options_data_tab");
    // Nothing went to the data server.
    EXPECT_FALSE(Stored("_TodoMemo.dat"));
    EXPECT_FALSE(Stored("_PriAddress.dat"));
}

// The personal book's copy downloaded from the data server is read by the
// import road and then deleted, even when it held nothing to import; with
// "[UDBF_LOG]" on the program's command line it stays for the diagnosis.
class DownloadedBookTest : public UserDataWindowTest, public ::testing::WithParamInterface<bool> {
protected:
    void AdjustStartValues(HalvickStartValues &values) override
    {
        values.tokens.bKeepUserDataFiles = GetParam();
    }
};

TEST_P(DownloadedBookTest, IsKeptOnlyWhenTheCommandLineAsks)
{
    CAddressbookMngDlg *page = m_dlg->AddressbookPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Host().KeepsUserDataFiles(), GetParam());
    CDecryptedBackupFolder scratch(ProgramFolder());
    ASSERT_TRUE(scratch.Ok());
    // A backup of a book without entries: its names line alone.
    const std::string path = scratch.NewFile(".csv");
    ASSERT_FALSE(path.empty());
    std::ofstream(path, std::ios::binary) << Utf8ToCp949("성명,그룹,휴대폰\r\n");

    MessageBoxAnswerer answer;
    Addressbook_Import(page, page->Host(), path, true, {});
    EXPECT_EQ(answer.boxes, std::vector<std::string>{"불러올 주소록 데이터가 없습니다."});
    EXPECT_EQ(std::filesystem::exists(path), GetParam());
}

INSTANTIATE_TEST_SUITE_P(CommandLine, DownloadedBookTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "WithUdbfLog" : "Plain");
                         });

} // namespace

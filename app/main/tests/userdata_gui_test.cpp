// The main window's user-data operations against the simulator's data
// server: a backup that reaches it once, its download, the call-setting data
// and the my-info options.
#include "CDecryptedBackupFolder.h"
#include "CHalvickDlg.h"
#include "cp949.h"
#include "main_window_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace main_window_test;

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

} // namespace

// The client against the simulator's data server over real HTTP.
#include "CCurlUserDataTransport.h"
#include "CDecryptedBackupFolder.h"
#include "CUserDataServerManager.h"
#include "CalderSettings.h"
#include "CurlLibrary.h"
#include "SimTestServer.h"
#include "UserDataDownload.h"
#include "daily_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using namespace hvsim_test;

constexpr int64_t kDemoSeq = 4294977297LL;

std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class UserDataAgainstSim : public ::testing::Test {
protected:
    UserDataClientSettings Settings() const
    {
        return {false, false, m_folder.Path().string(), std::string(kDefaultCipherIdentifier)};
    }
    std::string File(const std::string &name, const std::string &bytes) const
    {
        const std::string path = (m_folder.Path() / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    void Fault(const char *fault)
    {
        Json::Value body(Json::objectValue);
        body["fault"] = fault;
        ASSERT_EQ(m_admin.Admin("userdata-fault", body).status, 200);
    }

    TempFolder m_folder;
    SimTestServer m_server{m_folder.Path()};
    SimClient m_admin{m_server.Port(), kClientA};
    CCurlUserDataTransport m_transport{"http://127.0.0.1:" + std::to_string(m_server.Port())};
    CDailyLog m_log{"", "UserDataTest"};
};

TEST_F(UserDataAgainstSim, BackupAndDownloadRoundTrip)
{
    CUserDataServerManager manager(m_transport, Settings(), m_log);
    int detail = 0;
    ASSERT_EQ(manager.Init(kDemoSeq, "demo01", detail), 0);
    const std::string address(10000, 'a');
    const std::string todo = "할일,1\r\n";
    ASSERT_EQ(manager.Backup_toServer(File("a.csv", address), "", File("t.csv", todo), detail), 0) << detail;

    CDecryptedBackupFolder scratch(m_folder.Path().string());
    struct Case {
        const char *kind;
        int result;
        std::string content;
    } cases[] = {{"PriAddress", 0, address}, {"TodoMemo", 0, todo}, {"PriCallMemo", -802, ""}};
    for (const Case &c : cases) {
        std::string path;
        EXPECT_EQ(DownloadUserDataKind(m_transport, Settings(), m_log, kDemoSeq, "demo01", c.kind, scratch, path,
                                       detail),
                  c.result)
            << c.kind;
        if (c.result == 0)
            EXPECT_EQ(ReadAll(path), c.content) << c.kind;
        else
            EXPECT_EQ(detail, -403) << c.kind; // nothing stored: an empty answer
    }
}

TEST_F(UserDataAgainstSim, FailuresOfTheServerAreReported)
{
    CUserDataServerManager manager(m_transport, Settings(), m_log);
    int detail = 0;
    ASSERT_EQ(manager.Init(kDemoSeq, "demo01", detail), 0);
    const std::string plain = File("p", "data");
    Fault("fail");
    EXPECT_EQ(manager.FileUpload("CallSetting", plain), -592);
    Fault("malformed");
    EXPECT_EQ(manager.FileUpload("CallSetting", plain), -592);
    EXPECT_EQ(manager.FileUpload("CallSetting", plain), 0);

    CUserCallSettingData data;
    data.m_strMyLmsMsgs[2] = "저장된 문자";
    ASSERT_EQ(manager.Save_UserCallSettingData_toServer(data, detail), 0);
    Fault("malformed");
    CUserCallSettingData read;
    EXPECT_EQ(manager.Open_UserCallSettingData_fromServer(read, detail), -802);
    EXPECT_EQ(detail, -404);
    ASSERT_EQ(manager.Open_UserCallSettingData_fromServer(read, detail), 0);
    EXPECT_EQ(read.m_strMyLmsMsgs[2], "저장된 문자");

    // Nobody listens: the transfer itself fails.
    CCurlUserDataTransport nowhere("http://127.0.0.1:1");
    CUserDataServerManager offline(nowhere, Settings(), m_log);
    ASSERT_EQ(offline.Init(kDemoSeq, "demo01", detail), 0);
    EXPECT_EQ(offline.FileUpload("CallSetting", plain), -591);
    EXPECT_EQ(offline.Getdown_fromServer("TodoMemo", File("x", ""), detail), -801);
    EXPECT_EQ(detail, -691);
}

// An operation's transport opens libcurl for its transfers, and the library
// leaves once the transport is gone; opened again, it carries a backup and
// its download whole, as the first time.
TEST(UserDataTransport, EachOperationOpensLibcurlAndLeavesItClosed)
{
    TempFolder folder;
    SimTestServer server{folder.Path()};
    CDailyLog log{"", "UserDataTest"};
    const UserDataClientSettings settings{false, false, folder.Path().string(), std::string(kDefaultCipherIdentifier)};
    ASSERT_FALSE(IsCurlLoaded()) << "nothing in this program links libcurl or holds it between tests";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const std::string todo = "할일 " + std::to_string(round) + ",1\r\n";
        const std::string todoPath = (folder.Path() / "t.csv").string();
        const std::string addressPath = (folder.Path() / "a.csv").string();
        std::ofstream(todoPath, std::ios::binary) << todo;
        std::ofstream(addressPath, std::ios::binary) << std::string(1000, 'a');
        {
            CCurlUserDataTransport transport("http://127.0.0.1:" + std::to_string(server.Port()));
            CUserDataServerManager manager(transport, settings, log);
            int detail = 0;
            ASSERT_EQ(manager.Init(kDemoSeq, "demo01", detail), 0);
            ASSERT_EQ(manager.Backup_toServer(addressPath, "", todoPath, detail), 0) << detail;
            EXPECT_TRUE(IsCurlLoaded());
            CDecryptedBackupFolder scratch(folder.Path().string());
            std::string path;
            ASSERT_EQ(DownloadUserDataKind(transport, settings, log, kDemoSeq, "demo01", "TodoMemo", scratch, path,
                                           detail),
                      0)
                << detail;
            EXPECT_EQ(ReadAll(path), todo);
        }
        EXPECT_FALSE(IsCurlLoaded());
    }
}

} // namespace

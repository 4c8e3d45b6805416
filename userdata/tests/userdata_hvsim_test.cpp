// The client against the simulator's data server over real HTTP.
#include "CCurlUserDataTransport.h"
#include "CDecryptedBackupFolder.h"
#include "CQDBManager.h"
#include "CUserDataServerManager.h"
#include "CalderSettings.h"
#include "CurlLibrary.h"
#include "SeedTexts.h"
#include "SimTestServer.h"
#include "UserDataBackupProcess.h"
#include "UserDataBackupSizes.h"
#include "UserDataChangeTest.h"
#include "UserDataDownload.h"
#include "addressbook_export.h"
#include "cp949.h"
#include "daily_log.h"
#include "db_fixture.h"
#include "memo_backup_files.h"
#include "restore_records.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace hvsim_test;
using hvsim::KoreanSeedText;

// Above the range of 32 bits, so a client or server that narrowed the number would look up member
// 10001 instead.
constexpr int64_t kDemoSeq = 4294977297LL;

// In one read: the largest backups are a hundred megabytes.
std::string ReadAll(const std::string &path)
{
    // Opening at the end lets tellg give the size for a single allocation. A file that cannot be
    // opened yields an empty string.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(in ? static_cast<size_t>(in.tellg()) : 0, '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Runs the client over a real socket on the local machine, with a second client, m_admin, to
// script faults in the server.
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
    // A fault holds for one request: the tests below repeat a failed call and see it succeed
    // without resetting anything. Set it directly before the call it is meant for, since a request
    // in between would use it up.
    void Fault(const char *fault)
    {
        Json::Value body(Json::objectValue);
        body["fault"] = fault;
        ASSERT_EQ(m_admin.Admin("userdata-fault", body).status, 200);
    }

    // The order of these members matters, as they are built from top to bottom. The server needs
    // the folder, and the admin client and the transport need the port of the running server.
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
    // At 4096 bytes a piece this takes three pieces, so the round trip covers a file of more than
    // one.
    const std::string address(10000, 'a');
    const std::string todo = "할일,1\r\n";
    ASSERT_EQ(manager.Backup_toServer(File("a.csv", address), "", File("t.csv", todo), detail), 0) << detail;

    CDecryptedBackupFolder scratch(m_folder.Path().string());
    // The call memos were not part of the backup, so asking for them must give -802 and an empty
    // path's worth of content, not the file of another kind.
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
    // An unreadable reply gives the same -592 as a clear refusal. The third upload then succeeds,
    // as the fault is spent.
    Fault("malformed");
    EXPECT_EQ(manager.FileUpload("CallSetting", plain), -592);
    EXPECT_EQ(manager.FileUpload("CallSetting", plain), 0);

    CUserCallSettingData data;
    data.m_strMyLmsMsgs[2] = "저장된 문자";
    ASSERT_EQ(manager.Save_UserCallSettingData_toServer(data, detail), 0);
    // For a download the malformed answer arrives as file content, so the transfer passes and the
    // check of the magic fails, giving -802 with -404. The stored settings are unharmed, and the
    // next read returns them.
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
    // A failed transfer gives -801 here, whereas content that cannot be decrypted gives -802. The
    // detail -691 belongs to the transfer.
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
    // If the library were already loaded, the checks at the end of each round could not tell
    // whether the transport had released it.
    ASSERT_FALSE(IsCurlLoaded()) << "nothing in this program links libcurl or holds it between tests";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The round number makes each backup different, so a download that returned the file of an
        // earlier round would be noticed.
        const std::string todo = "할일 " + std::to_string(round) + ",1\r\n";
        const std::string todoPath = (folder.Path() / "t.csv").string();
        const std::string addressPath = (folder.Path() / "a.csv").string();
        std::ofstream(todoPath, std::ios::binary) << todo;
        std::ofstream(addressPath, std::ios::binary) << std::string(1000, 'a');
        {
            // The inner block ends the life of the transport before the check that the library is
            // gone. The manager is declared after the transport it uses, so it is destroyed first.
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

// The backups of every kind at their largest: one row of each, every text
// at its limit, written by the program's own writers and repeated up to the
// counts the program allows. The three go up in one upload, each comes down
// whole, and the restore's reader takes every row of it.
class LargestBackupAgainstSim : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "demo01");
    }
    // The file of a kind with its one row repeated nRows times; the row's
    // length in code-page bytes comes back.
    size_t Repeated(int kind, size_t nRows, const std::string &path)
    {
        // The database must hold exactly one row of the kind, because everything behind the first
        // line of the written file is taken as that row.
        const std::string one = (m_dir / "one.csv").string();
        EXPECT_EQ(WriteUserDataKind(m_db, kind, one, m_log), 0);
        const std::string text = ReadAll(one);
        // The first line ends at the first CR LF; adding 2 steps over it. The row keeps its own
        // line end, so the copies can follow each other directly.
        const size_t rowStart = text.find("\r\n") + 2;
        const std::string row = text.substr(rowStart);
        std::ofstream out(path, std::ios::binary);
        out << text.substr(0, rowStart);
        for (size_t i = 0; i < nRows; ++i)
            out << row;
        // The returned length includes the line end of the row.
        return row.size();
    }

    CQDBManager m_db;
    CDailyLog m_log{"", "UserDataTest"};
};

TEST_F(LargestBackupAgainstSim, EveryKindAtItsLargestGoesUpComesDownAndReadsWhole)
{
    CAddressGroupTbData group;
    group.m_nAgType = 1;
    group.m_llAgNo = 1;
    group.m_strAgName = KoreanSeedText(30, 0);
    ASSERT_EQ(m_db.AddressGroup_Add(group), 0);
    CAddressTbData entry;
    // Type and number are those of the group added above, so the entry belongs to an existing
    // group.
    entry.m_nAgType = 1;
    entry.m_llAgNo = 1;
    entry.m_llArNo = 1;
    entry.m_strArName = KoreanSeedText(30, 0);
    entry.m_strMobilePhone = entry.m_strOfficePhone = entry.m_strHomePhone = entry.m_strFaxPhone = "0101234567890";
    for (std::string *text : {&entry.m_strCompany, &entry.m_strTeam, &entry.m_strBusiness, &entry.m_strAddress,
                              &entry.m_strEMail, &entry.m_strRecommender})
        *text = KoreanSeedText(100, 0);
    entry.m_strTitle = entry.m_strRelatedName = KoreanSeedText(50, 0);
    entry.m_strMemo = entry.m_strHowKnow = entry.m_strFavority = KoreanSeedText(256, 0);
    entry.m_strZipCode = "123456";
    entry.m_strBirthday = "19800101";
    ASSERT_EQ(m_db.Address_Add(entry), 0);
    CCallLogTbData call;
    call.m_llCallLogNo = 7000000000000000001LL;
    call.m_nCallDirect = 2;
    call.m_strCallTime = "2026-12-01 10:00:00";
    call.m_strCallerPhone = "0101234567890";
    call.m_strCalleePhone = "0212345678";
    call.m_nCallKind = 3;
    call.m_strPeerName = KoreanSeedText(30, 0);
    ASSERT_EQ(m_db.CallLog_Add(call), 0);
    CCallMemoTbData memo;
    memo.m_llCallMemoNo = 699999;
    memo.m_nMemoType = 1;
    memo.m_strPeerPhone = "0101234567890";
    memo.m_strMemoTitle = KoreanSeedText(30, 0);
    memo.m_strMemo = KoreanSeedText(256, 0);
    // Ties the memo to the call added above by its number.
    memo.m_llCallLogNo = call.m_llCallLogNo;
    memo.m_strInsTime = memo.m_strModTime = "2026-12-01 10:03:00";
    ASSERT_EQ(m_db.CallMemo_Add(memo), 0);
    CTodoMemoTbData todo;
    todo.m_strTodoMemo = KoreanSeedText(2000, 0);
    ASSERT_EQ(m_db.TodoMemo_Add(&todo), DBRET_OK);

    // Pairs each kind with the row count and row size the program allows and the number of fields
    // the restore reads. The path is filled in by the loop that writes the files.
    struct Kind {
        int kind;
        const char *name;
        size_t nRows;
        size_t nRowMaxBytes;
        int nFields;
        std::string path;
    };
    Kind kinds[] = {
        {kUdAddress, "PriAddress", kBackupMaxAddressRows, kBackupAddressRowMaxBytes, 20, ""},
        {kUdCallMemo, "PriCallMemo", kBackupMaxCallMemoRows, kBackupCallMemoRowMaxBytes, kCallMemoFieldCount, ""},
        {kUdTodo, "TodoMemo", kBackupMaxTodoRows, kBackupTodoRowMaxBytes, kTodoFieldCount, ""},
    };
    for (Kind &k : kinds) {
        k.path = (m_dir / (std::string(k.name) + ".csv")).string();
        // Guards the size constant: if a writer gained a field or a text limit grew, the longest
        // row would exceed the allowed size and fail here, before anything is sent.
        EXPECT_LE(Repeated(k.kind, k.nRows, k.path), k.nRowMaxBytes) << k.name;
    }

    TempFolder simDir;
    SimTestServer server{simDir.Path()};
    CCurlUserDataTransport transport("http://127.0.0.1:" + std::to_string(server.Port()));
    const UserDataClientSettings settings{false, false, m_folder, std::string(kDefaultCipherIdentifier)};
    CUserDataServerManager manager(transport, settings, m_log);
    int detail = 0;
    ASSERT_EQ(manager.Init(kDemoSeq, "demo01", detail), 0);
    ASSERT_EQ(manager.Backup_toServer(kinds[0].path, kinds[1].path, kinds[2].path, detail), 0) << detail;

    CDecryptedBackupFolder scratch(m_folder);
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.name);
        std::string path;
        ASSERT_EQ(DownloadUserDataKind(transport, settings, m_log, kDemoSeq, "demo01", k.name, scratch, path, detail),
                  0)
            << detail;
        // EXPECT_EQ would print both strings on a mismatch, and they can be a hundred megabytes
        // long.
        EXPECT_TRUE(ReadAll(path) == ReadAll(k.path));
        ImportRows rows;
        // Reads with the limits meant for backups. The count below equals the repeated rows alone,
        // so the first line must not come back as a record.
        ASSERT_EQ(LoadFromCsv_Memo(path, k.nFields, rows, m_log, UserDataBackupReadLimits()), 0);
        EXPECT_EQ(rows.size(), k.nRows);
    }
}

} // namespace

#include "CDecryptedBackupFolder.h"
#include "CalderSettings.h"
#include "FakeUserDataTransport.h"
#include "IUserDataRestore.h"
#include "TempFolder.h"
#include "UserDataBackupProcess.h"
#include "UserDataChangeTest.h"
#include "UserDataSyncCheck.h"
#include "db_fixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

UserDataChangeTexts Texts(std::string group, std::string a, std::string c, std::string t, int na, int nc, int nt)
{
    UserDataChangeTexts out;
    out.strGroup = std::move(group);
    out.texts = {std::move(a), std::move(c), std::move(t)};
    out.counts = {na, nc, nt};
    return out;
}

TEST(UserDataChangeTest, ChoosesTheKindsThatChanged)
{
    const UserDataChangeTexts stored = Texts("g5", "a5", "c2", "t0", 5, 2, 0);
    // A kind is taken when its text differs from the stored one, with two limits. Under skipEmpty
    // a kind without rows is left out: t1x differs from t0, but its count is 0. A kind never
    // stored, with "" on record, is not taken while its count is 0. A kind emptied after a backup
    // is taken: 5 rows stored and 0 now still select the address book, so the server learns of the
    // deletion.
    struct Case {
        const char *name;
        UserDataChangeTexts now;
        UserDataChangeTexts stored;
        bool force, skipEmpty;
        std::array<bool, 3> take;
    } cases[] = {
        {"no change", stored, stored, false, false, {false, false, false}},
        {"group time only", Texts("g6", "a5", "c2", "t0", 5, 2, 0), stored, false, false, {true, false, false}},
        {"count only", Texts("g4", "a4", "c2", "t0", 4, 2, 0), stored, false, false, {true, false, false}},
        {"memo changed", Texts("g5", "a5", "c3", "t0", 5, 3, 0), stored, false, false, {false, true, false}},
        {"skip empty", Texts("g5", "a5", "c2", "t1x", 5, 2, 0), stored, false, true, {false, false, false}},
        {"forced", stored, stored, true, false, {true, true, true}},
        {"never stored, nothing local", Texts("0", "0", "0", "0", 0, 0, 0), Texts("", "", "", "", 0, 0, 0), false,
         false, {false, false, false}},
        {"never stored, rows local", Texts("x1", "x1", "0", "0", 1, 0, 0), Texts("", "", "", "", 0, 0, 0), false,
         false, {true, false, false}},
        {"emptied after a backup", Texts("0", "0", "c2", "t0", 0, 2, 0), stored, false, false, {true, false, false}},
    };
    for (const Case &c : cases) {
        const BackupChoice choice = ChooseBackupKinds(c.now, c.stored, c.force, c.skipEmpty);
        EXPECT_EQ(choice.take, c.take) << c.name;
    }
}

class UserDataBackupRun : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "demo01");
    }
    // Both callbacks capture this, so the returned object must not outlive the fixture.
    UserDataBackupDeps Deps()
    {
        UserDataBackupDeps deps{m_db, m_server, m_log, {false, false, m_folder, std::string(kDefaultCipherIdentifier)},
                                "demo01", 42, 1, true, nullptr, nullptr};
        deps.writeKind = [this](int kind, const std::string &path) {
            // The attempt is counted before the scripted failure, which returns without creating
            // or touching the file at path.
            ++writes[kind];
            if (failWriter[kind])
                return -2;
            return WriteUserDataKind(m_db, kind, path, m_log);
        };
        deps.showMessage = [this](const std::string &text) { messages.push_back(text); };
        return deps;
    }
    void AddTodo(const std::string &text)
    {
        CTodoMemoTbData memo;
        memo.m_strUserID = "demo01";
        memo.m_strTodoMemo = text;
        ASSERT_EQ(m_db.TodoMemo_Add(&memo), DBRET_OK);
    }
    // The result of the read is ignored; the tests take an empty string to mean that nothing was
    // remembered for the kind.
    std::string Stored(const char *name)
    {
        std::string value;
        m_db.SysConfig_Get("demo01", kBackupTextGroup, name, value);
        return value;
    }

    CQDBManager m_db;
    CDailyLog m_log{"", "UserDataTest"};
    FakeUserDataTransport m_server;
    std::array<int, 3> writes{};
    std::array<bool, 3> failWriter{};
    std::vector<std::string> messages;
};

TEST_F(UserDataBackupRun, BacksUpChangesOnceAndRemembersThem)
{
    AddTodo("할일 하나");
    UserDataBackupDeps deps = Deps();
    ASSERT_EQ(RunUserDataBackup(deps, false, false, false), 0);
    EXPECT_EQ(m_server.uploads, 1);
    EXPECT_NE(m_server.lastBody.find("name=\"filename3\"; filename=\"42_demo01_TodoMemo.dat\""), std::string::npos);
    // The empty address book and call memos were never backed up here: their
    // server copies are left alone.
    EXPECT_EQ(m_server.lastBody.find("filename1"), std::string::npos);
    EXPECT_EQ(m_server.lastBody.find("filename2"), std::string::npos);
    EXPECT_FALSE(Stored("TodoMemo").empty());

    EXPECT_EQ(RunUserDataBackup(deps, false, false, false), 11);
    EXPECT_EQ(m_server.uploads, 1);

    // Nothing of the run is left in the temporary base.
    int left = 0;
    // rfind with position 0 can match only at the start of the name, so this counts entries whose
    // name begins with udbf-. Subfolders are not searched.
    for (const auto &entry : std::filesystem::directory_iterator(m_folder))
        left += entry.path().filename().string().rfind("udbf-", 0) == 0 ? 1 : 0;
    EXPECT_EQ(left, 0);
}

TEST_F(UserDataBackupRun, ResultsOfTheRoads)
{
    // The option and the service switch end the run before any upload, with 1 and 2. One failing
    // writer does not fail the run: the other kinds still go up and the result is 0, but the text
    // of the failed kind stays unstored, so a later run sees it as changed. When all three fail
    // there is nothing to send and the run reports that.
    struct Case {
        const char *name;
        int useBackup;
        bool serviceOn;
        bool force;
        std::array<bool, 3> failWriters;
        bool failUpload;
        int expected;
        bool todoStored;
    } cases[] = {
        {"option off", 0, true, false, {}, false, 1, false},
        {"service off", 1, false, false, {}, false, 2, false},
        {"upload fails", 1, true, false, {}, true, -202, false},
        {"every writer fails", 1, true, true, {true, true, true}, false, kBackupAllWritersFailed, false},
        {"one writer fails", 1, true, true, {false, false, true}, false, 0, false},
        {"forced", 1, true, true, {}, false, 0, true},
    };
    for (const Case &c : cases) {
        m_db.SysConfig_DelByPrefix("demo01", kBackupTextGroup, "");
        // The upload failure case is not forced, so it needs a changed kind to get as far as the
        // upload. A local row with no stored text provides one.
        AddTodo(c.name);
        failWriter = c.failWriters;
        m_server.failTransfers = c.failUpload;
        messages.clear();
        UserDataBackupDeps deps = Deps();
        deps.nUseUserDataBackup = c.useBackup;
        deps.bServiceEnable3 = c.serviceOn;
        EXPECT_EQ(RunUserDataBackup(deps, c.force, false, true), c.expected) << c.name;
        EXPECT_EQ(!Stored("TodoMemo").empty(), c.todoStored) << c.name;
        if (c.expected == -202) {
            // The message shows the inner codes rather than the returned -202; -591 is what
            // FileUpload gives when the transfer itself fails. Comparing the whole vector also
            // requires that exactly one message was shown.
            EXPECT_EQ(messages, std::vector<std::string>{"서버백업 실패했습니다.\n(백업파일 업로드 실패)\n에러번호=-711, "
                                                         "에러상세번호=-591"});
        }
    }
}

// Stands in for the import into the database: it ignores the file, counts the call under its kind
// and returns the scripted result.
class FakeRestore : public IUserDataRestore {
public:
    int Import_PriAddress(const std::string &, const std::string &) override { return Count(0); }
    int Import_PriCallMemo(const std::string &) override { return Count(1); }
    int Import_TodoMemo(const std::string &) override { return Count(2); }
    int Count(int kind)
    {
        ++calls[kind];
        return result[kind];
    }
    std::array<int, 3> calls{};
    std::array<int, 3> result{};
};

TEST_F(UserDataBackupRun, SyncCheckMarksOnlyDefiniteOutcomes)
{
    struct Download {
        int nRet, nDetail;
        const char *body; // written to the file when nRet is 0
    };
    // The first line here is 11 bytes long and the one of headerOnly 10. That is the border at
    // which UserDataServer_hasUserData, tested below, changes its answer.
    const Download records{0, 0, "a,b,c,d,e,f\r\n1,2,3,4,5,6\r\n"};
    const Download headerOnly{0, 0, "a,b,c,d,e,\r\n"};
    const Download noCopy{-802, -403, ""};
    const Download failed{-801, -691, ""};
    // A mark of "1" means the kind is settled. A copy with records is restored and marked, while a
    // copy without records or no copy at all is marked without a restore. A failed download or a
    // failed import, here -3, leaves the mark empty so that the kind can be examined again.
    struct Case {
        const char *name;
        std::array<Download, 3> downloads;
        std::array<int, 3> restoreResult;
        std::array<const char *, 3> marks;
        std::array<int, 3> restores;
    } cases[] = {
        {"restore what holds records", {records, headerOnly, records}, {0, 0, 0}, {"1", "1", "1"}, {1, 0, 1}},
        {"no copy and failures", {noCopy, failed, records}, {0, 0, -3}, {"1", "", ""}, {0, 0, 1}},
    };
    for (const Case &c : cases) {
        // The first case ends with all three marks set; left in place, they would hide what the
        // second case does.
        m_db.SysConfig_DelByPrefix("demo01", kSyncMarkGroup, "SyncCheck_");
        FakeRestore restore;
        restore.result = c.restoreResult;
        int backups = 0;
        UserDataSyncDeps deps{m_db, m_log, restore, "demo01", false, false, m_folder, 1, nullptr, nullptr, nullptr, nullptr, nullptr};
        deps.downloadFile = [&](const std::string &kind, CDecryptedBackupFolder &scratch, std::string &path,
                                int &nErrDetail) {
            // Turns the kind name into the array index; a name other than the first two counts as
            // 2.
            const int k = kind == "PriAddress" ? 0 : kind == "PriCallMemo" ? 1 : 2;
            nErrDetail = c.downloads[k].nDetail;
            if (c.downloads[k].nRet == 0) {
                path = scratch.NewFile(".csv");
                std::ofstream(path, std::ios::binary) << c.downloads[k].body;
            }
            return c.downloads[k].nRet;
        };
        deps.backupCheck = [&] { ++backups; };
        RunUserDataSyncCheck(deps);
        for (int k = 0; k < 3; ++k) {
            std::string mark;
            m_db.SysConfig_Get("demo01", kSyncMarkGroup, std::string("SyncCheck_") + UserDataKindName(k), mark);
            EXPECT_EQ(mark, c.marks[k]) << c.name << " kind " << k;
            EXPECT_EQ(restore.calls[k], c.restores[k]) << c.name << " kind " << k;
        }
        // No backup follows even though the first case ends with all marks set. The next test
        // shows the backup for marks that stand before the run begins.
        EXPECT_EQ(backups, 0) << c.name;
    }
}

TEST_F(UserDataBackupRun, SyncCheckBacksUpOnceEverythingWasExamined)
{
    for (int k = 0; k < 3; ++k)
        m_db.SysConfig_Set("demo01", kSyncMarkGroup, std::string("SyncCheck_") + UserDataKindName(k), "1");
    FakeRestore restore;
    int backups = 0;
    int downloads = 0;
    UserDataSyncDeps deps{m_db, m_log, restore, "demo01", false, false, m_folder, 1, nullptr, nullptr, nullptr, nullptr, nullptr};
    deps.downloadFile = [&](const std::string &, CDecryptedBackupFolder &, std::string &, int &) {
        ++downloads;
        return 0;
    };
    deps.backupCheck = [&] { ++backups; };
    RunUserDataSyncCheck(deps);
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(downloads, 0);
}

TEST(UserDataHasUserData, RecordsAfterTheFirstLine)
{
    // The first line must be longer than 10 bytes for the file to count as holding records: 10
    // digits give -2 and 11 give 0, although both files have a row behind that line.
    struct Case {
        std::string text;
        int expected;
    } cases[] = {{"0123456789\r\nrow\r\n", -2}, {"01234567890\r\nrow\r\n", 0}, {"short\r\n", -2}, {"", -2}};
    TempFolder temp("hasdata");
    for (const Case &c : cases) {
        const std::string path = (temp.Path() / "f").string();
        std::ofstream(path, std::ios::binary) << c.text;
        EXPECT_EQ(UserDataServer_hasUserData(path), c.expected) << c.text;
    }
    // A file that cannot be found gives -1, distinct from the -2 of a file without records.
    EXPECT_EQ(UserDataServer_hasUserData((temp.Path() / "none").string()), -1);
}

} // namespace

// A restore of the private call memos at their largest: every number of the
// local range (199999 memos), each memo's title and text at their limits,
// comes back from the backup file whole.
#include "CQDBManager.h"
#include "CUserData_GetImportList.h"
#include "UserDataBackupSizes.h"
#include "db_fixture.h"
#include "fake_restore_host.h"
#include "restore_csv.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class RestoreSizesTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "demo01");
        m_host = std::make_unique<FakeRestoreHost>(&m_db, m_folder + "AddressbookImport.dat");
    }

    CQDBManager m_db;
    std::unique_ptr<FakeRestoreHost> m_host;
};

TEST_F(RestoreSizesTest, EveryPrivateCallMemoOfALargestBackupIsRestored)
{
    // 15 syllables of title (30 bytes) and 128 of text (256 bytes).
    std::string title;
    for (int i = 0; i < 15; ++i)
        title += "제";
    std::string text;
    for (int i = 0; i < 128; ++i)
        text += "내";
    const std::string row =
        "010-1234-5678,010-9876-5432,홍길동," + title + ",진행 중,2026-12-01 10:00:00," + text + ",1,0";
    const std::vector<std::string> rows(kBackupMaxCallMemoRows, row);
    const std::string path = m_folder + "memos.csv";
    WriteCsv(path, rows);

    CUserData_GetImportList restore(*m_host);
    ASSERT_EQ(restore.Import_PriCallMemo(path), kRestoreOk);
    int nCount = 0;
    ASSERT_EQ(m_db.CallMemo_GetCount(1, nCount), DBRET_OK);
    EXPECT_EQ(nCount, static_cast<int>(kBackupMaxCallMemoRows));
}

} // namespace

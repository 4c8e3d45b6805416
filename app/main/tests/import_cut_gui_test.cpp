// The program killed in the middle of a to-do import or an address-book
// import: its next start says, once the main window is up, which import was
// cut and what it kept.
#include "CImportInProgress.h"
#include "CMessageBox.h"
#include "KillBetweenCommits.h"
#include "ModalWindows.h"
#include "imported_address_rows.h"
#include "main_window_process_fixture.h"
#include "window_stacking_check.h"

#include <wx/timer.h>

#include <fstream>

namespace {

using namespace main_window_test;

class ImportCutTest : public MainWindowSimProcessTest {
protected:
    // Starts the program and answers the box it shows at the start; its
    // text.
    std::string ToldAtStart(const std::string &shot)
    {
        // The box is read, photographed and ended from inside its own loop.
        std::string shown;
        wxTimer watcher;
        watcher.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
            auto *box = dynamic_cast<CMessageBox *>(InnermostModalWindow());
            if (box == nullptr || !shown.empty() || !box->IsShownOnScreen())
                return;
            shown = box->GetMessage().utf8_string();
            // The box stands above the main window, also where no window
            // manager stacks a box over its owner.
            EXPECT_TRUE(PumpUntil([&] { return m_dlg->IsShownOnScreen(); }, 30s));
            m_bAboveMain = StackedAbove(*box, *m_dlg);
            Shot(*box, shot);
            box->EndModal(wxID_OK);
        });
        watcher.Start(100);
        StartProgram();
        EXPECT_TRUE(PumpUntil([&] { return !shown.empty() && InnermostModalWindow() == nullptr; }, 90s));
        watcher.Stop();
        EXPECT_TRUE(m_bAboveMain) << "the box opened under the main window";
        return shown;
    }
    bool m_bAboveMain = false;
};

TEST_F(ImportCutTest, TheNextStartNamesTheCutImportAndWhatItKept)
{
    constexpr int kRows = 3000;
    const std::string file = ProgramFolder() + "할일 목록.csv";
    {
        std::ofstream out(file, std::ios::binary);
        out << "메모,X 좌표,Y 좌표,너비,높이,색상,등록일시\r\n";
        for (int i = 0; i < kRows; ++i)
            out << "할 일 " << i << ",100,100,300,300,2,2026-01-01 10:00:00\r\n";
    }
    const test_support::KillResult killed =
        test_support::RunAndKillBetweenCommits({TODO_IMPORT_CHILD, ProgramFolder(), hvsim::kDemoUser, file},
                                               ProgramFolder() + "Halvick.dat", "SELECT COUNT(*) FROM TodoMemo", 20);
    ASSERT_TRUE(killed.bKilled) << killed.strWhy;
    int nKept = 0;
    {
        CQDBManager db;
        std::string error;
        ASSERT_TRUE(db.OpenDB(ProgramFolder(), "Halvick.dat", error)) << error;
        db.SetUserID(hvsim::kDemoUser);
        ASSERT_EQ(db.TodoMemo_GetCount(nKept), 0);
    }
    ASSERT_GE(nKept, 20);
    ASSERT_LT(nKept, kRows);

    const std::string shown = ToldAtStart("import_cut_told_at_start");
    EXPECT_TRUE(m_dlg->IsLogined());
    EXPECT_TRUE(m_dlg->IsShown()) << "told over the main window, after the loading";
    EXPECT_NE(shown.find("Todo메모 가져오기가 끝나지 않았습니다"), std::string::npos) << shown;
    EXPECT_NE(shown.find("파일: 할일 목록.csv"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Todo메모 " + std::to_string(nKept) + " 건 (전체 " + std::to_string(kRows) + " 건 중)"),
              std::string::npos)
        << shown;
    // Once: the record went with the telling.
    EXPECT_TRUE(LogHas("CHalvickDlg::LoadData() 끝나지 않은 가져오기."));
    std::string record;
    EXPECT_NE(m_dlg->GetDB().SysConfig_Get(hvsim::kDemoUser, "IMPORT", "IN_PROGRESS", record), 0);
}

// A file of 20,000 entries in one group, cut after 4,097 entries: the
// group counts against the groups and the entries against the entries.
TEST_F(ImportCutTest, ACutAddressImportCountsItsGroupAndItsEntriesApart)
{
    {
        CQDBManager db;
        std::string error;
        ASSERT_TRUE(db.OpenDB(ProgramFolder(), "Halvick.dat", error)) << error;
        db.SetUserID(hvsim::kDemoUser);
        std::string record;
        {
            const CImportInProgress importing(db, ImportKind::Addressbook, "/home/user/거래처 2만.csv", {1, 20000},
                                              "2026-12-13 09:00:00.000");
            ASSERT_TRUE(StoreImportedGroup(db, 77, 4097));
            ASSERT_EQ(db.SysConfig_Get(hvsim::kDemoUser, "IMPORT", "IN_PROGRESS", record), 0);
        }
        // What the killed program leaves: the record of the import it began.
        ASSERT_EQ(db.SysConfig_Set(hvsim::kDemoUser, "IMPORT", "IN_PROGRESS", record), 0);
    }

    const std::string shown = ToldAtStart("import_cut_address_told_at_start");
    EXPECT_NE(shown.find("주소록 가져오기가 끝나지 않았습니다"), std::string::npos) << shown;
    EXPECT_NE(shown.find("파일: 거래처 2만.csv"), std::string::npos) << shown;
    EXPECT_NE(shown.find("저장된 항목: 그룹 1 개 (전체 1 개 중), 연락처 4097 건 (전체 20000 건 중)"),
              std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("20001"), std::string::npos) << shown;
}

} // namespace

// The program killed in the middle of a to-do import: its next start says,
// once the main window is up, which import was cut and what it kept.
#include "CMessageBox.h"
#include "KillBetweenCommits.h"
#include "ModalWindows.h"
#include "main_window_process_fixture.h"

#include <wx/timer.h>

#include <fstream>

namespace {

using namespace main_window_test;

class ImportCutTest : public MainWindowSimProcessTest {};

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

    // The box is read, photographed and ended from inside its own loop.
    std::string shown;
    wxTimer watcher;
    watcher.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        auto *box = dynamic_cast<CMessageBox *>(InnermostModalWindow());
        if (box == nullptr || !shown.empty() || !box->IsShownOnScreen())
            return;
        shown = box->GetMessage().utf8_string();
        Shot(*box, "import_cut_told_at_start");
        box->EndModal(wxID_OK);
    });
    watcher.Start(100);
    StartProgram();
    ASSERT_TRUE(PumpUntil([&] { return !shown.empty() && InnermostModalWindow() == nullptr; }, 90s));
    watcher.Stop();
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

} // namespace

// The migration window on a display of its own, driving the real
// libCorvelle.so over the earlier program's fixture folder. The progress
// window's screenshot is left in the build folder.
#include "CUserDataMigrationDlg.h"

#include "ScreenCapture.h"
#include "corvelle_fixture.h"
#include "daily_log.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <filesystem>

namespace {

using namespace std::chrono_literals;

// Takes one screenshot of the window once it shows the migration under way.
class ProgressShot : public wxTimer {
public:
    ProgressShot(CUserDataMigrationDlg &dlg, std::string path) : m_dlg(dlg), m_path(std::move(path)) { Start(50); }
    void Notify() override
    {
        if (m_taken || !m_dlg.IsShownOnScreen())
            return;
        for (wxWindow *child : m_dlg.GetChildren()) {
            auto *text = dynamic_cast<wxStaticText *>(child);
            if (text != nullptr && text->GetLabel().utf8_string() == "DB Migration 시작 합니다.") {
                m_taken = SaveWindowScreenshot(m_dlg.GetScreenRect(), m_path);
                Stop();
            }
        }
    }
    bool Taken() const { return m_taken; }

private:
    CUserDataMigrationDlg &m_dlg;
    std::string m_path;
    bool m_taken = false;
};

class MigrationDlgTest : public ::testing::Test {
protected:
    CorvelleFixture m_fixture;
    CDailyLog m_log{"", "test"};
};

TEST_F(MigrationDlgTest, EndsWithTheLibrarysReportOrItsSilence)
{
    struct Case {
        const char *name;
        int mode;
        bool neverAnswer;
        bool noLibrary;
        int expected;
        bool shows;  // whether the window is made and comes on the screen at all
    };
    const Case cases[] = {
        {"start mode", 0, false, false, wxID_OK, true},
        {"to-do mode", 1, false, false, wxID_OK, true},
        {"never answers", 0, true, false, wxID_CANCEL, true},
        // Nothing to take over: decided before the window would show.
        {"no library", 0, false, true, wxID_CANCEL, false},
    };
    for (const Case &c : cases) {
        if (c.neverAnswer)
            m_fixture.NeverAnswer();
        const std::string folder = c.noLibrary ? std::string("/nonexistent/") : m_fixture.ProgramFolder();
        auto *dlg = new CUserDataMigrationDlg(folder, m_log, 1500ms);
        dlg->Core().m_nMigrationMode = c.mode;
        dlg->Core().m_strTodoListUserID = "olduser@example.com";
        dlg->SetAsker([](const std::string &) { return false; });
        bool shown = false;
        dlg->Bind(wxEVT_SHOW, [&shown](wxShowEvent &event) {
            shown = shown || event.IsShown();
            event.Skip();
        });
        std::unique_ptr<ProgressShot> shot;
        if (c.neverAnswer)
            shot = std::make_unique<ProgressShot>(*dlg, TestOutputFolder() + "/migration_progress.png");
        EXPECT_EQ(dlg->DoModal(), c.expected) << c.name;
        if (c.expected == wxID_OK) {
            EXPECT_FALSE(dlg->Core().m_strLastMigrationTime.empty()) << c.name;
        } else {
            EXPECT_TRUE(dlg->Core().m_strLastMigrationTime.empty()) << c.name;
        }
        if (c.mode == 0 && c.expected == wxID_OK) {
            EXPECT_STREQ(dlg->Core().m_AppInfo.szId, "olduser@example.com");
        }
        if (c.mode == 1) {
            EXPECT_EQ(dlg->Core().TodoItemBytes().size(), 3 * sizeof(_MIGRATION_TODO_ITEM));
        }
        if (shot) {
            EXPECT_TRUE(shot->Taken()) << c.name;
        }
        EXPECT_EQ(shown, c.shows) << c.name;
        // A start with nothing to take over makes no toolkit window at all.
        EXPECT_EQ(dlg->GetHandle() != nullptr, c.shows) << c.name;
        shot.reset();
        dlg->Destroy();
        PumpFor(50ms);
    }
}

} // namespace

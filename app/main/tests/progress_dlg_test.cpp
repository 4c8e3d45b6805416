/*
 * Drives the real progress window on a display while the test plays the long operation on the
 * window's own thread. An operation goes Begin, SetTotal, then rounds of a position update and a
 * Poll, and it ends with EndProgress or a cancel. Poll lets a click on the cancel button in, and
 * the loop learns of it from m_bCancel. The window's notices go through a callback into m_notices,
 * where the tests can compare them.
 */
#include "CProgressDlg.h"
#include "ScreenCapture.h"
#include "main_gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

struct WindowCloser {
    void operator()(wxWindow *w) const { w->Destroy(); }
};

class ProgressDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dlg.reset(new CProgressDlg(nullptr, [this](const std::string &text) { m_notices.push_back(text); }));
    }
    void TearDown() override
    {
        m_dlg.reset();
        // Handlers still queued run now, while m_notices, which the window's callback writes to,
        // still exists, and not in the middle of the next test.
        wxTheApp->ProcessPendingEvents();
    }

    void SaveScreenshot(const std::string &name)
    {
        SaveWindowScreenshot(m_dlg->GetScreenRect(), TestOutputFolder() + "/" + name);
    }

    std::unique_ptr<CProgressDlg, WindowCloser> m_dlg;
    std::vector<std::string> m_notices;
};

TEST_F(ProgressDlgTest, TheOperationSeesCancelAtItsNextTest)
{
    m_dlg->Begin();
    m_dlg->SetTotal(400);
    m_dlg->ShowItem(CProgressDlg::IDC_BTN_CANCEL, true);
    m_dlg->SetText("주소록 삭제 요청 중 ... 기다려 주십시오.");
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsShownOnScreen(); }));

    wxWindow *cancel = m_dlg->FindWindow(CProgressDlg::IDC_BTN_CANCEL);
    ASSERT_NE(cancel, nullptr);
    bool clicked = false;
    int steps = 0;
    // The operation: one step, then a poll, as long as nobody cancels. Each
    // step is a short sleep; the loop is bounded by steps, not by time.
    for (; steps < 400 && !m_dlg->m_bCancel; ++steps) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        m_dlg->SetPos(steps + 1, true);
        m_dlg->Poll();
        // Reached once, with the position at 31. The click comes back through the display server,
        // so a later Poll sees it: 369 steps of at least 5 ms, some 1.8 s, are left for that.
        if (steps == 30) {
            SaveScreenshot("progress_window.png");
            // A real click, through the display server, as the user's.
            wxUIActionSimulator sim;
            const wxRect r = cancel->GetScreenRect();
            sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
            sim.MouseClick();
            clicked = true;
        }
    }
    ASSERT_TRUE(clicked);
    EXPECT_TRUE(m_dlg->m_bCancel);
    EXPECT_LT(steps, 400) << "the operation ran to its end";
    // The box waits until the operation has let go of the window's thread.
    EXPECT_TRUE(m_notices.empty());
    PumpUntil([&] { return !m_notices.empty(); });
    EXPECT_EQ(m_notices, (std::vector<std::string>{"진행중인 작업이 취소(중단) 되었습니다."}));
    EXPECT_FALSE(m_dlg->IsRunning());
    EXPECT_FALSE(m_dlg->IsShown());

    // The flag stays until the next operation begins.
    m_dlg->Poll();
    EXPECT_TRUE(m_dlg->m_bCancel);
    // SetTotal alone clears the flag here, so a caller must read m_bCancel before it sets the next
    // total.
    m_dlg->SetTotal(10);
    EXPECT_FALSE(m_dlg->m_bCancel);
}

TEST_F(ProgressDlgTest, QueuedWorkWaitsForTheOperation)
{
    bool ran = false;
    m_dlg->Begin();
    m_dlg->SetTotal(3);
    // The handler holds a reference to the local `ran`, so it has to run before the test returns;
    // the pump at the end sees to that.
    wxTheApp->CallAfter([&] { ran = true; });
    for (int i = 0; i < 3; ++i) {
        m_dlg->StepIt();
        m_dlg->Poll();
    }
    EXPECT_FALSE(ran) << "a queued handler ran in the middle of the operation";
    EXPECT_EQ(m_dlg->State().CountText(), "3 / 3 (100.0%)");
    m_dlg->EndProgress();
    EXPECT_TRUE(PumpUntil([&] { return ran; }));
}

TEST_F(ProgressDlgTest, UpdatesBeforeTheWindowShowsAreKeptAndEndDoesNothing)
{
    m_dlg->SetTotal(100);
    // Without Begin the window stays hidden, yet the position is stored, and EndProgress leaves it
    // at 40.
    m_dlg->SetPos(40, true);
    m_dlg->EndProgress();
    EXPECT_EQ(m_dlg->State().Pos(), 40);
    EXPECT_FALSE(m_dlg->IsShown());

    // A second operation on the same window starts from 0.
    m_dlg->Begin();
    m_dlg->SetTotal(100);
    EXPECT_EQ(m_dlg->State().Pos(), 0);
    m_dlg->EndProgress();
    EXPECT_FALSE(m_dlg->IsRunning());
}

TEST_F(ProgressDlgTest, OtherWindowsAreDisabledWhileItRuns)
{
    // Opened before Begin, so that it is there to be disabled.
    auto *other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(0, 0), wxSize(200, 100));
    other->Show();
    m_dlg->Begin();
    EXPECT_FALSE(other->IsEnabled());
    m_dlg->EndProgress();
    EXPECT_TRUE(other->IsEnabled());
    other->Destroy();
}

} // namespace

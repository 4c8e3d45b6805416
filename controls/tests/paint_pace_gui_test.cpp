// Long work on the window's thread keeps the windows painted through the
// pace, and nothing else of the program runs in its middle: seen on a frame
// whose patch a watch of another display connection covers and uncovers
// while the work runs (PaintWatch.h), and through clicks given by another
// process meanwhile.
#include "PaintWatch.h"
#include "WindowEventsYield.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kStep = 1500ms;

// Work that keeps the thread for `length`, calling each() between slices.
void Busy(std::chrono::milliseconds length, const std::function<void()> &each)
{
    const Clock::time_point end = Clock::now() + length;
    while (Clock::now() < end) {
        const Clock::time_point slice = Clock::now() + 1ms;
        while (Clock::now() < slice) {
        }
        if (each)
            each();
    }
}

// A click of another process at a point of the screen, as a user's.
void ClickAt(const wxPoint &at)
{
    const std::string command = "xdotool mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y) +
                                " click 1 >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// How often the loop was woken (its wake-up descriptor written) and has not
// looked since: the counts of the process's event descriptors, added up.
long WakeUpsNotYetSeen()
{
    long nCount = 0;
    for (const auto &fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(fd.path(), error).string() != "anon_inode:[eventfd]")
            continue;
        std::ifstream info("/proc/self/fdinfo/" + fd.path().filename().string());
        std::string line;
        while (std::getline(info, line))
            if (line.rfind("eventfd-count:", 0) == 0)
                nCount += std::stol(line.substr(14), nullptr, 16);
    }
    return nCount;
}

class PaintPaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame.reset(new wxFrame(nullptr, wxID_ANY, "pace", wxPoint(60, 60), wxSize(320, 200)));
        m_frame->SetBackgroundStyle(wxBG_STYLE_PAINT);
        // The frame may paint once more after the test, on its way out.
        m_frame->Bind(wxEVT_PAINT, [](wxPaintEvent &event) {
            wxPaintDC dc(static_cast<wxWindow *>(event.GetEventObject()));
            dc.SetBackground(wxBrush(wxColour(200, 40, 40)));
            dc.Clear();
        });
        m_button = new wxButton(m_frame.get(), wxID_ANY, "button", wxPoint(200, 120), wxSize(90, 40));
        m_button->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { ++m_nFrameClicks; });
        ShowAndSettle(m_frame.get());
    }

    wxRect Patch() const { return wxRect(m_frame->GetScreenPosition() + wxPoint(20, 20), wxSize(12, 12)); }

    // Runs the step while the patch is watched; the repaints it saw before
    // the step ended.
    int RepaintsDuring(const std::function<void()> &step)
    {
        CPaintWatch watch(Patch());
        EXPECT_TRUE(watch.Start());
        step();
        const Clock::time_point end = Clock::now();
        // A step that held the thread is painted now, after its end.
        PumpFor(300ms);
        watch.Stop();
        EXPECT_GE(watch.Rounds(), 1);
        return watch.RepaintsBefore(end);
    }

    FramePtr<wxFrame> m_frame;
    wxButton *m_button = nullptr;
    int m_nFrameClicks = 0;
};

TEST_F(PaintPaceTest, WorkThatPacesItselfOrRunsOffTheThreadIsPaintedAndWorkThatHoldsTheThreadIsNot)
{
    CPaintPace pace;
    struct Case {
        const char *what;
        std::function<void()> step;
        bool painted;
    };
    const Case cases[] = {
        {"held", [] { Busy(kStep, {}); }, false},
        {"paced", [&] { Busy(kStep, [&] { pace(); }); }, true},
        {"off the thread", [&] { RunWhilePainting(pace, [] { Busy(kStep, {}); }); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int repaints = RepaintsDuring(c.step);
        if (c.painted)
            EXPECT_GE(repaints, 3);
        else
            EXPECT_LE(repaints, 1);
    }
    EXPECT_EQ(RunWhilePainting(pace, [] { return 42; }), 42);
    EXPECT_THROW(RunWhilePainting(pace, []() -> int { throw std::runtime_error("failed"); }), std::runtime_error);
}

// While paced work runs, no timer, queued call or other window's click runs;
// the timer and the call run once it lets go. The window the pace names
// takes its clicks meanwhile (a progress window's Cancel).
TEST_F(PaintPaceTest, OnlyTheWindowThePaceNamesTakesInputInTheMiddleOfTheWork)
{
    FramePtr<wxDialog> progress(new wxDialog(nullptr, wxID_ANY, "progress", wxPoint(420, 60), wxSize(160, 100)));
    auto *cancel = new wxButton(progress.get(), wxID_ANY, "cancel", wxPoint(20, 20), wxSize(100, 40));
    bool bCancelled = false;
    cancel->Bind(wxEVT_BUTTON, [&](wxCommandEvent &) { bCancelled = true; });
    ShowAndSettle(progress.get());
    const wxPoint cancelAt = cancel->GetScreenRect().GetPosition() + wxPoint(50, 20);
    const wxPoint frameButtonAt = m_button->GetScreenRect().GetPosition() + wxPoint(45, 20);

    bool bInWork = false;
    int nTimerInWork = 0, nTimerAfter = 0, nCallInWork = 0, nCallAfter = 0, nClicksInWork = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent &) { ++(bInWork ? nTimerInWork : nTimerAfter); });
    timer.Start(10);
    m_frame->CallAfter([&] { ++(bInWork ? nCallInWork : nCallAfter); });

    CPaintPace pace([&]() -> wxWindow * { return progress.get(); });
    std::thread clicks([&] {
        ClickAt(frameButtonAt);
        ClickAt(cancelAt);
    });
    bInWork = true;
    const Clock::time_point bound = Clock::now() + 30s;
    Busy(200ms, [&] { pace(); });
    while (!bCancelled && Clock::now() < bound)
        Busy(10ms, [&] { pace(); });
    nClicksInWork = m_nFrameClicks;
    bInWork = false;
    clicks.join();

    EXPECT_TRUE(bCancelled) << "the named window's click was not taken in the work";
    EXPECT_EQ(nTimerInWork, 0);
    EXPECT_EQ(nCallInWork, 0);
    EXPECT_EQ(nClicksInWork, 0);
    EXPECT_TRUE(PumpUntil([&] { return nTimerAfter > 0 && nCallAfter == 1; })) << nTimerAfter << " " << nCallAfter;
    timer.Stop();
}

// Without a window that takes input (a step that shows the busy cursor), a
// click given in the middle of the work is handled once it lets go, in its
// order; a step that ends by dropping the held input (its windows were
// disabled) leaves it unhandled, and its other events queued.
TEST_F(PaintPaceTest, AClickHeldInTheWorkIsHandledAfterItOrDroppedWithItsDisabling)
{
    const wxPoint at = m_button->GetScreenRect().GetPosition() + wxPoint(45, 20);
    CPaintPace pace;
    for (const bool bDropped : {false, true}) {
        SCOPED_TRACE(bDropped ? "dropped" : "handled after");
        m_nFrameClicks = 0;
        bool bInWork = true;
        int nCallAfter = 0;
        m_frame->CallAfter([&] { nCallAfter += bInWork ? 100 : 1; });
        std::thread click([&] { ClickAt(at); });
        while (click.joinable()) {
            Busy(50ms, [&] { pace(); });
            click.join();
        }
        Busy(300ms, [&] { pace(); });
        const int nClicksInWork = m_nFrameClicks;
        if (bDropped)
            DropHeldInput();
        bInWork = false;
        EXPECT_EQ(nClicksInWork, 0);
        EXPECT_TRUE(PumpUntil([&] { return nCallAfter == 1; })) << nCallAfter;
        if (bDropped) {
            PumpFor(300ms);
            EXPECT_EQ(m_nFrameClicks, 0);
        } else {
            EXPECT_TRUE(PumpUntil([&] { return m_nFrameClicks == 1; }));
        }
        // The pointer leaves the button for the next round.
        ClickAt(m_frame->GetScreenPosition() + wxPoint(10, 150));
        PumpFor(200ms);
    }
}

// The events the display sends for the windows while paced work runs wait
// for the loop without waking it at each repaint: with the patch covered
// and uncovered all through the work, the loop is woken a few times at most
// (it was woken once for every waiting event at every repaint: thousands).
TEST_F(PaintPaceTest, EventsHeldInTheWorkDoNotWakeTheLoopAtEachRepaint)
{
    CPaintPace pace;
    long nWokenInWork = 0;
    const int nRepaints = RepaintsDuring([&] {
        const long nBefore = WakeUpsNotYetSeen();
        Busy(kStep, [&] { pace(); });
        nWokenInWork = WakeUpsNotYetSeen() - nBefore;
    });
    EXPECT_GE(nRepaints, 3);
    EXPECT_LE(nWokenInWork, 4);
}

} // namespace

// Every long step a user takes, at the largest sizes the program allows,
// keeps the program's windows painted while it runs: a patch of the main
// window is covered and uncovered from another connection to the display
// (PaintWatch.h), and the window must paint it again, again and again,
// before the step has ended (a step that held the window's thread paints it
// only afterwards). The program's memory grows by about twice the data the
// step carries at most. A screenshot of the screen in the middle of each step
// shows its progress or busy notice.
#include "PaintWatch.h"
#include "PeakMemory.h"
#include "ScreenCapture.h"
#include "long_step.h"
#include "main_window_process_fixture.h"

#include <wx/display.h>

#include <atomic>
#include <cstdio>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace main_window_test;
using namespace long_steps;
using Clock = std::chrono::steady_clock;

constexpr auto kStepBound = std::chrono::seconds(600);
// What the process may take on top of twice the data: the windows it draws
// meanwhile, the engine's page cache, the allocator's slack.
constexpr long kMemorySlackKb = 96 * 1024;

std::vector<std::string> StepNames()
{
    std::vector<std::string> names;
    for (const LongStep &step : AllSteps())
        names.push_back(step.name);
    return names;
}

LongStep StepNamed(const std::string &name)
{
    for (LongStep &step : AllSteps())
        if (step.name == name)
            return std::move(step);
    throw std::runtime_error("no step " + name);
}

// Takes a picture of the screen once the step's work has run for a while,
// from a thread of its own (the step holds the window's thread).
class MiddleShot {
public:
    MiddleShot()
        : m_thread([this] {
              std::unique_lock lock(m_mutex);
              // A step's work that begins later takes the picture again.
              Clock::time_point from = m_from;
              for (;;) {
                  if (!m_cv.wait_until(lock, from + std::chrono::milliseconds(1500),
                                       [&] { return m_bEnded || m_from != from; })) {
                      lock.unlock();
                      wxImage picture = CaptureScreenFromAnyThread(wxDisplay(0u).GetGeometry());
                      lock.lock();
                      m_picture = std::move(picture);
                      m_cv.wait(lock, [&] { return m_bEnded || m_from != from; });
                  }
                  if (m_bEnded)
                      return;
                  from = m_from;
              }
          })
    {
    }
    void WorkBegins()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_from = Clock::now();
        }
        m_cv.notify_all();
    }
    wxImage Take()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_bEnded = true;
        }
        m_cv.notify_all();
        m_thread.join();
        return m_picture;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bEnded = false;
    Clock::time_point m_from = Clock::now();
    wxImage m_picture;
    std::thread m_thread;
};

// The longest wait between two repaints in the step's work, its beginning
// and its end counted as repaints.
std::chrono::milliseconds LongestBetweenRepaints(const std::vector<Clock::time_point> &repaints,
                                                 Clock::time_point from, Clock::time_point to)
{
    Clock::time_point last = from;
    Clock::duration longest{};
    for (const Clock::time_point at : repaints) {
        if (at <= from || at > to)
            continue;
        longest = std::max(longest, at - last);
        last = at;
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::max(longest, to - last));
}

class LongStepTest : public MainWindowSimProcessTest,
                     public ::testing::WithParamInterface<std::string>,
                     public IStepWorld {
protected:
    CHalvickDlg &Main() override { return *m_dlg; }
    Json::Value Admin(const std::string &command, Json::Value body) override
    {
        return AdminOk(command, std::move(body));
    }
    std::filesystem::path Folder() override { return m_folder.Path() / "step"; }
    bool PumpUntil(const std::function<bool()> &done, std::chrono::seconds bound) override
    {
        return ::PumpUntil(done, bound);
    }
    void WorkBegins() override
    {
        m_workBegun = Clock::now();
        if (m_pShot != nullptr)
            m_pShot->WorkBegins();
    }
    void PumpFor(std::chrono::milliseconds length)
    {
        const Clock::time_point until = Clock::now() + length;
        ::PumpUntil([&] { return Clock::now() >= until; }, length + std::chrono::seconds(1));
    }
    // Repaints that come before this moment do not count for the step.
    Clock::time_point m_workBegun{};
    MiddleShot *m_pShot = nullptr;
};

TEST_P(LongStepTest, KeepsTheWindowsPaintedAndTheMemoryNearItsData)
{
    const LongStep step = StepNamed(GetParam());
    std::filesystem::create_directories(Folder());
    StartProgram();
    ASSERT_TRUE(::PumpUntil(
        [&] { return m_dlg && m_dlg->IsLogined() && m_dlg->IsShown() && LogHas("CHalvickDlg::LoadData() End."); },
        std::chrono::seconds(90)));
    try {
        step.prepare(*this);
    } catch (const std::exception &e) {
        FAIL() << "preparing: " << e.what();
    }
    m_dlg->Raise();
    PumpFor(std::chrono::milliseconds(500));

    // A patch of the main window's status line, where no window of the step
    // stands.
    const wxRect patch(m_dlg->GetScreenPosition() + wxPoint(330, 592), wxSize(16, 8));
    ASSERT_TRUE(ResetPeakMemory());
    const long nBeforeKb = ResidentMemoryKb();
    CPaintWatch watch(patch);
    ASSERT_TRUE(watch.Start());
    MiddleShot shot;
    m_pShot = &shot;
    // A step may run whole inside its start (a click that runs a modal loop).
    const Clock::time_point begun = Clock::now();
    try {
        step.start(*this);
    } catch (const std::exception &e) {
        ADD_FAILURE() << "starting: " << e.what();
    }
    const bool bEnded = ::PumpUntil([&] { return step.ended(*this); }, kStepBound);
    const Clock::time_point end = Clock::now();
    const wxImage middle = shot.Take();
    m_pShot = nullptr;
    ::PumpUntil([] { return false; }, std::chrono::seconds(0));
    PumpFor(std::chrono::milliseconds(300));
    watch.Stop();
    ASSERT_TRUE(bEnded) << "the step did not end";
    if (middle.IsOk())
        SavePicture(middle, TestOutputFolder() + "/long_step_" + step.name + "_middle.png");

    const long nGrownKb = PeakMemoryKb() - nBeforeKb;
    const Clock::time_point workFrom = std::max(begun, m_workBegun);
    std::printf("step %s: %.1f s (its work %.1f s), longest unpainted %lld ms (in its work, between repaints: %lld "
                "ms), memory +%ld MB for %zu MB of data\n",
                step.name.c_str(), std::chrono::duration<double>(end - begun).count(),
                std::chrono::duration<double>(end - workFrom).count(),
                static_cast<long long>(watch.LongestUnpainted().count()),
                static_cast<long long>(LongestBetweenRepaints(watch.Repaints(), workFrom, end).count()),
                nGrownKb / 1024, step.nBytesCarried / (1024 * 1024));
    EXPECT_GE(watch.Rounds(), 2) << "the step was too short to watch";
    const int nPainted = watch.RepaintsBefore(end) - watch.RepaintsBefore(m_workBegun);
    EXPECT_GE(nPainted, 2) << "the window was not painted while the step ran: " << nPainted << " of "
                           << watch.Rounds() << " uncoverings answered between its work's beginning and its end; "
                           << "longest wait " << watch.LongestUnpainted().count() << " ms";
    EXPECT_LE(nGrownKb, static_cast<long>(2 * step.nBytesCarried / 1024) + kMemorySlackKb)
        << "the process grew by " << nGrownKb / 1024 << " MB for " << step.nBytesCarried / (1024 * 1024)
        << " MB of data";
}

INSTANTIATE_TEST_SUITE_P(AtTheLargestSizes, LongStepTest, ::testing::ValuesIn(StepNames()),
                         [](const ::testing::TestParamInfo<std::string> &info) { return info.param; });

} // namespace

// Every long step a user takes, at the largest sizes the program allows,
// keeps the program's windows painted while it runs: a patch of the main
// window is covered and uncovered from another connection to the display
// (PaintWatch.h), and the window must paint it again, again and again,
// before the step has ended (a step that held the window's thread paints it
// only afterwards), and never stays unpainted for seconds in one stretch. The program's memory grows by about twice the data the
// step carries at most, and comes back near where it was once the step has
// ended. A screenshot of the screen in the middle of each step shows its
// progress or busy notice, and the steps that show it are seen showing it,
// or asking the user, until they end.
#include "PaintWatch.h"
#include "PeakMemory.h"
#include "ScreenCapture.h"
#include "local_rows.h"
#include "long_step.h"
#include "main_window_process_fixture.h"
#include "work_signs.h"

#include <wx/display.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using namespace main_window_test;
using namespace long_steps;
using Clock = std::chrono::steady_clock;

constexpr auto kStepBound = std::chrono::seconds(600);
// What the process may take on top of twice the data and the row's own
// allowance: the windows it draws meanwhile (a progress window, a box, the
// file window), the data file's page cache, the allocator's slack. The
// exports of a few rows take 27 MB with next to no data.
constexpr long kMemorySlackKb = 32 * 1024;
// What it may keep once the step has ended, on top of a quarter of the data
// (what the windows show of it): the pages of the code the step ran for the
// first time, the first page the web engine shows in the process (some 45
// MB of its own).
constexpr long kResidentSlackKb = 48 * 1024;
// The longest a step that shows its work may be seen without a sign of it:
// far past what a user notices, so that a loaded machine's slow start of the
// work does not count.
constexpr auto kLongestWithoutSign = std::chrono::seconds(2);
// The longest the window may stay unpainted: the goal is a quarter of a
// second on a quiet machine (the benchmark reports each step's stretch
// against it); the test fails only far past it, where a step held the
// window's thread for one long piece of its work, so that a loaded machine
// does not fail a step that keeps the window painted.
constexpr auto kLongestUnpainted = std::chrono::seconds(4);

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

// Takes pictures of the screen, the pointer drawn in, while the step runs,
// from a thread of its own (the step holds the window's thread): after
// 1.5 s, then each time the step has run twice as long, keeping the last
// two. The one nearest the step's middle is its picture.
class MiddleShot {
public:
    MiddleShot()
        : m_thread([this] {
              auto after = std::chrono::milliseconds(1500);
              std::unique_lock lock(m_mutex);
              while (!m_cv.wait_until(lock, m_begun + after, [this] { return m_bEnded; })) {
                  lock.unlock();
                  wxImage picture = CaptureScreenWithPointerFromAnyThread(wxDisplay(0u).GetGeometry());
                  lock.lock();
                  m_pictures[0] = std::move(m_pictures[1]);
                  m_pictures[1] = {after, std::move(picture)};
                  after *= 2;
              }
          })
    {
    }
    wxImage Take()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_bEnded = true;
        }
        m_cv.notify_all();
        m_thread.join();
        const Clock::duration middle = (Clock::now() - m_begun) / 2;
        const auto offMiddle = [middle](const Picture &p) { return p.at > middle ? p.at - middle : middle - p.at; };
        if (!m_pictures[0].image.IsOk() || offMiddle(m_pictures[1]) < offMiddle(m_pictures[0]))
            return m_pictures[1].image;
        return m_pictures[0].image;
    }

private:
    struct Picture {
        Clock::duration at{};
        wxImage image;
    };
    const Clock::time_point m_begun = Clock::now();
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bEnded = false;
    Picture m_pictures[2];
    std::thread m_thread;
};

// The longest wait between two repaints inside a span, its beginning and its
// end counted as repaints.
std::chrono::milliseconds LongestBetweenRepaints(const std::vector<Clock::time_point> &repaints,
                                                 Clock::time_point from, Clock::time_point to)
{
    Clock::time_point last = from;
    Clock::duration longest{};
    for (const Clock::time_point at : repaints) {
        if (at <= from || at >= to)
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
    void MarkBegun() override;
    void MarkEnded() override { m_marked.end = Clock::now(); }
    void PumpFor(std::chrono::milliseconds length)
    {
        const Clock::time_point until = Clock::now() + length;
        ::PumpUntil([&] { return Clock::now() >= until; }, length + std::chrono::seconds(1));
    }

    // Where the step's road marked its beginning and its end.
    struct Marks {
        std::optional<Clock::time_point> begun, end;
    } m_marked;
    std::unique_ptr<MiddleShot> m_shot;
    // The process's size where the step began, its peak counted from there.
    long m_nBeforeKb = 0;
    // The simulator's log line where the step began: the service's answers
    // from there on are what the step received.
    std::size_t m_nSimLineAtBegin = 0;

    // False when the peak could not be reset.
    bool BeginMeasures()
    {
        const bool bReset = ResetPeakMemory();
        m_nBeforeKb = ResidentMemoryKb();
        m_nSimLineAtBegin = m_sim.LogLineCount();
        return bReset;
    }
    // The data the step carries: what its row names, or the bytes the
    // service sent it while it ran, whichever is more.
    std::size_t BytesCarried(const LongStep &step)
    {
        return std::max(step.nBytesCarried, m_sim.CallAnswerBytesFrom(m_nSimLineAtBegin));
    }
    void CheckMemory(const LongStep &step, std::size_t nBytesCarried, long nGrownKb);
    void MeasureFloor(const LongStep &step, double seconds);
};

// The process grows by about twice the data the step carries at most, and
// once the step has ended it gives back what the step no longer uses: its
// resident size comes back near where the step began. The program gives it
// back once it waits for the user again, so that size is waited for.
void LongStepTest::CheckMemory(const LongStep &step, std::size_t nBytesCarried, long nGrownKb)
{
    const auto kb = [](std::size_t bytes) { return static_cast<long>(bytes / 1024); };
    const long nPeakBoundKb = 2 * kb(nBytesCarried) + kMemorySlackKb + kb(step.nMemoryAllowance);
    const long nResidentBoundKb = m_nBeforeKb + kResidentSlackKb + kb(nBytesCarried / 4);
    ::PumpUntil([&] { return ResidentMemoryKb() <= nResidentBoundKb; }, std::chrono::seconds(20));
    const long nAfterKb = ResidentMemoryKb();
    std::printf("step %s: memory bound %ld MB, resident %ld MB before, %+ld MB after\n", step.name.c_str(),
                nPeakBoundKb / 1024, m_nBeforeKb / 1024, (nAfterKb - m_nBeforeKb) / 1024);
    EXPECT_LE(nGrownKb, nPeakBoundKb) << "the process grew by " << nGrownKb / 1024 << " MB for "
                                      << nBytesCarried / (1024 * 1024) << " MB of data";
    EXPECT_LE(nAfterKb, nResidentBoundKb) << "the process kept " << (nAfterKb - m_nBeforeKb) / 1024
                                          << " MB after the step";
}

// The step's floor, measured once the step has been checked and the
// program's own work beside it has ended (its text indexes built again
// after a history's download), only when the benchmark asks for it
// (HALVICK_LONG_STEP_FLOOR set): the suite's runs do not pay for it. Each
// part is printed, then the whole beside the step.
void LongStepTest::MeasureFloor(const LongStep &step, double seconds)
{
    if (!step.floor || std::getenv("HALVICK_LONG_STEP_FLOOR") == nullptr)
        return;
    try {
        WaitForTextIndexes(*this);
        const long_step_floors::FloorParts parts = step.floor(*this);
        for (const long_step_floors::FloorPart &part : parts)
            std::printf("step %s: floor part %s %.3f s%s\n", step.name.c_str(), part.name.c_str(), part.seconds,
                        part.bCounted ? "" : " (the program's work beside, not counted)");
        const double floor = long_step_floors::FloorSeconds(parts);
        std::printf("step %s: floor %.2f s, the step %.2f times it\n", step.name.c_str(), floor,
                    floor > 0 ? seconds / floor : 0.0);
    } catch (const std::exception &e) {
        ADD_FAILURE() << "measuring the floor: " << e.what();
    }
}

void LongStepTest::MarkBegun()
{
    m_marked.begun = Clock::now();
    // What the road read or built before it is the road's, not the step's.
    BeginMeasures();
    // The picture of the middle is of the step itself, not of its road.
    if (m_shot)
        m_shot->Take();
    m_shot = std::make_unique<MiddleShot>();
}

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
    ASSERT_TRUE(BeginMeasures());
    CPaintWatch watch(patch);
    ASSERT_TRUE(watch.Start());
    m_shot = std::make_unique<MiddleShot>();
    CWorkSigns signs;
    // A step may run whole inside its start (a click that runs a modal loop).
    Clock::time_point begun = Clock::now();
    try {
        step.start(*this);
    } catch (const std::exception &e) {
        ADD_FAILURE() << "starting: " << e.what();
    }
    // A step that fails ends there, its windows left as they are.
    const bool bEnded = ::PumpUntil(
        [&] {
            try {
                return step.ended(*this);
            } catch (const std::exception &e) {
                ADD_FAILURE() << "the step failed: " << e.what();
                return true;
            }
        },
        kStepBound);
    Clock::time_point end = Clock::now();
    const wxImage middle = m_shot->Take();
    // A step whose work runs inside a menu's choice tells afterwards when
    // its work began and when its result showed.
    if (step.workBegun && step.resultShown) {
        const std::optional<Clock::time_point> from = step.workBegun(*this);
        const std::optional<Clock::time_point> until = step.resultShown(*this);
        ASSERT_TRUE(from && until) << "the step's work and result were not seen";
        m_marked.begun = *from;
        m_marked.end = *until;
    }
    const bool bMarked = m_marked.begun.has_value();
    if (bMarked) {
        // Unmarked, the step's end is its end.
        begun = *m_marked.begun;
        end = m_marked.end.value_or(end);
    }
    ::PumpUntil([] { return false; }, std::chrono::seconds(0));
    PumpFor(std::chrono::milliseconds(300));
    watch.Stop();
    ASSERT_TRUE(bEnded) << "the step did not end";
    if (middle.IsOk())
        SavePicture(middle, TestOutputFolder() + "/long_step_" + step.name + "_middle.png");

    const long nGrownKb = PeakMemoryKb() - m_nBeforeKb;
    const std::size_t nBytesCarried = BytesCarried(step);
    const std::vector<Clock::time_point> repaints = watch.Repaints();
    // A marked step's road waits for the user too: its longest stretch is
    // the longest between two repaints inside the step (a round's pause
    // included).
    const std::chrono::milliseconds longest =
        bMarked ? LongestBetweenRepaints(repaints, begun, end) : watch.LongestUnpainted();
    std::printf("step %s: %.1f s, longest unpainted %lld ms, memory +%ld MB for %zu MB of data\n", step.name.c_str(),
                std::chrono::duration<double>(end - begun).count(), static_cast<long long>(longest.count()),
                nGrownKb / 1024, nBytesCarried / (1024 * 1024));
    const std::chrono::milliseconds unshown = signs.LongestWithout(begun, end);
    std::printf("step %s: longest without a sign of work %lld ms, progress window seen %d times\n", step.name.c_str(),
                static_cast<long long>(unshown.count()), signs.LooksAtProgress(begun, end));
    if (step.bShowsWork) {
        EXPECT_LE(unshown, kLongestWithoutSign)
            << "neither the progress window nor the busy pointer showed for " << unshown.count() << " ms of the step";
    }
    EXPECT_LE(longest, kLongestUnpainted) << "the window stayed unpainted for " << longest.count()
                                          << " ms in one stretch of the step";
    EXPECT_GE(watch.Rounds(), 2) << "the step was too short to watch";
    const int nRepaints =
        bMarked ? static_cast<int>(std::count_if(repaints.begin(), repaints.end(),
                                                 [&](Clock::time_point at) { return at > begun && at < end; }))
                : watch.RepaintsBefore(end);
    EXPECT_GE(nRepaints, 2) << "the window was not painted while the step ran: " << nRepaints << " of "
                            << watch.Rounds() << " uncoverings answered before its end; longest wait "
                            << watch.LongestUnpainted().count() << " ms";
    CheckMemory(step, nBytesCarried, nGrownKb);
    MeasureFloor(step, std::chrono::duration<double>(end - begun).count());
}

INSTANTIATE_TEST_SUITE_P(AtTheLargestSizes, LongStepTest, ::testing::ValuesIn(StepNames()),
                         [](const ::testing::TestParamInfo<std::string> &info) { return info.param; });

} // namespace

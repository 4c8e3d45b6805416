// From a call's entry point (RecvCid_Call) to its caller popup painted on
// the screen, against an empty window of the same size shown the same way;
// median of 15 runs each, on an X server of its own. Target: within 1.5x.
#include "CCidDlg.h"
#include "CCidManagerDlg.h"
#include "CProgramUserOptData.h"
#include "EventPump.h"
#include "GuiTestHarness.h"
#include "WindowStacking.h"
#include "daily_log.h"
#include "module_folder.h"
#include "skin_fonts.h"

#include "bench_database.h"
#include "gui_bench_display.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <chrono>
#include <cstdio>
using Clock = std::chrono::steady_clock;

namespace {

// Waits until the window has been painted once.
void WaitForFirstPaint(wxWindow &window)
{
    bool painted = false;
    window.Bind(wxEVT_PAINT, [&](wxPaintEvent &event) {
        painted = true;
        // The handler bound last is called first. Skip passes the event on to the window's own
        // paint handler, without which the window would stay undrawn.
        event.Skip();
    });
    PumpUntil([&] { return painted; });
}

// Each repetition gets a new database and a new manager, made before the clock starts. What is
// timed is the call's handling, the building of the popup and its first paint.
void BM_CidPopupToScreen(benchmark::State &state)
{
    BenchDatabase folder("hv_cid_popup_bench", "bench");
    CDailyLog log(folder.dir.string() + "/", "HalvickLog");
    CProgramUserOptData options;
    options.m_nCidPopupEnable = 2;
    auto *manager = new CCidManagerDlg(nullptr, options, folder.db, log, nullptr);
    int64_t logNo = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        manager->RecvCid_Call(1, "01011112222", "0212345678", ++logNo, "2026-12-12 10:20:30", 201, 0, "", "", "", 0,
                              "", false);
        CCidManagerCore &core = manager->Core();
        // The newest popup is the last view, hence the count less one. The cast relies on the
        // manager making native popups, which are the ones with a CCidDlgView.
        WaitForFirstPaint(static_cast<CCidDlgView &>(core.GetView(core.GetCount() - 1)).Dlg());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        manager->CloseAllCidWindows();
        // Handles events for 30 ms after the time was taken, so that closing the popup does not
        // weigh on a later sample.
        PumpUntil([] { return false; }, std::chrono::milliseconds(30));
    }
    manager->Destroy();
}

// The yardstick goes through the same steps as a popup would: a borderless window that stays on
// top, shown and raised without taking the focus, then timed up to its first paint.
void BM_EmptyWindowToScreen(benchmark::State &state)
{
    for (auto _ : state) {
        const auto start = Clock::now();
        auto *frame = new wxFrame(nullptr, wxID_ANY, "empty", wxDefaultPosition, wxSize(340, 290),
                                  wxBORDER_NONE | wxSTAY_ON_TOP);
        // Done before the window is shown, so that it is already in force when the window first
        // appears.
        SetNeverActivated(*frame);
        // Sets the place as well as the size: the right edge comes to 1580 + 340 = 1920 and the
        // bottom edge to 750 + 290 = 1040.
        frame->SetSize(1580, 750, 340, 290);
        frame->ShowWithoutActivating();
        RaiseWithoutActivating(*frame);
        WaitForFirstPaint(*frame);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        delete frame;
        PumpUntil([] { return false; }, std::chrono::milliseconds(30));
    }
}

} // namespace

BENCHMARK(BM_CidPopupToScreen)->UseManualTime()->Iterations(1)->Repetitions(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyWindowToScreen)->UseManualTime()->Iterations(1)->Repetitions(15)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    InitializeForRatios(argc, argv);
    const CGuiBenchDisplay display(argc, argv, "cid_popup_bench");
    // Without a display no window can be painted, so the program ends with an error before a
    // benchmark runs.
    if (!display.Started())
        return 1;
    RatioReporter reporter;
    // The ending Google Benchmark gives these names; it has to follow any change to the iterations
    // or repetitions registered above.
    const std::string suffix = "/iterations:1/repeats:15/manual_time";
    reporter.AddRatio("call event to popup on screen", "BM_CidPopupToScreen" + suffix,
                      "BM_EmptyWindowToScreen" + suffix, 1.5, "an empty window");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}

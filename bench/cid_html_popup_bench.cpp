// From a call's entry point (RecvCid_Call) to the HTML caller popup's page
// filled and ready, against loading an empty page in the same kind of web
// window; median of 15 runs each, on an X server of its own. Target: within
// 2x.
#include "CCidManagerDlg.h"
#include "CCidThankyouDlg.h"
#include "CProgramUserOptData.h"
#include "CWebWindow.h"
#include "EventPump.h"
#include "GuiTestHarness.h"
#include "daily_log.h"
#include "module_folder.h"
#include "skin_fonts.h"
#include "web_navigation.h"

#include "bench_database.h"
#include "gui_bench_display.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using Clock = std::chrono::steady_clock;

namespace {

// Times a call from RecvCid_Call until its HTML popup is shown, and BM_EmptyPageInWebWindow times
// a bare web window up to its loaded callback. Both run the event loop while they wait, report the
// time themselves and clean up after the clock has been read. With one iteration a repetition, the
// database and the manager are made anew for each sample, outside the measured time.
void BM_CallEventToHtmlPopupReady(benchmark::State &state)
{
    BenchDatabase folder("hv_cid_html_bench", "bench");
    CDailyLog log(folder.dir.string() + "/", "HalvickLog");
    CProgramUserOptData options;
    options.m_nCidPopupEnable = 2;
    options.m_nCidType = 2;
    auto *manager = new CCidManagerDlg(nullptr, options, folder.db, log, nullptr);
    // The type passed here agrees with m_nCidType above. The cast to CCidThankyouView below holds
    // only while popups of that type are made.
    manager->ApplyCidOptions(2, 2, 1, 1, 1);
    int64_t logNo = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        manager->RecvCid_Call(1, "01011112222", "0212345678", ++logNo, "2026-12-12 10:20:30", 201, 0, "", "", "", 0,
                              "", false);
        // Index 0 is the new popup, because the one before it was closed at the end of its
        // iteration.
        auto &view = static_cast<CCidThankyouView &>(*manager->Core().HtmlPopups().GetView(0));
        PumpUntil([&] { return view.Dlg().IsShown(); }, std::chrono::seconds(60));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        manager->CloseAllCidWindows();
        // The condition is never true, so this simply handles events for 30 ms. Work left over
        // from closing the popup is done here and not in a later measurement.
        PumpUntil([] { return false; }, std::chrono::milliseconds(30));
    }
    // A wxWidgets window is given up with Destroy, which lets pending events finish, and not with
    // delete.
    manager->Destroy();
}

void BM_EmptyPageInWebWindow(benchmark::State &state)
{
    for (auto _ : state) {
        const auto start = Clock::now();
        auto *frame = new wxFrame(nullptr, wxID_ANY, "empty", wxDefaultPosition, wxSize(465, 285), wxBORDER_NONE);
        auto *web = new CWebWindow(frame, {});
        frame->Show();
        bool loaded = false;
        // The callback is set before the load starts, so that even a very quick load is noticed.
        // It writes to a local of this iteration, which is still alive while the frame is being
        // destroyed below.
        web->SetOnLoaded([&](const std::string &) { loaded = true; });
        web->LoadUrl(OwnPageUrl("blank.html"));
        PumpUntil([&] { return loaded; }, std::chrono::seconds(60));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        frame->Destroy();
        PumpUntil([] { return false; }, std::chrono::milliseconds(30));
    }
}

} // namespace

BENCHMARK(BM_CallEventToHtmlPopupReady)->UseManualTime()->Iterations(1)->Repetitions(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyPageInWebWindow)->UseManualTime()->Iterations(1)->Repetitions(15)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    InitializeForRatios(argc, argv);
    ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
    const CGuiBenchDisplay display(argc, argv, "cid_html_popup_bench");
    if (!display.Started())
        return 1;
    RatioReporter reporter;
    // Google Benchmark adds these parts to the name of a benchmark with fixed iterations,
    // repetitions and manual time. They must match the registrations above, or the ratio finds no
    // results.
    const std::string suffix = "/iterations:1/repeats:15/manual_time";
    reporter.AddRatio("call event to HTML popup ready", "BM_CallEventToHtmlPopupReady" + suffix,
                      "BM_EmptyPageInWebWindow" + suffix, 2.0, "an empty page in the same web window");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}

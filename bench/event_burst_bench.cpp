// How long a tab click takes to repaint its page while the main window
// handles a burst as a busy hour brings it, logged in against the simulator
// on an X server of its own: 150 received messages and 150 calls, one of
// each every 0.38 s, each call rung, answered and ended. The message popups
// stay (auto close off); each call's popup closes when the call ends and
// its "ended" popup a few seconds later, so popups close all through the
// burst while the kept ones pile up. A tab is clicked every 1.5 s until the
// burst is over and its last call popup closed; the target is under 1 s for
// the slowest click. The resident memory a kept popup costs is written at
// the end (target at most 0.2 MB).
#include "CCidManagerDlg.h"
#include "CMainAreaDlg.h"
#include "CMainAreaPage.h"
#include "MainAreaTabs.h"
#include "main_window_fixture.h"
#include "GuiTestHarness.h"
#include "PeakMemory.h"
#include "module_folder.h"
#include "skin_fonts.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/timer.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

std::string TestOutputFolder() { return "."; }

namespace {

using namespace main_window_test;
using Clock = std::chrono::steady_clock;

constexpr int kEach = 150;
constexpr auto kPairEvery = 380ms;
constexpr auto kClickEvery = 1500ms;
// The "ended" popups close this long after their call (the user's option
// is 60 s; shorter here so that they close while the burst goes on).
constexpr int kEndedPopupSec = 5;
// The clicks: during the burst (57 s) and until its last popups closed.
constexpr int kClicks = 46;
constexpr const char *kLine = "07045671001";

// The main window logged in with the saved login, as the window tests have it.
class BurstRig : public MainWindowAutoLoginTest {
public:
    void TestBody() override {}
    bool Begin()
    {
        SetUp();
        if (!m_dlg || !PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown() && m_dlg->CidManager(); }, 60s))
            return false;
        CProgramUserOptData &opt = m_dlg->UserOptions();
        opt.m_nCidPopupEnable = 2;
        opt.m_nCidAutoClose = 1;
        opt.m_nCidPopupTime = kEndedPopupSec;
        // Settled before the burst: what a kept popup costs is measured from here.
        PumpUntil([] { return false; }, 2s);
        m_nBaseKb = ResidentMemoryKb();
        return true;
    }
    // hvsim's pace: a message and a call (rung, answered, ended) every 0.38 s.
    void StartBurst()
    {
        m_burst = std::make_unique<std::jthread>([this](std::stop_token stop) {
            hvsim_test::SimClient admin{m_server.Port(), hvsim_test::kClientB};
            auto next = Clock::now();
            for (int i = 0; i < kEach && !stop.stop_requested(); ++i) {
                const std::string peer = "0105555" + std::to_string(1000 + i);
                admin.Admin("message", hvsim_test::UserBody(hvsim::kDemoUser,
                                                            {{"from", peer}, {"to", kLine}, {"text", "문자"}}));
                admin.Admin("call", hvsim_test::UserBody(hvsim::kDemoUser,
                                                         {{"from", peer}, {"to", kLine}, {"outcome", "answered"}}));
                next += kPairEvery;
                std::this_thread::sleep_until(next);
            }
        });
    }
    long BaseKb() const { return m_nBaseKb; }
    int KeptPopups() { return m_dlg->CidManager()->Core().GetCount(); }
    // Once the burst has been sent, until every message holds its popup.
    bool AwaitEveryPopup()
    {
        m_burst.reset();
        // Every message keeps its popup; every call's popups have closed.
        return PumpUntil([&] { return KeptPopups() == kEach; }, 300s);
    }
    void End()
    {
        m_burst.reset();
        TearDown();
    }
    // One click on a tab button and the wait for its page's paint.
    double ClickTab(int nTabCode)
    {
        CMainAreaDlg *area = m_dlg->MainArea();
        const int index = *MainTabIndex(nTabCode);
        wxWindow *page = area->Page(index);
        wxWindow *button = area->FindWindow(IDC_MAINAREA_TAB_FIRST + index);
        bool painted = false;
        auto onPaint = [&](wxPaintEvent &event) {
            painted = true;
            event.Skip();
        };
        page->Bind(wxEVT_PAINT, onPaint);
        Clock::time_point start;
        wxTimer press;
        press.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
            start = Clock::now();
            wxCommandEvent click(wxEVT_BUTTON, button->GetId());
            click.SetEventObject(button);
            button->ProcessWindowEvent(click);
        });
        press.StartOnce(1);
        PumpUntil([&] { return painted && area->CurrentTab() == nTabCode; }, 300s);
        page->Unbind(wxEVT_PAINT, onPaint);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

private:
    std::unique_ptr<std::jthread> m_burst;
    long m_nBaseKb = 0;
};

BurstRig *g_rig = nullptr;

void BM_TabClickDuringBurst(benchmark::State &state)
{
    const int tabs[] = {MAINTAB_CALLLOG, MAINTAB_SMSLOG, MAINTAB_CALLMEMO, MAINTAB_TODOMEMO};
    static int n = 0;
    for (auto _ : state) {
        const auto next = Clock::now() + kClickEvery;
        const double seconds = g_rig->ClickTab(tabs[n++ % 4]);
        state.SetIterationTime(seconds);
        state.counters["popups"] = g_rig->KeptPopups();
        PumpUntil([&] { return Clock::now() >= next; }, kClickEvery);
    }
}

} // namespace

BENCHMARK(BM_TabClickDuringBurst)->UseManualTime()->Iterations(1)->Repetitions(kClicks)->ComputeStatistics(
    "max", [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    CPrivateXServer xserver;
    if (!xserver.Start() && std::getenv("DISPLAY") == nullptr) {
        std::fputs("event_burst_bench needs Xvfb or a display\n", stderr);
        return 1;
    }
    InstallFontAlias(GetModuleFolder());
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv))
        return 1;
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    {
        BurstRig rig;
        if (!rig.Begin()) {
            std::fputs("event_burst_bench: the main window did not log in\n", stderr);
            return 1;
        }
        g_rig = &rig;
        ResetPeakMemory();
        rig.StartBurst();
        benchmark::RunSpecifiedBenchmarks();
        g_rig = nullptr;
        const bool everyPopup = rig.AwaitEveryPopup();
        const long keptKb = ResidentMemoryKb();
        const int kept = rig.KeptPopups();
        std::fprintf(stderr,
                     "resident memory: %ld MB before the burst, %ld MB at most during it, %ld MB with %d popups kept "
                     "(%s): %.3f MB a kept popup\n",
                     rig.BaseKb() / 1024, PeakMemoryKb() / 1024, keptKb / 1024, kept,
                     everyPopup ? "every message's" : "not as many as messages",
                     kept > 0 ? double(keptKb - rig.BaseKb()) / 1024.0 / kept : 0.0);
        // What of it is the heap the closed popups left behind.
        malloc_trim(0);
        const long trimmedKb = ResidentMemoryKb();
        std::fprintf(stderr, "with the freed heap given back: %ld MB, %.3f MB a kept popup\n", trimmedKb / 1024,
                     kept > 0 ? double(trimmedKb - rig.BaseKb()) / 1024.0 / kept : 0.0);
        rig.End();
    }
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}

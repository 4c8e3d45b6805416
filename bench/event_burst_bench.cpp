// How long a tab click takes to repaint its page while the main window
// handles a burst of calls and messages (200 of each, message popups kept
// open), logged in against the simulator on an X server of its own. Each
// iteration is one click during the burst; the target is under 0.5 s.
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

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

std::string TestOutputFolder() { return "."; }

namespace {

using namespace main_window_test;
using Clock = std::chrono::steady_clock;

constexpr int kEach = 200;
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
        opt.m_nCidPopupTime = 60;
        m_burst = std::make_unique<std::jthread>([this] {
            hvsim_test::SimClient admin{m_server.Port(), hvsim_test::kClientB};
            for (int i = 0; i < kEach; ++i) {
                const std::string peer = "0105555" + std::to_string(1000 + i);
                admin.Admin("message", hvsim_test::UserBody(hvsim::kDemoUser,
                                                            {{"from", peer}, {"to", kLine}, {"text", "문자"}}));
                admin.Admin("call", hvsim_test::UserBody(hvsim::kDemoUser, {{"from", peer}, {"to", kLine}}));
            }
        });
        return true;
    }
    // Once the burst has been sent, until every message holds its popup.
    bool AwaitEveryPopup()
    {
        m_burst.reset();
        return PumpUntil([&] { return m_dlg->CidManager()->Core().GetCount() >= kEach; }, 300s);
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
};

BurstRig *g_rig = nullptr;

void BM_TabClickDuringBurst(benchmark::State &state)
{
    const int tabs[] = {MAINTAB_CALLLOG, MAINTAB_SMSLOG, MAINTAB_ADDRESSBOOK, MAINTAB_CALLMEMO};
    int n = 0;
    for (auto _ : state) {
        state.SetIterationTime(g_rig->ClickTab(tabs[n++ % 4]));
        PumpUntil([] { return false; }, 100ms);
    }
}

} // namespace

BENCHMARK(BM_TabClickDuringBurst)->UseManualTime()->Iterations(1)->Repetitions(30)->ComputeStatistics(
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
        // The message popups the burst keeps open cost memory by design.
        const long loginKb = ResidentMemoryKb();
        ResetPeakMemory();
        benchmark::RunSpecifiedBenchmarks();
        g_rig = nullptr;
        const bool everyPopup = rig.AwaitEveryPopup();
        std::fprintf(stderr, "resident memory: %ld MB after the login, %ld MB at most during the burst, %ld MB with %s popups open\n",
                     loginKb / 1024, PeakMemoryKb() / 1024, ResidentMemoryKb() / 1024, everyPopup ? "all its" : "not all");
        rig.End();
    }
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}

// What a kept caller popup costs the program's memory, by kind: a hundred
// popups shown, then the resident memory and the heap in use compared with
// before them (the freed heap given back both times), and what is left once
// they closed. Each kind also lists the windows one popup makes, hidden ones
// marked: every window costs the toolkit's objects for as long as the popup
// stays. Target: at most 0.2 MB a kept popup.
//   cid_popup_memory_bench [message|call|html-message|html-call]
#include "CCidDlg.h"
#include "CCidManagerDlg.h"
#include "CProgramUserOptData.h"
#include "EventPump.h"
#include "PeakMemory.h"
#include "cid_event.h"
#include "daily_log.h"

#include "bench_database.h"
#include "gui_bench_display.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using namespace std::chrono_literals;

constexpr int kPopups = 100;
constexpr const char *kLine = "07045671001";

struct Memory {
    long residentKb;
    size_t heapBytes;
};

Memory Measure()
{
    PumpUntil([] { return false; }, 1500ms);
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return {ResidentMemoryKb(), info.uordblks + info.hblkhd};
}

void Report(const char *what, const Memory &before, const Memory &after)
{
    std::printf("  %-28s %.3f MB resident, %.3f MB heap a popup\n", what,
                double(after.residentKb - before.residentKb) / 1024.0 / kPopups,
                (double(after.heapBytes) - double(before.heapBytes)) / 1048576.0 / kPopups);
    std::fflush(stdout);
}

void ListWindows(CCidManagerDlg &manager)
{
    CCidManagerCore &core = manager.Core();
    if (core.GetCidType() != CIDTYPE_NATIVE || core.GetCount() == 0)
        return;
    const CCidDlg &dlg = static_cast<CCidDlgView &>(core.GetView(core.GetCount() - 1)).Dlg();
    std::printf("  %zu windows in a popup:", dlg.GetChildren().size());
    for (const wxWindow *w : dlg.GetChildren())
        std::printf(" %d%s", w->GetId(), w->IsShown() ? "" : " (hidden)");
    std::printf("\n");
}

void Run(const char *kind, int cidType, bool call, BenchDatabase &folder)
{
    CDailyLog log(folder.dir.string() + "/", "HalvickLog");
    CProgramUserOptData options;
    options.m_nCidPopupEnable = 2;
    options.m_nCidAutoClose = 1;
    auto *manager = new CCidManagerDlg(nullptr, options, folder.db, log, nullptr);
    manager->ApplyCidOptions(cidType, options.m_nCidSize, options.m_nCidDisplayMode, options.m_nCidStartPos, 1);
    auto show = [&](int i) {
        const std::string peer = "0105555" + std::to_string(1000 + i);
        // A missed call and a message: popups that stay until closed.
        if (call)
            manager->RecvCid_Call(CIDKIND_CALL_RECV, peer, kLine, i + 1, "2026-12-12 10:20:30", 202, 0, "", "", "",
                                  0, "", false);
        else
            manager->RecvCid_Sms(CIDKIND_SMS, peer, kLine, i + 1, "2026-12-12 10:20:30", "문자", 0, "", nullptr);
    };
    std::printf("%s\n", kind);
    // One popup first: what every popup shares is decoded or made by then.
    show(0);
    ListWindows(*manager);
    const Memory before = Measure();
    for (int i = 1; i <= kPopups; ++i)
        show(i);
    const Memory kept = Measure();
    Report("kept:", before, kept);
    manager->CloseAllCidWindows();
    Report("left once closed:", before, Measure());
    manager->Destroy();
    PumpUntil([] { return false; }, 1s);
}

} // namespace

int main(int argc, char **argv)
{
    const CGuiBenchDisplay display(argc, argv, "cid_popup_memory_bench");
    if (!display.Started())
        return 1;
    BenchDatabase folder("hv_cid_popup_memory_bench", "bench");
    const std::string only = argc > 1 ? argv[1] : "";
    if (only.empty() || only == "message")
        Run("native message popup", CIDTYPE_NATIVE, false, folder);
    if (only.empty() || only == "call")
        Run("native missed-call popup", CIDTYPE_NATIVE, true, folder);
    if (only.empty() || only == "html-message")
        Run("HTML message popup", CIDTYPE_HTML, false, folder);
    if (only.empty() || only == "html-call")
        Run("HTML missed-call popup", CIDTYPE_HTML, true, folder);
    return 0;
}

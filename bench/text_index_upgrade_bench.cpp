// The first login of this version on a long history that an earlier version
// wrote without the text indexes: the program builds them while the user
// logs in and works. On an X server of its own, against the simulator, the
// main window starts on such a file (--rows calls and --rows messages of the
// demo user, 1,000,000 each by default) and reports
//   - how long the login window took to show, and a paint it asked for then;
//   - from the click on LOGIN: the login's answer handled, the main window
//     shown;
//   - the first click of each tab (its warning of a long history answered)
//     and then tab clicks (통화내역, 문자내역, 통화메모, 주소록 in turn)
//     while the indexes are built, each until its page has painted: the
//     slowest and the median;
//   - when the last index was whole.
// Targets: the main window within 3 s of the login's answer; every tab
// click within 1 s.
//
// The file is written once into the temporary folder and kept there for the
// next runs (hv_upgrade_bench_<rows>.dat); each run starts on a copy of it.
// The machine's load goes into the report: the figures mean little without
// it.
#include "business_messages.h"
#include "main_window_fixture.h"
#include "message_box_answerer.h"
#include "varied_history.h"

#include "gui_bench_display.h"

#include "CMainAreaDlg.h"
#include "CMainAreaPage.h"
#include "MainAreaTabs.h"
#include "text_index.h"

#include <wx/uiaction.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

std::string TestOutputFolder() { return "."; }

namespace {

using namespace main_window_test;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// Each call with a message of the same party at the same time, the texts
// of a small business.
void SeedHistory(sqlite3 *db, int rows)
{
    VariedCallWriter calls(db, hvsim::kDemoUser, rows);
    sqlite3_stmt *sms = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO SmsLog(szUserID, nSmsLogNo, nSmsDirect, dtSmsTime, szCallerPhone, "
                       "szCalleePhone, szReplyPhone, nSmsType, szMessage, nSmsResult, nSmsKind, nAgType, nArNo, "
                       "szPeerName, nReserveGroupNo, dtReserveTime) "
                       "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?5, 1, ?7, ?8, ?9, 0, 0, '', 0, ?4)",
                       -1, &sms, nullptr);
    std::mt19937 random(20260301);
    for (int i = 0; i < rows; ++i) {
        calls.Write(i, random);
        const bool out = calls.Outgoing();
        const std::string text = MessageText(random, i);
        sqlite3_bind_text(sms, 1, hvsim::kDemoUser, -1, SQLITE_STATIC);
        sqlite3_bind_int64(sms, 2, 5000000000LL + i);
        sqlite3_bind_int(sms, 3, out ? 1 : 2);
        sqlite3_bind_text(sms, 4, calls.Time(), -1, SQLITE_STATIC);
        sqlite3_bind_text(sms, 5, out ? VariedCallWriter::kLine : calls.Peer(), -1, SQLITE_STATIC);
        sqlite3_bind_text(sms, 6, out ? calls.Peer() : VariedCallWriter::kLine, -1, SQLITE_STATIC);
        sqlite3_bind_text(sms, 7, text.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int(sms, 8, out ? 2200 : 1200);
        sqlite3_bind_int(sms, 9, out ? 2 : 3);
        sqlite3_step(sms);
        sqlite3_reset(sms);
    }
    sqlite3_finalize(sms);
}

// The file as an earlier version leaves it: the current tables and lookup
// indexes, rows calls and rows messages of the demo user, no text index.
std::filesystem::path OlderHistory(int rows)
{
    namespace fs = std::filesystem;
    const fs::path cached = fs::temp_directory_path() / ("hv_upgrade_bench_" + std::to_string(rows) + ".dat");
    if (fs::exists(cached))
        return cached;
    UpgradedHistory history(
        "hv_upgrade_bench_make", hvsim::kDemoUser, rows, [rows](sqlite3 *db) { SeedHistory(db, rows); }, false);
    history.base.db.CloseDB();
    const fs::path temp = cached.string() + ".part";
    fs::copy_file(history.base.dir / "Halvick.dat", temp, fs::copy_options::overwrite_existing);
    fs::rename(temp, cached);
    return cached;
}

struct Figures {
    double loginWindowShown = 0, loginWindowPaint = 0;
    double answerHandled = 0, mainWindowShown = 0;
    std::vector<double> firstVisits;  // each tab's first click, its warning answered
    std::vector<double> clicks;
    double lastIndexWhole = -1;  // since the start; -1: not within the run
};

class UpgradeRig : public MainWindowLoginTest {
public:
    explicit UpgradeRig(std::filesystem::path older) : m_older(std::move(older)) {}
    void TestBody() override {}

    Figures Run(int nClicks)
    {
        Figures f;
        m_start = Clock::now();
        SetUp();
        if (!m_dlg || !PumpUntil([&] { return Login().IsShownOnScreen(); }, 600s))
            return f;
        f.loginWindowShown = SecondsSince(m_start);
        f.loginWindowPaint = PaintLatency(Login());

        LogIn(hvsim::kDemoUser, hvsim::kDemoPassword);
        const auto login = Clock::now();
        PumpUntil([&] { return m_dlg->IsLogined(); }, 600s);
        f.answerHandled = SecondsSince(login);
        PumpUntil([&] { return m_dlg->IsShownOnScreen(); }, 600s);
        f.mainWindowShown = SecondsSince(login);

        // The first visit of a tab of a long history warns once; the clicks
        // are timed after each tab's warning was answered.
        const int tabs[] = {MAINTAB_CALLLOG, MAINTAB_SMSLOG, MAINTAB_CALLMEMO, MAINTAB_ADDRESSBOOK};
        {
            MessageBoxAnswerer answer(wxID_NO);
            for (int tab : tabs)
                f.firstVisits.push_back(ClickTab(tab));
        }
        for (int i = 0; i < nClicks && !AllIndexesWhole(); ++i) {
            f.clicks.push_back(ClickTab(tabs[i % 4]));
            PumpUntil([] { return false; }, 200ms);
        }
        if (PumpUntil([&] { return AllIndexesWhole(); }, 1800s))
            f.lastIndexWhole = SecondsSince(m_start);
        TearDown();
        return f;
    }

private:
    void BeforeStart() override
    {
        std::filesystem::copy_file(m_older, ProgramFolder() + "Halvick.dat",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // Whether a window has painted since this watch began.
    class PaintSeen {
    public:
        explicit PaintSeen(wxWindow &window) : m_window(window) { m_window.Bind(wxEVT_PAINT, &PaintSeen::On, this); }
        ~PaintSeen() { m_window.Unbind(wxEVT_PAINT, &PaintSeen::On, this); }
        bool Seen() const { return m_bSeen; }

    private:
        void On(wxPaintEvent &event)
        {
            m_bSeen = true;
            event.Skip();
        }
        wxWindow &m_window;
        bool m_bSeen = false;
    };

    // How long a paint the window asks for now takes to come.
    static double PaintLatency(wxWindow &window)
    {
        const PaintSeen paint(window);
        const auto asked = Clock::now();
        window.Refresh();
        PumpUntil([&] { return paint.Seen(); }, 600s);
        return SecondsSince(asked);
    }

    // A click of the pointer on a tab's button, from the press until the
    // tab's page has painted.
    double ClickTab(int nTabCode)
    {
        CMainAreaDlg &area = *m_dlg->MainArea();
        const int index = *MainTabIndex(nTabCode);
        const wxRect r = area.FindWindow(IDC_MAINAREA_TAB_FIRST + index)->GetScreenRect();
        const wxPoint at(r.x + r.width / 2, r.y + r.height / 2);
        wxUIActionSimulator pointer;
        pointer.MouseMove(at);
        PumpUntil([&] { return wxGetMousePosition() == at; }, 60s);
        const PaintSeen paint(*area.Page(index));
        const auto pressed = Clock::now();
        pointer.MouseClick();
        PumpUntil([&] { return paint.Seen() && area.CurrentTab() == nTabCode; }, 600s);
        return SecondsSince(pressed);
    }

    // Read through a connection of the bench's own.
    bool AllIndexesWhole()
    {
        CQDBManager db;
        std::string error;
        if (!db.OpenDB(ProgramFolder(), "Halvick.dat", error))
            return false;
        for (const TextIndexLayout &layout : TextIndexLayouts())
            if (!HasTextIndex(db, layout.table))
                return false;
        return true;
    }

    std::filesystem::path m_older;
    Clock::time_point m_start;
};

int TakeIntOption(int &argc, char **argv, const char *name, int value)
{
    const size_t n = std::strlen(name);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], name, n) != 0)
            continue;
        value = std::atoi(argv[i] + n);
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    return value;
}

void Print(const Figures &f, int rows, const std::string &loadBefore)
{
    std::vector<double> sorted = f.clicks;
    std::sort(sorted.begin(), sorted.end());
    const double slowest = sorted.empty() ? 0 : sorted.back();
    const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    std::printf("history: %d calls and %d messages without text indexes\n", rows, rows);
    std::printf("load average (1, 5, 15 min): %s before, %s after\n", loadBefore.c_str(), LoadAverage().c_str());
    std::printf("login window shown after the start:      %8.2f s\n", f.loginWindowShown);
    std::printf("a paint of the login window asked then:  %8.3f s\n", f.loginWindowPaint);
    std::printf("LOGIN -> the login's answer handled:     %8.2f s\n", f.answerHandled);
    std::printf("LOGIN -> main window shown:              %8.2f s  (%.2f s after the answer; target 3 s)\n",
                f.mainWindowShown, f.mainWindowShown - f.answerHandled);
    std::printf("first click of each tab (its warning answered):");
    for (double visit : f.firstVisits)
        std::printf(" %.2f s", visit);
    std::printf("\n");
    std::printf("tab clicks during the build:             %8zu   slowest %.3f s, median %.3f s (target 1 s)\n",
                f.clicks.size(), slowest, median);
    if (f.lastIndexWhole >= 0)
        std::printf("last text index whole after the start:   %8.1f s\n", f.lastIndexWhole);
    else
        std::printf("last text index whole after the start:   not within the run\n");
}

} // namespace

int main(int argc, char **argv)
{
    const int rows = TakeIntOption(argc, argv, "--rows=", 1000000);
    const int clicks = TakeIntOption(argc, argv, "--clicks=", 40);
    const std::filesystem::path older = OlderHistory(rows);
    const CGuiBenchDisplay display(argc, argv, "text_index_upgrade_bench");
    if (!display.Started())
        return 1;
    const std::string loadBefore = LoadAverage();
    Figures f;
    {
        UpgradeRig rig(older);
        f = rig.Run(clicks);
    }
    Print(f, rows, loadBefore);
    return 0;
}

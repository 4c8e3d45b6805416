// Ten calls that nobody answers, one right after the other, with the HTML
// popups: each popup shows on a place of its own inside the work area,
// painted, with the panel of its call; the program goes on handling its
// messages while they are shown (they go by themselves), and the web
// processes behind them end with them.
#include "cid_popup_fixture.h"

#include <wx/display.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace {

using namespace cid_popup_test;

// The web engine's processes this program started (their names begin with
// "WebKit"): how many of them show pages, and the memory all of them hold
// (proportional share, kB).
struct WebProcesses {
    int webProcesses = 0;
    long pssKb = 0;
};

long ProcKb(const std::string &file, const std::string &key)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return 0;
}

WebProcesses WebEngineProcesses()
{
    WebProcesses out;
    DIR *dir = ::opendir("/proc");
    if (dir == nullptr)
        return out;
    while (const dirent *e = ::readdir(dir)) {
        const std::string pid = e->d_name;
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // One line; a process that ends meanwhile gives an empty one (its
        // read fails, which an iterator over the stream would throw).
        std::ifstream stat("/proc/" + pid + "/stat");
        std::string all;
        std::getline(stat, all);
        const size_t open = all.find('('), close = all.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 2 > all.size())
            continue;
        const std::string name = all.substr(open + 1, close - open - 1);
        std::istringstream rest(all.substr(close + 2));
        char state = 0;
        long parent = 0;
        if (!(rest >> state >> parent) || parent != ::getpid() || name.rfind("WebKit", 0) != 0)
            continue;
        if (name.rfind("WebKitWebProces", 0) == 0)
            ++out.webProcesses;
        out.pssKb += ProcKb("/proc/" + pid + "/smaps_rollup", "Pss:");
    }
    ::closedir(dir);
    return out;
}

// The share of a screen rectangle that is (nearly) black: what a web view
// shows before the engine has painted it.
int DarkPercent(const wxImage &screen, const wxRect &r)
{
    int dark = 0, all = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.GetBottom() + 1, screen.GetHeight()); y += 3)
        for (int x = std::max(r.x, 0); x < std::min(r.GetRight() + 1, screen.GetWidth()); x += 3) {
            ++all;
            if (screen.GetRed(x, y) < 24 && screen.GetGreen(x, y) < 24 && screen.GetBlue(x, y) < 24)
                ++dark;
        }
    return all ? dark * 100 / all : 100;
}

class CidHtmlMissedCallsTest : public CidPopupTest {};

TEST_F(CidHtmlMissedCallsTest, TenMissedCallsInARowShowApartPaintedAndGoByThemselves)
{
    UsePopupClass(2);
    const WebProcesses before = WebEngineProcesses();
    const wxRect workArea = wxDisplay(0u).GetClientArea();

    std::vector<std::string> ids;
    for (int i = 0; i < 10; ++i)
        ids.push_back(Sim("call", {{"from", "0105555000" + std::to_string(i)}, {"to", kLine}, {"outcome", "missed"}}));

    // Each popup shows for ten seconds from when its page has been filled;
    // on a busy machine the first may go before the last shows. Every turn
    // of the loop looks at the popups shown then.
    struct Seen {
        bool shown = false;
        bool painted = false;
        std::string panel;
    };
    std::map<std::string, Seen> seen;
    std::string apart, inside;
    WebProcesses peak;
    int mostShown = 0;
    // The popups shown now, with their places. A script call into a page
    // lets the program run meanwhile: a popup may go, so each look starts
    // again from the manager's list.
    const auto shownNow = [&] {
        std::vector<std::pair<std::string, wxRect>> shown;
        for (const std::string &id : ids)
            if (CCidThankyouDlg *p = HtmlPopupOf(id); p && p->IsShownOnScreen() && p->IsPageFilled())
                shown.emplace_back(id, p->GetScreenRect());
        return shown;
    };
    const auto allSeen = [&] {
        const auto shown = shownNow();
        mostShown = std::max(mostShown, static_cast<int>(shown.size()));
        for (const auto &[id, r] : shown) {
            if (inside.empty() && !workArea.Contains(r))
                inside = "call " + id + " leaves the work area";
            for (const auto &[other, q] : shown)
                if (apart.empty() && other != id && r.Intersects(q))
                    apart = "calls " + id + " and " + other + " overlap";
        }
        for (const auto &[id, r] : shown) {
            CCidThankyouDlg *p = HtmlPopupOf(id);
            if (seen[id].shown || !p || p->Web().PendingPageCalls() != 0)
                continue;
            seen[id].panel = Eval(*p, "document.querySelector('#statePanel .panel.on').firstChild.textContent.trim()");
            seen[id].shown = true;
        }
        if (std::any_of(ids.begin(), ids.end(), [&](const std::string &id) { return !seen[id].painted; })) {
            const auto now = shownNow();
            const wxImage screen = CaptureScreen(wxDisplay(0u).GetGeometry());
            for (const auto &[id, r] : now)
                if (screen.IsOk() && DarkPercent(screen, r) < 10)
                    seen[id].painted = true;
        }
        const WebProcesses processes = WebEngineProcesses();
        if (processes.pssKb > peak.pssKb)
            peak = processes;
        return std::all_of(ids.begin(), ids.end(),
                           [&](const std::string &id) { return seen[id].shown && seen[id].painted; });
    };
    // Ten web engines start at once: beside a load of other work they take
    // longer than one page does.
    const bool all = PumpUntil(allSeen, 3 * kWebWait);
    for (const std::string &id : ids) {
        EXPECT_TRUE(seen[id].shown) << "call " << id << " never showed";
        EXPECT_TRUE(seen[id].painted) << "call " << id << " stayed black";
        EXPECT_EQ(seen[id].panel, "부재중 안내 멘트가 나간 전화입니다.") << "call " << id;
    }
    ASSERT_TRUE(all);
    EXPECT_EQ(apart, "");
    EXPECT_EQ(inside, "");
    std::printf("ten missed calls: at most %d popups shown at once; the web engine's processes %d before, at most "
                "%d (%ld kB) while they showed\n",
                mostShown, before.webProcesses, peak.webProcesses, peak.pssKb);
    EXPECT_TRUE(SaveWindowScreenshot(wxDisplay(0u).GetGeometry(), TestOutputFolder() + "/html_popups_ten_missed.png"));

    // The program handles its messages with the popups on the screen: each
    // one's own time runs out and it goes; nothing of the calls is left.
    EXPECT_TRUE(PumpUntil([&] { return Popups().HtmlPopups().GetCount() == 0; }, kWebWait))
        << Popups().HtmlPopups().GetCount() << " popups left";
    // The process behind the program's pages stays (it serves their scheme);
    // those of the popups end with them.
    EXPECT_TRUE(
        PumpUntil([&] { return WebEngineProcesses().webProcesses <= std::max(before.webProcesses, 1); }, kWebWait))
        << WebEngineProcesses().webProcesses << " web processes left, " << before.webProcesses << " before";
}

} // namespace

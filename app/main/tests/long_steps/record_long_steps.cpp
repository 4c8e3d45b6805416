// The recordings' long steps, with one recording of the largest size the
// service keeps: the call's recording page until its row shows, the
// transcript window of a call with a transcript memo until its player holds
// the recording, and the recording saved from its open page, by its row's
// download button and by 전체 음성 저장. Each page gets the recording's
// Base64 text; each save fetches it again.
#include "long_step.h"

#include "CAIScriptDlg.h"
#include "CCallLogMngDlg.h"
#include "CCallLogViewDlg.h"
#include "CHalvickDlg.h"
#include "CMainAreaDlg.h"
#include "CQListDlg.h"
#include "CQListPageDlg.h"
#include "CRecordDownloadDlg.h"
#include "CRecordListDlg.h"
#include "CTellaneService.h"
#include "CWebWindow.h"
#include "FileWindowProbe.h"
#include "MainAreaTabs.h"
#include "MainCallLogPage.h"
#include "MainRecordingWindows.h"
#include "ModalWindows.h"
#include "PageElementProbe.h"
#include "ScreenCapture.h"
#include "list_row_layout.h"
#include "main_window_fixture.h"
#include "step_roads.h"
#include "web_text.h"

#include <wx/dirdlg.h>
#include <wx/display.h>
#include <wx/filedlg.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace long_steps {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Nearly the 64 MiB the service keeps of a recording: the data a step
// carries. On the wire it is Base64 text of a third more, which the program
// holds once while it fetches it.
constexpr int64_t kAudioBytes = 60'000'000;
constexpr char kLine[] = "0212345678"; // the demo account's recorded line
constexpr char kPeer[] = "01098765432";

// An hour ago: the call is no longer new enough for the popup that a fresh
// call's transcript memo brings up.
std::string AnHourAgo()
{
    return (wxDateTime::Now() - wxTimeSpan::Hour()).Format("%Y-%m-%d %H:%M:%S").utf8_string();
}

CCallLogMngDlg &CallLogPage(IStepWorld &world)
{
    world.Main().MainArea()->ShowTab(MAINTAB_CALLLOG);
    CCallLogMngDlg *page = FindCallLogPage();
    Require(page != nullptr, "no call-history page");
    return *page;
}

int RowOf(CCallLogMngDlg &page, int64_t llCallLogNo)
{
    CCallLogRowSource &rows = page.View().Rows();
    for (int i = rows.FirstShown(); i < rows.FirstShown() + rows.ShownCount(); ++i)
        if (rows.Record(i) && rows.Record(i)->m_llCallLogNo == llCallLogNo)
            return i;
    return -1;
}

// A recorded call of the user's line with one recording of kAudioBytes,
// stored in the program's history with its recording mark; its number. A
// call with a transcript memo has its transcript, and its row's button opens
// the transcript window.
int64_t AddRecordedCall(IStepWorld &world, bool bTranscriptMemo)
{
    const std::string time = AnHourAgo();
    Json::Value call(Json::objectValue);
    call["caller"] = kPeer;
    call["callee"] = kLine;
    call["time"] = time;
    call["recorded"] = 1;
    const int64_t llCallLogNo = std::stoll(world.Admin("add-call", call)["id"].asString());
    Json::Value rec(Json::objectValue);
    rec["callNo"] = std::to_string(llCallLogNo);
    rec["caller"] = kPeer;
    rec["callee"] = kLine;
    rec["callTime"] = time;
    rec["beginTime"] = time;
    rec["endTime"] = time;
    rec["audioBytes"] = Json::Int64(kAudioBytes);
    rec["aiMemo"] = bTranscriptMemo ? 1 : 0;
    world.Admin("add-recording", rec);
    if (bTranscriptMemo) {
        Json::Value transcript(Json::objectValue);
        transcript["callNo"] = std::to_string(llCallLogNo);
        Json::Value lines(Json::arrayValue);
        for (const auto &[type, text] : {std::pair{4, "예약 문의드립니다"}, std::pair{2, "네 말씀하세요"}}) {
            Json::Value line(Json::objectValue);
            line["type"] = type;
            line["text"] = text;
            lines.append(line);
        }
        transcript["lines"] = lines;
        world.Admin("add-transcript", transcript);
    }
    world.Main().GetService().CallLog().Download_CallLogAll(1);
    CCallLogMngDlg &page = CallLogPage(world);
    Require(world.PumpUntil(
                [&] {
                    page.View().ReloadData(true);
                    const int row = RowOf(page, llCallLogNo);
                    return row >= 0 && page.View().Rows().Record(row)->m_bIsRecordFile != 0 &&
                           page.View().Rows().Record(row)->m_nAiMemo == (bTranscriptMemo ? 1 : 0);
                },
                60s),
            "the recorded call has no row with its recording");
    return llCallLogNo;
}

// The row's play button, clicked as the user clicks it.
void ClickPlay(IStepWorld &world, int64_t llCallLogNo)
{
    CCallLogMngDlg &page = CallLogPage(world);
    world.Main().Raise();
    const int row = RowOf(page, llCallLogNo);
    Require(row >= 0, "the call's row is gone");
    CQListPageDlg &list = page.View().List().Page();
    const wxRect area = list.RowArea(row);
    const RowRect play = LayoutListRow(page.View().Rows().Row(row), area.width).play;
    Require(play.w > 0, "the row shows no play button");
    main_window_test::ClickAt(list.ClientToScreen(area.GetPosition() + wxPoint(play.x + play.w / 2, play.y + play.h / 2)));
}

// What a page shows, read by a script; on a busy machine the engine now and
// then answers with the value of the script before, so each answer carries
// its script's number.
std::string PageText(CWebWindow &web, const std::string &script)
{
    static int nEvals = 0;
    const std::string tag = std::to_string(++nEvals) + ":";
    std::string out;
    web.RunPageScript("'" + tag + "' + eval(" + JsStringLiteral(script) + ")", &out);
    return out.rfind(tag, 0) == 0 ? out.substr(tag.size()) : std::string();
}

// A screen shot taken a moment after the step's notice first shows, from a
// thread of its own: the step fetches the recording right after, and the
// window's thread only repaints meanwhile.
class NoticeShot {
public:
    explicit NoticeShot(std::string name) : m_strName(std::move(name)) {}
    ~NoticeShot()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    void Take()
    {
        if (m_thread.joinable())
            return;
        m_thread = std::thread([name = m_strName] {
            std::this_thread::sleep_for(700ms);
            const wxImage picture = CaptureScreenFromAnyThread(wxDisplay(0u).GetGeometry());
            if (picture.IsOk())
                SavePicture(picture, TestOutputFolder() + "/long_step_" + name + "_notice.png");
        });
    }

private:
    std::string m_strName;
    std::thread m_thread;
};

// The step's window and page: a shot of the notice once the window shows,
// and what the page shows, asked a few times a second (each question waits
// for the page, busy with the recording meanwhile); once the step has
// ended, it stays so.
class PageWatch {
public:
    explicit PageWatch(std::string name) : m_shot(std::move(name)) {}
    // web: the step's page once its window shows; bShows: whether the page
    // shows the step's result.
    bool Ended(CWebWindow *web, const std::function<bool(CWebWindow &)> &bShows)
    {
        if (m_bEnded || web == nullptr)
            return m_bEnded;
        m_shot.Take();
        if (Clock::now() - m_asked < 200ms || !web->IsPageLoaded())
            return false;
        m_asked = Clock::now();
        m_bEnded = bShows(*web);
        return m_bEnded;
    }

private:
    NoticeShot m_shot;
    Clock::time_point m_asked{};
    bool m_bEnded = false;
};

// The call's recording page, once shown.
CRecordListDlg *RecordPage(IStepWorld &world, int64_t llCallLogNo)
{
    CRecordListDlg *dlg = world.Main().RecordingWindows().RecordListWindow();
    return dlg && dlg->CallLogNo() == llCallLogNo && dlg->IsShown() ? dlg : nullptr;
}

// Its one row, numbered and with its download button, under the page's own
// title (no longer its download notice), the window no longer at work.
bool RecordPageShowsItsRow(CWebWindow &web)
{
    const auto *dlg = dynamic_cast<const CRecordListDlg *>(wxGetTopLevelParent(&web));
    return dlg && !dlg->IsBusy() &&
           PageText(web, "document.querySelectorAll('#playlist li .download').length + '|' + "
                         "document.getElementById('title').textContent") == "1|레코딩 파일 목록";
}

CAIScriptDlg *TranscriptWindow()
{
    for (wxWindow *window : wxTopLevelWindows)
        if (auto *dlg = dynamic_cast<CAIScriptDlg *>(window))
            return dlg;
    return nullptr;
}

// The call's transcript window, once shown.
CAIScriptDlg *TranscriptWindowOf(int64_t llCallLogNo)
{
    CAIScriptDlg *dlg = TranscriptWindow();
    return dlg && dlg->IsShown() && dlg->Shows(llCallLogNo, 0) ? dlg : nullptr;
}

// Its player holds the recording, under the recording's title.
bool TranscriptWindowPlays(CWebWindow &web)
{
    return !PageText(web, "document.getElementById('playTitle').textContent").empty();
}

// The step's window and page once shown, by the call's number.
using StepPage = std::function<CWebWindow *(IStepWorld &world, int64_t llCallLogNo)>;

// A row's play button clicked on a recorded call of its own, until the
// step's page shows its result.
LongStep PlayStep(const std::string &name, bool bTranscriptMemo, StepPage page,
                  std::function<bool(CWebWindow &)> bShows)
{
    auto call = std::make_shared<int64_t>(0);
    auto watch = std::make_shared<PageWatch>(name);
    LongStep step;
    step.name = name;
    step.nBytesCarried = kAudioBytes;
    step.prepare = [call, bTranscriptMemo](IStepWorld &world) { *call = AddRecordedCall(world, bTranscriptMemo); };
    step.start = [call](IStepWorld &world) { ClickPlay(world, *call); };
    step.ended = [call, watch, page = std::move(page), bShows = std::move(bShows)](IStepWorld &world) {
        return watch->Ended(page(world, *call), bShows);
    };
    return step;
}

// The recording page of a recorded call of its own, open with its row; the
// call's number.
int64_t OpenRecordPage(IStepWorld &world)
{
    const int64_t llCallLogNo = AddRecordedCall(world, false);
    ClickPlay(world, llCallLogNo);
    // Asked a few times a second: each question waits for the page.
    Clock::time_point asked{};
    bool bShown = false;
    Require(world.PumpUntil(
                [&] {
                    CRecordListDlg *dlg = RecordPage(world, llCallLogNo);
                    if (bShown || !dlg || !dlg->Web().IsPageLoaded() || Clock::now() - asked < 200ms)
                        return bShown;
                    asked = Clock::now();
                    return bShown = RecordPageShowsItsRow(dlg->Web());
                },
                120s),
            "the recording page does not show its row");
    return llCallLogNo;
}

// Where the page shows an element, clicked as the user clicks it.
void ClickOnPage(IStepWorld &world, int64_t llCallLogNo, const std::string &element)
{
    CRecordListDlg *dlg = RecordPage(world, llCallLogNo);
    Require(dlg != nullptr, "the recording page is gone");
    dlg->Raise();
    const std::optional<wxPoint> at = PageElementCentre(dlg->Web(), element);
    Require(at.has_value(), "the page shows no " + element);
    main_window_test::ClickAt(*at);
}

// The recording saved whole in the step's folder, its windows gone.
bool RecordingSaved(IStepWorld &world)
{
    if (InnermostModalWindow() != nullptr)
        return false;
    for (const auto &entry : std::filesystem::directory_iterator(world.Folder()))
        if (entry.path().extension() == ".mp3" && entry.file_size() >= static_cast<std::uintmax_t>(kAudioBytes))
            return true;
    return false;
}

// The user in the windows of a save: a file window (the row's) is left to
// a FileWindowUser; a folder window (전체 음성 저장's) takes the step's
// folder, its path typed, then Enter, again while a busy display loses it;
// the download window, once it has saved the recording, is closed with its
// 닫기. The file or folder window going is where the step's work begins.
class SaveUser : public wxTimer {
public:
    SaveUser(IStepWorld &world, const std::filesystem::path &folder) : m_typer(world, folder.string()) { Start(100); }
    ~SaveUser() override { Stop(); }

    void Notify() override
    {
        wxWindow *modal = InnermostModalWindow();
        if (auto *files = dynamic_cast<wxFileDialog *>(modal)) {
            m_typer.MarkBegunWhenGone(*files);
        } else if (auto *folders = dynamic_cast<wxDirDialog *>(modal)) {
            m_typer.Tick(*folders);
        } else if (auto *download = dynamic_cast<CRecordDownloadDlg *>(modal)) {
            // The row's state is its fourth column.
            if (!download->IsDownloading() && download->CellText(0, 3) == "완료")
                download->OnBnClicked_btnExit();
        }
    }

private:
    CPathTyper m_typer;
};

// A save of the recording from its open page: the row's download button,
// or 전체 음성 저장, whose windows the user answers; the step spans from its
// file or folder window's going to the recording saved.
LongStep SaveStep(const std::string &name, bool bAll)
{
    struct Saving {
        int64_t llCallLogNo = 0;
        std::unique_ptr<FileWindowUser> file;
        std::unique_ptr<SaveUser> user;
    };
    auto saving = std::make_shared<Saving>();
    LongStep step;
    step.name = name;
    step.nBytesCarried = kAudioBytes;
    step.prepare = [saving](IStepWorld &world) {
        // The file window opens in the documents folder, and lists its
        // recording once it has read the folder.
        std::ofstream(world.Folder() / "지난 녹음.mp3") << "녹음";
        setenv("XDG_DOCUMENTS_DIR", world.Folder().c_str(), 1);
        saving->llCallLogNo = OpenRecordPage(world);
    };
    step.start = [saving, name, bAll](IStepWorld &world) {
        saving->user = std::make_unique<SaveUser>(world, world.Folder());
        if (bAll) {
            ClickOnPage(world, saving->llCallLogNo, "document.getElementById('btnSaveRecordAll')");
        } else {
            // Enter takes the name the file window offers.
            saving->file = std::make_unique<FileWindowUser>(
                TestOutputFolder() + "/long_step_" + name + "_file_window.png", WXK_RETURN);
            ClickOnPage(world, saving->llCallLogNo, "document.querySelector('#playlist li .download')");
        }
    };
    step.ended = [saving](IStepWorld &world) {
        CRecordListDlg *dlg = RecordPage(world, saving->llCallLogNo);
        return dlg && !dlg->IsBusy() && RecordingSaved(world);
    };
    return step;
}

} // namespace

std::vector<LongStep> RecordSteps()
{
    std::vector<LongStep> steps;
    steps.push_back(PlayStep(
        "RecordingPage", false,
        [](IStepWorld &world, int64_t llCallLogNo) -> CWebWindow * {
            CRecordListDlg *dlg = RecordPage(world, llCallLogNo);
            return dlg ? &dlg->Web() : nullptr;
        },
        RecordPageShowsItsRow));
    steps.push_back(PlayStep(
        "TranscriptWindow", true,
        [](IStepWorld &, int64_t llCallLogNo) -> CWebWindow * {
            CAIScriptDlg *dlg = TranscriptWindowOf(llCallLogNo);
            return dlg ? &dlg->Web() : nullptr;
        },
        TranscriptWindowPlays));
    steps.push_back(SaveStep("RecordingRowSave", false));
    steps.push_back(SaveStep("RecordingSaveAll", true));
    return steps;
}

} // namespace long_steps

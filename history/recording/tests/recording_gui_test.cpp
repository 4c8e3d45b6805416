// The recording windows on a display, against the simulator running
// in-process: the recording page plays the simulator's MP3 and shows the
// summary, saves a row's recording through the save dialog and the call's
// transcripts under the call's names, the download window shows its pictures, saves three recordings
// with a clashing name, closes on each of its buttons and stops cleanly on a
// cancel, and the search finds calls by each of its
// filters, deletes after two questions and saves transcripts. Screenshots
// are left in this build folder.
#include "CDateTimeCtrl.h"
#include "CHoverButton.h"
#include "CImageComboBox.h"
#include "CQListDlg.h"
#include "CRecordDownloadDlg.h"
#include "body_drag_probe.h"
#include "CRecordListDlg.h"
#include "CRecordSearchDlg.h"
#include "CUiLocale.h"
#include "CWebWindow.h"
#include "FileWindowProbe.h"
#include "ModalWindows.h"
#include "PageElementProbe.h"
#include "ScopedEnv.h"
#include "ScreenCapture.h"
#include "gui_test_support.h"
#include "quiet_history_host.h"
#include "record_label.h"
#include "skin_bitmap.h"
#include "skin_names.h"
#include "skin_picture_probe.h"
#include "web_text.h"
#include "base64_text.h"
#include "cp949.h"
#include "text_util.h"
#include "record_save_plans.h"
#include "recording_service_source.h"
#include "recording_temp_dir.h"
#include "sim_service_fixture.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/dcmemory.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <dlfcn.h>

#include <cstdlib>
#include <set>

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::seconds kWebWait{90};
constexpr char kLine[] = "0212345678"; // the demo account's recorded line
constexpr char kPeer[] = "01011112222";

const bool kCompositingOff = [] { return ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0) == 0; }();

// A click on a window's button through the display server, as the user's.
void ClickButton(wxWindow &window, int id)
{
    wxWindow *button = window.FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    const wxPoint at = button->GetScreenRect().GetPosition() + button->GetSize() / 2;
    ASSERT_TRUE(MovePointerUntil(at, [&] { return wxGetMousePosition() == at; })) << id;
    wxUIActionSimulator().MouseClick();
}

std::string Today() { return wxDateTime::Now().Format("%Y-%m-%d").utf8_string(); }

// The program around the search's rows and deletes: the test's database,
// the account's lines, and a service that deletes whatever is asked.
class FakeHistoryHost final : public QuietHistoryHost {
public:
    using QuietHistoryHost::QuietHistoryHost;
    int GetCall(int64_t no, CCallLogTbData &detail) override
    {
        detail.m_llCallLogNo = no;
        return 0;
    }
    int DelCall(int64_t no) override
    {
        deleted.push_back(no);
        return 0;
    }
    std::map<std::string, int> RecordSvcTypes() override { return {{kLine, 4000}}; }
    std::map<std::string, int> RecordPermissions() override { return {{kLine, 2}}; }
    std::vector<HistoryLine> Lines() override { return {{kLine, "07045671001", 4000, 2}}; }

    std::vector<int64_t> deleted;
};

class RecordingGuiTest : public SimServiceTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kCompositingOff);
        LogIn();
        prog.db.SetUserID(hvsim::kDemoUser);
        m_source = std::make_unique<CServiceRecordingSource>(*svc, prog.db, prog.log,
                                                             [] { return std::string(hvsim::kDemoUser); });
        m_hooks.ask = [this](wxWindow *, const std::string &text, long) {
            boxes.push_back(text);
            return answer;
        };
        m_hooks.chooseFolder = [this](wxWindow *, const std::string &) { return m_dir.Path().string(); };
        m_hooks.openFolder = [this](const std::string &folder) { opened.push_back(folder); };
        m_hooks.reloadCallLog = [this] { ++reloads; };
    }

    // A call of the account with recordings 0 .. n-1 (65 s each, a minute
    // apart) of at least audioBytes each.
    void AddRecordings(int64_t callNo, int n, int64_t audioBytes = 0, const std::string &day = Today())
    {
        for (int i = 0; i < n; ++i) {
            Json::Value body(Json::objectValue);
            body["callNo"] = std::to_string(callNo);
            body["recordingId"] = i;
            body["caller"] = kPeer;
            body["callee"] = kLine;
            body["callTime"] = day + " 10:00:00";
            body["beginTime"] = day + " 10:0" + std::to_string(i) + ":00";
            body["endTime"] = day + " 10:0" + std::to_string(i + 1) + ":05";
            if (audioBytes > 0)
                body["audioBytes"] = Json::Int64(audioBytes);
            AdminOk("add-recording", body);
        }
    }
    void AddTranscript(int64_t callNo, const std::string &text, bool bSummary)
    {
        Json::Value body(Json::objectValue);
        body["callNo"] = std::to_string(callNo);
        Json::Value lines(Json::arrayValue);
        for (int type : {4, 2}) {
            Json::Value line(Json::objectValue);
            line["text"] = type == 4 ? text : "네 말씀하세요";
            line["type"] = type;
            lines.append(line);
        }
        body["lines"] = lines;
        if (bSummary) {
            body["summaryTitle"] = "예약 문의";
            Json::Value summary(Json::arrayValue);
            summary.append("내일 오후 예약");
            body["summaryLines"] = summary;
        }
        AdminOk("add-transcript", body);
    }
    // On a busy machine the engine now and then answers a script with the
    // value of the script before it: each answer carries its script's number,
    // and a stale one is asked for again.
    std::string Eval(CRecordListDlg &dlg, const std::string &script)
    {
        const std::string tag = std::to_string(++m_nEvals) + ":";
        const std::string tagged = "'" + tag + "' + eval(" + JsStringLiteral(script) + ")";
        std::string out;
        for (int attempt = 0; attempt < 3; ++attempt) {
            out.clear();
            dlg.Web().RunPageScript(tagged, &out);
            if (out.rfind(tag, 0) == 0)
                return out.substr(tag.size());
        }
        return {};
    }

    std::unique_ptr<CServiceRecordingSource> m_source;
    RecordListHooks m_hooks;
    RecordingTempDir m_dir;
    std::vector<std::string> boxes, opened;
    int answer = wxID_YES;
    int reloads = 0;
    int m_nEvals = 0;
};

TEST_F(RecordingGuiTest, RecordPagePlaysTheSimulatorsRecordingAndShowsTheSummary)
{
    // One day for the recordings and the labels expected of them, however
    // close to midnight the test runs.
    const std::string day = Today();
    AddRecordings(7100, 2, 0, day);
    AddTranscript(7100, "예약 문의입니다", true);
    std::vector<int> closes;
    m_hooks.close = [&](CRecordListDlg *) { closes.push_back(1); };
    FramePtr<CRecordListDlg> dlg(new CRecordListDlg(nullptr, *m_source, m_hooks, 7100, "02-1234-5678",
                                                    "010-1111-2222", "홍길동", 3, 1));
    ASSERT_TRUE(::PumpUntil([&] { return Eval(*dlg, "String(RecordList.state.items)") == "2"; }, kWebWait));
    ASSERT_TRUE(::PumpUntil([&] { return dlg->IsShown() && !dlg->IsBusy(); }, kWebWait));
    EXPECT_EQ(Eval(*dlg, "document.getElementById('label1').textContent"), "발신번호 : ");
    EXPECT_EQ(Eval(*dlg, "document.getElementById('value1').textContent"), "홍길동");
    EXPECT_EQ(Eval(*dlg, "document.querySelector('#playlist li .item-title').textContent"),
              [&] {
                  CDayOfWeekText days;
                  CRecordLogTbData rec;
                  rec.m_strBeginTime = day + " 10:00:00";
                  rec.m_strEndTime = day + " 10:01:05";
                  return RecordLabel(days, rec);
              }());
    // The summary the service holds: its box shows, the window is 495 high.
    EXPECT_EQ(Eval(*dlg, "String(document.getElementById('summaryBox').hidden)"), "false");
    EXPECT_EQ(Eval(*dlg, "document.querySelector('#summaryLines li').textContent"), "내일 오후 예약");
    EXPECT_EQ(dlg->GetSize().y, 495);
    // The first recording's length (the simulator's tone, 3.2 s) shows
    // before anything plays.
    EXPECT_TRUE(::PumpUntil([&] { return Eval(*dlg, "document.getElementById('duration').textContent") == "00:00:03"; },
                            kWebWait))
        << Eval(*dlg, "document.getElementById('duration').textContent");

    Eval(*dlg, "RecordList.play(0); 'ok'");
    EXPECT_TRUE(::PumpUntil([&] { return Eval(*dlg, "String(RecordList.state.playEvents)") != "0"; }, kWebWait));
    EXPECT_TRUE(::PumpUntil(
        [&] { return Eval(*dlg, "String(document.querySelectorAll('#playlist .download').length)") == "2"; },
        kWebWait));
    // The list's icons are the program's pictures: each row's download and
    // transcript buttons, the playing row's mark and the close button.
    struct Icon {
        const char *selector, *picture;
    } icons[] = {{"#playlist .download", "rec_download.png"},
                 {"#playlist .transcript", "rec_script.png"},
                 {"#playlist li.current", "rec_playing.png"},
                 {"#btnClose", "rec_close.png"}};
    for (const Icon &icon : icons) {
        const std::string url = Eval(*dlg, std::string("getComputedStyle(document.querySelector('") + icon.selector +
                                               "')).backgroundImage");
        EXPECT_NE(url.find(std::string("/img/") + icon.picture), std::string::npos) << icon.selector << " " << url;
        const std::string probe = std::string("(function(){var p=window.__probe||(window.__probe={});var i=p['") +
                                  icon.picture + "']||(p['" + icon.picture + "']=new Image());if(!i.src)i.src='../img/" +
                                  icon.picture + "';return String(i.complete?i.naturalWidth:0);})()";
        EXPECT_TRUE(::PumpUntil([&] { return Eval(*dlg, probe) != "0"; }, kWebWait)) << icon.picture << " not loaded";
    }
    // Without a sound device (as here) the engine plays into a silent sink:
    // the recording still plays to its end, and the page shows the time
    // played against the length.
    const std::string played = "[document.getElementById('currentTime').textContent,"
                               " document.getElementById('duration').textContent,"
                               " document.getElementById('btnPlay').textContent].join(' ')";
    EXPECT_TRUE(::PumpUntil([&] { return Eval(*dlg, played) == "00:00:03 00:00:03 ▶"; }, kWebWait))
        << Eval(*dlg, played);
    PumpFor(300ms);
    SaveWindowScreenshot(dlg->GetScreenRect(), TestOutputFolder() + "/recording_page.png");
    EXPECT_TRUE(boxes.empty());

    // Once loaded, the page's close goes to the owner.
    dlg->HTML_OnClickClose();
    EXPECT_EQ(closes.size(), 1u);
}

// A row's download button, clicked as the user clicks it: the save dialog
// opens on the documents folder offering the row's name, and Enter there
// writes that row's recording, byte for byte, under the name.
TEST_F(RecordingGuiTest, RowDownloadButtonSavesItsRecordingThroughTheSaveDialog)
{
    const std::string day = Today();
    AddRecordings(7700, 2, 300'000, day);
    const ScopedEnv documents("XDG_DOCUMENTS_DIR", m_dir.Path().string());
    const ScopedEnv settings("GSETTINGS_BACKEND", "memory");
    // The toolkit's texts in Korean, as the program sets them.
    CUiLocale locale;
    ASSERT_TRUE(locale.IsSet()) << "no Korean locale on this machine";
    // A file already there, for the dialog's list to show.
    std::ofstream(m_dir.Path() / "older.mp3") << "older";
    FramePtr<CRecordListDlg> dlg(new CRecordListDlg(nullptr, *m_source, m_hooks, 7700, "02-1234-5678",
                                                    "010-1111-2222", "홍길동", 3, 0));
    ASSERT_TRUE(::PumpUntil([&] { return dlg->IsShownOnScreen() && !dlg->IsBusy(); }, kWebWait));
    ASSERT_TRUE(::PumpUntil(
        [&] { return Eval(*dlg, "String(document.querySelectorAll('#playlist .download').length)") == "2"; },
        kWebWait));

    // The second row's button, where the display shows it.
    const std::optional<wxPoint> at =
        PageElementCentre(dlg->Web(), "document.querySelectorAll('#playlist .download')[1]");
    ASSERT_TRUE(at.has_value());
    // Enter takes the name the dialog offers.
    FileWindowUser user(TestOutputFolder() + "/recording_row_save_dialog.png", WXK_RETURN);
    ASSERT_TRUE(MovePointerUntil(*at, [&] { return wxGetMousePosition() == *at; }));
    wxUIActionSimulator().MouseClick();

    const std::string name = std::string(kLine) + "-" + kPeer + "-" + GetDigitsOnly(day) + "100100-1.mp3";
    const std::filesystem::path saved = m_dir.Path() / name;
    ASSERT_TRUE(::PumpUntil([&] { return std::filesystem::exists(saved) && InnermostModalWindow() == nullptr; },
                            kWebWait))
        << "listed " << user.bListed << ", offered " << user.strName;
    EXPECT_TRUE(user.bSaveWindow);
    EXPECT_EQ(user.strTitle, "다른 이름으로 저장");
    EXPECT_EQ(user.strName, name);
    EXPECT_EQ(std::filesystem::path(user.strFolder).lexically_normal(), (m_dir.Path() / "").lexically_normal());
    const auto expected = Base64Decode(m_source->GetRecordFile("7700", 1));
    ASSERT_TRUE(expected.has_value());
    EXPECT_GE(expected->size(), 300'000u);
    EXPECT_EQ(ReadBytes(saved), std::string(expected->begin(), expected->end()));
    // Nothing but the older file and the saved one: no temporary file left.
    EXPECT_EQ(m_dir.Names(), (std::vector<std::string>{name, "older.mp3"}));
    EXPECT_FALSE(dlg->IsBusy());
    EXPECT_TRUE(boxes.empty());
}

// What the page asks is checked before anything is saved: a row it does not
// have saves nothing, a row it has offers that row's name; a file that
// cannot be written says so and leaves nothing.
TEST_F(RecordingGuiTest, RowSaveTakesOnlyTheRowsOfThePageAndSaysWhenItCannotWrite)
{
    const std::string day = Today();
    AddRecordings(7800, 2, 0, day);
    std::vector<std::string> offered;
    std::filesystem::path target = m_dir.Path() / "chosen.mp3";
    m_hooks.chooseFile = [&](wxWindow *, const std::string &name) {
        offered.push_back(name);
        return target.string();
    };
    FramePtr<CRecordListDlg> dlg(new CRecordListDlg(nullptr, *m_source, m_hooks, 7800, "02-1234-5678",
                                                    "010-1111-2222", "", 3, 1));
    ASSERT_TRUE(::PumpUntil([&] { return dlg->IsShownOnScreen() && !dlg->IsBusy(); }, kWebWait));
    // The page's own calls: rows 2 and -1 and a text are none of its rows;
    // row 0 is, and comes after them.
    // Run once each: a script asked again would call again.
    dlg->Web().RunPageScript("['2', -1, 'x', 2.5, 0].forEach(function (i) { window.external.HTML_OnClickSaveRecord(i); })");
    ASSERT_TRUE(::PumpUntil([&] { return std::filesystem::exists(target); }, kWebWait));
    const std::string first = std::string(kLine) + "-" + kPeer + "-" + GetDigitsOnly(day) + "100000-0.mp3";
    EXPECT_EQ(offered, std::vector<std::string>{first});
    const auto bytes = Base64Decode(m_source->GetRecordFile("7800", 0));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(ReadBytes(target), std::string(bytes->begin(), bytes->end()));

    // A folder that is a file: the box says the file could not be made.
    std::ofstream(m_dir.Path() / "not_a_folder") << "x";
    target = m_dir.Path() / "not_a_folder" / "x.mp3";
    dlg->Web().RunPageScript("window.external.HTML_OnClickSaveRecord(1)");
    ASSERT_TRUE(::PumpUntil([&] { return !boxes.empty(); }, kWebWait));
    EXPECT_EQ(boxes, std::vector<std::string>{"파일 생성에 실패하였습니다."});
    EXPECT_EQ(offered.size(), 2u);
    EXPECT_EQ(m_dir.Names(), (std::vector<std::string>{"chosen.mp3", "not_a_folder"}));
}

// The page's "전체 문서 저장": one file per recording, named after the call
// with both numbers in display form, the other party as the row names it.
TEST_F(RecordingGuiTest, PageTranscriptSaveNamesItsFilesAfterTheCall)
{
    const std::string day = Today();
    Json::Value call(Json::objectValue);
    call["caller"] = kPeer;
    call["callee"] = kLine;
    call["time"] = day + " 10:00:00";
    call["recorded"] = 1;
    call["aiRecord"] = 1;
    call["id"] = Json::Int64(7900);
    AdminOk("add-call", call);
    AddRecordings(7900, 1, 0, day);
    AddTranscript(7900, "예약 문의입니다", false);
    FramePtr<CRecordListDlg> dlg(new CRecordListDlg(nullptr, *m_source, m_hooks, 7900, "02-1234-5678",
                                                    "010-1111-2222", "홍길동", 3, 1));
    ASSERT_TRUE(::PumpUntil([&] { return dlg->IsShownOnScreen() && !dlg->IsBusy(); }, kWebWait));
    dlg->Web().RunPageScript("document.getElementById('btnSaveAIScriptAll').click()");
    ASSERT_TRUE(::PumpUntil([&] { return !boxes.empty(); }, kWebWait));
    EXPECT_EQ(boxes, std::vector<std::string>{"저장을 완료했습니다.\n저장된 폴더를 여시겠습니까?"});
    const std::string name = day + "_100000_010-1111-2222_02-1234-5678-1.txt";
    ASSERT_EQ(m_dir.Names(), std::vector<std::string>{name});
    // An incoming call: the user is the called side, speaker code 4.
    const std::string text = ReadBytes(m_dir.Path() / name);
    EXPECT_EQ(text, Utf8ToCp949("발신번호 : 홍길동\r\n수신번호 : 02-1234-5678\r\n통화일시 : " + day + " 10:00:00\r\n" +
                                std::string(60, '-') + "\r\n\r\n나 : 예약 문의입니다\r\n\r\n홍길동 : 네 말씀하세요\r\n"))
        << Cp949ToUtf8(text).value_or(text);
}

TEST_F(RecordingGuiTest, RecordPageOfACallWithoutRecordingClearsItsMarks)
{
    CCallLogTbData call;
    call.m_llCallLogNo = 7200;
    call.m_strUserID = hvsim::kDemoUser;
    call.m_strCallTime = Today() + " 09:00:00";
    call.m_strCallerPhone = kPeer;
    call.m_strCalleePhone = kLine;
    call.m_nCallDirect = 2;
    call.m_nCallKind = 3;
    call.m_bIsRecordFile = 1;
    ASSERT_EQ(prog.db.CallLog_Add(call), 0);
    std::vector<int> closes;
    m_hooks.close = [&](CRecordListDlg *) { closes.push_back(1); };
    FramePtr<CRecordListDlg> dlg(
        new CRecordListDlg(nullptr, *m_source, m_hooks, 7200, "02-1234-5678", "010-1111-2222", "", 3, 0));
    ASSERT_TRUE(::PumpUntil([&] { return !closes.empty(); }, kWebWait));
    EXPECT_EQ(boxes, std::vector<std::string>{"레코딩 정보를 불러올 수 없습니다.(0)"});
    EXPECT_EQ(reloads, 1);
    CCallLogTbDataList left;
    prog.db.CallLog_GetList_ByLogKindWithDateAndMemo("", 5, "", "", "", "", left);
    EXPECT_TRUE(left.IsEmpty());
}

TEST_F(RecordingGuiTest, DownloadWindowSavesThreeRecordingsAndNumbersAClash)
{
    const std::string day = Today();
    AddRecordings(7300, 3, 0, day);
    CDayOfWeekText days;
    std::vector<RecordDownloadItem> items;
    ASSERT_TRUE(AddCallSoundItems(*m_source, days, {7300, kLine, kPeer, day + " 10:00:00"}, items));
    ASSERT_EQ(items.size(), 3u);
    {
        std::ofstream(m_dir.Path() / (items[1].strFileName + ".mp3")) << "older";
    }
    auto *dlg = new CRecordDownloadDlg(nullptr, *m_source);
    for (const auto &item : items)
        dlg->AddDownloadItem(item.strFileName, item.strPeerPhone, item.strTitle, item.strCallLogNo, item.nRecordingId);
    // A call whose recording is gone: its row fails and shows the retry mark.
    dlg->AddDownloadItem("", kPeer, "삭제된 레코딩", "7399", -1);
    dlg->m_strTargetFolder = m_dir.Path().string() + "/";
    dlg->SetWorkerOptions({0ms, 500ms});
    dlg->SetAsk([&](const std::string &text, long) {
        boxes.push_back(text);
        return wxID_YES;
    });
    dlg->SetOnBatchEnd([&](int nResult) {
        EXPECT_EQ(nResult, 0);
        EXPECT_EQ(dlg->TitleText(), "레코딩 파일 저장 (4/4)");
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(dlg->CellText(r, 3), "완료") << r;
            EXPECT_EQ(dlg->CellImage(r, 4), -1) << r;
        }
        EXPECT_EQ(dlg->CellText(3, 3), "실패");
        EXPECT_EQ(dlg->CellImage(3, 4), 0);
        ::PumpUntil([&] { return dlg->IsShownOnScreen(); });
        // The hidden index column shows nothing: the rows' first pixels are
        // the list's own ground, whatever index a row holds.
        auto *list = dynamic_cast<wxListCtrl *>(dlg->FindWindow(1285));
        ASSERT_NE(list, nullptr);
        for (long r = 0; r < list->GetItemCount(); ++r) {
            EXPECT_EQ(list->GetItemData(r), static_cast<wxUIntPtr>(r)) << r;
            wxRect row;
            ASSERT_TRUE(list->GetItemRect(r, row)) << r;
            const wxRect start(list->ClientToScreen(row.GetPosition()), wxSize(4, row.height));
            const wxColour ground = list->GetBackgroundColour();
            int nMarked = -1;
            EXPECT_TRUE(::PumpUntil([&] {
                const wxImage shown = CaptureScreen(start);
                if (!shown.IsOk())
                    return false;
                nMarked = 0;
                for (int y = 0; y < start.height; ++y)
                    for (int x = 0; x < start.width; ++x)
                        nMarked += ImagePixel(shown, x, y) != ground;
                return nMarked == 0;
            }, 10s)) << "row " << r << ": " << nMarked << " pixels drawn in the hidden column";
        }

        // The failed row's last cell shows picture 692's mark, the others
        // none of it.
        const wxImage retry = LoadSkinBitmap(IDB_RECDOWN_RETRY).ConvertToImage();
        ASSERT_TRUE(retry.IsOk());
        ASSERT_EQ(retry.GetSize(), wxSize(19, 20));
        const wxColour mark = ImagePixel(retry, 11, 4); // the arrow's head
        ASSERT_NE(mark, wxColour(255, 0, 255));
        const auto markPixels = [&](long r) {
            wxRect cell;
            if (!list->GetSubItemRect(r, 4, cell))
                return -1;
            const wxImage shown = CaptureScreen(wxRect(list->ClientToScreen(cell.GetPosition()), cell.GetSize()));
            if (!shown.IsOk())
                return -1;
            int n = 0;
            for (int y = 0; y < shown.GetHeight(); ++y)
                for (int x = 0; x < shown.GetWidth(); ++x)
                    n += ImagePixel(shown, x, y) == mark;
            return n;
        };
        EXPECT_TRUE(::PumpUntil([&] { return markPixels(3) > 10; }, 10s)) << markPixels(3);
        for (long r = 0; r < 3; ++r)
            EXPECT_EQ(markPixels(r), 0) << r;

        // The buttons are their pictures, at their places and sizes.
        const struct {
            int id;
            const char *skin;
            wxRect rect;
        } buttons[] = {{1012, "help_btn_close.png", {434, 9, 16, 16}},
                       {1123, "recdown_btn_close.png", {146, 217, 61, 21}},
                       {1286, "recdown_btn_open.png", {212, 217, 104, 21}}};
        for (const auto &b : buttons) {
            auto *button = dynamic_cast<CHoverButton *>(dlg->FindWindow(b.id));
            ASSERT_NE(button, nullptr) << b.id;
            EXPECT_EQ(button->GetSkinName(), b.skin) << b.id;
            EXPECT_EQ(button->GetRect(), b.rect) << b.id;
        }

        // Where no control stands the window shows picture 689: the title
        // band between the title and the X, and the white ground beside
        // the buttons.
        const wxImage picture = LoadSkinBitmap(IDB_RECDOWN_BACKGROUND).ConvertToImage();
        ASSERT_TRUE(picture.IsOk());
        ASSERT_EQ(picture.GetSize(), wxSize(460, 247));
        const wxPoint origin = dlg->ClientToScreen(wxPoint(0, 0));
        const wxRect bare[] = {{214, 0, 216, 30}, {0, 205, 140, 42}, {320, 205, 140, 42}};
        ExpectScreenShowsPicture(origin, picture, bare);
        // The pointer leaves the list, and the header's tooltip with it.
        const wxPoint aside = dlg->GetScreenRect().GetBottomRight() + wxPoint(20, 20);
        MovePointerUntil(aside, [&] { return wxGetMousePosition() == aside; });
        PumpFor(300ms);
        SaveWindowScreenshot(dlg->GetScreenRect(), TestOutputFolder() + "/recording_download.png");
        ClickButton(*dlg, 1123);
    });
    EXPECT_EQ(dlg->DoModal(), wxID_OK);
    dlg->Destroy();
    EXPECT_TRUE(boxes.empty());
    const std::vector<std::string> expected = {items[0].strFileName + ".mp3", items[1].strFileName + " (1).mp3",
                                               items[1].strFileName + ".mp3", items[2].strFileName + ".mp3"};
    std::vector<std::string> names = m_dir.Names();
    EXPECT_EQ(names, expected);
    EXPECT_EQ(ReadBytes(m_dir.Path() / (items[1].strFileName + ".mp3")), "older");
    EXPECT_GT(std::filesystem::file_size(m_dir.Path() / expected[0]), 100u);
}

TEST_F(RecordingGuiTest, DownloadWindowClosesOnEachOfItsButtonsAndOneOpensTheFolder)
{
    // The desktop's opener stands in as a script that notes each folder it
    // is asked to open, one a line.
    RecordingTempDir bin;
    const std::filesystem::path said = bin.Path() / "opened.txt";
    {
        std::ofstream script(bin.Path() / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << said.string() << "'\n";
    }
    std::filesystem::permissions(bin.Path() / "xdg-open", std::filesystem::perms::owner_all);
    const char *oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", (bin.Path().string() + ":" + savedPath).c_str(), 1);

    // The folder's button goes last: once its line is there, a line that a
    // closing button had asked for earlier would be there too.
    for (int id : {1012, 1123, 1286}) {
        auto *dlg = new CRecordDownloadDlg(nullptr, *m_source);
        dlg->AddDownloadItem("", kPeer, "삭제된 레코딩", "7399", -1);
        dlg->m_strTargetFolder = m_dir.Path().string() + "/";
        dlg->SetWorkerOptions({0ms, 500ms});
        dlg->SetAsk([&](const std::string &text, long) {
            boxes.push_back(text);
            return wxID_YES;
        });
        dlg->SetOnBatchEnd([&](int) { ClickButton(*dlg, id); });
        EXPECT_EQ(dlg->DoModal(), wxID_OK) << id;
        dlg->Destroy();
    }
    EXPECT_TRUE(::PumpUntil(
        [&] { return std::filesystem::exists(said) && std::filesystem::file_size(said) > 0; }, 20s));
    EXPECT_EQ(ReadBytes(said), m_dir.Path().string() + "/\n");
    ::setenv("PATH", savedPath.c_str(), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RecordingGuiTest, DownloadWindowMovesWhenDraggedByItsBodyAndItsButtonsStillAct)
{
    auto *dlg = new CRecordDownloadDlg(nullptr, *m_source);
    dlg->AddDownloadItem("", kPeer, "삭제된 레코딩", "7399", -1);
    dlg->m_strTargetFolder = m_dir.Path().string() + "/";
    dlg->SetWorkerOptions({0ms, 500ms});
    dlg->SetAsk([&](const std::string &text, long) {
        boxes.push_back(text);
        return wxID_YES;
    });
    struct Drag {
        const char *where;
        wxPoint at;
        wxPoint by;
    };
    // The white ground left of the buttons, the title band, the title.
    const Drag drags[] = {{"ground", {40, 228}, {50, 30}}, {"band", {300, 18}, {-20, 40}}, {"title", {30, 18}, {25, -15}}};
    std::vector<wxPoint> moved;
    dlg->SetOnBatchEnd([&](int) {
        ::PumpUntil([&] { return dlg->IsShownOnScreen(); });
        for (const Drag &d : drags)
            moved.push_back(DragWindowBody(*dlg, d.at, d.by));
        EXPECT_EQ(wxWindow::GetCapture(), nullptr);
        // Its close button still closes it, where it now is.
        ClickButton(*dlg, 1123);
    });
    EXPECT_EQ(dlg->DoModal(), wxID_OK);
    dlg->Destroy();
    ASSERT_EQ(moved.size(), std::size(drags));
    for (size_t i = 0; i < moved.size(); ++i)
        EXPECT_EQ(moved[i], drags[i].by) << drags[i].where;
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RecordingGuiTest, CancelInTheMiddleKeepsTheFinishedFilesAndClosesSoon)
{
    const std::string day = Today();
    AddRecordings(7400, 3, 2'000'000, day);
    CDayOfWeekText days;
    std::vector<RecordDownloadItem> items;
    ASSERT_TRUE(AddCallSoundItems(*m_source, days, {7400, kLine, kPeer, day + " 10:00:00"}, items));
    auto *dlg = new CRecordDownloadDlg(nullptr, *m_source);
    for (const auto &item : items)
        dlg->AddDownloadItem(item.strFileName, item.strPeerPhone, item.strTitle, item.strCallLogNo, item.nRecordingId);
    dlg->m_strTargetFolder = m_dir.Path().string() + "/";
    // The service's pace between items: the cancel comes while the worker waits.
    dlg->SetWorkerOptions({60s, 500ms});
    std::vector<std::string> asked;
    dlg->SetAsk([&](const std::string &text, long) {
        asked.push_back(text);
        return wxID_YES;
    });
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        if (dlg->CellText(0, 3) == "완료") {
            poll.Stop();
            dlg->OnBnClicked_btnExit();
        }
    });
    poll.Start(20);
    EXPECT_EQ(dlg->DoModal(), wxID_OK);
    EXPECT_EQ(asked, std::vector<std::string>{"다운로드를 취소하고 창을 닫으시겠습니까?"});
    EXPECT_EQ(dlg->CellText(1, 3), "대기중");
    dlg->Destroy();
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{items[0].strFileName + ".mp3"});
}

// Two retries by the user's clicks (the second through xdotool): one, the
// pointer resting by it a moment as a user's does, then the next row's. Each is acted on: both rows are
// saved, lose their retry marks and are logged. The sort tip belongs to the
// header: on the rows it would come up under the resting pointer, over the
// next row's mark, and take the click meant for it.
TEST_F(RecordingGuiTest, ARetryClickedShortlyAfterAnotherIsActedOnToo)
{
    const std::string day = Today();
    auto *dlg = new CRecordDownloadDlg(nullptr, *m_source);
    // Recordings the service does not have yet: every row fails.
    for (int i = 0; i < 3; ++i)
        dlg->AddDownloadItem("retry" + std::to_string(i), kPeer, "레코딩 " + std::to_string(i), "7600", i);
    dlg->m_strTargetFolder = m_dir.Path().string() + "/";
    dlg->SetWorkerOptions({0ms, 500ms});
    dlg->SetAsk([&](const std::string &text, long) {
        boxes.push_back(text);
        return wxID_OK;
    });
    auto *list = dynamic_cast<wxListCtrl *>(dlg->FindWindow(1285));
    ASSERT_NE(list, nullptr);
    const auto markAt = [&](long r) {
        wxRect cell;
        EXPECT_TRUE(list->GetSubItemRect(r, 4, cell)) << r;
        return list->ClientToScreen(cell.GetPosition() + cell.GetSize() / 2);
    };
    dlg->SetOnBatchEnd([&](int) {
        ::PumpUntil([&] { return dlg->IsShownOnScreen(); });
        for (long r = 0; r < 3; ++r)
            ASSERT_EQ(dlg->CellText(r, 3), "실패") << r;
        // The tip is the header's; the rows carry none.
        wxWindow *header = nullptr;
        for (wxWindow *child : list->GetChildren())
            if (static_cast<void *>(child) == static_cast<void *>(list->m_headerWin))
                header = child;
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->GetToolTipText().utf8_string(), "클릭하여 정렬할 수 있습니다.");
        EXPECT_EQ(list->GetToolTip(), nullptr);
        for (wxWindow *child : list->GetChildren())
            EXPECT_TRUE(child == header || child->GetToolTip() == nullptr);

        AddRecordings(7600, 3, 0, day);
        wxUIActionSimulator sim;
        ASSERT_TRUE(MovePointerUntil(markAt(0), [&] { return wxGetMousePosition() == markAt(0); }));
        sim.MouseClick();
        ASSERT_TRUE(::PumpUntil([&] { return dlg->CellText(0, 3) == "완료"; }));
        // The user's pace: the pointer moves a little by the first mark and
        // rests there, long enough for a tip to come up under it...
        const wxPoint by = markAt(0) + wxPoint(1, 1);
        ASSERT_TRUE(MovePointerUntil(by, [&] { return wxGetMousePosition() == by; }));
        PumpFor(1500ms);
        // ... then goes to the next mark and presses at once (xdotool: one
        // move and press, with nothing of the program's run in between).
        const wxPoint next = markAt(1);
        ASSERT_EQ(std::system(("xdotool mousemove " + std::to_string(next.x) + " " + std::to_string(next.y) +
                               " click 1")
                                  .c_str()),
                  0);
        EXPECT_TRUE(::PumpUntil([&] { return dlg->CellText(1, 3) == "완료"; }, 10s)) << "the second retry was lost";
        for (long r = 0; r < 2; ++r)
            EXPECT_EQ(dlg->CellImage(r, 4), -1) << "a saved row keeps its retry mark: " << r;
        EXPECT_EQ(dlg->CellText(2, 3), "실패");
        EXPECT_EQ(dlg->CellImage(2, 4), 0);
        const wxPoint aside = dlg->GetScreenRect().GetBottomRight() + wxPoint(20, 20);
        MovePointerUntil(aside, [&] { return wxGetMousePosition() == aside; });
        PumpFor(300ms);
        SaveWindowScreenshot(dlg->GetScreenRect(), TestOutputFolder() + "/recording_download_retried.png");
        // The tip where it belongs: over the header (the picture shows it
        // once the toolkit has brought it up).
        const wxPoint onHeader = header->GetScreenRect().GetPosition() + wxPoint(150, header->GetSize().y / 2);
        MovePointerUntil(onHeader, [&] { return wxGetMousePosition() == onHeader; });
        PumpFor(1500ms);
        SaveWindowScreenshot(dlg->GetScreenRect().Inflate(0, 40), TestOutputFolder() + "/recording_download_tip.png");
        ClickButton(*dlg, 1123);
    });
    EXPECT_EQ(dlg->DoModal(), wxID_OK);
    dlg->Destroy();
    EXPECT_TRUE(boxes.empty());
    const std::string log = prog.ReadLog();
    for (const char *retried : {"RecordList_Download() nIndex=0, nRow=0", "RecordList_Download() nIndex=1, nRow=1"})
        EXPECT_NE(log.find(retried), std::string::npos) << retried;
    EXPECT_EQ(m_dir.Names(), (std::vector<std::string>{"retry0.mp3", "retry1.mp3"}));
}

TEST_F(RecordingGuiTest, SearchPickersWriteTheirDaysAsYearMonthDay)
{
    FakeHistoryHost host(prog.db, prog.log);
    // The window reads the clock once as it is made: today then, which near
    // midnight may be the day before the test's own reading.
    const wxDateTime before = wxDateTime::Now();
    FramePtr<CRecordSearchDlg> search(new CRecordSearchDlg(nullptr, *m_source, host, m_hooks));
    ShowAndSettle(search.get());
    const wxDateTime after = wxDateTime::Now();
    const wxString end = search->EndPicker().GetText();
    ASSERT_TRUE(end == before.Format("%Y-%m-%d") || end == after.Format("%Y-%m-%d")) << end;
    wxDateTime endDay;
    ASSERT_TRUE(endDay.ParseFormat(end, "%Y-%m-%d")) << end;
    EXPECT_EQ(search->StartPicker().GetText(), (endDay - wxDateSpan::Day()).Format("%Y-%m-%d"));
    EXPECT_EQ(search->StartPicker().GetFormat(), "yyyy-MM-dd");
    EXPECT_EQ(search->StartPicker().GetRect(), wxRect(112, 54, 86, 19));
    EXPECT_EQ(search->EndPicker().GetRect(), wxRect(207, 54, 86, 19));

    // A start day chosen as a user would: the end picker follows it, one
    // day later and within a month, and writes that day in the same form.
    const wxDateTime start(7, wxDateTime::Mar, 2024, 9, 30);
    search->StartPicker().ChooseDay(start);
    EXPECT_EQ(search->StartPicker().GetText(), "2024-03-07");
    EXPECT_EQ(search->EndPicker().GetText(), "2024-03-08");
    wxDateTime lower, upper;
    search->EndPicker().GetRange(&lower, &upper);
    EXPECT_EQ(lower.Format("%Y-%m-%d"), "2024-03-07");
    EXPECT_EQ(upper.Format("%Y-%m-%d"), "2024-04-07");
    PumpFor(200ms);
    SaveWindowScreenshot(search->GetScreenRect(), TestOutputFolder() + "/recording_search_days.png");
}

TEST_F(RecordingGuiTest, SearchButtonsAreTheirPicturesAndTheLineComboCarriesTheLineMarks)
{
    FakeHistoryHost host(prog.db, prog.log);
    FramePtr<CRecordSearchDlg> search(new CRecordSearchDlg(nullptr, *m_source, host, m_hooks));
    ASSERT_EQ(search->UserPhoneList_Init(), 1);
    ShowAndSettle(search.get());

    // The line combo: an image combo cut from the two 1 x 8 line marks,
    // every entry showing the first of them.
    CImageComboBox &combo = search->LineCombo();
    EXPECT_EQ(combo.GetId(), 1202);
    EXPECT_EQ(combo.GetImageCount(), 2);
    EXPECT_EQ(combo.GetImageSize(), wxSize(1, 8));
    ASSERT_GE(combo.GetCount(), 2u);
    EXPECT_EQ(combo.GetString(0).utf8_string(), " 전체 회선");
    EXPECT_EQ(combo.GetSelection(), 0);
    for (unsigned i = 0; i < combo.GetCount(); ++i) {
        EXPECT_TRUE(combo.HasClientUntypedData()) << i;
        EXPECT_EQ(combo.GetItemData(i), 0) << i;
    }
    EXPECT_EQ(combo.GetPosition(), wxPoint(112, 81));

    // The close button is the 16 x 16 cross at (413, 9), and it closes.
    CHoverButton &close = search->CloseButton();
    EXPECT_EQ(close.GetId(), 1012);
    EXPECT_EQ(close.GetBitmapName(), kTitleCloseSkin);
    EXPECT_EQ(close.GetCellSize(), wxSize(16, 16));
    EXPECT_EQ(close.GetRect(), wxRect(413, 9, 16, 16));
    ASSERT_TRUE(::PumpUntil([&] { return close.IsShownOnScreen(); }, 10s));

    // The commands: each its picture at its place and size.
    struct Case {
        int id;
        unsigned bitmap;
        wxPoint at;
    };
    const Case cases[] = {
        {1267, IDB_RECSEARCH_BTN_SEARCH, {173, 191}},       {1278, IDB_CALLSET_BTN_CHECK_ALL, {15, 236}},
        {1279, IDB_CALLSET_BTN_UNCHECK_ALL, {77, 236}},     {1280, IDB_PAGE_BTN_DELETE, {139, 236}},
        {1281, IDB_RECSEARCH_BTN_SAVE_SOUND, {268, 236}},   {1290, IDB_RECSEARCH_BTN_SAVE_TEXT, {268, 260}},
        {1289, IDB_RECSEARCH_BTN_SAVE_SOUNDS, {347, 236}},  {1291, IDB_RECSEARCH_BTN_SAVE_TEXTS, {347, 260}},
    };
    for (const Case &c : cases) {
        auto *button = dynamic_cast<CHoverButton *>(search->FindWindow(c.id));
        ASSERT_NE(button, nullptr) << c.id;
        const SkinInfo *skin = FindSkin(c.bitmap);
        ASSERT_NE(skin, nullptr) << c.bitmap;
        EXPECT_EQ(button->GetBitmapName(), skin->name) << c.id;
        EXPECT_EQ(button->GetRect(), wxRect(c.at, wxSize(skin->cellWidth, skin->cellHeight))) << c.id;
        EXPECT_TRUE(button->IsShownOnScreen()) << c.id;
    }
    SaveWindowScreenshot(search->GetScreenRect(), TestOutputFolder() + "/recording_search_line_combo.png");

    wxCommandEvent click(wxEVT_BUTTON, close.GetId());
    click.SetEventObject(&close);
    close.GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(::PumpUntil([&] { return !search->IsShown(); }, 10s));
}

TEST_F(RecordingGuiTest, SearchWindowShowsItsBodyPictureWithTheFiltersCaptions)
{
    FakeHistoryHost host(prog.db, prog.log);
    FramePtr<CRecordSearchDlg> search(new CRecordSearchDlg(nullptr, *m_source, host, m_hooks));
    ASSERT_EQ(search->UserPhoneList_Init(), 1);
    ShowAndSettle(search.get());
    const wxImage picture = LoadSkinBitmap(IDB_RECSEARCH_BACKGROUND).ConvertToImage();
    ASSERT_TRUE(picture.IsOk());
    ASSERT_EQ(picture.GetSize(), wxSize(439, 634));
    EXPECT_EQ(search->GetClientSize(), picture.GetSize());

    // The picture's five captions stand left of their fields, each on its
    // field's row: dark text on the filters' light panel.
    const auto darkIn = [](const wxImage &image, const wxRect &rect) {
        int n = 0;
        for (int y = rect.y; y < rect.GetBottom(); ++y)
            for (int x = rect.x; x < rect.GetRight(); ++x)
                n += ImagePixel(image, x, y).Red() < 128;
        return n;
    };
    const int rows[] = {54, 81, 108, 135, 162}; // the fields' tops
    for (int y : rows)
        EXPECT_GT(darkIn(picture, wxRect(12, y, 98, 20)), 20) << "no caption left of the field at y " << y;
    EXPECT_EQ(darkIn(picture, wxRect(12, 188, 98, 40)), 0) << "a caption below the filters";

    // Where no control stands the window shows the picture itself: the
    // captions' column, the title band's left part, the rule above the
    // commands and the frame under the list's place.
    const wxRect bare[] = {{10, 46, 100, 142}, {0, 0, 8, 34}, {214, 0, 190, 34}, {10, 218, 419, 16},
                           {0, 624, 439, 10}};
    const wxPoint origin = search->ClientToScreen(wxPoint(0, 0));
    ExpectScreenShowsPicture(origin, picture, bare);
    SaveWindowScreenshot(search->GetScreenRect(), TestOutputFolder() + "/recording_search_body.png");
}

// The toolkit's smallest height for the widget of a window: what it needs
// to show its content whole.
int ToolkitMinimumHeight(wxWindow &window)
{
    using PreferredFn = void (*)(void *widget, int *minimum, int *natural);
    static const auto preferred =
        reinterpret_cast<PreferredFn>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_height"));
    int minimum = 0, natural = 0;
    if (preferred && window.GetHandle())
        preferred(window.GetHandle(), &minimum, &natural);
    return minimum;
}

// The rows of a box's area inside its one-pixel frame that show text: the
// first and the last such row, or {-1, -1} when none does.
std::pair<int, int> InkedRows(const wxImage &shown)
{
    std::pair<int, int> rows{-1, -1};
    for (int y = 1; y + 1 < shown.GetHeight(); ++y)
        for (int x = 3; x + 3 < shown.GetWidth(); ++x)
            if (ImagePixel(shown, x, y).Red() < 110) {
                if (rows.first < 0)
                    rows.first = y;
                rows.second = y;
                break;
            }
    return rows;
}

TEST_F(RecordingGuiTest, SearchTextBoxesStandInTheirPlacesAndShowTheirTextsWhole)
{
    FakeHistoryHost host(prog.db, prog.log);
    FramePtr<CRecordSearchDlg> search(new CRecordSearchDlg(nullptr, *m_source, host, m_hooks));
    ShowAndSettle(search.get());
    const struct {
        int id;
        wxRect place;
        const char *text;
    } boxes[] = {{1274, {113, 110, 178, 16}, "01012345678"},
                 {1277, {113, 137, 270, 16}, "예약 문의 가나다라 Wjgy"},
                 {1285, {113, 164, 270, 16}, "환불 요청 Qypg 0123"}};
    for (const auto &b : boxes) {
        auto *box = dynamic_cast<wxTextCtrl *>(search->FindWindow(b.id));
        ASSERT_NE(box, nullptr) << b.id;
        EXPECT_EQ(box->GetRect(), b.place) << b.id;
        EXPECT_LE(ToolkitMinimumHeight(*box), b.place.height) << b.id << " asks for more than its place";
        box->ChangeValue(wxString::FromUTF8(b.text));
        box->SetInsertionPoint(0);
    }
    PumpFor(300ms);
    SaveWindowScreenshot(search->GetScreenRect(), TestOutputFolder() + "/recording_search_boxes.png");
    // Each line of text stands whole inside the frame: its ink is as high
    // as the same text's drawn where nothing cuts it, and keeps off the
    // frame's rows.
    for (const auto &b : boxes) {
        wxWindow *box = search->FindWindow(b.id);
        wxBitmap free(b.place.width, 40);
        {
            wxMemoryDC dc(free);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetFont(box->GetFont());
            dc.SetTextForeground(*wxBLACK);
            dc.DrawText(wxString::FromUTF8(b.text), 4, 12);
        }
        const std::pair<int, int> whole = InkedRows(free.ConvertToImage());
        ASSERT_GE(whole.first, 0) << b.id;
        const int height = whole.second - whole.first;
        std::pair<int, int> rows;
        EXPECT_TRUE(::PumpUntil(
            [&] {
                const wxImage shown = CaptureScreen(wxRect(search->ClientToScreen(b.place.GetPosition()), b.place.GetSize()));
                if (!shown.IsOk())
                    return false;
                rows = InkedRows(shown);
                return rows.first > 1 && rows.second < b.place.height - 2 && rows.second - rows.first >= height - 1;
            },
            10s))
            << b.id << ": text from row " << rows.first << " to " << rows.second << ", whole " << height + 1
            << " rows high";
    }
}

TEST_F(RecordingGuiTest, SearchWindowMovesWhenDraggedByItsBodyAndItsCountersFocusTheirBoxes)
{
    FakeHistoryHost host(prog.db, prog.log);
    FramePtr<CRecordSearchDlg> search(new CRecordSearchDlg(nullptr, *m_source, host, m_hooks));
    ShowAndSettle(search.get());
    struct Drag {
        const char *where;
        wxPoint at;
        wxPoint by;
    };
    // The filters' captions, the white ground beside the search button,
    // the title.
    const Drag drags[] = {{"captions", {40, 120}, {40, 30}}, {"ground", {60, 200}, {-30, 20}}, {"title", {40, 18}, {20, -25}}};
    for (const Drag &d : drags)
        EXPECT_EQ(DragWindowBody(*search, d.at, d.by), d.by) << d.where;
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);

    // A press on a counter moves nothing: it puts the focus into its box.
    wxWindow *counter = search->FindWindow(1286);
    ASSERT_NE(counter, nullptr);
    const wxPoint before = search->GetPosition();
    const wxPoint at = counter->GetScreenPosition() + wxPoint(8, 6);
    ASSERT_TRUE(MovePointerUntil(at, [&] { return counter->GetScreenRect().Contains(wxGetMousePosition()); }));
    wxUIActionSimulator().MouseClick();
    EXPECT_TRUE(::PumpUntil([&] { return wxWindow::FindFocus() == search->FindWindow(1285); }, 10s));
    EXPECT_EQ(search->GetPosition(), before);

    // The cross, moved along, still closes the window.
    ClickButton(*search, 1012);
    EXPECT_TRUE(::PumpUntil([&] { return !search->IsShown(); }, 10s));
}

TEST_F(RecordingGuiTest, SearchFindsByEachFilterDeletesAfterTwoQuestionsAndSavesTranscripts)
{
    // Three recorded calls today; one has a memo, one says "환불" in its
    // transcript, one is with another peer.
    struct Call {
        int64_t no;
        std::string peer;
        std::string time;
        std::string transcript;
    };
    const std::string today = Today();
    const Call calls[] = {{7501, kPeer, today + " 10:00:00", "예약 문의입니다"},
                          {7502, "01099998888", today + " 11:00:00", "환불 요청드립니다"},
                          {7503, kPeer, today + " 12:00:00", "주소 변경"}};
    for (const Call &c : calls) {
        Json::Value body(Json::objectValue);
        body["callNo"] = std::to_string(c.no);
        body["caller"] = c.peer;
        body["callee"] = kLine;
        body["callTime"] = c.time;
        AdminOk("add-recording", body);
        AddTranscript(c.no, c.transcript, false);
        CCallLogTbData rec;
        rec.m_llCallLogNo = c.no;
        rec.m_strUserID = hvsim::kDemoUser;
        rec.m_strCallTime = c.time;
        rec.m_strCallerPhone = c.peer;
        rec.m_strCalleePhone = kLine;
        rec.m_nCallDirect = 2;
        rec.m_nCallKind = 3;
        rec.m_bIsRecordFile = 1;
        rec.m_nAiRecord = 1;
        ASSERT_EQ(prog.db.CallLog_Add(rec), 0);
    }
    CCallMemoTbData memo;
    memo.m_strUserID = hvsim::kDemoUser;
    memo.m_nMemoType = 1;
    memo.m_strMemoTitle = "배송 확인";
    memo.m_strMemo = "배송 확인 요청";
    memo.m_llCallLogNo = 7503;
    ASSERT_EQ(prog.db.CallMemo_AddPrivate(memo), 0);
    ASSERT_EQ(prog.db.CallLog_Mod_CallMemoNo(7503, memo.m_llCallMemoNo), 0);

    FakeHistoryHost host(prog.db, prog.log);
    FramePtr<CRecordSearchDlg> search(new CRecordSearchDlg(nullptr, *m_source, host, m_hooks));
    ASSERT_EQ(search->UserPhoneList_Init(), 1);
    ShowAndSettle(search.get());
    auto found = [&] {
        std::vector<int64_t> nos;
        if (search->Result())
            for (const auto &c : search->Result()->m_listData)
                nos.push_back(c->m_llCallLogNo);
        return nos;
    };
    struct Case {
        const char *name;
        std::function<void()> set;
        std::vector<int64_t> expected;
    };
    const Case cases[] = {
        {"period", [] {}, {7503, 7502, 7501}},
        {"line", [&] { search->LineCombo().SetSelection(1); }, {7503, 7502, 7501}},
        {"number", [&] { search->NumberEdit().SetValue("9999"); }, {7502}},
        {"memo", [&] { search->MemoEdit().SetValue(wxString::FromUTF8("배송")); }, {7503}},
        {"transcript", [&] { search->ScriptEdit().SetValue(wxString::FromUTF8("환불")); }, {7502}},
        {"period before", [&] {
             search->EndPicker().SetRange(wxDefaultDateTime, wxDefaultDateTime);
             search->StartPicker().SetValue(wxDateTime::Now() - wxDateSpan::Days(3));
             search->EndPicker().SetValue(wxDateTime::Now() - wxDateSpan::Days(2));
         }, {}},
    };
    for (const Case &c : cases) {
        search->LineCombo().SetSelection(0);
        search->NumberEdit().SetValue("");
        search->MemoEdit().SetValue("");
        search->ScriptEdit().SetValue("");
        search->StartPicker().SetValue(wxDateTime::Now() - wxDateSpan::Day());
        search->EndPicker().SetValue(wxDateTime::Now());
        c.set();
        search->OnBnClicked_btnSearch();
        EXPECT_EQ(found(), c.expected) << c.name;
        EXPECT_EQ(search->ShowsNoResult(), c.expected.empty()) << c.name;
    }
    search->StartPicker().SetValue(wxDateTime::Now() - wxDateSpan::Day());
    search->EndPicker().SetValue(wxDateTime::Now());
    search->OnBnClicked_btnSearch();
    ASSERT_NE(search->ResultList(), nullptr);
    EXPECT_EQ(search->CountText(), "검색결과 : 총 3건");
    PumpFor(300ms);
    SaveWindowScreenshot(search->GetScreenRect(), TestOutputFolder() + "/recording_search.png");

    // Transcripts of the whole page: one file per recording, then the
    // question about the folder.
    search->OnBnClicked_btnSaveTextAll();
    EXPECT_EQ(m_dir.Names().size(), 3u);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "저장을 완료했습니다.\n저장된 폴더를 여시겠습니까?");
    EXPECT_EQ(opened, std::vector<std::string>{m_dir.Path().string()});

    // Delete the first row: two questions, then both lists reload.
    boxes.clear();
    search->ResultList()->Page().SetCheck(search->ResultList()->Page().FirstIndex(), true);
    search->OnBnClicked_btnDelete();
    const std::vector<std::string> questions = {"삭제 전 필요한 자료를 저장하셨습니까?",
                                                "정말 삭제하시겠습니까?\n\n삭제한 통화 및 레코딩 내역은 복구할 수 없습니다.",
                                                "삭제가 완료되었습니다."};
    EXPECT_EQ(boxes, questions);
    EXPECT_EQ(found(), (std::vector<int64_t>{7502, 7501}));
    EXPECT_EQ(search->CountText(), "검색결과 : 총 2건");
    EXPECT_EQ(reloads, 1);

    // No to the first question deletes nothing.
    boxes.clear();
    answer = wxID_NO;
    search->ResultList()->Page().SetCheck(search->ResultList()->Page().FirstIndex(), true);
    search->OnBnClicked_btnDelete();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(found().size(), 2u);
}

} // namespace


// The message-history page on a display of its own: the six kind tabs, the
// line filter's delay, the paced refresh and the export read back from the
// written workbook. Screenshots are left in the build folder.
#include "CHoverButton.h"
#include "CQListDlg.h"
#include "CQListPageDlg.h"
#include "ModalWindows.h"
#include "CSmsLogMngDlg.h"
#include "CSmsLogViewDlg.h"
#include "ISmsLogService.h"
#include "ScreenCapture.h"
#include "SpreadsheetReader.h"
#include "XlsxArchive.h"
#include "daily_log.h"
#include "db_fixture.h"
#include "gui_test_support.h"
#include "history_export_writer.h"
#include "quiet_history_host.h"
#include "list_row_layout.h"
#include "popup_menu_probe.h"
#include "skin_bitmap.h"
#include "skin_names.h"
#include "skin_picture_probe.h"
#include "sms_log_fixture.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace smslog_fixture;

constexpr char kLine2[] = "07045672002";

// The program around the page: a database of the test's own, two lines and
// the boxes, answered as the test says.
class FakeHost final : public QuietHistoryHost {
public:
    using QuietHistoryHost::QuietHistoryHost;
    std::vector<HistoryLine> Lines() override { return {{kLine, "07011110000", 0, 0}, {kLine2, "07022220000", 0, 0}}; }
    std::vector<std::string> ThankSubjects() override { return {"감사 인사", "방문 감사", ""}; }
    // The windows a row command asked for, in order.
    void Dial(const std::string &peer) override { commands.push_back("dial " + peer); }
    void SendSms(const std::string &label, const std::string &peer) override
    {
        commands.push_back("sms " + label + " " + peer);
    }
    void SendThankSms(int nIndex, const std::string &peer) override
    {
        commands.push_back("thank " + std::to_string(nIndex) + " " + peer);
    }
    void ThankSmsSetting() override { commands.push_back("thank setting"); }
    void OpenProfile(int nAgType, int64_t llArNo) override
    {
        commands.push_back("profile " + std::to_string(nAgType) + " " + std::to_string(llArNo));
    }
    void AddFriend(const std::string &peer) override { commands.push_back("friend " + peer); }
    void BlockNumber(const std::string &peer) override { commands.push_back("block " + peer); }
    std::vector<std::string> commands;
};

// The service: each download brings one message more, so a reload after it
// shows in the list.
class FakeService final : public ISmsLogService {
public:
    explicit FakeService(CQDBManager &db) : m_db(db) {}

    void DownloadSmsLogAll() override
    {
        ++downloads;
        m_db.SmsLog_Add(Msg(100 + downloads, 3, "2026-12-05 10:00:00", "01044440000", "새 문자"));
    }
    void GetMmsData(int64_t, std::vector<_MMS_DATA> &list) override { list.resize(1); }
    void ReuseSms(const CSmsLogTbData &sms) override { done.push_back("reuse " + std::to_string(sms.m_llSmsLogNo)); }
    void OpenChat(const CSmsLogTbData &sms, const std::string &strUserPhone) override
    {
        done.push_back("chat " + std::to_string(sms.m_llSmsLogNo) + " " + strUserPhone);
    }
    IReservedRowHost &ReservedRows() override { return m_reserved; }

    int downloads = 0;
    // What the row buttons asked for, in order.
    std::vector<std::string> done;

private:
    // A reservation the service lists no more: the buttons end in a box.
    class GoneReservations final : public IReservedRowHost {
    public:
        explicit GoneReservations(FakeService &owner) : m_owner(owner) {}
        int GetReserveLms(int, int64_t no, CSmsLogTbData &) override
        {
            m_owner.done.push_back("reserve " + std::to_string(no));
            return -1;
        }
        int CancelReserveLms(int, const std::string &, int64_t, int64_t) override { return 0; }
        int GetSms(int64_t, CSmsLogTbData &detail, int &nError) override
        {
            nError = 0;
            detail.m_nSmsResult = 2200;
            return 0;
        }
        void GroupMembers(int64_t, std::set<int64_t> &, std::map<std::string, std::string> &) override {}
        void GroupMessages(int64_t, std::set<int64_t> &) override {}
        bool Ask(const std::string &) override { return false; }
        void Box(const std::string &text, HistoryBox) override { m_owner.done.push_back("box " + text); }
        void Log(const std::string &) override {}
        void EndReserveEditMode() override {}
        void BeginReserveEdit(int, const std::set<int64_t> &, const std::string &) override {}
        void AddressOne(const std::string &, const std::string &) override {}
        void AddressMembers(const std::vector<std::pair<std::string, std::string>> &) override {}
        void ReloadReserved() override {}

    private:
        FakeService &m_owner;
    };

    CQDBManager &m_db;
    GoneReservations m_reserved{*this};
};

class SmsLogGuiTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, kUser);
        AddMessages(m_db);
        ASSERT_EQ(m_db.SmsLog_Add(Msg(20, 3, "2026-12-04 10:00:00", "01088887777", "둘째 회선 문자", 1, kLine2)),
                  DBRET_OK);
        m_log.SetProgramFolder(m_folder);
        m_log.SetEnabled(true);
        m_frame = new wxFrame(nullptr, wxID_ANY, "smslog", wxPoint(20, 20), wxSize(560, 700));
        m_page = new CSmsLogMngDlg(m_frame, m_host, m_service, CRefreshGate([this] { return m_now; }));
        m_page->Show();
        m_frame->SetClientSize(560, 700);
        m_page->SetSize(m_frame->GetClientSize());
    }
    void TearDown() override
    {
        m_frame->Destroy();
        PumpFor(std::chrono::milliseconds(50));
        m_db.CloseDB();
        DbFolderTest::TearDown();
    }

    std::vector<int64_t> Shown()
    {
        std::vector<int64_t> out;
        CSmsLogRowSource &rows = m_page->View().Rows();
        for (int i = rows.FirstShown(); i < rows.FirstShown() + rows.ShownCount(); ++i)
            out.push_back(rows.Record(i)->m_llSmsLogNo);
        return out;
    }
    // How often the list was loaded: every load leaves its line in the log.
    int Loads() const
    {
        std::ifstream in(m_log.FilePathFor(std::chrono::system_clock::now()), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string mark = "CSmsLogViewDlg::InitData() start.";
        int count = 0;
        for (size_t pos = text.find(mark); pos != std::string::npos; pos = text.find(mark, pos + 1))
            ++count;
        return count;
    }
    void ChooseLine(int index)
    {
        wxChoice &choice = m_page->LineFilter();
        choice.SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, choice.GetId());
        event.SetEventObject(&choice);
        event.SetInt(index);
        choice.ProcessWindowEvent(event);
    }
    // The tabs are pictures; their window names carry the captions.
    CHoverButton *Tab(const char *caption)
    {
        return dynamic_cast<CHoverButton *>(wxWindow::FindWindowByName(wxString::FromUTF8(caption), m_page));
    }
    void Screenshot(wxWindow *window, const char *name)
    {
        PumpFor(std::chrono::milliseconds(300));
        const std::string path = TestOutputFolder() + "/" + name;
        EXPECT_TRUE(SaveWindowScreenshot(window->GetScreenRect(), path)) << path;
    }

    CQDBManager m_db;
    CDailyLog m_log{"", "SmsLogGuiLog"};
    FakeHost m_host{m_db, m_log};
    FakeService m_service{m_db};
    std::chrono::steady_clock::time_point m_now = std::chrono::steady_clock::now();
    wxFrame *m_frame = nullptr;
    CSmsLogMngDlg *m_page = nullptr;
};

} // namespace

TEST_F(SmsLogGuiTest, EachTabClickedShowsItsMessages)
{
    ShowAndSettle(m_frame);
    m_page->InitData();
    EXPECT_TRUE(m_page->IsTabPressed(0));
    Screenshot(m_frame, "smslog_page.png");

    struct Case {
        const char *caption;
        int kind;
        std::vector<int64_t> shown;
    };
    // Newest first; the reserved group 4..6 is one row, blocked only under "차단".
    const Case cases[] = {
        {"발신", 1, {3000000000LL, 1}},
        {"수신", 2, {20, 2}},
        {"예약발송", 3, {4}},
        {"실패", 4, {3}},
        {"차단", 5, {9}},
        {"전체", 0, {4, 20, 3000000000LL, 3, 2, 1}},
    };
    wxUIActionSimulator sim;
    for (const Case &c : cases) {
        m_page->SearchBox().ChangeValue(wxString::FromUTF8("남은 검색어"));
        CHoverButton *tab = Tab(c.caption);
        ASSERT_NE(tab, nullptr) << c.caption;
        sim.MouseMove(tab->GetScreenRect().GetPosition() + wxPoint(20, 10));
        sim.MouseClick();
        EXPECT_TRUE(PumpUntil([&] { return m_page->LogKind() == c.kind; })) << c.caption;
        EXPECT_EQ(Shown(), c.shown) << c.caption;
        EXPECT_EQ(m_page->View().List().Page().Count(), static_cast<int>(c.shown.size())) << c.caption;
        EXPECT_EQ(m_page->View().List().CurPageNo(), 1);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(m_page->IsTabPressed(k), k == c.kind) << c.caption << " tab " << k;
        // A tab empties the search box.
        EXPECT_TRUE(m_page->SearchBox().GetValue().empty()) << c.caption;
    }
}

TEST_F(SmsLogGuiTest, CheckingAMessageBlinksTheSendButtonWithItsBlinkPicture)
{
    ShowAndSettle(m_frame);
    m_page->InitData();
    CQListPageDlg &page = m_page->View().List().Page();
    ASSERT_GT(page.Count(), 0);
    CHoverButton &send = m_page->View().SendSmsButton();
    const std::string normal(FindSkin(IDB_PAGE_BTN_SEND_SMS)->name);
    const std::string blink(FindSkin(IDB_PAGE_BTN_SEND_SMS_BLINK)->name);
    EXPECT_EQ(send.GetShownBitmapName(), normal);
    const ListRowLayout first = LayoutListRow(m_page->View().Rows().Row(0), page.GetClientSize().x - 6);
    wxUIActionSimulator sim;
    sim.MouseMove(page.ClientToScreen(wxPoint(3 + first.check.x + 5, kDateHeaderHeight + first.check.y + 5)));
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return page.IsChecked(0); }));
    EXPECT_TRUE(PumpUntil([&] { return send.GetShownBitmapName() == blink; }));
    Screenshot(m_frame, "smslog_send_blink.png");
    EXPECT_TRUE(PumpUntil([&] { return send.GetShownBitmapName() == normal; }));
    EXPECT_TRUE(PumpUntil([&] { return !send.IsBlinking(); }));
    EXPECT_EQ(send.GetShownBitmapName(), normal);
}

// Every button of a message row shows its picture where the row places it,
// and a click on it does its command: the conversation (also from the
// picture mark), a failed message's reuse, a reserved message's edit and
// cancel (which ask the service first).
TEST_F(SmsLogGuiTest, RowButtonsShowTheirPicturesAndAClickDoesTheirCommand)
{
    ShowAndSettle(m_frame);
    m_page->InitData();
    CQListPageDlg &page = m_page->View().List().Page();
    CSmsLogRowSource &rows = m_page->View().Rows();
    auto indexOf = [&](int64_t no) {
        for (int i = rows.FirstShown(); i < rows.FirstShown() + rows.ShownCount(); ++i)
            if (rows.Record(i)->m_llSmsLogNo == no)
                return i;
        return -1;
    };
    struct Case {
        const char *name;
        int64_t no;
        RowHit hit;
        unsigned bitmap;
        std::string done;
    };
    const Case cases[] = {
        {"detail", 2, RowHit::Detail, IDB_ROW_MSG_DETAIL, "chat 2 "},
        {"failed detail", 3, RowHit::Detail, IDB_ROW_MSG_DETAIL, "chat 3 "},
        {"picture mark", 3, RowHit::Detail, IDB_ROW_MSG_PICTURES, "chat 3 "},
        {"resend", 3, RowHit::Resend, IDB_ROW_RESEND, "reuse 3"},
        {"reserve edit", 4, RowHit::ReserveEdit, IDB_ROW_RESERVE_EDIT, "box 이미 발송됐거나 취소된 예약 문자입니다."},
        {"reserve cancel", 4, RowHit::ReserveCancel, IDB_ROW_RESERVE_CANCEL,
         "box 이미 발송됐거나 취소된 예약 문자입니다."},
    };
    wxUIActionSimulator sim;
    for (const Case &c : cases) {
        const int nIndex = indexOf(c.no);
        ASSERT_GE(nIndex, 0) << c.name;
        const ListRowView &row = rows.Row(nIndex);
        const wxRect rowRect = page.RowArea(nIndex);
        ASSERT_FALSE(rowRect.IsEmpty()) << c.name;
        const ListRowLayout layout = LayoutListRow(row, rowRect.width);
        RowRect place;
        for (const RowButton &button : RowButtons(row, layout))
            if (button.nBitmap == c.bitmap)
                place = button.rect;
        ASSERT_GT(place.w, 0) << c.name;
        const wxPoint at = page.ClientToScreen(rowRect.GetPosition() + wxPoint(place.x, place.y));
        // The picture is on the screen, whole, at its place.
        EXPECT_TRUE(PumpUntil([&] { return SkinPictureShare(at, c.bitmap) > 0.95; }))
            << c.name;
        m_service.done.clear();
        sim.MouseMove(at + wxPoint(place.w / 2, place.h / 2));
        sim.MouseClick();
        ASSERT_TRUE(PumpUntil([&] { return !m_service.done.empty() && m_service.done.back() == c.done; })) << c.name;
        EXPECT_EQ(page.RowAt(page.ScreenToClient(at + wxPoint(1, 1)), nullptr), nIndex) << c.name;
    }
    Screenshot(m_frame, "smslog_row_buttons.png");
}

TEST_F(SmsLogGuiTest, TheLineFilterReloadsOnceAfterItsDelayAndKeepsTheSearch)
{
    ShowAndSettle(m_frame);
    m_page->InitData();
    ASSERT_EQ(m_page->LineFilter().GetCount(), 3u);
    EXPECT_EQ(m_page->LineFilter().GetString(2).utf8_string(), " 070-4567-2002");
    const std::vector<int64_t> all = Shown();
    ASSERT_EQ(Loads(), 1);

    // Two changes in a burst: nothing at once, one load after the delay.
    ChooseLine(1);
    ChooseLine(2);
    EXPECT_TRUE(m_page->IsLineTimerRunning());
    EXPECT_EQ(Shown(), all);
    EXPECT_EQ(Loads(), 1);
    ASSERT_TRUE(PumpUntil([&] { return !m_page->IsLineTimerRunning(); }));
    EXPECT_EQ(Shown(), std::vector<int64_t>{20});
    EXPECT_EQ(m_page->View().GetSelectedUserPhone(), kLine2);
    EXPECT_EQ(Loads(), 2);
    Screenshot(m_frame, "smslog_page_line.png");

    // The line already filtered: no load.
    ChooseLine(2);
    ASSERT_TRUE(PumpUntil([&] { return !m_page->IsLineTimerRunning(); }));
    EXPECT_EQ(Loads(), 2);

    // A search, then another line: the text stays as the filter of a list load.
    m_page->SearchBox().ChangeValue(wxString::FromUTF8("문자"));
    m_page->OnBnClicked_btnSearch();
    EXPECT_EQ(m_page->View().ListMode(), 2);
    // A search the file's text index cannot serve shows once its scan,
    // beside the window, is done.
    EXPECT_TRUE(PumpUntil([&] { return Shown() == std::vector<int64_t>{20}; })) << Shown().size();
    ChooseLine(1);
    ASSERT_TRUE(PumpUntil([&] { return !m_page->IsLineTimerRunning(); }));
    EXPECT_EQ(m_page->View().ListMode(), 1);
    EXPECT_EQ(m_page->View().SearchKeyword(), "문자");
    EXPECT_EQ(m_page->SearchBox().GetValue().utf8_string(), "문자");
    EXPECT_TRUE(PumpUntil([&] { return Shown() == std::vector<int64_t>{3, 2, 1}; })) << Shown().size();
}

TEST_F(SmsLogGuiTest, RefreshPressesArePacedFromTheLastPress)
{
    ShowAndSettle(m_frame);
    m_page->InitData();
    const std::string refuse = "문자내역 '새로고침'을 잠시 후에 하십시오.";
    const std::string ask = "'새로고침'이 빈번할 경우 프로그램에 부하를 줍니다.\n\n문자내역을 '새로고침' 하시겠습니까?";
    struct Case {
        int afterSeconds; // since the previous press (the first: since the page was made)
        bool answerYes;
        std::string box;  // "" for none
        int downloads;    // in all, so far
    };
    const Case cases[] = {
        {2, true, refuse, 0},
        {2, true, refuse, 0}, // a refused press restarts the time
        {5, false, ask, 0},
        {5, true, ask, 1},
        {10, true, "", 2},
    };
    for (const Case &c : cases) {
        m_host.boxes.clear();
        m_host.answerYes = c.answerYes;
        m_now += std::chrono::seconds(c.afterSeconds);
        const int loads = Loads();
        m_page->View().RefreshSmsLog();
        EXPECT_EQ(m_host.boxes, c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box})
            << c.afterSeconds;
        EXPECT_EQ(m_service.downloads, c.downloads) << c.afterSeconds;
        // A download reloads the list once, with what it brought.
        const bool downloaded = c.box.empty() || (c.box == ask && c.answerYes);
        EXPECT_EQ(Loads(), loads + (downloaded ? 1 : 0)) << c.afterSeconds;
        EXPECT_EQ(Shown().size(), 6u + static_cast<size_t>(m_service.downloads)) << c.afterSeconds;
    }
}

TEST_F(SmsLogGuiTest, TheExportWritesTheSheetAndSaysWhyItFailed)
{
    ShowAndSettle(m_frame);
    m_page->InitData();
    CSmsLogViewDlg &view = m_page->View();
    std::vector<std::string> opened;
    view.SetOpenFile([&](const std::string &p) { opened.push_back(p); });
    m_host.answerYes = false;
    const std::string headers[] = {"발/착신",  "발/수신일시", "내번호",     "상대방번호", "성명",
                                   "문자구분", "발송요청결과", "처리결과값", "문자내용",   ""};
    struct Case {
        std::string keyword; // searched before the export; "" for a tab only
        size_t rows;         // messages exported
    };
    const Case cases[] = {
        {"", 8},     // every member of the reserved group, every line, no blocked message
        {"문자", 4}, // only matches of the search, across lines and kinds
    };
    for (const Case &c : cases) {
        m_page->SetLogKind(2);
        if (!c.keyword.empty()) {
            m_page->SearchBox().ChangeValue(wxString::FromUTF8(c.keyword));
            m_page->OnBnClicked_btnSearch();
        }
        const std::filesystem::path path = m_dir / ("문자내역" + std::to_string(c.rows) + ".xlsx");
        view.SetChooseFile([&](const std::string &) { return path.string(); });
        m_host.boxes.clear();
        const int ranAsideBefore = m_host.ranAside;
        view.OnBnClicked_btnExport();
        // The workbook is compressed aside while the windows keep painting.
        EXPECT_EQ(m_host.ranAside, ranAsideBefore + 1);
        ASSERT_EQ(m_host.boxes.size(), 1u) << c.keyword;
        EXPECT_EQ(m_host.boxes[0].rfind("문자내역을 내보내기 완료하였습니다.", 0), 0u) << m_host.boxes[0];
        const SpreadsheetRows sheet = ReadSpreadsheet(path);
        ASSERT_TRUE(sheet.Ok()) << sheet.strError;
        ASSERT_EQ(sheet.rows.size(), c.rows + 1) << c.keyword;
        EXPECT_EQ(sheet.rows[0], std::vector<std::string>(std::begin(headers), std::end(headers)));
        for (size_t i = 1; i < sheet.rows.size(); ++i)
            EXPECT_NE(sheet.rows[i][8], "차단된 문자");
        const auto failed = std::find_if(sheet.rows.begin(), sheet.rows.end(),
                                         [](const std::vector<std::string> &row) { return row[8] == "실패 문자"; });
        ASSERT_NE(failed, sheet.rows.end());
        EXPECT_EQ(*failed, (std::vector<std::string>{"발신", "2026-12-01 12:00:00", kLine, "01055556666", "", "발신",
                                                     "실패", "2400", "실패 문자", "MMS"}));
        // The reader gives the rows; the sheet's name is in the workbook part.
        const SpreadsheetLimits limits;
        XlsxArchive archive(path, limits);
        std::string workbook;
        ASSERT_EQ(archive.Read("xl/workbook.xml", workbook), XlsxArchive::Member::Read) << archive.Error();
        EXPECT_NE(workbook.find(R"(name="SmsLog Sheet")"), std::string::npos) << workbook;
    }
    EXPECT_TRUE(opened.empty()); // the user answered No

    // A folder that cannot be written: the reason, and no file offered.
    m_host.answerYes = true;
    m_host.boxes.clear();
    view.SetChooseFile([&](const std::string &) { return (m_dir / "missing" / "x.xlsx").string(); });
    view.OnBnClicked_btnExport();
    ASSERT_EQ(m_host.boxes.size(), 1u);
    const std::string failure = "문자내역을 내보내지 못했습니다.\n\n";
    EXPECT_EQ(m_host.boxes[0].rfind(failure, 0), 0u) << m_host.boxes[0];
    EXPECT_GT(m_host.boxes[0].size(), failure.size());
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(std::filesystem::exists(m_dir / "missing" / "x.xlsx"));

    // Messages that cannot be read: said so, no file chosen or written.
    ASSERT_TRUE(m_db.ExecQuery("ALTER TABLE SmsLog RENAME TO SmsLogAway", {}));
    bool chosen = false;
    view.SetChooseFile([&](const std::string &) {
        chosen = true;
        return (m_dir / "unread.xlsx").string();
    });
    m_host.boxes.clear();
    view.OnBnClicked_btnExport();
    ASSERT_TRUE(m_db.ExecQuery("ALTER TABLE SmsLogAway RENAME TO SmsLog", {}));
    EXPECT_EQ(m_host.boxes, std::vector<std::string>{"문자내역을 내보내지 못했습니다.\n\n저장된 문자내역을 읽지 못했습니다."});
    EXPECT_FALSE(chosen);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "unread.xlsx"));
}

// The folder the user chose shows no file of the export's own while it
// writes the rows and while it compresses the workbook: a program ended at
// any of those moments leaves the folder as it was, the earlier file of the
// chosen name whole. Only the finished workbook takes that name.
TEST_F(SmsLogGuiTest, AnExportShowsNothingOfItsOwnInTheFolderUntilItIsWhole)
{
    ShowAndSettle(m_frame);
    m_page->InitData();
    CSmsLogViewDlg &view = m_page->View();
    const std::filesystem::path folder = m_dir / "내보내기";
    std::filesystem::create_directory(folder);
    const std::filesystem::path path = folder / "HV 누리벨 Plus - 문자내역(2026-12-17).xlsx";
    std::ofstream(path) << "earlier export";
    const auto names = [&folder] {
        std::vector<std::string> out;
        for (const auto &entry : std::filesystem::directory_iterator(folder))
            out.push_back(entry.path().filename().string());
        return out;
    };
    const std::vector<std::string> before = names();
    view.SetChooseFile([&](const std::string &) { return path.string(); });
    view.SetOpenFile([](const std::string &) {});
    m_host.answerYes = false;
    std::vector<std::vector<std::string>> seen; // the folder at each moment looked at
    view.SetWriteTable([&](const std::filesystem::path &file, const ExportTableRows &head,
                           const ExportRowProducer &produce, std::string *pstrError) {
        ExportTableRows watched = head;
        watched.runClose = [&](const std::function<void()> &close) {
            head.runClose([&] {
                seen.push_back(names());
                close();
                seen.push_back(names());
            });
        };
        return WriteExportRows(file, watched,
                               [&](const ExportRowSink &sink) {
                                   return produce([&](const std::vector<std::string> &row) {
                                       seen.push_back(names());
                                       return sink(row);
                                   });
                               },
                               pstrError);
    });
    m_host.boxes.clear();
    view.OnBnClicked_btnExport();
    ASSERT_EQ(m_host.boxes.size(), 1u);
    EXPECT_EQ(m_host.boxes[0].rfind("문자내역을 내보내기 완료하였습니다.", 0), 0u) << m_host.boxes[0];
    ASSERT_GE(seen.size(), 3u);
    for (const std::vector<std::string> &moment : seen)
        EXPECT_EQ(moment, before);
    EXPECT_EQ(names(), before);
    const SpreadsheetRows sheet = ReadSpreadsheet(path);
    ASSERT_TRUE(sheet.Ok()) << sheet.strError;
    EXPECT_GT(sheet.rows.size(), 1u);
}

TEST_F(SmsLogGuiTest, EnterInTheSearchBoxSearchesAndEscapeGoesBackToAll)
{
    ShowAndSettle(m_frame);
    m_page->InitData();
    m_page->SetLogKind(2);
    wxTextCtrl &box = m_page->SearchBox();
    // Without a window manager the keys go where the pointer is.
    wxUIActionSimulator sim;
    sim.MouseMove(box.GetScreenRect().GetPosition() + wxPoint(10, 5));
    box.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return box.HasFocus(); }));

    // Nothing to search: the hint, and the list as it was.
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return !m_host.boxes.empty(); }));
    EXPECT_EQ(m_host.boxes[0], "검색할 성명이나 메시지 내용, 전화번호(휴대폰, 사무실 전화, 집 전화, 팩스 전화)를 입력하십시오.");
    EXPECT_EQ(m_page->View().ListMode(), 1);

    // A search stays within the pressed tab.
    box.ChangeValue(wxString::FromUTF8("  받은 "));
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return m_page->View().ListMode() == 2; }));
    EXPECT_EQ(m_page->SearchKeyword(), "받은");
    EXPECT_TRUE(PumpUntil([&] { return Shown() == std::vector<int64_t>{2}; })) << Shown().size();
    EXPECT_TRUE(m_page->IsTabPressed(2));

    // The search handed the keyboard to the list; back in the box, Escape.
    EXPECT_TRUE(PumpUntil([&] { return !box.HasFocus(); }));
    box.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return box.HasFocus(); }));
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return m_page->LogKind() == 0; }));
    EXPECT_TRUE(m_page->IsTabPressed(0));
    EXPECT_TRUE(box.GetValue().empty());
    EXPECT_EQ(m_page->View().ListMode(), 1);
    EXPECT_EQ(m_page->View().List().CurPageNo(), 1);
    EXPECT_EQ(Shown().size(), 6u);
    EXPECT_EQ(m_host.boxes.size(), 1u);
}

// A right click on a message row, through the display server, opens the
// row's menu (on 전체 and 차단 alike), and each of its entries asks the
// program for its window with the message's other party: the callee of a
// sent message, the caller of a received one.
TEST_F(SmsLogGuiTest, ARowsMenuAsksForEachCommandWithTheMessagesOtherParty)
{
    using namespace popup_menu_probe;
    WatchModalWindows();
    // One received message from an address-book entry, on the second line.
    CSmsLogTbData known = Msg(30, 3, "2026-12-06 10:00:00", "01012120000", "거래처 문자");
    known.m_nAgType = 2;
    known.m_llArNo = 41;
    known.m_strPeerName = "거래처";
    ASSERT_EQ(m_db.SmsLog_Add(known), DBRET_OK);
    ShowAndSettle(m_frame);
    m_page->InitData();
    CSmsLogViewDlg &view = m_page->View();
    CQListPageDlg &page = view.List().Page();
    // The rows of the list shown: a tab makes them anew.
    const auto indexOf = [&](int64_t no) {
        CSmsLogRowSource &rows = view.Rows();
        for (int i = rows.FirstShown(); i < rows.FirstShown() + rows.ShownCount(); ++i)
            if (rows.Record(i)->m_llSmsLogNo == no)
                return i;
        return -1;
    };
    const std::vector<std::string> thanks = {"땡큐 문자 보내기 > 감사 인사", "땡큐 문자 보내기 > 방문 감사",
                                             "땡큐 문자 보내기 > 없음 [off]", "땡큐 문자 보내기 > -",
                                             "땡큐 문자 보내기 > 땡큐 문자 설정"};
    const auto menuOf = [&](bool bHasEntry) {
        std::vector<std::string> out = {"전화걸기", "문자 보내기", "문자 내용 전달하기", "땡큐 문자 보내기"};
        out.insert(out.end(), thanks.begin(), thanks.end());
        out.insert(out.end(), {"-", bHasEntry ? "프로필 보기/수정" : "프로필 보기/수정 [off]",
                               bHasEntry ? "친구 추가 [off]" : "친구 추가", "-", "통화/문자 수신 차단"});
        return out;
    };
    struct TabCase {
        const char *caption;
        int nKind;
        int64_t no;
        bool bHasEntry;
    };
    const TabCase tabs[] = {{"전체", 0, 30, true}, {"전체", 0, 3000000000LL, false}, {"차단", 5, 9, false}};
    wxUIActionSimulator sim;
    for (const TabCase &t : tabs) {
        SCOPED_TRACE(std::string(t.caption) + " " + std::to_string(t.no));
        CHoverButton *tab = Tab(t.caption);
        ASSERT_NE(tab, nullptr);
        sim.MouseMove(tab->GetScreenRect().GetPosition() + wxPoint(20, 10));
        sim.MouseClick();
        ASSERT_TRUE(PumpUntil([&] { return m_page->LogKind() == t.nKind && indexOf(t.no) >= 0; }));
        const int nIndex = indexOf(t.no);
        ASSERT_TRUE(PumpUntil([&] { return !page.RowArea(nIndex).IsEmpty(); }));
        const wxRect row = page.RowArea(nIndex);
        const RowRect peer = LayoutListRow(view.Rows().Row(nIndex), row.width).peer;
        const wxPoint at = page.ClientToScreen(row.GetPosition() + wxPoint(peer.x + peer.w / 2, peer.y + peer.h / 2));
        // Pictured while it is open, without a loop of the test's own
        // inside the menu's.
        const MenuChoice menu = RightClickMenu(at, {}, [&](wxMenu &) {
            if (t.nKind != 5)
                return;
            SyncWithDisplay();
            wxYield();
            EXPECT_TRUE(SaveWindowScreenshot(m_frame->GetScreenRect(), TestOutputFolder() + "/smslog_row_menu.png"));
        });
        ASSERT_TRUE(menu.bChosen) << menu.stage;
        EXPECT_EQ(menu.entries, menuOf(t.bHasEntry));
    }

    // Each command of the menu, on a sent, a received and a blocked message.
    struct Case {
        int nTab;
        int64_t no;
        int nCommand;
        std::string done; // what the program was asked for
    };
    const Case cases[] = {
        {0, 1, 32810, "dial 01011112222"},
        {0, 1, 32811, "sms 010-1111-2222 01011112222"},
        {0, 1, 32837, "reuse 1"},
        {0, 1, 32875, "thank 0 01011112222"},
        {0, 1, 32877, "thank 2 01011112222"},
        {0, 1, 32874, "thank setting"},
        {0, 1, 32815, "friend 01011112222"},
        {0, 1, 32872, "block 01011112222"},
        {0, 2, 32810, "dial 01033334444"},
        {0, 2, 32872, "block 01033334444"},
        {0, 30, 32811, "sms 거래처(010-1212-0000) 01012120000"},
        {0, 30, 32814, "profile 2 41"},
        {5, 9, 32810, "dial 01099999999"},
        {5, 9, 32815, "friend 01099999999"},
        {5, 9, 32872, "block 01099999999"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.no) + " " + std::to_string(c.nCommand));
        CHoverButton *tab = Tab(c.nTab == 0 ? "전체" : "차단");
        sim.MouseMove(tab->GetScreenRect().GetPosition() + wxPoint(20, 10));
        sim.MouseClick();
        ASSERT_TRUE(PumpUntil([&] { return m_page->LogKind() == c.nTab && indexOf(c.no) >= 0; }));
        m_host.commands.clear();
        m_service.done.clear();
        view.RunRowCommand(indexOf(c.no), c.nCommand);
        std::vector<std::string> done = m_host.commands;
        done.insert(done.end(), m_service.done.begin(), m_service.done.end());
        EXPECT_EQ(done, std::vector<std::string>{c.done});
    }
}

/*
 * Drives a real compose panel in a shown frame and checks what the user would see and what reaches
 * the host. The fixture gives the panel a FakeHost, which writes sends, downloads, boxes and
 * toasts into the fixture's State instead of performing them, and takes its results and answers
 * from there. Many tests call the panel's handlers directly; those about pictures on the screen
 * use captures and simulated pointer input, so they need a visible display and let the event loop
 * run with PumpUntil. The reservation window is also tested on its own, with a fixed clock.
 */
#include "CSmsDeviceDlg.h"
#include "CRecentCalleeBox.h"
#include "CMyLmsMsgDlg.h"
#include "CMyLmsMsgItemDlg.h"
#include "CSmsReserveTimeDlg.h"
#include "ModalWindows.h"
#include "CDateTimeCtrl.h"
#include "CHoverButton.h"
#include "CSmsSymbolsDlg.h"
#include "symbol_chars.h"
#include "ScreenCapture.h"
#include "TempFolder.h"
#include "body_drag_probe.h"
#include "daily_log.h"
#include "db_fixture.h"
#include "gui_test_support.h"
#include "large_test_pictures.h"
#include "mms_picture.h"
#include "recent_recipients.h"
#include "recipient_lookup.h"
#include "test_pictures.h"
#include "send_validation.h"
#include "skin_bitmap.h"
#include "skin_names.h"
#include "skin_path.h"
#include "skin_picture_probe.h"
#include "text_util.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <ctime>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

// One call to a send method, whatever its kind. What a kind does not carry stays empty: files are
// passed on only for MMS, and when only for RESERVE.
struct Sent {
    std::string kind;
    std::string caller;
    std::string text;
    std::vector<std::string> numbers;
    std::vector<std::string> files;
    std::string when;
};

// Lives in the fixture and not in the host, because the panel takes over the host; the host
// reaches it by reference. The vectors and uploads record what the panel asked for, while result,
// answerYes, lines and signatures are what the host hands back. A test may assign a fresh State
// between cases, and the host works with it from then on.
struct State {
    std::vector<Sent> sends;
    std::vector<std::pair<int, int>> downloads;  // (kind, count); count -1 for all
    std::vector<std::string> boxes;
    std::vector<std::string> toasts;
    std::vector<int64_t> edited;
    int result = 0;
    bool answerYes = true;
    CUserPhone_Info_DataList lines;
    std::string signatures = "(null)";
    std::unique_ptr<IMyLmsMsgStore> savedMessages;
    int uploads = 0;
};

class FakeHost final : public ISmsDeviceHost {
public:
    // State, database and log are held by reference and must outlive the host. The fixture sees to
    // this by destroying the frame, and the panel in it, in TearDown, before its own members go.
    FakeHost(State &state, CQDBManager &db, CDailyLog &log, std::string folder)
        : m_state(state), m_db(db), m_log(log), m_folder(std::move(folder))
    {
    }
    CQDBManager &SmsDevice_DB() override { return m_db; }
    CDailyLog &SmsDevice_Log() override { return m_log; }
    const CUserPhone_Info_DataList &SmsDevice_UserPhones() override { return m_state.lines; }
    std::string SmsDevice_SignatureEnv() override { return m_state.signatures; }
    std::string SmsDevice_MmsFolder() override { return m_folder + "/MMS"; }
    std::string SmsDevice_MmsPasteFolder() override { return m_folder + "/MMS_Paste"; }
    IMyLmsMsgStore *SmsDevice_MyLmsMsgStore() override
    {
        // Created on the first request and kept in State, so later requests get the same store.
        // Its callback counts the uploads, which lets a test tell a save that was only stored from
        // one that was also passed on.
        if (!m_state.savedMessages)
            m_state.savedMessages =
                std::make_unique<CMyLmsMsgSettings>(m_db, "alice", [this] { ++m_state.uploads; });
        return m_state.savedMessages.get();
    }
    int Record(const char *kind, const std::string &caller, const std::string &text, const std::vector<std::string> &n,
               const std::vector<std::string> &files, const std::string &when, int &sent)
    {
        // The call is recorded before the result is looked at, so a send that is set to fail still
        // shows in sends. With result 0 the whole list counts as sent, 20 for 20 numbers; with
        // another value, such as -103, sent becomes 0 and that value is returned.
        m_state.sends.push_back({kind, caller, text, n, files, when});
        sent = m_state.result == 0 ? static_cast<int>(n.size()) : 0;
        return m_state.result;
    }
    int SmsDevice_SmsSend(const std::string &c, const std::string &t, const std::vector<std::string> &n,
                          const std::string &, int &sent) override
    {
        return Record("SMS", c, t, n, {}, {}, sent);
    }
    int SmsDevice_LmsSend(const std::string &c, const std::string &t, const std::vector<std::string> &n,
                          const std::string &, int &sent) override
    {
        return Record("LMS", c, t, n, {}, {}, sent);
    }
    int SmsDevice_MmsSend(const std::string &c, const std::string &t, const std::vector<std::string> &n,
                          const std::vector<std::string> &f, const std::string &, int &sent) override
    {
        return Record("MMS", c, t, n, f, {}, sent);
    }
    int SmsDevice_ReserveSend(const std::string &c, const std::string &t, const std::vector<std::string> &n,
                              const std::string &, const std::string &when, int &sent) override
    {
        return Record("RESERVE", c, t, n, {}, when, sent);
    }
    int SmsDevice_EditReserve(int, const std::string &, int64_t no, const std::string &, const std::string &,
                              int *) override
    {
        // Keeps only the reservation's number and reports success, which is enough to check which
        // reservations were edited and in what order.
        m_state.edited.push_back(no);
        return 0;
    }
    void SmsDevice_DownloadSmsLog(int kind, int count) override { m_state.downloads.emplace_back(kind, count); }
    void SmsDevice_DownloadSmsLogAll(int kind) override { m_state.downloads.emplace_back(kind, -1); }
    void SmsDevice_ReloadSmsLog(bool) override {}
    void SmsDevice_ShowUserMsg(const std::string &text, int, int, int) override { m_state.toasts.push_back(text); }
    void SmsDevice_ShowBox(const std::string &text, bool) override { m_state.boxes.push_back(text); }
    bool SmsDevice_AskYesNo(const std::string &text) override
    {
        // The question joins the plain boxes in order of appearance, so a test can check its
        // wording in boxes as well as the effect of answerYes.
        m_state.boxes.push_back(text);
        return m_state.answerYes;
    }

private:
    State &m_state;
    CQDBManager &m_db;
    CDailyLog &m_log;
    std::string m_folder;
};

// Adds one sender line. The panel shows the user number but sends with the hv number as caller;
// SenderLineIsTheSendingLine can tell the two apart only because they differ.
void AddLine(State &state, const std::string &user, const std::string &hv, int permit)
{
    auto line = std::make_unique<CUserPhone_Info_Data>();
    line->strUserPhone = user;
    line->strHVPhone = hv;
    line->nPermitSmsSend = permit;
    state.lines.m_listData.push_back(std::move(line));
}

// Writes a PNG whose colours change from pixel to pixel, so it does not shrink like a flat area
// would. The casts wrap the values at 256: pixel 40 has red 280, stored as 24. The returned path
// is what the tests attach, and later pass again to name that picture.
std::string Photo(const fs::path &folder, const std::string &name, int w, int h)
{
    wxImage image(w, h);
    unsigned char *p = image.GetData();
    for (int i = 0; i < w * h; ++i) {
        p[3 * i] = static_cast<unsigned char>(i * 7);
        p[3 * i + 1] = static_cast<unsigned char>(i / w);
        p[3 * i + 2] = static_cast<unsigned char>(i % 251);
    }
    const std::string path = (folder / name).string();
    image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    return path;
}

// Where the screen shows a list's row mark whole inside the row's cell of
// that column: the mark's top-left corner on the screen; none when the cell
// shows it cut or not at all. The mark's magenta shows the row.
std::optional<wxPoint> MarkShownWholeIn(wxListCtrl &list, long row, int column, const wxImage &mark)
{
    wxRect cell;
    // The cell's position is converted by the list's first child, the window that draws the rows,
    // so a list without a child gives no answer.
    if (list.GetChildren().empty() || !list.GetSubItemRect(row, column, cell))
        return std::nullopt;
    const wxPoint origin = list.GetChildren().front()->ClientToScreen(cell.GetPosition());
    const wxImage shown = CaptureScreen(wxRect(origin, cell.GetSize()));
    if (!shown.IsOk())
        return std::nullopt;
    // Magenta and the mask colour let the ground behind the mark through, so such a pixel matches
    // whatever the screen shows there. The remaining pixels must match exactly.
    const auto seeThrough = [&](const wxColour &c) {
        return c == wxColour(255, 0, 255) ||
               (mark.HasMask() && c == wxColour(mark.GetMaskRed(), mark.GetMaskGreen(), mark.GetMaskBlue()));
    };
    // Tries the offsets at which the mark fits whole into the cell. A cell 17 high and a mark 11
    // high give dy from 0 to 6; a cell smaller than the mark gives no offset at all, and the
    // answer is none. The inner loops stop at the first pixel that differs.
    for (int dy = 0; dy + mark.GetHeight() <= cell.height; ++dy)
        for (int dx = 0; dx + mark.GetWidth() <= cell.width; ++dx) {
            bool same = true;
            for (int y = 0; same && y < mark.GetHeight(); ++y)
                for (int x = 0; same && x < mark.GetWidth(); ++x) {
                    const wxColour want = ImagePixel(mark, x, y);
                    same = seeThrough(want) || ImagePixel(shown, dx + x, dy + y) == want;
                }
            if (same)
                return origin + wxPoint(dx, dy);
        }
    return std::nullopt;
}

// A real click of the pointer at a point of the screen.
void ClickAtScreen(const wxPoint &at)
{
    // The click is sent only once the pointer has really arrived. A failed ASSERT leaves this
    // helper alone, not the calling test, which then goes on without the click and fails at its
    // own next check.
    ASSERT_TRUE(MovePointerUntil(at, [&] { return wxGetMousePosition() == at; }));
    wxUIActionSimulator().MouseClick();
}

class ComposePanelTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "alice");
        // The lines are in place before InitData runs. The first has no permission to send and the
        // other two have it, so the tests can see that the panel starts with 0222220000 and not
        // simply with the first line.
        AddLine(m_state, "0211110000", "07011110000", 0);
        AddLine(m_state, "0222220000", "07022220000", 1);
        AddLine(m_state, "0233330000", "07033330000", 1);
        m_frame = new wxFrame(nullptr, wxID_ANY, "compose", wxDefaultPosition, wxSize(170, 600));
        m_panel = new CSmsDeviceDlg(m_frame, std::make_unique<FakeHost>(m_state, m_db, m_log, m_data.Path().string()));
        m_panel->SetSize(0, 0, 170, 600);
        m_panel->Show();
        m_panel->InitData();
        ShowAndSettle(m_frame);
    }
    void TearDown() override
    {
        // Gone before the database it uses, however long the machine takes.
        wxWeakRef<wxFrame> frame(m_frame);
        // Destroy only queues a top-level window for deletion. The weak reference turns null when
        // the frame is really gone, and the pump waits for that.
        m_frame->Destroy();
        PumpUntil([&] { return !frame; });
        DbFolderTest::TearDown();
    }
    // The numbers are all different and 11 digits long: 010 and 10000000 give 01010000000, the
    // next is 01010000001. Another prefix gives a second group that shares no number with the
    // first, so none is dropped as a duplicate.
    void AddNumbers(int count, const std::string &prefix = "010")
    {
        std::vector<CAddressbookTree_Item_Data> items;
        for (int i = 0; i < count; ++i)
            items.push_back(MakeNumberRecipient("n", prefix + std::to_string(10000000 + i)));
        m_panel->AddRecipients(items);
    }
    void Shot(wxWindow *window, const std::string &name)
    {
        // Gives pending paints time to reach the screen, since the shot is taken from the screen.
        // A failed shot is reported but does not end the test.
        PumpFor(std::chrono::milliseconds(300));
        const std::string path = TestOutputFolder() + "/" + name;
        EXPECT_TRUE(SaveWindowScreenshot(window->GetScreenRect(), path)) << path;
    }

    TempFolder m_data{"compose-data"};
    CQDBManager m_db;
    CDailyLog m_log{"", "ComposeGuiLog"};
    State m_state;
    wxFrame *m_frame = nullptr;
    CSmsDeviceDlg *m_panel = nullptr;
};

TEST_F(ComposePanelTest, CountsKindsAndTheLongNotice)
{
    struct Step {
        std::string text;
        const char *kind;
        const char *counter;
        size_t toasts;
    };
    // The toasts are not cleared between steps, so the last column is a running total. The third
    // step adds none, because going back to SMS is silent; the fourth goes to LMS again and is
    // also cut, which adds two. The third counter shows that a CR LF pair counts as one: 2 + 1 + 2
    // = 5.
    const Step steps[] = {
        {std::string(80, 'a'), "SMS", "80/80", 0},
        {std::string(81, 'a'), "LMS", "81/2000", 1},
        {"ab\r\ncd", "SMS", "5/80", 1},
        {std::string(2100, 'b'), "LMS", "2000/2000", 3},  // the LMS notice and the cut notice
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.counter);
        m_panel->SetSmsMsg(s.text);
        EXPECT_EQ(m_panel->KindText(), s.kind);
        EXPECT_EQ(m_panel->CounterText(), s.counter);
        EXPECT_EQ(m_state.toasts.size(), s.toasts);
    }
    m_panel->SetSmsMsg("");
    // Each Hangul syllable counts as 2, although it takes 3 bytes in the UTF-8 string passed in.
    m_panel->InsertTextAtCaret("가나");
    EXPECT_EQ(m_panel->CounterText(), "4/80");
}

TEST_F(ComposePanelTest, RecipientsByTypingAndFromTheBook)
{
    CAddressTbData entry;
    entry.m_strUserID = "alice";
    entry.m_nAgType = 1;
    entry.m_llArNo = 5;
    entry.m_strArName = "홍길동";
    entry.m_strMobilePhone = "01012345678";
    ASSERT_EQ(m_db.Address_Add(entry), 0);

    // The last four digits are enough to find the entry in the address book, and the row shows its
    // name with the full number.
    m_panel->SetTypedRecipient("5678");
    m_panel->OnBnClicked_btnAddCallee();
    ASSERT_EQ(m_panel->Recipients().Count(), 1);
    EXPECT_EQ(m_panel->Recipients().DisplayText(0), "홍길동(01012345678)");
    // The hyphens do not hide the duplicate: the number is compared, and named in the box, as
    // digits only.
    m_panel->SetTypedRecipient("010-1234-5678");
    m_panel->OnBnClicked_btnAddCallee();
    EXPECT_EQ(m_panel->Recipients().Count(), 1);
    ASSERT_EQ(m_state.boxes.size(), 1u);
    EXPECT_EQ(m_state.boxes[0], "입력한 전화번호(01012345678)는 리스트에 이미 추가되어 있습니다.");
    m_panel->SetTypedRecipient("아무개");
    m_panel->OnBnClicked_btnAddCallee();
    EXPECT_EQ(m_state.boxes.back(), kLookupNothingText);

    // The address of this local serves as a tree item handle that is set; the test needs only an
    // address that stays valid until the end.
    int treeItem = 0;
    CAddressbookTree_Item_Data picked;
    picked.m_nAgType = 1;
    picked.m_llItemNo = 9;
    picked.m_strItemName = "김철수";
    picked.m_nPhonePriority = 1;
    picked.m_strMobilePhone = "01099998888";
    picked.m_hItem = &treeItem;
    // The same entry is passed twice and must be added once, so the count goes from 1 to 2 and not
    // to 3.
    m_panel->AddRecipients({picked, picked});
    ASSERT_EQ(m_panel->Recipients().Count(), 2);
    EXPECT_EQ(m_panel->Recipients().DisplayText(1), "김철수(01099998888)");
    // Two recipients are listed, yet the status counts 0 while the message is empty. With a text
    // it names the kind and counts both.
    EXPECT_EQ(m_panel->StatusText(), "총 0 건");
    m_panel->SetSmsMsg("안녕하세요");
    EXPECT_EQ(m_panel->StatusText(), "단문 총 2 건");
    EXPECT_EQ(m_panel->DeleteRecipient(picked, -1), 0);
    EXPECT_EQ(m_panel->Recipients().Count(), 1);
    Shot(m_frame, "compose_panel_recipients.png");
}

TEST_F(ComposePanelTest, RecentNumberLeavesByItsDeleteMark)
{
    // The numbers are stored oldest first and shown newest first, so row 0 of the box is the last
    // number of the stored text. The positions below depend on this reversal.
    CRecentRecipients(m_db).Add({"01011110001", "01011110002", "01011110003"});
    m_panel->SmsReuseCalleeList_Init();
    auto *box = dynamic_cast<CRecentCalleeBox *>(m_panel->FindWindow(IDC_COMBO_CALLEE));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetCount(), 3u);
    EXPECT_EQ(box->GetString(0).utf8_string(), FormatPhoneNumber("01011110003")) << "newest first";
    const int h = box->EditHeight();
    // Reads the database afresh on each call, so the checks see what was saved and not only what
    // the box shows.
    auto stored = [this] {
        std::string text;
        m_db.SysConfig_Get("alice", kSmsReuseGroup, kSmsReuseName, text);
        return text;
    };

    // Beside the mark, or below the last row, a click is an ordinary choice.
    EXPECT_FALSE(box->TakeMarkClick(40, h + 2 + 16 + 5));
    EXPECT_FALSE(box->TakeMarkClick(100, h + 2 + 16 * 3 + 5));
    EXPECT_EQ(stored(), "01011110001;01011110002;01011110003;");

    // The mark of the second row (01011110002) removes that number only.
    EXPECT_TRUE(box->TakeMarkClick(100, h + 2 + 16 + 5));
    EXPECT_EQ(stored(), "01011110001;01011110003;");
    EXPECT_EQ(m_panel->RecentShown(), (std::vector<std::string>{"01011110003", "01011110001"}));
    ASSERT_EQ(box->GetCount(), 2u);
    EXPECT_EQ(box->GetString(1).utf8_string(), FormatPhoneNumber("01011110001"));

    // Through the open drop-down: a click on the top row's mark closes the
    // list and removes the newest number.
    box->Popup();
    ASSERT_TRUE(PumpUntil([&] { return box->IsPopupShown(); }, std::chrono::seconds(10)));
    wxWindow *list = box->GetPopupControl()->GetControl();
    ASSERT_TRUE(PumpUntil([&] { return list->IsShownOnScreen(); }, std::chrono::seconds(10)));
    // Here the point is relative to the drop-down list itself, so the height of the edit part
    // drops out and 2 + 5 lies in the top row.
    const wxPoint mark = list->ClientToScreen(wxPoint(100, 2 + 5));
    wxUIActionSimulator sim;
    sim.MouseMove(mark);
    ASSERT_TRUE(PumpUntil([&] { return wxGetMousePosition() == mark; }, std::chrono::seconds(10)));
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return stored() == "01011110001;"; }, std::chrono::seconds(10))) << stored();
    EXPECT_FALSE(box->IsPopupShown());
    ASSERT_EQ(box->GetCount(), 1u);
    EXPECT_EQ(box->GetValue(), wxString()) << "a removed number is not put into the edit part";
}

TEST_F(ComposePanelTest, SenderLineIsTheSendingLine)
{
    // The first line may not send, so the panel has chosen the second one and shows its user
    // number with hyphens. The caller of the send below is the same line's other number.
    EXPECT_EQ(m_panel->GetReplyPhoneText(), "02-2222-0000");
    AddNumbers(1);
    m_panel->SetSmsMsg("hello");
    m_panel->OnBnClicked_btnSend();
    ASSERT_EQ(m_state.sends.size(), 1u);
    EXPECT_EQ(m_state.sends[0].caller, "07022220000");
}

TEST_F(ComposePanelTest, SendToTwentyThenFiveRestartsThePendingTimer)
{
    AddNumbers(20);
    // The three spaces at the end must be gone from the text that is sent.
    m_panel->SetSmsMsg("회의는 3시입니다   ");
    m_panel->OnBnClicked_btnSend();
    ASSERT_EQ(m_state.sends.size(), 1u);
    EXPECT_EQ(m_state.sends[0].kind, "SMS");
    EXPECT_EQ(m_state.sends[0].text, "회의는 3시입니다");
    EXPECT_EQ(m_state.sends[0].numbers.size(), 20u);
    // The first download asks for as many entries as there were recipients, under kind 2 for this
    // SMS; the timer started with it is for asking again later.
    EXPECT_EQ(m_state.downloads, (std::vector<std::pair<int, int>>{{2, 20}}));
    EXPECT_TRUE(m_panel->IsSendTimerRunning());
    // The expected periods fit 8000 ms plus 10 ms for each recipient of the latest send: 20 give
    // 8200 here and 5 give 8050 below.
    EXPECT_EQ(m_panel->SendTimerPeriodMs(), 8200);
    EXPECT_EQ(m_panel->Recipients().Count(), 0) << "a successful send empties the panel";
    EXPECT_EQ(m_panel->GetSmsMsg(), "");

    // The second send comes while the first one's timer still runs. The timer restarts with the
    // period of the new send alone, but the pending count adds up, 20 + 5 = 25, so that one later
    // download covers both.
    AddNumbers(5, "011");
    m_panel->SetSmsMsg(std::string(100, 'L'));
    m_panel->OnBnClicked_btnSend();
    ASSERT_EQ(m_state.sends.size(), 2u);
    EXPECT_EQ(m_state.sends[1].kind, "LMS");
    EXPECT_EQ(m_panel->SendTimerPeriodMs(), 8050);
    EXPECT_EQ(m_panel->PendingSentCount(), 25);
    // Called directly, so the test need not wait eight seconds. The download uses kind 5, that of
    // the later LMS send, with the count of both sends, and the timer then stops.
    m_panel->OnTimer_SmsLogAfterSend();
    EXPECT_EQ(m_state.downloads.back(), (std::pair<int, int>{5, 25}));
    EXPECT_FALSE(m_panel->IsSendTimerRunning());

    std::string stored;
    m_db.SysConfig_Get("alice", kSmsReuseGroup, kSmsReuseName, stored);
    // Of the 25 numbers sent to, only the five latest remain, in the order in which they were
    // sent.
    EXPECT_EQ(stored, "01110000000;01110000001;01110000002;01110000003;01110000004;");
}

TEST_F(ComposePanelTest, NumberChecksBeforeSending)
{
    struct Case {
        const char *name;
        std::vector<std::string> numbers;
        bool answerYes;
        size_t sends;
        std::vector<std::string> sentTo;
        std::string boxPart;
    };
    // The box names the position counted from 1, so 0012345678 is number 2. Such a number stops
    // the whole send, valid ones included, while numbers that are too short can be dropped after a
    // question. With no valid number left there is nothing to ask about, and nothing is sent.
    const Case cases[] = {
        {"00 stops the send", {"01012345678", "0012345678", "0311112222"}, true, 0, {}, "2 번째 0012345678 번호."},
        {"short numbers dropped after yes", {"1234567", "01012345678"}, true, 1, {"01012345678"}, "1 개의 유효하지"},
        {"no keeps everything", {"1234567", "01012345678"}, false, 0, {}, "1 개의 유효하지"},
        {"nothing valid", {"010"}, true, 0, {}, "유효한 수신 전화번호"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh State clears the records of the case before, and also its sender lines, so one
        // that may send is added again. The panel itself is kept, so its recipients have to be
        // cleared separately.
        m_state = State{};
        AddLine(m_state, "0222220000", "07022220000", 1);
        m_state.answerYes = c.answerYes;
        m_panel->ClearRecipients();
        for (const std::string &n : c.numbers)
            m_panel->AddRecipient(MakeNumberRecipient(n, n), false);
        m_panel->SetSmsMsg("hi");
        m_panel->OnBnClicked_btnSend();
        ASSERT_EQ(m_state.sends.size(), c.sends);
        if (c.sends) {
            EXPECT_EQ(m_state.sends[0].numbers, c.sentTo);
        }
        ASSERT_FALSE(m_state.boxes.empty());
        EXPECT_NE(m_state.boxes[0].find(c.boxPart), std::string::npos) << m_state.boxes[0];
    }
    // The panel was set up while its line had permission. The refusal expected here shows that the
    // permission is looked up again at the time of sending.
    m_state = State{};
    AddLine(m_state, "0222220000", "07022220000", 0);
    m_panel->SetSmsMsg("hi");
    m_panel->AddRecipient(MakeNumberRecipient("x", "01012345678"), false);
    m_panel->OnBnClicked_btnSend();
    EXPECT_TRUE(m_state.sends.empty());
    EXPECT_EQ(m_state.boxes.back(), kNoSendPermissionText);
}

TEST_F(ComposePanelTest, PicturesMakeMmsAndStayWhenTheSendFails)
{
    const std::string photo = Photo(m_data.Path(), "photo.png", 3000, 2000);
    m_panel->AttachFiles({photo});
    ASSERT_EQ(m_panel->AttachmentCount(), 1);
    EXPECT_EQ(m_panel->KindText(), "MMS");
    EXPECT_EQ(m_state.toasts.back(), kMmsSwitchNotice);
    const std::string prepared = m_panel->GetAttachmentPaths()[0];
    // The limit is 300 x 1024 bytes. The prepared file must fit it, however large the photo itself
    // is.
    EXPECT_LE(fs::file_size(prepared), 307200u);
    m_panel->AttachFiles({photo});
    EXPECT_EQ(m_state.boxes.back(), "첨부한 'photo.png' 파일은 이미 첨부되어 있습니다.");
    Shot(m_frame, "compose_panel_picture.png");

    AddNumbers(2);
    // No text was set, so this also shows that a picture alone is enough to send. A result other
    // than 0 makes the host report failure with no number sent.
    m_state.result = -103;
    m_panel->OnBnClicked_btnSend();
    ASSERT_EQ(m_state.sends.size(), 1u);
    EXPECT_EQ(m_state.sends[0].kind, "MMS");
    EXPECT_EQ(m_state.sends[0].files, std::vector<std::string>{prepared});
    EXPECT_EQ(m_panel->AttachmentCount(), 1) << "a failed send keeps the pictures";
    EXPECT_EQ(m_panel->Recipients().Count(), 2) << "and the recipients";

    // The same send again, now successful. Attachments and recipients come from the failed
    // attempt, with nothing entered anew.
    m_state.result = 0;
    m_panel->OnBnClicked_btnSend();
    EXPECT_EQ(m_panel->AttachmentCount(), 0);
    EXPECT_TRUE(fs::exists(prepared)) << "the sent picture's file is kept";
    EXPECT_EQ(m_panel->KindText(), "SMS");
}

// A photo of 12000 x 9000 (a size the user may attach) picked in the
// toolkit's file window after a click on 그림첨부: it is attached, prepared
// at the size it is sent at with its colours.
TEST_F(ComposePanelTest, ALargePhotoPickedInTheFileWindowIsAttached)
{
    const fs::path photo = m_data.Path() / "large.jpg";
    ASSERT_TRUE(large_pictures::WriteJpeg(photo, 12000, 9000, false));
    wxWindow *attach = m_panel->FindWindow(IDC_BTN_ATTACH_FILE);
    ASSERT_NE(attach, nullptr);

    // The file window runs modally inside the click: the timer types the
    // path into it, as the user would, and presses Return until it goes.
    int ticks = 0;
    wxTimer typist;
    typist.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        auto *files = dynamic_cast<wxFileDialog *>(InnermostModalWindow());
        if (files == nullptr)
            return;
        const std::string screen = TestOutputFolder() + "/compose_panel_file_window";
        // ticks counts only the turns on which the file window is open. The first two let it
        // settle and the third types the path. The increment has already happened when the else
        // branch looks at ticks, so Return is pressed on the fourth turn, then on the 14th, 24th
        // and so on: every 2 seconds at 200 ms a turn.
        if (ticks++ == 2) {
            SaveWindowScreenshot(wxRect(wxPoint(0, 0), wxGetDisplaySize()), screen + ".png");
            // Keys go to the window under the pointer; a path typed there
            // opens its location box.
            wxUIActionSimulator keys;
            keys.MouseMove(files->GetScreenRect().GetPosition() + files->GetSize() / 2);
            keys.Text(photo.c_str());
        } else if (ticks % 10 == 4) {
            SaveWindowScreenshot(wxRect(wxPoint(0, 0), wxGetDisplaySize()), screen + "_typed.png");
            wxUIActionSimulator().Char(WXK_RETURN);
        }
    });
    typist.Start(200);
    ClickAtScreen(attach->GetScreenRect().GetPosition() + attach->GetSize() / 2);
    // A box ends the wait as well, so a refused file fails at once with its message, not after a
    // minute.
    const bool attached = PumpUntil([&] { return m_panel->AttachmentCount() == 1 || !m_state.boxes.empty(); },
                                    std::chrono::seconds(60));
    typist.Stop();
    ASSERT_TRUE(attached) << "the file window never took the path";
    ASSERT_TRUE(m_state.boxes.empty()) << m_state.boxes.front();
    EXPECT_EQ(m_panel->KindText(), "MMS");
    EXPECT_EQ(m_state.toasts.back(), kMmsSwitchNotice);

    const std::string prepared = m_panel->GetAttachmentPaths().at(0);
    EXPECT_LE(fs::file_size(prepared), kMmsMaxFileBytes);
    const std::optional<RgbPicture> picture = large_pictures::ReadJpeg(prepared);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size, ScaledMmsSize({12000, 9000}));
    // A quarter of the width and height is the middle of the top left quadrant, far from the edges
    // where scaling mixes colours. The tolerance of 12 allows for the loss in JPEG.
    const large_pictures::Rgb topLeft = large_pictures::PixelAt(*picture, picture->size.width / 4,
                                                                picture->size.height / 4);
    EXPECT_NEAR(topLeft.r, large_pictures::kQuadrants[0].r, 12);
    EXPECT_NEAR(topLeft.g, large_pictures::kQuadrants[0].g, 12);
    auto *list = dynamic_cast<wxListCtrl *>(m_panel->FindWindow(IDC_LIST_ATTACH));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItemText(0, 1), "large.jpg");
    Shot(m_frame, "compose_panel_large_photo.png");
}

TEST_F(ComposePanelTest, AtMostThreePicturesAndTheirLayout)
{
    std::vector<std::string> files;
    for (int i = 0; i < 5; ++i)
        files.push_back(Photo(m_data.Path(), "p" + std::to_string(i) + ".png", 40, 30));
    // The text file comes last, when three pictures are already attached. The last box is
    // therefore the one about the full count, and no fourth attachment appears.
    files.push_back((m_data.Path() / "notes.txt").string());
    m_panel->DropFiles(files);
    EXPECT_EQ(m_panel->AttachmentCount(), 3);
    EXPECT_EQ(m_state.boxes.back(), kMmsCountFullText);
    wxWindow *edit = m_panel->FindWindow(IDC_EDIT_SMS_MSG);
    // Three rows of 17 take 51 pixels from the top of the writing area: y goes from 125 to 176 and
    // the height from 120 to 69. Its lower edge stays at 245, so the controls below need not move.
    // Once the pictures are cleared, the first rectangle is back.
    EXPECT_EQ(edit->GetRect(), wxRect(26, 176, 124, 69));
    const std::vector<std::string> paths = m_panel->GetAttachmentPaths();
    // The attachment is named by its source path, but the file that must vanish is the prepared
    // one, paths[1].
    m_panel->DeleteAttachment(files[1], true);
    EXPECT_EQ(m_panel->AttachmentCount(), 2);
    EXPECT_FALSE(fs::exists(paths[1]));
    m_panel->ClearAttachments(true);
    EXPECT_EQ(edit->GetRect(), wxRect(26, 125, 124, 120));
}

// The panel's body is picture 145 over its purple; the picture list lies on
// the ground of as many rows as it holds (604, 605 or 606).
TEST_F(ComposePanelTest, TheBodyAndThePictureListShowTheirPictures)
{
    wxImage body(wxString::FromUTF8(SkinPath("compose_bg.png")), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(body.IsOk());
    ASSERT_EQ(body.GetSize(), wxSize(170, 610));
    // Magenta lets the panel's purple through.
    body.Replace(255, 0, 255, 96, 55, 182);
    // Where no control stands: above the writing area, between it and the
    // tools, and the band's label left of the sender line.
    const wxRect bareBody[] = {{0, 0, 170, 90}, {0, 255, 170, 6}, {0, 500, 70, 34}};
    // Compares real screen pixels, so a control or another window lying over one of the bare areas
    // makes the check fail.
    ExpectScreenShowsPicture(m_panel->ClientToScreen(wxPoint(0, 0)), body, bareBody);

    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i)
        files.push_back(Photo(m_data.Path(), "p" + std::to_string(i) + ".png", 40, 30));
    m_panel->AttachFiles(files);
    auto *list = dynamic_cast<wxListCtrl *>(m_panel->FindWindow(IDC_LIST_ATTACH));
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->GetChildren().empty());
    wxWindow *rows = list->GetChildren().front();
    struct Step {
        const char *what;
        std::string remove;  // the picture taken away first; none for the first step
        unsigned ground;
    };
    // The middle picture goes first and then the first one, so the rows left over have to move up
    // each time. The ground must follow the number of rows, not the rows that were there before.
    const Step steps[] = {
        {"three pictures", "", IDB_ATTACH_ROWS_3},
        {"the middle one deleted", files[1], IDB_ATTACH_ROWS_2},
        {"the first one deleted", files[0], IDB_ATTACH_ROWS_1},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        if (!step.remove.empty())
            m_panel->DeleteAttachment(step.remove, true);
        const SkinInfo *skin = FindSkin(step.ground);
        ASSERT_NE(skin, nullptr);
        // The steps should leave 3, 2 and 1 pictures. A list 17 * n high, 51, 34 and 17, ends
        // exactly with its last row and shows no empty one.
        const int n = m_panel->AttachmentCount();
        EXPECT_EQ(skin->cellHeight, 17 * n);
        EXPECT_EQ(list->GetRect(), wxRect(26, 115, 120, 17 * n));
        const wxImage ground = LoadSkinBitmap(step.ground).ConvertToImage();
        ASSERT_TRUE(ground.IsOk());
        // Between each row's file name and its delete mark.
        const wxRect bareRows[] = {{60, 0, 40, 17 * n}};
        ExpectScreenShowsPicture(rows->ClientToScreen(wxPoint(0, 0)), ground, bareRows);
        if (n == 3)
            Shot(m_frame, "compose_panel_three_pictures.png");
    }
    Shot(m_frame, "compose_panel_body.png");
}

// A picture's name shows in its row as it is, its underscores too: the
// name with them draws more than the same name with spaces in their place.
TEST_F(ComposePanelTest, APicturesNameShowsItsUnderscores)
{
    auto *list = dynamic_cast<wxListCtrl *>(m_panel->FindWindow(IDC_LIST_ATTACH));
    ASSERT_NE(list, nullptr);
    ShowAndSettle(m_frame);
    // The dark pixels of the row's name, left of its remove mark.
    const auto ink = [&](const std::string &name) {
        m_panel->ClearAttachments(true);
        m_panel->AttachFiles({Photo(m_data.Path(), name, 40, 30)});
        EXPECT_EQ(list->GetItemText(0, 1).utf8_string(), name);
        PumpFor(std::chrono::milliseconds(300));
        const wxImage shot = CaptureScreen(wxRect(list->GetScreenPosition(), wxSize(95, 17)));
        int n = 0;
        for (int y = 0; y < shot.GetHeight(); ++y)
            for (int x = 0; x < shot.GetWidth(); ++x)
                n += shot.GetRed(x, y) < 200 && shot.GetGreen(x, y) < 200 ? 1 : 0;
        return n;
    };
    // The two names differ only in the two characters in the middle, so a clear surplus of ink
    // must come from the underscores. If they were drawn as nothing, both counts would be about
    // equal.
    const int nWith = ink("a__b.png");
    Shot(m_frame, "compose_panel_underscores.png");
    const int nWithout = ink("a  b.png");
    EXPECT_GE(nWith - nWithout, 4) << "the underscores drew nothing";
}

// Each picture row ends in its remove mark, the picture the conversation
// window's slots show; a click of the pointer on it takes that row away.
TEST_F(ComposePanelTest, EachPictureRowShowsItsRemoveMarkAndAClickOnItRemovesTheRow)
{
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i)
        files.push_back(Photo(m_data.Path(), "m" + std::to_string(i) + ".png", 40, 30));
    m_panel->AttachFiles(files);
    ASSERT_EQ(m_panel->AttachmentCount(), 3);
    auto *list = dynamic_cast<wxListCtrl *>(m_panel->FindWindow(IDC_LIST_ATTACH));
    ASSERT_NE(list, nullptr);
    ShowAndSettle(m_frame);
    const wxImage markPicture = LoadSkinBitmap(kAttachRemoveSkin).ConvertToImage();
    ASSERT_TRUE(markPicture.IsOk());
    for (long row = 0; row < 3; ++row) {
        // The mark's column must hold no text, since the mark alone stands there. The screen is
        // searched repeatedly, because the rows may be painted a little later.
        EXPECT_TRUE(list->GetItemText(row, 2).empty()) << row;
        EXPECT_TRUE(PumpUntil([&] { return MarkShownWholeIn(*list, row, 2, markPicture).has_value(); })) << row;
    }
    Shot(m_frame, "compose_panel_remove_marks.png");

    // The middle row's mark, clicked: that picture goes, the others stay.
    std::optional<wxPoint> mark;
    // Looked up again just before the click, so that the point is where the mark lies now. The
    // assignment inside the condition keeps the position the wait ended with; it is the mark's
    // corner, and (6, 6) moves into it.
    ASSERT_TRUE(PumpUntil([&] { return (mark = MarkShownWholeIn(*list, 1, 2, markPicture)).has_value(); }));
    ClickAtScreen(*mark + wxPoint(6, 6));
    ASSERT_TRUE(PumpUntil([&] { return m_panel->AttachmentCount() == 2; }));
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(0, 1).utf8_string(), "m0.png");
    EXPECT_EQ(list->GetItemText(1, 1).utf8_string(), "m2.png");
}

// Each recipient row ends in its remove mark, whole, in a short list and in
// one long enough to scroll (its text column narrower beside the scroll
// bar); a click of the pointer on a mark takes that recipient away, a click
// on the row's text only chooses the row. The mark leaves the rows as high
// as their text.
TEST_F(ComposePanelTest, EachRecipientRowShowsItsRemoveMarkAndAClickOnItRemovesTheRecipient)
{
    auto *list = dynamic_cast<wxListCtrl *>(m_panel->FindWindow(IDC_LIST_CALLEE));
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->GetChildren().empty());
    const wxImage markPicture = LoadSkinBitmap(kAttachRemoveSkin).ConvertToImage();
    ASSERT_TRUE(markPicture.IsOk());
    auto numberAt = [&](long row) { return m_panel->Recipients().Number(static_cast<int>(row)); };

    struct Case {
        const char *what;
        int nRows;
        long nClicked;
    };
    // The short list has no scroll bar. Of the nine rows, the first is clicked with the list at
    // its top and the last after scrolling down, so the mark is tested at both ends.
    const Case cases[] = {{"three rows", 3, 1}, {"nine rows, scrolling", 9, 0}, {"nine rows, the last", 9, 8}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_panel->ClearRecipients();
        AddNumbers(c.nRows);
        ASSERT_EQ(list->GetItemCount(), c.nRows);
        list->EnsureVisible(c.nClicked);
        ShowAndSettle(m_frame);
        for (long row = 0; row < c.nRows; ++row) {
            wxRect cell;
            // Only rows that lie wholly inside the visible height are checked; a row cut at an
            // edge could not show its mark whole.
            if (!list->GetSubItemRect(row, 2, cell) || cell.GetBottom() >= list->GetChildren().front()->GetClientSize().y ||
                cell.y < 0)
                continue; // scrolled out of sight
            EXPECT_TRUE(PumpUntil([&] { return MarkShownWholeIn(*list, row, 2, markPicture).has_value(); })) << row;
        }
        if (c.nRows == 9 && c.nClicked == 0)
            Shot(m_frame, "compose_panel_recipient_marks.png");

        // The row's text, clicked: the row is chosen and stays.
        const std::string clicked = numberAt(c.nClicked);
        wxRect text;
        ASSERT_TRUE(list->GetSubItemRect(c.nClicked, 1, text));
        // The point is 20 pixels into the text column, at half the row's height, and so well away
        // from the mark in the next column.
        ClickAtScreen(list->GetChildren().front()->ClientToScreen(text.GetPosition() + wxPoint(20, text.height / 2)));
        ASSERT_TRUE(PumpUntil([&] { return list->GetItemState(c.nClicked, wxLIST_STATE_SELECTED) != 0; }));
        EXPECT_EQ(m_panel->Recipients().Count(), c.nRows);

        // Its mark, clicked: that recipient goes, the others stay in order.
        std::optional<wxPoint> mark;
        ASSERT_TRUE(PumpUntil([&] { return (mark = MarkShownWholeIn(*list, c.nClicked, 2, markPicture)).has_value(); }));
        ClickAtScreen(*mark + wxPoint(6, 5));
        ASSERT_TRUE(PumpUntil([&] { return m_panel->Recipients().Count() == c.nRows - 1; }));
        EXPECT_EQ(list->GetItemCount(), c.nRows - 1);
        for (long row = 0; row < c.nRows - 1; ++row)
            EXPECT_NE(numberAt(row), clicked) << row;
    }

    // A list of the same font without pictures has rows as high.
    wxListCtrl bare(m_panel, wxID_ANY, wxDefaultPosition, wxSize(138, 120), wxLC_REPORT | wxLC_NO_HEADER);
    bare.SetFont(list->GetFont());
    bare.AppendColumn({}, wxLIST_FORMAT_LEFT, 120);
    bare.InsertItem(0, "010-1000-0000");
    wxRect withMark, without;
    ASSERT_TRUE(list->GetItemRect(0, withMark));
    ASSERT_TRUE(bare.GetItemRect(0, without));
    EXPECT_EQ(withMark.height, without.height);
}

TEST_F(ComposePanelTest, AnUnreadablePictureGetsItsBoxAndAGifWithAHugeCommentIsAttached)
{
    const fs::path hostile = m_data.Path() / "hostile.png";
    // The picture must be refused with a box and leave no attachment, so the kind stays SMS as
    // well.
    test_pictures::PngWithTextClaiming2Gb(hostile);
    m_panel->AttachFiles({hostile.string()});
    EXPECT_EQ(m_panel->AttachmentCount(), 0);
    ASSERT_FALSE(m_state.boxes.empty());
    EXPECT_EQ(m_state.boxes.back(),
              "첨부한 'hostile.png' 파일의 임시 사진 파일 쓰기에 실패하였습니다.\n파일을 확인해 주십시오.\n에러코드: 2");
    EXPECT_EQ(m_panel->KindText(), "SMS");

    const fs::path commented = m_data.Path() / "comment.gif";
    // The comment is 64 MiB, 64 shifted left by 20 bits, around a tiny picture. The prepared file
    // must stay below 4096 bytes, so the size of the source must not count against it.
    test_pictures::GifWithComment(commented, 64u << 20);
    m_panel->AttachFiles({commented.string()});
    ASSERT_EQ(m_panel->AttachmentCount(), 1);
    EXPECT_EQ(m_panel->KindText(), "MMS");
    EXPECT_LT(fs::file_size(m_panel->GetAttachmentPaths()[0]), 4096u) << "a 1 x 1 picture, comment left out";
    Shot(m_frame, "compose_panel_gif_with_comment.png");
}

TEST_F(ComposePanelTest, PasteAttachesABitmap)
{
    {
        // The inner block closes the clipboard again before the paste, as the panel has to open it
        // for itself. The clipboard takes over the data object, so it is not deleted here.
        wxClipboardLocker locker;
        ASSERT_TRUE(!!locker);
        wxImage image(64, 48);
        image.SetRGB(wxRect(0, 0, 64, 48), 30, 140, 200);
        ASSERT_TRUE(wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(image))));
    }
    PumpFor(std::chrono::milliseconds(100));
    ASSERT_TRUE(m_panel->HandleClipboardPaste());
    ASSERT_EQ(m_panel->AttachmentCount(), 1);
    // A pasted picture has no file of its own, so it is first saved in the folder the host names,
    // and that file becomes the attachment's source.
    EXPECT_TRUE(fs::exists(m_data.Path() / "MMS_Paste"));
    wxTheClipboard->Clear();
}

TEST_F(ComposePanelTest, ReservedSendAndItsEdit)
{
    std::vector<std::string> asked;
    // Takes the place of the modal reservation window, which would otherwise wait for a user. It
    // notes the message, recipient count and kept time it was given, and returns a fixed time as
    // if the user had pressed OK.
    m_panel->SetReserveTimeRunner([&](const std::string &text, int count, const std::string &kept) {
        asked.push_back(text + "|" + std::to_string(count) + "|" + kept);
        return std::optional<std::string>("203012312359");
    });
    AddNumbers(2);
    m_panel->SetSmsMsg("예약");
    m_panel->OnBnClicked_btnReserveSend();
    ASSERT_EQ(m_state.sends.size(), 1u);
    EXPECT_EQ(m_state.sends[0].kind, "RESERVE");
    EXPECT_EQ(m_state.sends[0].when, "203012312359");
    // A reservation asks for the whole list under kind 6, for which the host notes -1 as count,
    // and starts no timer for a later download.
    EXPECT_EQ(m_state.downloads.back(), (std::pair<int, int>{6, -1}));
    EXPECT_FALSE(m_panel->IsSendTimerRunning());

    // Edits two reservations together, given as 7 and 3. The successful send has emptied the
    // panel, so the recipient added next is the only one, which explains the 1 in the text passed
    // to the runner.
    m_panel->BeginReserveEditMode(1, {7, 3}, "2030-12-31 23:59:00");
    m_panel->AddRecipients({MakeNumberRecipient("a", "01055556666")});
    EXPECT_FALSE(m_panel->FindWindow(IDC_BTN_SMS_SEND)->IsShown());
    EXPECT_TRUE(m_panel->FindWindow(IDC_BTN_RESERVE_EDIT)->IsShown());
    // 90 characters would turn the short message into an LMS. The edit is refused before the host
    // is asked, so edited stays empty, and edit mode goes on for the second try.
    m_panel->SetSmsMsg(std::string(90, 'x'));
    m_panel->OnBnClicked_btnReserveEdit();
    EXPECT_EQ(m_state.boxes.back(), kReserveSmsToLmsText);
    EXPECT_TRUE(m_state.edited.empty());

    m_panel->SetSmsMsg("바뀐 예약");
    m_panel->OnBnClicked_btnReserveEdit();
    EXPECT_EQ(asked.back(), "바뀐 예약|1|2030-12-31 23:59:00");
    // One call for each reservation, the lower number first, although they were given the other
    // way round.
    EXPECT_EQ(m_state.edited, (std::vector<int64_t>{3, 7}));
    EXPECT_EQ(m_state.boxes.back(), kReserveEditDoneText);
    EXPECT_FALSE(m_panel->IsReserveEditMode());
    EXPECT_TRUE(m_panel->FindWindow(IDC_BTN_SMS_SEND)->IsShown());
    EXPECT_EQ(m_panel->Recipients().Count(), 0);
}

// Builds a time point from a date and time in the local zone. struct tm counts years from 1900 and
// months from 0; tm_isdst = -1 leaves it to mktime to find out whether summer time applies.
std::chrono::system_clock::time_point Local(int y, int mo, int d, int h, int mi)
{
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// Searches depth first and returns the first edit with exactly this text, or null. The search also
// enters child windows such as the tool windows, so the text looked for should occur in one edit
// only.
wxTextCtrl *FindEditHolding(wxWindow *parent, const wxString &value)
{
    for (wxWindow *child : parent->GetChildren()) {
        if (auto *text = dynamic_cast<wxTextCtrl *>(child); text && text->GetValue() == value)
            return text;
        if (wxTextCtrl *inner = FindEditHolding(child, value))
            return inner;
    }
    return nullptr;
}

// The tool windows work on the panel's own message: a symbol goes in at the
// caret, a saved message picked in its window replaces the text, and a save
// there is stored and uploaded.
TEST_F(ComposePanelTest, ToolWindowsWorkOnThePanelsMessage)
{
    m_panel->SetSmsMsg("ab cd");
    m_panel->OnBnClicked_btnSpecialChar();
    CSmsSpecialCharDlg *symbols = nullptr;
    // A window created with the panel as parent is among its children even if it is a window of
    // its own, which lets the test find it without access to the panel's pointers.
    for (wxWindow *child : m_panel->GetChildren())
        if (auto *dlg = dynamic_cast<CSmsSpecialCharDlg *>(child))
            symbols = dlg;
    ASSERT_NE(symbols, nullptr);
    EXPECT_TRUE(symbols->IsShown());
    wxTextCtrl *edit = FindEditHolding(m_panel, "ab cd");
    ASSERT_NE(edit, nullptr);
    // Puts the caret between "ab" and the space. The symbol must appear there and not at the end,
    // although the click goes to another window.
    edit->SetInsertionPoint(2);
    const SpecialCharCell phone = SpecialCharCellRect(24);
    symbols->ClickAt(wxPoint(phone.x + 3, phone.y + 3));
    EXPECT_EQ(m_panel->GetSmsMsg(), "ab☎ cd");

    m_panel->OnBnClicked_btnMyLmsMsg();
    CMyLmsMsgDlg *saved = nullptr;
    for (wxWindow *child : m_panel->GetChildren())
        if (auto *dlg = dynamic_cast<CMyLmsMsgDlg *>(child))
            saved = dlg;
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->IsShown());
    // Item counts from 0 and the stored names from 1, so Item(3) is saved as MyLmsMsg_4.
    saved->Item(3).SetEditorText("네번째 문자");
    saved->Item(3).OnBnClicked_btnSave();
    EXPECT_EQ(m_state.uploads, 1);
    std::string stored;
    EXPECT_EQ(m_db.SysConfig_Get("alice", "USERDATA", "MyLmsMsg_4", stored), 0);
    EXPECT_EQ(stored, "네번째 문자");
    saved->Item(3).OnBnClicked_btnSelect();
    EXPECT_EQ(m_panel->GetSmsMsg(), "네번째 문자");

    // The click on the symbols also held the mouse for a drag; closed, the
    // window gives it back, and the panel can go without a wx assertion.
    EXPECT_EQ(wxWindow::GetCapture(), symbols);
    m_panel->CloseChildWindows();
    EXPECT_FALSE(symbols->IsShown());
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}

TEST_F(ComposePanelTest, ReservationWindowProposesAndChecks)
{
    // Three minutes before midnight, so the proposal, five minutes later, falls on the next day:
    // 23:57 becomes 00:02 on the 14th. A window that moved only the hour and minute would show the
    // wrong date.
    const auto now = Local(2026, 12, 13, 23, 57);
    CSmsReserveTimeDlg *dlg =
        new CSmsReserveTimeDlg(m_frame, std::string(100, 'a'), 3, {}, [now] { return now; });
    EXPECT_EQ(dlg->SummaryText(), "LMS 총 3건");
    int y = 0, m = 0, d = 0;
    dlg->GetDate(y, m, d);
    EXPECT_EQ((std::vector<int>{y, m, d}), (std::vector<int>{2026, 12, 14}));
    auto *date = dynamic_cast<CDateTimeCtrl *>(dlg->FindWindow(1124));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->GetText(), "2026-12-14");
    EXPECT_EQ(dlg->HourText(), "00");
    EXPECT_EQ(dlg->MinuteText(), "02");
    ASSERT_TRUE(dlg->Accept());
    EXPECT_EQ(dlg->GetReserveDateTime(), "202612140002");
    // Typed into the box, since the list ends at 23. The refusal must also clear the text of the
    // successful check before it.
    dlg->SetHourText("25");
    EXPECT_FALSE(dlg->Accept());
    EXPECT_EQ(dlg->GetReserveDateTime(), "");
    // Single digits are accepted and padded, so 7 and 5 end as 0705 in the text.
    dlg->SetHourText("7");
    dlg->SetMinuteText("5");
    ASSERT_TRUE(dlg->Accept());
    EXPECT_EQ(dlg->GetReserveDateTime(), "202612140705");
    ShowAndSettle(dlg);
    EXPECT_EQ(dlg->GetClientSize(), wxSize(340, 449));
    // The body is picture 257 where no control stands: the title band above
    // the title, the ground between the message and its summary, and under
    // the buttons.
    const wxImage body = LoadSkinBitmap(IDB_RESERVE_BACKGROUND).ConvertToImage();
    ASSERT_TRUE(body.IsOk());
    ASSERT_EQ(body.GetSize(), wxSize(340, 449));
    // The areas follow from the controls' places: the title begins at 10, the message ends at 36 +
    // 276 = 312 and the summary begins at 330, and the buttons end above 430.
    const wxRect bare[] = {{0, 0, 340, 10}, {0, 312, 340, 18}, {0, 430, 340, 19}};
    ExpectScreenShowsPicture(dlg->ClientToScreen(wxPoint(0, 0)), body, bare);
    // OK and cancel: pictures 772 and 333 (the progress window's cancel)
    // in their 61 x 21 boxes, shown on the screen.
    const struct {
        int id;
        unsigned picture;
        wxRect place;
    } buttons[] = {{1056, IDB_RESERVE_BTN_OK, {99, 408, 61, 21}}, {1066, IDB_PROGRESS_BTN_CANCEL, {180, 408, 61, 21}}};
    for (const auto &b : buttons) {
        auto *button = dynamic_cast<CHoverButton *>(dlg->FindWindow(b.id));
        ASSERT_NE(button, nullptr) << b.id;
        EXPECT_EQ(button->GetBitmapName(), FindSkin(b.picture)->name) << b.id;
        EXPECT_EQ(button->GetRect(), b.place) << b.id;
        const wxPoint at = button->GetScreenPosition();
        // A share of 0.95 and not a full match, tried again until the button has been painted.
        EXPECT_TRUE(PumpUntil([&] { return SkinPictureShare(at, b.picture) > 0.95; }))
            << b.id << " " << SkinPictureShare(at, b.picture);
    }
    PumpFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(SaveWindowScreenshot(wxRect(dlg->GetScreenPosition(), wxSize(340, 449)),
                                     TestOutputFolder() + "/compose_reserve_time.png"));
    dlg->Destroy();
}

TEST_F(ComposePanelTest, ReservationWindowMovesByItsBodyAndItsButtonsStillAct)
{
    const auto now = Local(2026, 12, 13, 10, 0);
    CSmsReserveTimeDlg *dlg = new CSmsReserveTimeDlg(m_frame, "회의는 3시입니다", 1, {}, [now] { return now; });
    auto *cancel = dlg->FindWindow(1066);
    ASSERT_NE(cancel, nullptr);
    std::vector<wxPoint> moved;
    bool ran = false;
    // The window runs modal, as the compose panel runs it.
    dlg->CallAfter([&] {
        PumpUntil([&] { return dlg->IsShownOnScreen(); });
        const struct {
            const char *where;
            // Each point lies on the ground or on a label, and the second value is how far the
            // window should move.
            wxPoint at, by;
        } drags[] = {{"ground under the message", {250, 320}, {60, 40}},
                     {"title", {100, 18}, {-40, 30}},
                     {"under the buttons", {20, 440}, {-20, -50}}};
        for (const auto &d : drags)
            moved.push_back(DragWindowBody(*dlg, d.at, d.by));
        for (size_t i = 0; i < std::size(drags); ++i)
            EXPECT_EQ(moved[i], drags[i].by) << drags[i].where;
        EXPECT_EQ(wxWindow::GetCapture(), nullptr);
        // A press on a button is its click, not a drag.
        const wxPoint before = dlg->GetPosition();
        const wxPoint middle = cancel->GetScreenRect().GetPosition() + cancel->GetSize() / 2;
        // If the pointer does not reach the button, the window is ended with wxID_ABORT below;
        // otherwise ShowModal would wait for ever. The check for wxID_CANCEL then fails and shows
        // the problem.
        ran = MovePointerUntil(middle, [&] { return cancel->GetScreenRect().Contains(wxGetMousePosition()); });
        EXPECT_TRUE(ran);
        EXPECT_EQ(dlg->GetPosition(), before);
        if (ran)
            wxUIActionSimulator().MouseClick();
        else
            dlg->EndModal(wxID_ABORT);
    });
    EXPECT_EQ(dlg->ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(ran);
    dlg->Destroy();
}

} // namespace

// The native popups on a display of their own: where they appear, what they
// show for a named, an unknown and a long Korean name at each size, that
// they never take the focus from the window the user types in, and that the
// close button reaches the manager. Screenshots are left in the build folder.
#include "CCidDlg.h"
#include "CCidManagerDlg.h"
#include "CMessageBox.h"
#include "ModalWindows.h"
#include "CProgramUserOptData.h"
#include "ScreenCapture.h"
#include "cid_layout.h"
#include "db_fixture.h"
#include "fake_cid_actions.h"
#include "daily_log.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Feeds call and message events into a live CCidManagerDlg and checks the popup windows it opens,
// through their data, their title and the pixels on the screen. The fixture builds a fresh
// database, options, typing window and manager for each test. A test first stores the address,
// call log or memo rows it needs, then sends the event, takes the popup from the manager's core
// and pumps the event loop until the window shows. Later events reach the same popup by repeating
// its log number. A popup belongs to the manager, so a reference to it must not be used after the
// popups are closed.
const char kLine[] = "0212345678";

// The X input focus as xdotool reports it (a window id), "" when unreadable.
std::string XFocus()
{
    // The shell throws away xdotool's error text, so a missing tool or a failed query leaves this
    // string empty instead of filling it with a message.
    std::string out;
    if (FILE *pipe = ::popen("xdotool getwindowfocus 2>/dev/null", "r")) {
        char buffer[128];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
    }
    // Strips the line end, so "123\n" becomes "123". The empty check comes first because back() on
    // an empty string is undefined.
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

// Fixture for the native popups. Its windows are raw pointers because wxWidgets frees them through
// Destroy(), while the database, log and options are plain members that live until the test object
// goes.
class CidGuiTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        // The base class goes first here and last in TearDown, so the database folder is there for
        // as long as the windows are in use.
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "demo01");
        m_options.m_nCidPopupEnable = 2;
        m_options.m_nCidPopupTime = 60;
        m_typing = new wxFrame(nullptr, wxID_ANY, "typing", wxPoint(40, 40), wxSize(300, 120));
        m_edit = new wxTextCtrl(m_typing, wxID_ANY);
        m_typing->Show();
        // The lookup compares by content and knows one number only: kLine gives state 0 with the
        // values 300 and 60, and any other number gives nullopt. Calls in these tests therefore
        // carry kLine on one of their two ends.
        m_manager = new CCidManagerDlg(m_typing, m_options, m_db, m_log, [](const std::string &number) {
            return number == kLine ? std::optional<CidLineInfo>(CidLineInfo{0, 300, 60}) : std::nullopt;
        });
        PumpUntil([&] { return m_typing->IsShownOnScreen(); });
    }
    void TearDown() override
    {
        // Popups go first, then the manager, then the frame that is its parent, since a wxWidgets
        // parent deletes its children and would take the manager with it. Destroy() on a frame
        // only queues the deletion, so the loop is pumped before the base class tears down.
        m_manager->CloseAllCidWindows();
        m_manager->Destroy();
        m_typing->Destroy();
        PumpFor(std::chrono::milliseconds(50));
        DbFolderTest::TearDown();
    }

    // Stores one person with a fixed company, team and title, which the popup joins as "누리상사 / 영업팀
    // / 과장". The number is raised before use, so entries of one test get 1, 2 and so on. A failed
    // insert ends this helper, not the test that called it.
    void AddEntry(const std::string &name, const std::string &mobile)
    {
        CAddressTbData entry;
        entry.m_nAgType = 2;
        entry.m_llArNo = ++m_nextArNo;
        entry.m_strArName = name;
        entry.m_strMobilePhone = mobile;
        entry.m_strCompany = "누리상사";
        entry.m_strTeam = "영업팀";
        entry.m_strTitle = "과장";
        ASSERT_GE(m_db.Address_Add(entry), 0);
    }

    // Sends a ringing event (result 201) on kLine and returns the popup it opened. It takes the
    // last view of the core, so it relies on a new popup being added at the end and on the native
    // popup type being in use. A log number already on show would update that popup instead of
    // adding one.
    CCidDlg &Ring(const std::string &caller, int64_t logNo)
    {
        m_manager->RecvCid_Call(1, caller, kLine, logNo, "2024-05-01 10:20:30", 201, 0, "", "", "", 0, "", false);
        CCidManagerCore &core = m_manager->Core();
        auto &popup = static_cast<CCidDlgView &>(core.GetView(core.GetCount() - 1)).Dlg();
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(PumpUntil([&] { return popup.IsShownOnScreen(); }));
        PumpFor(std::chrono::milliseconds(150)); // let it paint
        return popup;
    }

    // Copies the popup's rectangle from the screen, so the window must be shown and painted by
    // now. The name becomes the file name, which is why each case passes a different one.
    std::string Shot(const CCidDlg &popup, const std::string &name)
    {
        const std::string path = TestOutputFolder() + "/" + name + ".png";
        EXPECT_TRUE(SaveWindowScreenshot(popup.GetScreenRect(), path)) << path;
        return path;
    }

    CQDBManager m_db;
    // No test of this fixture reads the log back, so its folder need not exist.
    CDailyLog m_log{"/nonexistent/", "HalvickLog"};
    CProgramUserOptData m_options;
    wxFrame *m_typing = nullptr;
    wxTextCtrl *m_edit = nullptr;
    CCidManagerDlg *m_manager = nullptr;
    int64_t m_nextArNo = 0;
};

TEST_F(CidGuiTest, AppearsInTheCornerWithTheAddressBookName)
{
    AddEntry("홍길동", "01011112222");
    // The client area leaves out desktop panels, and the expected corner position is worked out
    // from it.
    const wxRect work = wxDisplay(0u).GetClientArea();
    struct Case {
        int corner;
        wxPoint expected;
    };
    // GetRight() and GetBottom() are the last pixels inside the area, hence the + 1. With a
    // 1280x1024 area at the origin, the 340x290 popup of corner 1 is expected at (1280 - 340, 1024
    // - 290) = (940, 734). Corner 4 is expected at exactly (0, 0), which holds only while the area
    // starts at the origin.
    const Case cases[] = {
        {1, wxPoint(work.GetRight() + 1 - 340, work.GetBottom() + 1 - 290)},
        {4, wxPoint(0, 0)},
    };
    for (const Case &c : cases) {
        m_manager->CloseAllCidWindows();
        // The second argument is the size and the fourth the corner. Size 2 gives the 340x290
        // window that the expected positions count on.
        m_manager->ApplyCidOptions(1, 2, 1, c.corner, 1);
        // The log numbers are 11 and 14, so the second ring counts as a new call.
        CCidDlg &popup = Ring("01011112222", 10 + c.corner);
        EXPECT_EQ(popup.GetScreenPosition(), c.expected) << "corner " << c.corner;
        EXPECT_EQ(popup.GetTitle().utf8_string(), "전화왔음:홍길동 (010-1111-2222)");
        EXPECT_EQ(popup.Data().strCompanyInfo, "누리상사 / 영업팀 / 과장");
        // The header's colour shows left of the texts.
        EXPECT_TRUE(ScreenShows(popup.GetScreenPosition() + wxPoint(4, 100), wxColour(0x5C, 0x5B, 0xD7)));
        Shot(popup, "cid_corner" + std::to_string(c.corner));
    }
}

TEST_F(CidGuiTest, ScreenshotsOfEachSizeAndName)
{
    // 15 Korean syllables: the 30 bytes an address-book name may hold.
    const std::string longName = "가나다라마바사아자차카타파하힣";
    AddEntry("홍길동", "01011112222");
    AddEntry(longName, "01099998888");
    struct Case {
        int size;
        const char *caller;
        const char *file;
        std::string title;
    };
    // A caller in the address book is titled with the name and the number in brackets. 0317654321
    // has no entry, so its title is the number alone, split as 031-765-4321.
    const Case cases[] = {
        {1, "01011112222", "cid_size1_named", "전화왔음:홍길동 (010-1111-2222)"},
        {2, "01011112222", "cid_size2_named", "전화왔음:홍길동 (010-1111-2222)"},
        {3, "01011112222", "cid_size3_named", "전화왔음:홍길동 (010-1111-2222)"},
        {2, "0317654321", "cid_size2_unknown", "전화왔음:031-765-4321"},
        {1, "01099998888", "cid_size1_long_name", "전화왔음:" + longName + " (010-9999-8888)"},
        {3, "01099998888", "cid_size3_long_name", "전화왔음:" + longName + " (010-9999-8888)"},
    };
    int64_t logNo = 100;
    for (const Case &c : cases) {
        m_manager->CloseAllCidWindows();
        m_options.m_nCidSize = c.size;
        m_manager->ApplyCidOptions(1, c.size, 1, 1, 1);
        CCidDlg &popup = Ring(c.caller, ++logNo);
        // Sizes count from 1 and the array from 0, so size 3 reads index 2 and expects 440x370.
        const std::array<wxSize, 3> sizes{wxSize(272, 230), wxSize(340, 290), wxSize(440, 370)};
        EXPECT_EQ(popup.GetSize(), sizes[static_cast<size_t>(c.size - 1)]) << c.file;
        EXPECT_EQ(popup.GetTitle().utf8_string(), c.title) << c.file;
        // Ringing: no call back or message yet.
        EXPECT_FALSE(popup.IsButtonShown(IDC_CID_CALL));
        EXPECT_TRUE(popup.IsButtonShown(IDC_CID_ADDRESS));
        Shot(popup, c.file);
    }
}

TEST_F(CidGuiTest, AnsweredRecordedCallShowsCallButtonsAgain)
{
    CCallLogTbData rec;
    // The row carries the log number used by both events below and is stored before the first of
    // them.
    rec.m_llCallLogNo = 70;
    rec.m_nCallDirect = 2;
    rec.m_strCallTime = "2024-05-01 10:20:30";
    rec.m_strCallerPhone = "01011112222";
    rec.m_strCalleePhone = kLine;
    rec.m_nRecordFlag = 1;
    ASSERT_GE(m_db.CallLog_Add(rec), 0);
    CCidDlg &popup = Ring("01011112222", 70);
    EXPECT_FALSE(popup.IsButtonShown(IDC_CID_CALL));
    // The same log number with result 200 turns the ringing popup into an answered one.
    m_manager->RecvCid_Call(1, "01011112222", kLine, 70, "2024-05-01 10:20:30", 200, 0, "", "", "", 0,
                            R"({"recode":{"flag":1}})", false);
    // Must hold before popup is read again: one popup means the event updated the window the
    // reference points to and did not add a second.
    ASSERT_EQ(m_manager->Core().GetCount(), 1);
    EXPECT_TRUE(popup.IsButtonShown(IDC_CID_CALL));
    EXPECT_TRUE(popup.IsButtonShown(IDC_CID_MESSAGE));
    EXPECT_EQ(popup.Data().nDisplayState, 1);
    EXPECT_EQ(popup.Data().nAutoCloseMs, 0);
}

// The manager may end a popup while the popup's own box is open (its call
// ended, all popups closed at logout): the popup goes once the box has been
// answered, and nothing of it is used after.
TEST_F(CidGuiTest, APopupEndedWhileItsBoxIsOpenGoesWhenTheBoxCloses)
{
    CCallLogTbData rec;
    rec.m_llCallLogNo = 71;
    rec.m_nCallDirect = 2;
    rec.m_strCallTime = "2024-05-01 10:20:30";
    rec.m_strCallerPhone = "01011112222";
    rec.m_strCalleePhone = kLine;
    rec.m_strCallIdForRecord = "rec-71";
    rec.m_nRecordFlag = 1;
    ASSERT_GE(m_db.CallLog_Add(rec), 0);
    FakeCidActions actions;
    // Makes the fake refuse to start a recording with code 500, which is what brings up the
    // message box and the number in its text.
    actions.recordResult = 500;
    m_manager->SetPopupActions(&actions);
    m_manager->RecvCid_Call(1, "01011112222", kLine, 71, "2024-05-01 10:20:30", 200, 0, "", "", "", 0,
                            R"({"recode":{"call_id":"rec-71","flag":1}})", false);
    ASSERT_EQ(m_manager->Core().GetCount(), 1);
    // A weak reference turns null when the window is deleted, so the test can watch the popup go
    // without touching freed memory.
    wxWeakRef<CCidDlg> popup(&static_cast<CCidDlgView &>(m_manager->Core().GetView(0)).Dlg());
    ASSERT_TRUE(PumpUntil([&] { return popup->IsShownOnScreen() && popup->IsButtonShown(IDC_CID_RECORD); }));

    std::vector<std::string> boxes;
    wxTimer answer;
    // The click handler below blocks in the box's modal loop, so only a timer can act meanwhile.
    // Ticks before the box opens find no CMessageBox and do nothing. The text is noted first, then
    // all popups are closed, and EndModal comes last so that the closing happens while the box is
    // still open.
    answer.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        if (auto *box = dynamic_cast<CMessageBox *>(InnermostModalWindow())) {
            boxes.push_back(box->GetMessage().utf8_string());
            m_manager->CloseAllCidWindows();
            // The popup is hidden but waits for its box.
            EXPECT_TRUE(popup && !popup->IsShown());
            box->EndModal(wxID_OK);
        }
    });
    answer.Start(100);
    // Returns only once the timer has ended the box.
    popup->OnBnClicked_btnSetRecordStartStop();
    answer.Stop();
    EXPECT_EQ(boxes, std::vector<std::string>{"레코딩 시작에 실패했습니다.\n\n에러번호 = 500"});
    EXPECT_EQ(actions.asked, (std::vector<std::string>{"record start 0212345678 rec-71 2"}));
    // The manager has already dropped the popup from its list here, though the window itself is
    // deleted later, when the loop runs.
    EXPECT_EQ(m_manager->Core().GetCount(), 0);
    EXPECT_TRUE(PumpUntil([&] { return !popup; }));
}

TEST_F(CidGuiTest, TextIsShownAsTextNeverAsMarkup)
{
    AddEntry("<b>굵게</b> & <i>", "01022223333");
    CCidDlg &popup = Ring("01022223333", 5);
    EXPECT_EQ(popup.GetTitle().utf8_string(), "전화왔음:<b>굵게</b> & <i> (010-2222-3333)");
    m_manager->RecvCid_Sms(2, "01022223333", kLine, 6, "2024-05-01 10:20:30", "<span>안녕</span>\n&amp;", 0, "",
                           nullptr);
    // The ringing popup is still open at index 0, so the message's popup is at index 1.
    auto &sms = static_cast<CCidDlgView &>(m_manager->Core().GetView(1)).Dlg();
    ASSERT_TRUE(PumpUntil([&] { return sms.IsShownOnScreen(); }));
    // The entity must stay as typed: "&amp;" read as markup would come out as "&".
    EXPECT_EQ(sms.MemoText(), "<span>안녕</span>\n&amp;");
    PumpFor(std::chrono::milliseconds(150));
    Shot(sms, "cid_sms_markup");
}

TEST_F(CidGuiTest, NeverTakesTheFocusFromTheTypingWindow)
{
    m_typing->Raise();
    m_edit->SetFocus();
    PumpFor(std::chrono::milliseconds(200));
    const std::string before = XFocus();
    // Without this, two failed reads would compare as "" == "" and the test would pass without
    // having checked anything.
    ASSERT_FALSE(before.empty()) << "xdotool could not read the focus";
    CCidDlg &popup = Ring("01044445555", 9);
    ASSERT_TRUE(popup.IsShownOnScreen());
    // A focus change passes through the X server and arrives late, so it gets time to happen
    // before the comparison.
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(XFocus(), before);
    // A later event of the same call, brought to the top again.
    m_manager->RecvCid_Call(1, "01044445555", kLine, 9, "2024-05-01 10:20:30", 201, 0, "", "", "", 0, "", false);
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(XFocus(), before);
}

TEST_F(CidGuiTest, CloseButtonAsksTheManager)
{
    CCidDlg &popup = Ring("01044445555", 9);
    // The click is only posted, so nothing closes until the loop is pumped. After the count
    // reaches 0 the popup reference is dead.
    popup.PostButtonClick(IDC_CID_CLOSE);
    EXPECT_TRUE(PumpUntil([&] { return m_manager->Core().GetCount() == 0; }));
}

} // namespace

namespace {

// Adds nothing to the fixture; it gives the theme test a suite name of its own.
class CidThemeGuiTest : public CidGuiTest {};

TEST_F(CidThemeGuiTest, EachKindShowsItsThemeAndButtons)
{
    AddEntry("홍길동", "01011112222");
    CCallLogTbData rec;
    rec.m_llCallLogNo = 300;
    rec.m_nCallDirect = 1;
    rec.m_strCallTime = "2024-05-01 10:20:30";
    rec.m_strCallerPhone = kLine;
    rec.m_strCalleePhone = "01011112222";
    rec.m_nRecordFlag = 1;
    ASSERT_GE(m_db.CallLog_Add(rec), 0);
    struct Case {
        const char *file;
        int kind;
        const char *caller;
        const char *callee;
        int result;
        bool forceEnd;
        wxColour header;
        int shownButton;
        int hiddenButton;
    };
    // Each row pairs one button that must show with one that must not, so a popup that showed
    // every button, or none, would fail.
    const Case cases[] = {
        {"cid_absent", 1, "01011112222", kLine, 203, false, wxColour(0xD4, 0x59, 0x9A), IDC_CID_NORMAL_STATE,
         IDC_CID_RECORD_HISTORY},
        {"cid_outgoing_connected_call_end", 11, kLine, "01011112222", 200, true, wxColour(0x33, 0xA2, 0xA5),
         IDC_CID_CALL, IDC_CID_NORMAL_STATE},
        {"cid_incoming_connected_call_end", 1, "01011112222", kLine, 200, true, wxColour(0x5C, 0x5B, 0xD7),
         IDC_CID_EXTEND, IDC_CID_NORMAL_STATE},
        {"cid_ai_memo", 4, "01011112222", kLine, 209, false, wxColour(0x1F, 0xAA, 0x50), IDC_CID_ADDRESS,
         IDC_CID_MEMO_CHECK},
    };
    int64_t logNo = 300;
    for (const Case &c : cases) {
        m_manager->CloseAllCidWindows();
        m_manager->RecvCid_Call(c.kind, c.caller, c.callee, logNo, "2024-05-01 10:20:30", c.result, 0, "", "", "",
                                0, R"({"recode":{"flag":1}})", c.forceEnd);
        CCidManagerCore &core = m_manager->Core();
        ASSERT_EQ(core.GetCount(), 1) << c.file;
        auto &popup = static_cast<CCidDlgView &>(core.GetView(0)).Dlg();
        // A connected outgoing call shows its call-end area from the
        // second styling on.
        if (c.kind == 11 && c.forceEnd)
            m_manager->RecvCid_Call(c.kind, c.caller, c.callee, logNo, "2024-05-01 10:20:30", c.result, 0, "", "",
                                    "", 0, R"({"recode":{"flag":1}})", c.forceEnd);
        ASSERT_TRUE(PumpUntil([&] { return popup.IsShownOnScreen(); })) << c.file;
        PumpFor(std::chrono::milliseconds(150));
        // The point lies 3 pixels from the left edge, inside the coloured header and clear of its
        // texts.
        EXPECT_TRUE(ScreenShows(popup.GetScreenPosition() + wxPoint(3, 45), c.header)) << c.file;
        EXPECT_TRUE(popup.IsButtonShown(c.shownButton)) << c.file;
        EXPECT_FALSE(popup.IsButtonShown(c.hiddenButton)) << c.file;
        Shot(popup, c.file);
        ++logNo;
    }
    m_manager->CloseAllCidWindows();
    CSmsLogTbData mms;
    m_manager->RecvCid_Sms(21, "01011112222", kLine, 9, "2024-05-01 10:20:30", "사진과 함께 보냅니다.", 0, "", &mms);
    auto &popup = static_cast<CCidDlgView &>(m_manager->Core().GetView(0)).Dlg();
    ASSERT_TRUE(PumpUntil([&] { return popup.IsShownOnScreen(); }));
    PumpFor(std::chrono::milliseconds(150));
    EXPECT_TRUE(ScreenShows(popup.GetScreenPosition() + wxPoint(3, 45), wxColour(0x73, 0x48, 0xCC)));
    EXPECT_TRUE(popup.IsButtonShown(IDC_CID_MMS));
    Shot(popup, "cid_mms");
}

// A kept popup holds its toolkit windows as long as it stays: it draws its
// buttons itself, and its only window, the memo box, is made only when shown.
TEST_F(CidGuiTest, APopupHoldsNoWindowButTheMemoItShows)
{
    AddEntry("홍길동", "01011112222");
    struct Case {
        const char *name;
        bool message;
        int kind;
        int result;
    };
    // The result of the two message rows is unused, because RecvCid_Sms takes none.
    const Case cases[] = {
        {"message", true, 2, 0},          {"mms", true, 21, 0},          {"ringing_call", false, 1, 201},
        {"answered_call", false, 1, 200}, {"missed_call", false, 1, 202}, {"absent_call", false, 1, 203},
        {"outgoing_call", false, 11, 201}, {"ai_memo", false, 4, 209},
    };
    int64_t logNo = 400;
    for (const Case &c : cases) {
        m_manager->CloseAllCidWindows();
        CSmsLogTbData sms;
        if (c.message)
            m_manager->RecvCid_Sms(c.kind, "01011112222", kLine, ++logNo, "2024-05-01 10:20:30", "문자", 0, "", &sms);
        else if (c.kind == 11)
            m_manager->RecvCid_Call(c.kind, kLine, "01011112222", ++logNo, "2024-05-01 10:20:30", c.result, 0, "", "",
                                    "", 0, "", false);
        else
            m_manager->RecvCid_Call(c.kind, "01011112222", kLine, ++logNo, "2024-05-01 10:20:30", c.result, 0, "", "",
                                    "", 0, "", false);
        CCidManagerCore &core = m_manager->Core();
        ASSERT_EQ(core.GetCount(), 1) << c.name;
        auto &popup = static_cast<CCidDlgView &>(core.GetView(0)).Dlg();
        ASSERT_TRUE(PumpUntil([&] { return popup.IsShownOnScreen(); })) << c.name;
        // Collects the ids of unwanted child windows, so a failure names them. The memo box passes
        // only while shown; a hidden one is listed as its id followed by "(hidden)".
        std::string windows;
        for (const wxWindow *child : popup.GetChildren())
            if (child->GetId() != IDC_CID_MEMO || !child->IsShown())
                windows += " " + std::to_string(child->GetId()) + (child->IsShown() ? "" : " (hidden)");
        EXPECT_EQ(windows, "") << c.name << ": windows besides the memo box";
        EXPECT_TRUE(popup.IsButtonShown(IDC_CID_CLOSE)) << c.name;
        // On the screen with its frame line before the screenshot.
        EXPECT_TRUE(PumpUntil([&] { return ScreenShows(popup.GetScreenPosition(), wxColour(0xBD, 0xBE, 0xBE)); }))
            << c.name;
        Shot(popup, std::string("cid_windows_") + c.name);
    }
}

// The buttons the popup draws answer the pointer as buttons do: a press
// and release over one clicks it, a press that leaves before the release
// does not.
TEST_F(CidGuiTest, DrawnButtonsAnswerThePointer)
{
    CCidDlg &popup = Ring("01011112222", 700);
    const wxRect close = popup.ButtonScreenRect(IDC_CID_CLOSE);
    ASSERT_FALSE(close.IsEmpty());
    // Half the size added to the top left corner: a 20x20 button at (900, 10) gives (910, 20).
    const wxPoint centre = close.GetPosition() + close.GetSize() / 2;
    wxUIActionSimulator mouse;
    // Pressed over the button, released over the body: no click.
    mouse.MouseMove(centre);
    // Simulated moves reach the pointer through the X server with a delay. Pressing before it has
    // arrived would press at the old place.
    ASSERT_TRUE(PumpUntil([&] { return wxGetMousePosition() == centre; }));
    mouse.MouseDown();
    ASSERT_TRUE(PumpUntil([&] { return popup.IsButtonArmed(IDC_CID_CLOSE); }));
    // Left side, halfway down the window, away from the close button.
    const wxPoint body = popup.GetScreenPosition() + wxPoint(20, popup.GetSize().y / 2);
    mouse.MouseMove(body);
    ASSERT_TRUE(PumpUntil([&] { return wxGetMousePosition() == body; }));
    mouse.MouseUp();
    ASSERT_TRUE(PumpUntil([&] { return !popup.IsButtonArmed(IDC_CID_CLOSE); }));
    // Whatever the release posted to the manager comes before this.
    bool handled = false;
    m_manager->CallAfter([&] { handled = true; });
    ASSERT_TRUE(PumpUntil([&] { return handled; }));
    EXPECT_EQ(m_manager->Core().GetCount(), 1) << "a press that left the button clicked it";
    // Pressed and released over it: the popup asks the manager to close it.
    mouse.MouseMove(centre);
    ASSERT_TRUE(PumpUntil([&] { return wxGetMousePosition() == centre; }));
    mouse.MouseClick();
    EXPECT_TRUE(PumpUntil([&] { return m_manager->Core().GetCount() == 0; }));
}

} // namespace

namespace {

TEST_F(CidGuiTest, MemoPagesOfThePeer)
{
    struct Case {
        int memos;
        bool nextFirst;
    };
    // One memo leaves nothing to page to. With three, the newest shows first and only the next
    // button is on.
    const Case cases[] = {{1, false}, {3, true}};
    int64_t memoNo = 0, logNo = 400;
    for (const Case &c : cases) {
        m_manager->CloseAllCidWindows();
        // The database is kept between the cases, so each uses its own peer, 01050000001 and
        // 01050000003, and sees just its own memos.
        const std::string peer = "0105000000" + std::to_string(c.memos);
        for (int i = 1; i <= c.memos; ++i) {
            CCallMemoTbData memo;
            memo.m_llCallMemoNo = ++memoNo;
            memo.m_nMemoType = 1;
            memo.m_strPeerPhone = peer;
            memo.m_strMemo = "메모 " + std::to_string(i);
            // The dates rise with i, so the last memo added is the newest: memo 3 of the second
            // case is from 2024-04-03.
            memo.m_strInsTime = "2024-04-0" + std::to_string(i) + " 09:00:00";
            memo.m_strModTime = memo.m_strInsTime;
            ASSERT_GE(m_db.CallMemo_Add(memo), 0);
        }
        CCidDlg &popup = Ring(peer, ++logNo);
        EXPECT_EQ(popup.MemoText(), "메모 " + std::to_string(c.memos));
        EXPECT_FALSE(popup.IsButtonShown(IDC_CID_PREV));
        EXPECT_EQ(popup.IsButtonShown(IDC_CID_NEXT), c.nextFirst);
        if (!c.nextFirst)
            continue;
        popup.PostButtonClick(IDC_CID_NEXT);
        // Next goes back in time, from memo 3 to memo 2. That is the middle page, so both buttons
        // show, and the time is that of 2024-04-02, a Tuesday (화).
        ASSERT_TRUE(PumpUntil([&] { return popup.MemoText() == "메모 2"; }));
        EXPECT_TRUE(popup.IsButtonShown(IDC_CID_PREV));
        EXPECT_TRUE(popup.IsButtonShown(IDC_CID_NEXT));
        EXPECT_EQ(popup.Data().strLastCallMemoTime, "2024-04-02(화) 09:00:00");
    }
}

} // namespace

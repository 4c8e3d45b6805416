// The conversation window on a display of its own: received messages and
// delivery results reach its page live and stay text, a failed message
// with a number beyond 32 bits loads again with at most three pictures, and
// its symbol and saved-message windows work on its editor.
#include "CHoverButton.h"
#include "CMyLmsMsgDlg.h"
#include "CMyLmsMsgItemDlg.h"
#include "CSmsChatDlg.h"
#include "CSmsChatHtmlView.h"
#include "CSmsSymbolsDlg.h"
#include "CWebWindow.h"
#include "EventPump.h"
#include "ScreenCapture.h"
#include "TempFolder.h"
#include "daily_log.h"
#include "db_fixture.h"
#include "gui_test_support.h"
#include "skin_names.h"
#include "skin_picture_probe.h"
#include "symbol_chars.h"
#include "web_text.h"

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <cstdlib>

namespace {

constexpr std::chrono::seconds kWebWait{90};
const bool kCompositingOff = [] { return ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0) == 0; }();

constexpr char kUser[] = "chatuser";
constexpr char kLine[] = "07011112222";
constexpr char kPeer[] = "01098765432";
constexpr int64_t kBigNo = int64_t{3000000000}; // beyond 32 bits

class FakeMyLmsMsgStore final : public IMyLmsMsgStore {
public:
    std::array<std::string, kMyLmsMsgCount> Texts() override { return texts; }
    bool Store(int nIndex, const std::string &strText) override
    {
        texts.at(static_cast<size_t>(nIndex)) = strText;
        return true;
    }
    std::array<std::string, kMyLmsMsgCount> texts{};
};

class FakeHost final : public ISmsChatHost {
public:
    FakeHost(CQDBManager &db, CDailyLog &log) : m_db(db), m_log(log) {}
    CQDBManager &ChatDB() override { return m_db; }
    CDailyLog &ChatLog() override { return m_log; }
    std::vector<ChatSenderLine> ChatSenderLines() override { return {{kLine, "0212345678", true}}; }
    int ChatSmsSend(const std::string &caller, const std::string &msg, const std::vector<std::string> &callee,
                    const std::string &, int &nSent) override
    {
        sends.push_back("SMS " + caller + " " + callee.front() + " " + msg);
        nSent = 1;
        return 0;
    }
    int ChatLmsSend(const std::string &caller, const std::string &msg, const std::vector<std::string> &callee,
                    const std::string &, int &nSent) override
    {
        sends.push_back("LMS " + caller + " " + callee.front() + " " + msg);
        nSent = 1;
        return 0;
    }
    int ChatMmsSend(const std::string &, const std::string &, const std::vector<std::string> &,
                    const std::vector<std::string> &files, const std::string &, int &nSent) override
    {
        sends.push_back("MMS " + std::to_string(files.size()));
        nSent = 1;
        return 0;
    }
    int ChatGetSmsList(int, int, int, CSmsLogTbDataList &list) override
    {
        if (newestSent.m_llSmsLogNo)
            list.AddTail_Copy(&newestSent);
        return 0;
    }
    void ChatGetMmsData(int64_t no, std::vector<_MMS_DATA> &list) override
    {
        if (const auto it = pictures.find(no); it != pictures.end())
            list = it->second;
    }
    void ChatDownloadSent(int nCount) override { downloads.push_back(nCount); }
    std::string ChatHistoryLineFilter() override { return {}; }
    void ChatShowUserMsg(const std::string &text, int, int, int) override { toasts.push_back(text); }
    void ChatMessageBox(const std::string &text, bool) override { boxes.push_back(text); }
    std::string ChatUserDataFolder() override { return dataFolder; }
    void ChatClosed() override { closed = true; }
    IMyLmsMsgStore *ChatMyLmsMsgStore() override { return &savedTexts; }

    CQDBManager &m_db;
    CDailyLog &m_log;
    std::vector<std::string> sends, toasts, boxes;
    std::vector<int> downloads;
    std::map<int64_t, std::vector<_MMS_DATA>> pictures;
    CSmsLogTbData newestSent;
    std::string dataFolder;
    bool closed = false;
    FakeMyLmsMsgStore savedTexts;
};

// The first child of that kind, searched through the whole tree.
template <class T> T *FindChild(wxWindow *parent)
{
    for (wxWindow *child : parent->GetChildren()) {
        if (auto *found = dynamic_cast<T *>(child))
            return found;
        if (T *inner = FindChild<T>(child))
            return inner;
    }
    return nullptr;
}

// A real click through the display server, once the pointer is there.
void ClickOnScreen(const wxPoint &at)
{
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    PumpUntil([&] { return wxGetMousePosition() == at; }, std::chrono::seconds(10));
    sim.MouseClick();
}

wxPoint CentreOf(const wxWindow &window)
{
    const wxRect r = window.GetScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Pixels of the text's dark colour in a part of the screen.
int DarkPixels(const wxRect &screenRect)
{
    const wxImage shot = CaptureScreen(screenRect);
    int n = 0;
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x)
            n += shot.GetRed(x, y) < 90 && shot.GetGreen(x, y) < 90 && shot.GetBlue(x, y) < 90 ? 1 : 0;
    return n;
}

CSmsLogTbData Message(int64_t no, int direct, const std::string &text, int result = 1200, int kind = 0)
{
    CSmsLogTbData rec;
    rec.m_strUserID = kUser;
    rec.m_llSmsLogNo = no;
    rec.m_nSmsDirect = direct;
    rec.m_strCallerPhone = direct == 1 ? kLine : kPeer;
    rec.m_strCalleePhone = direct == 1 ? kPeer : kLine;
    rec.m_strReplyPhone = rec.m_strCallerPhone; // as the service's messages are stored
    rec.m_nSmsType = 1;
    rec.m_nSmsKind = kind ? kind : direct == 1 ? 2 : 3;
    rec.m_nSmsResult = result;
    char time[32];
    std::snprintf(time, sizeof time, "2024-01-15 10:%02d:%02d", static_cast<int>(no / 60 % 60),
                  static_cast<int>(no % 60));
    rec.m_strSmsTime = time;
    rec.m_strMessage = text;
    return rec;
}

class ChatWindowTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        ASSERT_TRUE(kCompositingOff);
        OpenCurrent(m_db, kUser);
        m_host.dataFolder = m_data.Path().string();
        m_frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(300, 200));
        m_frame->Show();
        m_chat = new CSmsChatDlg(m_frame, m_host);
        m_chatAlive = m_chat;
    }
    void TearDown() override
    {
        // The window saves its search words when it goes: it must be gone
        // before the database closes.
        if (!m_host.closed && m_chatAlive)
            m_chat->Destroy();
        m_frame->Destroy();
        EXPECT_TRUE(PumpUntil([&] { return !m_chatAlive; }, kWebWait));
        DbFolderTest::TearDown();
    }
    void Store(const CSmsLogTbData &rec) { ASSERT_EQ(m_db.SmsLog_Add(rec), 0); }
    // The opener's steps: peer, title, rows, page at that message.
    void Open(int64_t start)
    {
        m_chat->m_strPeerPhone = "010-9876-5432";
        m_chat->m_strPeerName = "홍길동";
        m_chat->SetChatTitle();
        m_db.SmsLog_GetList_ByPeerPhone("", kPeer, "", *m_chat->m_pSmsLogList);
        m_chat->SetChat(start);
        ASSERT_TRUE(PumpUntil([&] { return m_chat->IsShown() && Rows() > 0; }, kWebWait));
    }
    CWebWindow &Web() { return m_chat->m_pHtmlView->Web(); }
    // A press on one of the window's buttons.
    void Press(int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(m_chat);
        m_chat->ProcessWindowEvent(event);
    }
    std::string Eval(const std::string &script)
    {
        std::string out;
        EXPECT_TRUE(Web().RunPageScript(script, &out)) << script;
        return out;
    }
    int Rows() { return m_chat->m_pHtmlView ? std::atoi(Eval("String(document.querySelectorAll('.sms_item').length)").c_str()) : 0; }
    std::string RowText(int64_t no, const std::string &part)
    {
        return Eval("(function(){var e=document.getElementById('" + std::to_string(no) + "');"
                    "return e ? e.querySelector('" + part + "').textContent : 'missing';})()");
    }

    CQDBManager m_db;
    CDailyLog m_log{"", "ChatGuiLog"};
    FakeHost m_host{m_db, m_log};
    TempFolder m_data{"halvick-chat"};
    wxFrame *m_frame = nullptr;
    CSmsChatDlg *m_chat = nullptr;
    wxWeakRef<CSmsChatDlg> m_chatAlive;
};

TEST_F(ChatWindowTest, ReceivedTextShowsLiterallyAndResultsUpdate)
{
    Store(Message(kBigNo, 1, "대기 중", 2000));
    Store(Message(kBigNo + 1, 1, "또 대기", 2000));
    Open(0);
    const std::string hostile = "<img src=x onerror=\"document.title='pwned'\">\n<b>굵게</b>";
    CSmsLogTbData received = Message(kBigNo + 2, 2, hostile);
    m_chat->m_pHtmlView->AddRecvMessage(received);
    ASSERT_TRUE(PumpUntil([&] { return Rows() == 3; }, kWebWait));
    EXPECT_EQ(RowText(kBigNo + 2, ".txt"), hostile);
    EXPECT_EQ(Eval("String(document.querySelectorAll('.txt img, .txt b').length)"), "0");
    EXPECT_EQ(Eval("getComputedStyle(document.querySelector('.txt')).whiteSpace"), "pre-wrap");
    EXPECT_EQ(Eval("document.title"), "가람톡");

    struct Case {
        int64_t no;
        int result;
        const char *shown;
    } cases[] = {{kBigNo, 200, "(성공)"}, {kBigNo + 1, 0, "(실패)"}, {kBigNo, 0, "(성공)"}};
    for (const Case &c : cases) {
        m_chat->m_pHtmlView->RefreshMessageResult(c.no, c.result);
        EXPECT_TRUE(PumpUntil([&] { return RowText(c.no, ".result") == c.shown; }, kWebWait)) << c.result;
    }
}

// A picture the PC could not get comes with no file: the row shows its
// "not found" box without asking for it and offers no save, while the
// message's other picture shows.
TEST_F(ChatWindowTest, APictureWithoutAFileShowsAsNotFound)
{
    const std::string path = (m_data.Path() / "사진.png").string();
    wxImage image(20, 20);
    image.SetRGB(wxRect(0, 0, 20, 20), 0, 160, 80);
    ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
    _MMS_DATA missing;
    _MMS_DATA shown;
    shown.strPath = path;
    CSmsLogTbData received = Message(kBigNo, 2, "사진 두 장");
    received.m_nSmsType = 2;
    Store(received);
    m_host.pictures[kBigNo] = {missing, shown};
    Open(0);
    const std::string row = "document.getElementById('" + std::to_string(kBigNo) + "')";
    ASSERT_TRUE(PumpUntil([&] {
        return Eval("String(Array.from(" + row + ".querySelectorAll('img')).every(function(i){return i.complete;}))") ==
               "true";
    }, kWebWait));
    EXPECT_EQ(Eval("Array.from(" + row + ".querySelectorAll('.img')).map(function(b){return b.classList.contains("
                   "'broken')+'/'+b.querySelector('img').naturalWidth+'/'+getComputedStyle(b.querySelector('.save'))"
                   ".display;}).join()"),
              "true/0/none,false/20/block");
    EXPECT_EQ(Eval("String(" + row + ".querySelector('img').hasAttribute('src'))"), "false")
        << "a picture without a file was asked for";
    PumpFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(SaveWindowScreenshot(m_chat->GetScreenRect(), TestOutputFolder() + "/chat_picture_not_found.png"));
}

TEST_F(ChatWindowTest, ResendOfABigIdAttachesThreeOfFourPicturesAndSaysSo)
{
    std::vector<_MMS_DATA> pictures;
    for (int i = 0; i < 4; ++i) {
        const std::string path = (m_data.Path() / ("사진 #" + std::to_string(i) + ".png")).string();
        wxImage image(20, 20);
        image.SetRGB(wxRect(0, 0, 20, 20), 200, 40 * i, 10);
        ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
        _MMS_DATA mms;
        mms.strPath = path;
        pictures.push_back(mms);
    }
    CSmsLogTbData failed = Message(kBigNo, 1, "다시 보낼 문자", 2400, 5);
    failed.m_nSmsType = 2;
    Store(failed);
    m_host.pictures[kBigNo] = pictures;
    Open(0);
    // The row's pictures load from their files, served under our scheme.
    const std::string row = "document.getElementById('" + std::to_string(kBigNo) + "')";
    ASSERT_EQ(Eval("String(" + row + ".querySelectorAll('img').length)"), "4");
    EXPECT_TRUE(PumpUntil([&] {
        return Eval("String(Array.from(" + row + ".querySelectorAll('img')).every(function(i){return i.complete;}))") ==
               "true";
    }, kWebWait));
    EXPECT_EQ(Eval("Array.from(" + row + ".querySelectorAll('img')).map(function(i){return i.naturalWidth;}).join()"),
              "20,20,20,20");
    EXPECT_EQ(Eval("String(" + row + ".querySelectorAll('.broken').length)"), "0");
    PumpFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(SaveWindowScreenshot(m_chat->GetScreenRect(), TestOutputFolder() + "/chat_pictures.png"));

    // "PC에 저장" offers the picture's own name and writes it as JPEG; a
    // picture the page was never handed is not saved.
    std::vector<std::string> offered;
    const std::filesystem::path saved = m_data.Path() / "저장한 사진.jpg";
    m_chat->SetPictureFileChooser([&](const std::string &name) {
        offered.push_back(name);
        return saved.string();
    });
    Eval(row + ".querySelectorAll('.save')[1].click(); 'ok'");
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(saved); }, kWebWait));
    EXPECT_EQ(offered, std::vector<std::string>{"사진 #1.png"});
    wxImage copy;
    ASSERT_TRUE(copy.LoadFile(wxString::FromUTF8(saved.string()), wxBITMAP_TYPE_JPEG));
    EXPECT_EQ(copy.GetSize(), wxSize(20, 20));
    const std::string elsewhere = (m_data.Path() / "다른 사진.png").string();
    ASSERT_TRUE(wxImage(20, 20).SaveFile(wxString::FromUTF8(elsewhere), wxBITMAP_TYPE_PNG));
    Eval("window.external.SavePicture(" + JsStringLiteral(elsewhere) + "); 'ok'");
    PumpFor(std::chrono::milliseconds(300));
    EXPECT_EQ(offered.size(), 1u);
    // A place that cannot be written: the user is told, nothing is left there.
    const std::filesystem::path missing = m_data.Path() / "없는 폴더" / "x.jpg";
    m_chat->SetPictureFileChooser([&](const std::string &) { return missing.string(); });
    Eval(row + ".querySelectorAll('.save')[0].click(); 'ok'");
    ASSERT_TRUE(PumpUntil([&] { return !m_host.boxes.empty(); }, kWebWait));
    EXPECT_EQ(m_host.boxes, std::vector<std::string>{"사진을 저장하지 못했습니다."});
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
    m_host.boxes.clear();
    Eval(row + ".querySelector('.btn_resend').click(); 'ok'");
    ASSERT_TRUE(PumpUntil([&] { return m_chat->Strip().Count() == 3; }, kWebWait));
    EXPECT_EQ(m_chat->EditorText(), "다시 보낼 문자");
    EXPECT_EQ(m_chat->KindText(), "MMS");
    ASSERT_FALSE(m_host.boxes.empty());
    EXPECT_NE(m_host.boxes.back().find("최대 3개"), std::string::npos);
    for (const std::string &prepared : m_chat->GetAttachmentPaths())
        EXPECT_TRUE(std::filesystem::exists(prepared)) << prepared;
    // Sending takes the pictures and empties the strip, keeping the files.
    const std::vector<std::string> prepared = m_chat->GetAttachmentPaths();
    m_chat->OnBnClicked_btnSmsSend();
    EXPECT_EQ(m_host.sends, std::vector<std::string>{"MMS 3"});
    EXPECT_EQ(m_chat->Strip().Count(), 0);
    EXPECT_TRUE(std::filesystem::exists(prepared.front()));
}

// The symbol window goes in at the editor's caret, replacing a selection.
TEST_F(ChatWindowTest, SymbolWindowInsertsAtTheEditorsCaret)
{
    struct Case {
        long from, to;
        const char *expected;
    } cases[] = {{2, 2, "ab☎ cd"}, {0, 0, "☎ab cd"}, {1, 4, "a☎d"}};
    const SpecialCharCell phone = SpecialCharCellRect(24);
    for (const Case &c : cases) {
        m_chat->SetSmsMsg("ab cd");
        Press(CSmsChatDlg::IDC_SPECIAL_CHAR);
        auto *symbols = FindChild<CSmsSpecialCharDlg>(m_chat);
        ASSERT_NE(symbols, nullptr);
        EXPECT_TRUE(symbols->IsShown());
        auto *edit = dynamic_cast<wxTextCtrl *>(m_chat->FindWindow(CSmsChatDlg::IDC_MSG_EDIT));
        ASSERT_NE(edit, nullptr);
        edit->SetSelection(c.from, c.to);
        symbols->ClickAt(wxPoint(phone.x + 3, phone.y + 3));
        wxMouseEvent up(wxEVT_LEFT_UP); // the click's end lets the mouse go
        symbols->ProcessWindowEvent(up);
        EXPECT_EQ(m_chat->EditorText(), c.expected) << c.from << "-" << c.to;
    }
}

// A saved message picked in its window replaces the editor's text; once
// the conversation window has closed, a pick reaches nothing, and the
// saved-message window goes with it.
TEST_F(ChatWindowTest, PickedSavedMessageReplacesTheTextUntilTheWindowCloses)
{
    m_host.savedTexts.texts[2] = "세번째\n저장 문자";
    m_host.savedTexts.texts[4] = "다섯번째";
    m_chat->SetSmsMsg("쓰던 문자");
    Press(CSmsChatDlg::IDC_MYLMSMSG);
    wxWeakRef<CMyLmsMsgDlg> saved = FindChild<CMyLmsMsgDlg>(m_frame);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->IsShown());
    saved->Item(2).OnBnClicked_btnSelect();
    EXPECT_EQ(m_chat->EditorText(), "세번째\n저장 문자");
    EXPECT_FALSE(saved->IsShown());

    Press(CSmsChatDlg::IDC_MYLMSMSG);
    EXPECT_EQ(FindChild<CMyLmsMsgDlg>(m_frame), saved.get());
    m_chat->OnBnClicked_btnClose();
    ASSERT_TRUE(m_host.closed);
    saved->Item(4).OnBnClicked_btnSelect();
    EXPECT_EQ(m_chat->EditorText(), "세번째\n저장 문자");
    EXPECT_TRUE(PumpUntil([&] { return !saved; }, kWebWait));
}


// 25 stored messages come as 10, then 10 and 5 more as the list is
// scrolled to its top; the rows put above keep the view where it was.
TEST_F(ChatWindowTest, ScrollingToTheTopPagesTheStoredMessagesInTens)
{
    for (int64_t no = 1; no <= 25; ++no)
        Store(Message(no, no % 2 ? 1 : 2, "문자 " + std::to_string(no)));
    Open(0);
    EXPECT_EQ(Rows(), 10);
    for (int expected : {20, 25}) {
        Eval("document.getElementById('smsList').scrollTop = 0; 'ok'");
        EXPECT_TRUE(PumpUntil([&] { return Rows() == expected; }, kWebWait)) << Rows();
    }
    EXPECT_EQ(Eval("document.querySelector('.sms_item').id"), "1");
}


// Everything the page loads is the program's own: its script, styles and
// the bundled font, which the page really uses.
TEST_F(ChatWindowTest, ThePageLoadsNothingFromOutsideAndUsesItsOwnFont)
{
    Store(Message(5, 2, "안녕하세요"));
    Open(0);
    ASSERT_TRUE(PumpUntil([&] { return Eval("document.fonts.status") == "loaded"; }, kWebWait));
    EXPECT_EQ(Eval("String(document.fonts.check('12px \"Nanum Gothic\"', '가'))"), "true");
    EXPECT_EQ(Eval("Array.from(document.fonts).filter(function(f){return f.status==='loaded';})"
                   ".map(function(f){return f.family;}).join(',')").find("Nanum Gothic"),
              0u);
    // Every address the document and its styles name is one of the
    // program's own pages.
    const std::string outside =
        Eval("(function(){var out=[];"
             "document.querySelectorAll('[src],[href]').forEach(function(e){"
             "var u=new URL(e.getAttribute('src')||e.getAttribute('href'),document.baseURI).href;"
             "if(u.indexOf('hvres://app/')!==0)out.push(u);});"
             "Array.from(document.styleSheets).forEach(function(sheet){"
             "Array.from(sheet.cssRules).forEach(function(r){"
             "(r.cssText.match(/url\\([^)]*\\)/g)||[]).forEach(function(m){"
             "var u=new URL(m.slice(4,-1).replace(/[\"']/g,''),sheet.href).href;"
             "if(u.indexOf('hvres://app/')!==0)out.push(u);});});});"
             "return out.join(' ');})()");
    EXPECT_EQ(outside, "");
}

// A message sent from the window appears as its last row, the editor
// empties and the service is asked for the sent messages.
TEST_F(ChatWindowTest, ASentMessageAppearsAsTheLastRow)
{
    Store(Message(7, 2, "질문 있어요"));
    Open(0);
    m_host.newestSent = Message(8, 1, "답장입니다", 2000);
    m_chat->SetSmsMsg("답장입니다");
    m_chat->OnBnClicked_btnSmsSend();
    EXPECT_EQ(m_host.sends, std::vector<std::string>{"SMS " + std::string(kLine) + " " + kPeer + " 답장입니다"});
    ASSERT_TRUE(PumpUntil([&] { return Rows() == 2; }, kWebWait));
    EXPECT_EQ(Eval("document.querySelector('.sms_item:last-child').id"), "8");
    EXPECT_EQ(RowText(8, ".result"), "(대기)");
    EXPECT_EQ(m_chat->EditorText(), "");
    EXPECT_EQ(m_host.downloads, std::vector<int>{1});
    // Its delivery result then changes the row.
    m_chat->m_pHtmlView->RefreshMessageResult(8, 1000);
    EXPECT_TRUE(PumpUntil([&] { return RowText(8, ".result") == "(성공)"; }, kWebWait));
    m_chat->SetSmsMsg("다음 답장을 쓰는 중");
    PumpFor(std::chrono::milliseconds(500));
    EXPECT_TRUE(SaveWindowScreenshot(m_chat->GetScreenRect(), TestOutputFolder() + "/chat_window.png"));
}

// Search, refresh and the tools show the pictures their numbers name, at
// their places, each at its picture's size; the close button is the cross.
TEST_F(ChatWindowTest, TheButtonsShowTheirNumberedPicturesAtTheirPlaces)
{
    Store(Message(31, 2, "그림 확인"));
    Open(0);
    struct Case {
        int id;
        unsigned bitmap;
        wxPoint at;
    };
    const Case cases[] = {
        {CSmsChatDlg::IDC_SEARCH, IDB_PAGE_BTN_SEARCH, {355, 43}},
        {CSmsChatDlg::IDC_REFRESH, IDB_PAGE_BTN_REFRESH, {381, 43}},
        {CSmsChatDlg::IDC_PREVIEW, IDB_COMPOSE_TOOL_PREVIEW, {15, 390}},
        {CSmsChatDlg::IDC_ATTACH, IDB_COMPOSE_TOOL_ATTACH, {35, 390}},
        {CSmsChatDlg::IDC_SPECIAL_CHAR, IDB_COMPOSE_TOOL_SPECIAL, {55, 390}},
        {CSmsChatDlg::IDC_EMOTICON, IDB_COMPOSE_TOOL_EMOTICON, {75, 390}},
        {CSmsChatDlg::IDC_MYLMSMSG, IDB_COMPOSE_TOOL_MYMSG, {95, 390}},
    };
    for (const Case &c : cases) {
        auto *button = dynamic_cast<CHoverButton *>(m_chat->FindWindow(c.id));
        ASSERT_NE(button, nullptr) << c.id;
        const SkinInfo *skin = FindSkin(c.bitmap);
        ASSERT_NE(skin, nullptr) << c.bitmap;
        EXPECT_EQ(button->GetBitmapName(), skin->name) << c.id;
        EXPECT_EQ(button->GetRect(), wxRect(c.at, wxSize(skin->cellWidth, skin->cellHeight))) << c.id;
        EXPECT_TRUE(button->IsShownOnScreen()) << c.id;
    }
    auto *close = dynamic_cast<CHoverButton *>(m_chat->FindWindow(CSmsChatDlg::IDC_CLOSE));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetBitmapName(), kTitleCloseSkin);
    EXPECT_EQ(close->GetRect(), wxRect(394, 9, 16, 16));
    EXPECT_TRUE(SaveWindowScreenshot(m_chat->GetScreenRect(), TestOutputFolder() + "/chat_buttons.png"));
}

// The window's face is picture 769, and each filled attachment slot lies on
// the one-row picture 604.
TEST_F(ChatWindowTest, TheFaceAndTheAttachmentSlotsShowTheirPictures)
{
    Store(Message(32, 2, "바탕 확인"));
    Open(0);
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i) {
        files.push_back((m_data.Path() / ("p" + std::to_string(i) + ".png")).string());
        ASSERT_TRUE(wxImage(20, 20).SaveFile(wxString::FromUTF8(files.back()), wxBITMAP_TYPE_PNG));
    }
    m_chat->AttachDroppedFiles(files);
    ASSERT_EQ(m_chat->Strip().Count(), 3);

    const wxImage face = LoadSkinBitmap(IDB_CHAT_BACKGROUND).ConvertToImage();
    ASSERT_TRUE(face.IsOk());
    ASSERT_EQ(face.GetSize(), wxSize(420, 555));
    // The title band between the title and the X, and the foot beside the
    // send button.
    const wxRect bareFace[] = {{216, 0, 176, 40}, {0, 500, 165, 55}, {253, 500, 167, 55}};
    ExpectScreenShowsPicture(m_chat->ClientToScreen(wxPoint(0, 0)), face, bareFace);

    const wxImage ground = LoadSkinBitmap(IDB_ATTACH_ROWS_1).ConvertToImage();
    ASSERT_TRUE(ground.IsOk());
    ASSERT_EQ(ground.GetSize(), wxSize(120, 17));
    const int slotX[] = {15, 140, 265};
    for (int i = 0; i < 3; ++i) {
        wxWindow *slot = m_chat->FindWindow(CSmsChatDlg::IDC_ATTACH_SLOT1 + i);
        ASSERT_NE(slot, nullptr) << i;
        EXPECT_EQ(slot->GetRect(), wxRect(slotX[i], 416, 120, 17)) << i;
        // Around the file name and the remove mark.
        const wxRect bareSlot[] = {{0, 0, 120, 2}, {0, 16, 120, 1}, {0, 0, 2, 17}, {119, 0, 1, 17}};
        ExpectScreenShowsPicture(slot->GetScreenPosition(), ground, bareSlot);
    }
    PumpFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(SaveWindowScreenshot(m_chat->GetScreenRect(), TestOutputFolder() + "/chat_face_and_slots.png"));
}

// A search shows the matching messages and stops the live rows until the
// refresh; a press on the empty box (or its cue) searches nothing and keeps
// the conversation live.
TEST_F(ChatWindowTest, OnlyASearchWithWordsStopsTheLiveRows)
{
    Store(Message(11, 2, "사과 주문"));
    Store(Message(12, 1, "배 주문"));
    Store(Message(13, 2, "사과 한 상자"));
    Open(0);
    ASSERT_EQ(Rows(), 3);
    auto *box = dynamic_cast<wxTextCtrl *>(m_chat->FindWindow(CSmsChatDlg::IDC_SEARCH_TEXT));
    ASSERT_NE(box, nullptr);
    Press(CSmsChatDlg::IDC_SEARCH); // the cue shows
    EXPECT_EQ(m_chat->m_bSearchMode, 0);
    // The cue goes when the box gets the focus.
    wxFocusEvent focus(wxEVT_SET_FOCUS, box->GetId());
    focus.SetEventObject(box);
    box->ProcessWindowEvent(focus);
    EXPECT_EQ(box->GetValue(), "");
    box->ChangeValue("   ");
    Press(CSmsChatDlg::IDC_SEARCH);
    EXPECT_EQ(m_chat->m_bSearchMode, 0);
    EXPECT_EQ(Rows(), 3);
    EXPECT_TRUE(m_host.boxes.empty());

    box->ChangeValue(wxString::FromUTF8("사과"));
    Press(CSmsChatDlg::IDC_SEARCH);
    EXPECT_EQ(m_chat->m_bSearchMode, 1);
    ASSERT_TRUE(PumpUntil([&] { return Rows() == 2; }, kWebWait));
    EXPECT_EQ(RowText(12, ".txt"), "missing");

    box->ChangeValue(wxString::FromUTF8("수박"));
    Press(CSmsChatDlg::IDC_SEARCH);
    ASSERT_FALSE(m_host.boxes.empty());
    EXPECT_EQ(m_host.boxes.back(), "검색 결과가 없습니다.");

    Press(CSmsChatDlg::IDC_REFRESH);
    EXPECT_EQ(m_chat->m_bSearchMode, 0);
    EXPECT_TRUE(PumpUntil([&] { return Rows() == 3; }, kWebWait));
}

// The recent-search drop-down as the user meets it: a search, a click into
// the emptied box, and the list under it shows each word in its 19-pixel row
// with the mark beside it, the last one too; 끄기 leaves the switch row
// alone, and its 켜기 turns remembering on again; a mark removes its word
// and a word searches again. Every row is reached by a real click at its
// place: row n, the word column's 290 pixels and the mark's 40 beside them.
TEST_F(ChatWindowTest, TheRecentSearchWordsShowEveryRowAndTakeClicks)
{
    Store(Message(41, 2, "apple order"));
    Store(Message(42, 1, "pear order"));
    Open(0);
    m_chat->Raise();
    auto *box = dynamic_cast<wxTextCtrl *>(m_chat->FindWindow(CSmsChatDlg::IDC_SEARCH_TEXT));
    auto *dropDown = FindChild<CSmsChatSearchListDlg>(m_chat);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(dropDown, nullptr);
    // The refresh empties the box (its cue shows); a click into it opens
    // the drop-down.
    const auto openDropDown = [&] {
        Press(CSmsChatDlg::IDC_REFRESH);
        ClickOnScreen(CentreOf(*box));
        ASSERT_TRUE(PumpUntil([&] { return dropDown->IsShownOnScreen(); })) << "no drop-down";
        EXPECT_EQ(box->GetValue(), "");
    };
    const auto search = [&](const char *word) {
        wxUIActionSimulator keys;
        keys.Text(word);
        ASSERT_TRUE(PumpUntil([&] { return box->GetValue() == word; })) << box->GetValue();
        // The search button, as the user's hand finds it: armed by the
        // pointer over it, then pressed.
        auto *button = dynamic_cast<CHoverButton *>(m_chat->FindWindow(CSmsChatDlg::IDC_SEARCH));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(MovePointerUntil(CentreOf(*button), [&] { return button->IsHover(); }));
        keys.MouseClick();
        ASSERT_TRUE(PumpUntil([&] {
            const auto &words = dropDown->Keywords().Words();
            return !words.empty() && words.front() == word && !dropDown->IsShown();
        })) << word;
        EXPECT_EQ(m_chat->m_bSearchMode, 1);
    };
    const auto cell = [&](int row, int column) {
        return dropDown->GetScreenPosition() + wxPoint(column == 0 ? 150 : 290 + 20, row * 19 + 9);
    };
    const auto screenshot = [&](const std::string &name) {
        PumpFor(std::chrono::milliseconds(300));
        SaveWindowScreenshot(m_chat->GetScreenRect().Union(dropDown->GetScreenRect()),
                             TestOutputFolder() + "/" + name);
    };

    openDropDown();
    ASSERT_FALSE(HasFatalFailure());
    search("apple");
    openDropDown();
    EXPECT_EQ(dropDown->GetSize(), wxSize(333, 38));
    search("pear");
    openDropDown();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(dropDown->GetSize(), wxSize(333, 57));
    screenshot("chat_recent_words_on.png");
    // The last word shows in its row.
    EXPECT_GT(DarkPixels(wxRect(dropDown->GetScreenPosition() + wxPoint(2, 2 * 19 + 2), wxSize(100, 15))), 0);

    // 끄기: the switch row alone, offering 켜기, which is clicked in turn.
    ClickOnScreen(cell(0, 1));
    ASSERT_TRUE(PumpUntil([&] { return !dropDown->Keywords().SaveStat() && dropDown->IsShownOnScreen(); }))
        << "끄기 took no click";
    EXPECT_TRUE(PumpUntil([&] { return dropDown->GetSize() == wxSize(333, 20); })) << dropDown->GetSize().y;
    screenshot("chat_recent_words_off.png");
    ClickOnScreen(cell(0, 1));
    ASSERT_TRUE(PumpUntil([&] { return dropDown->Keywords().SaveStat() && dropDown->IsShownOnScreen(); }))
        << "켜기 took no click";
    EXPECT_TRUE(PumpUntil([&] { return dropDown->GetSize() == wxSize(333, 57); })) << dropDown->GetSize().y;

    // The last row's mark removes its word; the drop-down stays, a row
    // shorter.
    ClickOnScreen(cell(2, 1));
    EXPECT_TRUE(PumpUntil([&] { return dropDown->Keywords().Words() == std::vector<std::string>{"pear"}; }));
    EXPECT_TRUE(PumpUntil([&] { return dropDown->IsShownOnScreen() && dropDown->GetSize() == wxSize(333, 38); }));

    // A word searches again.
    ClickOnScreen(cell(1, 0));
    EXPECT_TRUE(PumpUntil([&] { return box->GetValue() == "pear" && !dropDown->IsShown(); })) << box->GetValue();
    EXPECT_EQ(m_chat->m_bSearchMode, 1);
    EXPECT_TRUE(PumpUntil([&] { return Rows() == 1; }, kWebWait));
}

// The one window serves the next conversation: the rows are the new
// peer's only, and what the user was writing stays.
TEST_F(ChatWindowTest, TheWindowIsReusedForTheNextConversation)
{
    Store(Message(21, 2, "첫 상대"));
    Open(0);
    m_chat->SetSmsMsg("쓰던 답장");
    m_chat->ResetForReuse();
    EXPECT_FALSE(m_chat->IsShown());
    EXPECT_EQ(m_chat->m_pHtmlView, nullptr);
    EXPECT_TRUE(m_chat->m_strPeerPhone.empty());

    CSmsLogTbData other = Message(22, 2, "둘째 상대");
    other.m_strCallerPhone = other.m_strReplyPhone = "01055556666";
    Store(other);
    m_chat->m_strPeerPhone = "010-5555-6666";
    m_chat->SetChatTitle();
    m_db.SmsLog_GetList_ByPeerPhone("", "01055556666", "", *m_chat->m_pSmsLogList);
    m_chat->SetChat(0);
    ASSERT_TRUE(PumpUntil([&] { return m_chat->IsShown() && Rows() > 0; }, kWebWait));
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(RowText(22, ".txt"), "둘째 상대");
    EXPECT_EQ(m_chat->EditorText(), "쓰던 답장");
}

} // namespace

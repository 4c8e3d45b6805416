// The conversation window of the main window against the simulator: a
// received message opens it, a reply goes out and its delivery result
// turns the row from waiting to delivered, and a message that arrives
// meanwhile shows live.
#include "CMainAreaDlg.h"
#include "CQListDlg.h"
#include "CQListPageDlg.h"
#include "CSmsChatDlg.h"
#include "CSmsLogMngDlg.h"
#include "CSmsLogViewDlg.h"
#include "MainAreaTabs.h"
#include "MainSmsLogPage.h"
#include "CSmsChatHtmlView.h"
#include "CWebWindow.h"
#include "main_window_fixture.h"
#include "message_box_answerer.h"
#include "sms_log_row.h"
#include "list_row_layout.h"
#include "web_compositing.h"

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>

namespace {

using namespace main_window_test;

const bool kCompositingOff = [] { return ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0) == 0; }();
constexpr char kPeer[] = "01055443322";
constexpr char kLine[] = "07045671001";

// The shown top-level windows other than `w` that overlap it, by class
// and place: what may stand over it on a display without a window manager.
std::string ShownWindowsOver(const wxWindow &w)
{
    std::string out;
    for (const wxWindow *top : wxTopLevelWindows)
        if (top != &w && top->IsShown() && top->GetScreenRect().Intersects(w.GetScreenRect())) {
            const wxRect r = top->GetScreenRect();
            out += wxString(top->GetClassInfo()->GetClassName()).utf8_string() + " " + std::to_string(r.x) + "," +
                   std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height) + "; ";
        }
    return out.empty() ? "nothing" : out;
}

class ChatSimTest : public MainWindowAutoLoginTest {
protected:
    std::string Receive(const std::string &text)
    {
        Json::Value body(Json::objectValue);
        body["user"] = hvsim::kDemoUser;
        body["from"] = kPeer;
        body["to"] = kLine;
        body["text"] = text;
        const auto answer = m_admin.Admin("message", body);
        EXPECT_EQ(answer.status, 200) << answer.body;
        return answer.body["id"].asString();
    }
    std::string Eval(CSmsChatDlg &chat, const std::string &script)
    {
        std::string out;
        if (!chat.m_pHtmlView || !chat.m_pHtmlView->Web().RunPageScript(script, &out))
            return "-";
        return out;
    }
    int Rows(CSmsChatDlg &chat)
    {
        return std::atoi(Eval(chat, "String(document.querySelectorAll('.sms_item').length)").c_str());
    }
    // A received message opened in its conversation window, shown with its row.
    CSmsChatDlg *OpenConversationOfNewMessage(const std::string &text)
    {
        const std::string id = Receive(text);
        if (id.empty())
            return nullptr;
        const int64_t llNo = std::stoll(id);
        CSmsLogTbData stored;
        if (!PumpUntil([&] { return m_dlg->GetDB().SmsLog_Get(llNo, stored) == 0 && stored.m_llSmsLogNo == llNo; },
                       30s))
            return nullptr;
        m_dlg->OpenSmsChatOfMessage(llNo);
        CSmsChatDlg *chat = m_dlg->SmsChatWindow();
        if (!chat || !PumpUntil([&] { return chat->IsShown() && Rows(*chat) == 1; }, 60s))
            return nullptr;
        return chat;
    }
    // The message box: the last text box of the window.
    static wxTextCtrl *MessageEditor(CSmsChatDlg &chat)
    {
        wxTextCtrl *editor = nullptr;
        for (wxWindow *child : chat.GetChildren())
            if (auto *text = dynamic_cast<wxTextCtrl *>(child))
                editor = text;
        return editor;
    }
    // Once what is queued has run too, the keyboard is in `expected`.
    void ExpectKeyboardInAfterQueuedWork(const wxWindow *expected)
    {
        bool bSettled = false;
        wxTheApp->CallAfter([&] { bSettled = true; });
        ASSERT_TRUE(PumpUntil([&] { return bSettled; }, 30s));
        wxWindow *focus = wxWindow::FindFocus();
        EXPECT_EQ(focus, expected) << "the keyboard went to "
                                   << (focus ? wxString(focus->GetClassInfo()->GetClassName()).utf8_string() : "nothing");
    }
    // The texts of the last row: message and state.
    std::string LastRow(CSmsChatDlg &chat)
    {
        return Eval(chat, "(function(){var r=document.querySelectorAll('.sms_item');if(!r.length)return '';"
                          "var e=r[r.length-1];return e.querySelector('.txt').textContent+'|'+"
                          "e.querySelector('.result').textContent;})()");
    }
};

TEST_F(ChatSimTest, AReplyIsDeliveredAndANewMessageShowsLive)
{
    ASSERT_TRUE(kCompositingOff);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
    const std::string first = Receive("예약 문의드립니다");
    ASSERT_FALSE(first.empty());
    CSmsLogTbData stored;
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->GetDB().SmsLog_Get(std::stoll(first), stored) == 0 &&
                                       stored.m_llSmsLogNo == std::stoll(first); }, 30s));

    m_dlg->OpenSmsChatOfMessage(std::stoll(first));
    CSmsChatDlg *chat = m_dlg->SmsChatWindow();
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return chat->IsShown() && Rows(*chat) == 1; }, 60s));
    EXPECT_EQ(chat->m_strPeerPhone, "010-5544-3322");

    // The reply is delivered a moment after it was taken.
    Json::Value delivery(Json::objectValue);
    delivery["user"] = hvsim::kDemoUser;
    delivery["result"] = 200;
    delivery["delayMs"] = 1500;
    ASSERT_EQ(m_admin.Admin("set-delivery", delivery).status, 200);
    chat->SetSmsMsg("네, 내일 오전에 가능합니다");
    {
        MessageBoxAnswerer answer;
        chat->OnBnClicked_btnSmsSend();
        EXPECT_EQ(answer.boxes, std::vector<std::string>{"문자발송 요청을 완료하였습니다."});
    }
    ASSERT_TRUE(PumpUntil([&] { return Rows(*chat) == 2; }, 30s));
    EXPECT_EQ(LastRow(*chat), "네, 내일 오전에 가능합니다|(대기)");
    EXPECT_TRUE(PumpUntil([&] { return LastRow(*chat) == "네, 내일 오전에 가능합니다|(성공)"; }, 30s))
        << LastRow(*chat);

    Receive("감사합니다");
    EXPECT_TRUE(PumpUntil([&] { return Rows(*chat) == 3 && LastRow(*chat).rfind("감사합니다|", 0) == 0; }, 30s))
        << LastRow(*chat);
}

// A received message's row in the message history carries the conversation
// button under its time; a click on it opens that conversation.
TEST_F(ChatSimTest, TheMessageRowsConversationButtonOpensItsConversation)
{
    ASSERT_TRUE(kCompositingOff);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
    const std::string id = Receive("행사 일정 문의");
    ASSERT_FALSE(id.empty());
    const int64_t llNo = std::stoll(id);
    CSmsLogTbData stored;
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->GetDB().SmsLog_Get(llNo, stored) == 0 && stored.m_llSmsLogNo == llNo; },
                          30s));
    const int nIndex = ShowSmsLogRowOf(*m_dlg, llNo);
    ASSERT_GE(nIndex, 0);
    CSmsLogViewDlg &view = FindSmsLogPage()->View();
    CQListPageDlg &list = view.List().Page();
    const wxRect area = list.RowArea(nIndex);
    const ListRowView &row = view.Rows().Row(nIndex);
    RowRect detail;
    for (const RowButton &button : RowButtons(row, LayoutListRow(row, area.width)))
        if (button.hit == RowHit::Detail && button.nBitmap == 608)
            detail = button.rect;
    ASSERT_EQ(detail.w, 66);
    Shot(*m_dlg, "smslog_row_detail_button");
    wxUIActionSimulator sim;
    sim.MouseMove(list.ClientToScreen(area.GetPosition() + wxPoint(detail.x + detail.w / 2, detail.y + detail.h / 2)));
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->SmsChatWindow() != nullptr; }, 30s));
    CSmsChatDlg *chat = m_dlg->SmsChatWindow();
    ASSERT_TRUE(PumpUntil([&] { return chat->IsShown() && Rows(*chat) == 1; }, 60s));
    EXPECT_EQ(chat->m_strPeerPhone, "010-5544-3322");
    EXPECT_EQ(LastRow(*chat).substr(0, std::string("행사 일정 문의").size()), "행사 일정 문의");

    // The window opens for writing: the keyboard lands in the message box,
    // and the recent-search strip, which opens with the search box's focus,
    // stays shut instead of covering the top message.
    wxTextCtrl *editor = MessageEditor(*chat);
    ASSERT_NE(editor, nullptr);
    const auto focusInChat = [&] {
        for (wxWindow *w = wxWindow::FindFocus(); w; w = w->GetParent())
            if (w == chat)
                return true;
        return false;
    };
    ASSERT_TRUE(PumpUntil([&] { return chat->IsActive() && focusInChat(); }, 30s));
    ExpectKeyboardInAfterQueuedWork(editor);
    std::string over;
    const wxRect pageArea = chat->m_pHtmlView->GetScreenRect();
    for (const wxWindow *top : wxTopLevelWindows)
        if (top != chat && top != m_dlg && top->IsShown() && top->GetScreenRect().Intersects(pageArea))
            over += wxString(top->GetClassInfo()->GetClassName()).utf8_string() + "; ";
    EXPECT_EQ(over, "") << "shown over the conversation's page";
    Shot(*chat, "smslog_row_detail_chat");
}

// The address book's search box takes the keyboard a moment after the
// login. A conversation the user opened meanwhile keeps it: the main window
// neither takes the keyboard back nor comes over the conversation.
TEST_F(ChatSimTest, AConversationOpenedSoonAfterTheLoginKeepsTheKeyboard)
{
    ASSERT_TRUE(kCompositingOff);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
    CSmsChatDlg *chat = OpenConversationOfNewMessage("내일 방문 가능한가요");
    ASSERT_NE(chat, nullptr);
    wxTextCtrl *editor = MessageEditor(*chat);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return chat->IsActive() && wxWindow::FindFocus() == editor; }, 30s));

    // The login's delayed focus comes due now, while the user writes.
    CMainAreaDlg *area = m_dlg->MainArea();
    ASSERT_NE(area, nullptr);
    area->StartSearchFocusTimer(1);
    ASSERT_TRUE(PumpUntil([&] { return !area->IsSearchFocusPending(); }, 30s));
    ExpectKeyboardInAfterQueuedWork(editor);
    EXPECT_TRUE(chat->IsActive());
    EXPECT_FALSE(m_dlg->IsActive()) << "the main window took the keyboard from the conversation";
}

// A message that arrives while the user writes in the conversation window
// reloads the message history behind it; the keyboard stays where the user
// types and the main window does not come over the conversation.
TEST_F(ChatSimTest, AMessageArrivingWhileTheUserWritesLeavesTheKeyboardInTheConversation)
{
    ASSERT_TRUE(kCompositingOff);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
    m_dlg->MainArea()->ShowTab(MAINTAB_SMSLOG);
    CSmsLogMngDlg *page = FindSmsLogPage();
    ASSERT_NE(page, nullptr);
    const std::string first = Receive("견적서 받았습니다");
    ASSERT_FALSE(first.empty());
    CSmsLogTbData stored;
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->GetDB().SmsLog_Get(std::stoll(first), stored) == 0 &&
                                       stored.m_llSmsLogNo == std::stoll(first); }, 30s));
    m_dlg->OpenSmsChatOfMessage(std::stoll(first));
    CSmsChatDlg *chat = m_dlg->SmsChatWindow();
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return chat->IsShown() && Rows(*chat) == 1; }, 60s));

    // The user writes a reply: the conversation is the active window.
    wxTextCtrl *editor = MessageEditor(*chat);
    ASSERT_NE(editor, nullptr);
    chat->Raise();
    editor->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return chat->IsActive() && editor->HasFocus(); }, 30s));

    // Another customer writes meanwhile; the history list shows it.
    Json::Value body(Json::objectValue);
    body["user"] = hvsim::kDemoUser;
    body["from"] = "01077778888";
    body["to"] = kLine;
    body["text"] = "배송 문의";
    const auto answer = m_admin.Admin("message", body);
    ASSERT_EQ(answer.status, 200) << answer.body;
    const int64_t llSecond = std::stoll(answer.body["id"].asString());
    CSmsLogViewDlg &view = page->View();
    CQListPageDlg &list = view.List().Page();
    ASSERT_TRUE(PumpUntil([&] {
        for (int i = list.FirstIndex(); i < list.FirstIndex() + list.Count(); ++i)
            if (const CSmsLogTbData *sms = view.Rows().Record(i); sms && sms->m_llSmsLogNo == llSecond)
                return true;
        return false;
    }, 30s));
    // What the reload left for after its handler has run too.
    ExpectKeyboardInAfterQueuedWork(editor);
    EXPECT_TRUE(chat->IsActive());
}

// A message box over the conversation leaves the window whole once it
// closes, however the user closed it: by a click, by Enter or by Escape.
TEST_F(ChatSimTest, TheConversationIsWholeAgainAfterAMessageBoxOverIt)
{
    // The web views draw as the program has them draw (with the engine's
    // compositing on, a strip under the search box stayed grey).
    ASSERT_TRUE(DrawWebViewsWithoutCompositing());
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
    CSmsChatDlg *chat = OpenConversationOfNewMessage("견적서 받았습니다");
    ASSERT_NE(chat, nullptr);

    // The window as it rests, with the pointer away from it; the text
    // boxes are left out (their caret blinks).
    wxUIActionSimulator sim;
    const auto away = [&] {
        const wxRect r = chat->GetScreenRect();
        sim.MouseMove(r.GetRight() + 40, r.GetBottom() + 40);
    };
    std::vector<wxRect> boxes;
    for (wxWindow *child : chat->GetChildren())
        if (dynamic_cast<wxTextCtrl *>(child))
            boxes.push_back(child->GetRect());
    const auto differing = [&](const wxImage &a, const wxImage &b) {
        if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
            return -1;
        int n = 0;
        for (int y = 0; y < a.GetHeight(); ++y)
            for (int x = 0; x < a.GetWidth(); ++x) {
                const wxPoint p(x, y);
                if (std::none_of(boxes.begin(), boxes.end(), [&](const wxRect &r) { return r.Contains(p); }))
                    n += ImagePixel(a, x, y) != ImagePixel(b, x, y);
            }
        return n;
    };
    const auto client = [&] { return CaptureScreen(wxRect(chat->ClientToScreen(wxPoint(0, 0)), chat->GetClientSize())); };
    away();
    wxImage before;
    ASSERT_TRUE(PumpUntil([&] {
        const wxImage next = client();
        const bool settled = differing(before, next) == 0;
        before = next;
        return settled;
    }, 30s));

    struct Case {
        const char *name;
        MessageBoxAnswerer::Answer how;
    };
    const Case cases[] = {{"click", MessageBoxAnswerer::Answer::Click},
                          {"enter", MessageBoxAnswerer::Answer::Enter},
                          {"escape", MessageBoxAnswerer::Answer::Escape}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        chat->Raise();
        {
            // Sending nothing: the window says what is missing.
            MessageBoxAnswerer answer(c.how);
            answer.onBox = [&](CMessageBox &box) {
                // The box stands over the conversation.
                EXPECT_TRUE(chat->GetScreenRect().Intersects(box.GetScreenRect()));
            };
            chat->OnBnClicked_btnSmsSend();
            EXPECT_EQ(answer.boxes.size(), 1u);
            EXPECT_EQ(answer.nLost, 0) << "the box did not take the " << c.name;
        }
        // Nothing keeps the stacking on the test display (no window
        // manager keeps the conversation above the main window it belongs
        // to, which the work after the login may still raise on a busy
        // machine): the conversation is looked at in front, as it stood.
        away();
        int nDiffer = -1;
        wxImage after;
        const bool whole = PumpUntil([&] {
            chat->Raise();
            SyncWithDisplay();
            after = client();
            nDiffer = differing(before, after);
            return nDiffer == 0;
        }, 30s);
        EXPECT_TRUE(whole) << nDiffer << " pixels differ from the window before the box; shown over it: "
                           << ShownWindowsOver(*chat);
        if (after.IsOk())
            after.SaveFile(TestOutputFolder() + "/chat_after_box_" + c.name + ".png", wxBITMAP_TYPE_PNG);
    }
}

} // namespace

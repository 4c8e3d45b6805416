// Enter and Escape in every window of its own that the program opens over the
// main window, pressed through the display server as the user presses them,
// after a click inside the window: each key does what that window is made to
// do with it (mostly nothing), never ends the program and never reaches a
// window under it.
#include "AddressbookImportRoad.h"
#include "CAIScriptDlg.h"
#include "CAddressBlockDlg.h"
#include "CAddressInputDlg.h"
#include "CAddressbookBackupDlg.h"
#include "CAddressbookExportDlg.h"
#include "CAddressbookMngDlg.h"
#include "CAddressbookTree.h"
#include "CCallLogMngDlg.h"
#include "CCallClassSettingDlg.h"
#include "CCallMemoInputDlg.h"
#include "CCallSettingDlg.h"
#include "CCallExtendDlg.h"
#include "CCallForceEndDlg.h"
#include "CCallLogViewDlg.h"
#include "CCtcAnnounceDlg.h"
#include "CCtcAnnounceThankyouDlg.h"
#include "CDateDeleteDlg.h"
#include "CDataImportDlg.h"
#include "CDataListCtrl.h"
#include "CDeviceAreaDlg.h"
#include "CEmoticonDlg.h"
#include "CImportGridModel.h"
#include "CMainSmsDeviceHost.h"
#include "CMainAreaDlg.h"
#include "CMessageBox.h"
#include "CMyLmsMsgDlg.h"
#include "CPostalSearchWebFrameDlg.h"
#include "CProgramUserOptDlg.h"
#include "CProgramUserOptUserCustom.h"
#include "CProgramUserOptUserCustomMent.h"
#include "CProgramUserOptUserCustomMentIcon.h"
#include "CProgressDlg.h"
#include "CProgramUserHelpDlg.h"
#include "CRecordDownloadDlg.h"
#include "CRecordListDlg.h"
#include "CRecordSearchDlg.h"
#include "CRecordSyncSelfDlg.h"
#include "CSmsChatDlg.h"
#include "CSmsDeviceDlg.h"
#include "CSmsLogMngDlg.h"
#include "CSmsLogViewDlg.h"
#include "CSmsPreviewDlg.h"
#include "CSmsReserveTimeDlg.h"
#include "CSmsSymbolsDlg.h"
#include "CTellaneMyInfoDlg.h"
#include "CTodoMemoInputDlg.h"
#include "CWebPopupDlg.h"
#include "CWriteFaultNoticeDlg.h"
#include "CallSettingsWindows.h"
#include "ClientNotice.h"
#include "MainCallLogPage.h"
#include "MainHistoryHost.h"
#include "MainMemoPages.h"
#include "MainRecordingWindows.h"
#include "MainSmsLogPage.h"
#include "MainWindowIds.h"
#include "ModalWindows.h"
#include "SorrelIds.h"
#include "cid_popup_fixture.h"
#include "db_write_fault.h"
#include "module_folder.h"
#include "recipient_rows.h"
#include "recording_service_source.h"
#include "web_text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include <wx/treectrl.h>

namespace {

using namespace cid_popup_test;
using Clock = std::chrono::steady_clock;

// Counts the presses of a key that reach the program's windows.
class CKeyWatch final : public wxEventFilter {
public:
    explicit CKeyWatch(int nKey) : m_nKey(nKey) { wxEvtHandler::AddFilter(this); }
    ~CKeyWatch() override { wxEvtHandler::RemoveFilter(this); }
    CKeyWatch(const CKeyWatch &) = delete;
    CKeyWatch &operator=(const CKeyWatch &) = delete;

    int FilterEvent(wxEvent &event) override
    {
        if (event.GetEventType() == wxEVT_CHAR_HOOK && static_cast<wxKeyEvent &>(event).GetKeyCode() == m_nKey)
            ++m_nCount;
        return Event_Skip;
    }
    int Count() const { return m_nCount; }

private:
    int m_nKey;
    int m_nCount = 0;
};

// The keys of other windows that reach a window's own handling: a window of
// its own over it hands them up to it when it does not stop them.
class CForeignKeys final {
public:
    explicit CForeignKeys(wxWindow &window) : m_window(&window)
    {
        window.Bind(wxEVT_CHAR_HOOK, &CForeignKeys::OnKey, this);
    }
    ~CForeignKeys()
    {
        if (m_window)
            m_window->Unbind(wxEVT_CHAR_HOOK, &CForeignKeys::OnKey, this);
    }
    CForeignKeys(const CForeignKeys &) = delete;
    CForeignKeys &operator=(const CForeignKeys &) = delete;

    int Count() const { return m_nCount; }

private:
    void OnKey(wxKeyEvent &event)
    {
        auto *from = wxDynamicCast(event.GetEventObject(), wxWindow);
        if (from && wxGetTopLevelParent(from) != m_window.get())
            ++m_nCount;
        event.Skip();
    }

    wxWeakRef<wxWindow> m_window;
    int m_nCount = 0;
};

// What a script gives in a window's page. A page's answer can be handed to
// another script of the same moment: each answer carries its script's tag.
std::string PageEval(CWebWindow &web, const std::string &script)
{
    static int nEvals = 0;
    const std::string tag = std::to_string(++nEvals) + ":";
    std::string out;
    for (int nAttempt = 0; nAttempt < 5; ++nAttempt) {
        out.clear();
        web.RunPageScript("'" + tag + "' + eval(" + JsStringLiteral(script) + ")", &out);
        if (out.rfind(tag, 0) == 0)
            return out.substr(tag.size());
    }
    return "no answer: " + out;
}

// A point of a web window's page where a click lands on nothing that acts:
// the page takes the keyboard and nothing else happens.
wxPoint QuietPointOf(CWebWindow &web)
{
    // Once the page has the view's size.
    const wxSize size = web.View()->GetClientSize();
    const std::string expected = std::to_string(size.x) + " " + std::to_string(size.y);
    std::string xy;
    EXPECT_TRUE(PumpUntil([&] { return (xy = PageEval(web, "window.innerWidth+' '+window.innerHeight")) == expected; },
                          std::chrono::seconds(30)))
        << xy << " for " << expected;
    xy = PageEval(web, "(function(){var w=window.innerWidth,h=window.innerHeight;"
                      "function quiet(e){for(;e;e=e.parentElement){var t=e.tagName;"
                      "if(/^(A|BUTTON|INPUT|SELECT|TEXTAREA|LABEL|AUDIO|VIDEO)$/.test(t)||e.onclick||"
                      "e.getAttribute('onclick'))return false;}return true;}"
                      "for(var y=h/2;y<h-4;y+=7)for(var x=w/2;x<w-4;x+=11){var e=document.elementFromPoint(x,y);"
                      "if(e&&quiet(e))return Math.round(x)+' '+Math.round(y);}"
                      "return Math.round(w/2)+' '+Math.round(h-5);})()");
    int x = 0, y = 0;
    EXPECT_EQ(std::sscanf(xy.c_str(), "%d %d", &x, &y), 2) << xy;
    return web.View()->ClientToScreen(wxPoint(x, y));
}

wxPoint CentreOf(wxWindow &window)
{
    const wxRect r = window.GetScreenRect();
    return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
}

// The first text box of a window that shows on the screen.
wxTextCtrl *FirstShownTextBox(wxWindow &window)
{
    for (wxWindow *child : window.GetChildren()) {
        if (auto *box = wxDynamicCast(child, wxTextCtrl); box && box->IsShownOnScreen())
            return box;
        if (wxTextCtrl *inner = FirstShownTextBox(*child))
            return inner;
    }
    return nullptr;
}

// The page of a web window of the program.
template <class Window>
CWebWindow &WebOf(wxWindow &window)
{
    return static_cast<Window &>(window).Web();
}

// The button a box ends with when the user takes its default: Yes, or OK
// where it asks nothing.
int DefaultAnswerOf(wxDialog &box)
{
    return box.FindWindow(wxID_YES) ? wxID_YES : wxID_OK;
}

// A button of a window pressed once the current event is done: a window the
// press runs modally runs from the loop, not from inside the caller.
void PressLater(wxWindow &window, int id)
{
    wxWindow *button = window.FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    auto *click = new wxCommandEvent(wxEVT_BUTTON, id);
    click->SetEventObject(button);
    button->GetEventHandler()->QueueEvent(click);
}

// A button of a window pressed now, as its click hands it on.
void PressNow(wxWindow &window, int id)
{
    wxWindow *button = window.FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

// Takes the address book's import wizard from its start to the window a row
// tries: each box is answered with its default button, each step goes on
// once its first notice has been answered, as the user goes.
class CWizardWalk final {
public:
    enum class To { Step1, Step2, Step3, Step4, GroupChoice };
    explicit CWizardWalk(To to) : m_to(to) {}

    wxDialog *Reach(wxDialog &modal)
    {
        if (dynamic_cast<CMessageBox *>(&modal)) {
            m_seen.push_back(static_cast<CMessageBox &>(modal).GetMessage().utf8_string());
            modal.EndModal(DefaultAnswerOf(modal));
            return nullptr;
        }
        const std::string title = modal.GetTitle().utf8_string();
        // The duplicate step holds a control of the group tree's number.
        if (modal.FindWindow(SorrelIds::kGroupTree) && title != "주소록 가져오기 - 이미 등록된 주소록 검사")
            return m_to == To::GroupChoice ? &modal : nullptr;
        if (title == "주소록 가져오기 - 가져오기할 주소록 리스트 선택") {
            if (!Seen("데이터 불러오기를 완료 했습니다."))
                return nullptr;
            if (m_to == To::Step1)
                return &modal;
            PressOnce(modal, SorrelIds::kStep1Next);
        } else if (title == "주소록 가져오기 - 주소록 그룹 선택") {
            if (!Seen("그룹 지정이나 변경이 필요한"))
                return nullptr;
            if (m_to == To::Step2)
                return &modal;
            auto *list = dynamic_cast<CDataListCtrl *>(modal.FindWindow(SorrelIds::kList));
            if (!list)
                return nullptr;
            PressOnce(modal, SorrelIds::kStep2SelectAll);
            if (list->GetItemCount() > 0 && list->IsRowChecked(list->GetItemCount() - 1))
                PressOnce(modal, m_to == To::GroupChoice ? SorrelIds::kStep2SetGroup : SorrelIds::kStep2Next);
        } else if (title == "주소록 가져오기 - 이미 등록된 주소록 검사") {
            return m_to == To::Step3 && Seen("기존 주소록에 이미 등록된") ? &modal : nullptr;
        } else if (title == "주소록 가져오기 - 최종 결과 확인") {
            return m_to == To::Step4 ? &modal : nullptr;
        }
        return nullptr;
    }

private:
    bool Seen(const std::string &part) const
    {
        return std::any_of(m_seen.begin(), m_seen.end(),
                           [&](const std::string &text) { return text.find(part) != std::string::npos; });
    }
    void PressOnce(wxDialog &window, int id)
    {
        const std::string key = window.GetTitle().utf8_string() + "/" + std::to_string(id);
        if (m_pressed.insert(key).second)
            PressLater(window, id);
    }

    const To m_to;
    std::vector<std::string> m_seen;
    std::set<std::string> m_pressed;
};

const char *KeyName(int nKey)
{
    return nKey == WXK_ESCAPE ? "Escape" : "Enter";
}

class OwnWindowKeysTest : public CidPopupSettledTest {
protected:
    // The key and a Shift after it, through the display server to the window
    // under the pointer.
    static void SendKey(int nKey)
    {
        wxUIActionSimulator sim;
        sim.Char(nKey);
        sim.KeyDown(WXK_SHIFT);
        sim.KeyUp(WXK_SHIFT);
    }

    // The key, through the display server to the window under the pointer;
    // back once the program has handled it or has ended. A press of Shift
    // follows it: once that has come through to the program (or to the page
    // the window shows, which may keep its keys, and which answers a script
    // only after the keys before it), the key has been handled. A window
    // that the key closed takes the Shift with it.
    void Press(int nKey, CWebWindow *page, const wxWeakRef<wxWindow> &window)
    {
        CKeyWatch after(WXK_SHIFT);
        const char *seen = "String(!!window.hvKeys && window.hvKeys.indexOf('Shift') >= 0)";
        if (page)
            PageEval(*page, "if(!window.hvKeys)window.addEventListener('keydown',function(e){"
                            "window.hvKeys.push(e.key);},true);window.hvKeys=[];'ok'");
        SendKey(nKey);
        ASSERT_TRUE(PumpUntil([&] {
            return !m_dlg || m_dlg->IsBeingDeleted() || after.Count() > 0 || !window || !window->IsShown() ||
                   (page && PageEval(*page, seen) == "true");
        }, 60s)) << "the key never came through";
    }

    // A recorded call of the peer, as the program stores it once its
    // recording has come.
    CCallLogTbData RecordedCall(bool bAiMemo)
    {
        const int64_t llCallLogNo = std::stoll(EndedRecordedCall(bAiMemo));
        CCallLogTbData call;
        EXPECT_TRUE(PumpUntil([&] {
            return m_dlg->GetDB().CallLog_Get(llCallLogNo, call) == 0 && call.m_bIsRecordFile;
        }, 30s));
        return call;
    }

    struct Row {
        std::string name;
        // The window, shown and ready for the user; null when it did not come.
        std::function<wxWindow *()> open;
        // The page it shows, which has the keys first (none when not given).
        std::function<CWebWindow &(wxWindow &)> page;
        // Where the user clicks inside it before the key (not given: on a
        // spot of its page where nothing acts).
        std::function<wxPoint(wxWindow &)> clickAt;
        bool bEscapeCloses = false;
        bool bEnterCloses = false;
        // A window that closes by itself after a while (0: never).
        std::chrono::seconds autoClose{0};
        // What else the key leaves (the window when it still exists).
        std::function<void(wxWindow *, int nKey)> check;
        // Puts the window away for the next opening.
        std::function<void(wxWindow &)> close;
        // open runs a modal window and returns once it has ended: the keys
        // are pressed while it runs (the window is the modal one then).
        bool bModal = false;
        // For a modal road that runs window after window: given the
        // innermost running one, the window to try, or null after taking
        // the road a step further (not given: the first that runs).
        std::function<wxDialog *(wxDialog &)> reach;
    };

    void Run(const std::vector<Row> &rows)
    {
        // Bound after the main window's own handling: sees a key first.
        const CForeignKeys reachingMain(*m_dlg);
        int nRow = 0;
        for (const Row &row : rows) {
            ++nRow;
            for (const int nKey : {WXK_ESCAPE, WXK_RETURN}) {
                SCOPED_TRACE(row.name + ", " + KeyName(nKey));
                if (row.bModal) {
                    ASSERT_NO_FATAL_FAILURE(TryModal(row, nRow, nKey, reachingMain));
                    continue;
                }
                wxWindow *opened = row.open();
                ASSERT_NE(opened, nullptr) << "the window did not come";
                ASSERT_NO_FATAL_FAILURE(Try(row, nRow, nKey, *opened, reachingMain));
            }
        }
    }

private:
    // The click inside the shown window, the key, and what the key left.
    void Try(const Row &row, int nRow, int nKey, wxWindow &opened, const CForeignKeys &reachingMain)
    {
        const wxWeakRef<wxWindow> window(&opened);
        const Clock::time_point shownAt = Clock::now();
        CWebWindow *page = row.page ? &row.page(opened) : nullptr;
        ASSERT_NO_FATAL_FAILURE(ClickInside(row, opened, page));
        ASSERT_NO_FATAL_FAILURE(Press(nKey, page, window));
        Judge(row, nRow, nKey, window, shownAt, reachingMain);
    }

    void ClickInside(const Row &row, wxWindow &opened, CWebWindow *page)
    {
        const wxPoint at = row.clickAt ? row.clickAt(opened) : QuietPointOf(*page);
        // A window just placed knows its place once the display has told it.
        PumpUntil([&] { return opened.GetScreenRect().Contains(at); }, 10s);
        ASSERT_TRUE(opened.GetScreenRect().Contains(at)) << at.x << "," << at.y;
        ClickAt(at);
    }

    // What the key left: the program, the main window, the window itself.
    void Judge(const Row &row, int nRow, int nKey, const wxWeakRef<wxWindow> &window, Clock::time_point shownAt,
               const CForeignKeys &reachingMain)
    {
        ASSERT_TRUE(m_dlg && !m_dlg->IsBeingDeleted()) << "the key ended the program";
        ASSERT_EQ(reachingMain.Count(), 0) << "keys of the window reached the main window";
        ASSERT_EQ(RunMark(), "START");
        EXPECT_TRUE(m_dlg->IsShown());
        const bool bCloses = nKey == WXK_ESCAPE ? row.bEscapeCloses : row.bEnterCloses;
        const bool bShown = window && window->IsShown();
        const bool bTimeUp = row.autoClose.count() > 0 && Clock::now() - shownAt >= row.autoClose;
        if (bCloses || !bTimeUp)
            EXPECT_EQ(bShown, !bCloses);
        if (row.check)
            row.check(window.get(), nKey);
        // How it stands after the key.
        if (window && window->IsShown())
            Shot(*window, "own_window_keys_" + std::to_string(nRow) + "_after_" + KeyName(nKey));
        if (window && window->IsShown() && row.close)
            row.close(*window);
    }

    // The same while a modal window runs: clicked into and pressed from
    // inside its loop, judged once the key has come through, then ended as
    // cancelled when the key left it running. The key is handled by the
    // window's own loop, not inside a wait of the test's: a window that the
    // key ends stops its loop, which only the loop that runs can be told.
    void TryModal(const Row &row, int nRow, int nKey, const CForeignKeys &reachingMain)
    {
        wxDialog *const outer = InnermostModalWindow();
        bool bTried = false;
        bool bJudged = false;
        wxWeakRef<wxWindow> running;
        const auto runningDialog = [&] { return static_cast<wxDialog *>(running.get()); };
        Clock::time_point shownAt;
        std::unique_ptr<CKeyWatch> after;
        wxTimer watch;
        wxTimer through;
        // What the road still opens once the key has been judged is ended:
        // a box with its Yes or OK, a window as cancelled.
        wxTimer finish;
        finish.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
            wxDialog *modal = InnermostModalWindow();
            if (modal != nullptr && modal != outer && modal->IsModal())
                modal->EndModal(dynamic_cast<CMessageBox *>(modal) ? DefaultAnswerOf(*modal) : wxID_CANCEL);
        });
        const auto judge = [&] {
            bJudged = true;
            Judge(row, nRow, nKey, running, shownAt, reachingMain);
            if (running && runningDialog()->IsModal())
                runningDialog()->EndModal(wxID_CANCEL);
            finish.Start(50);
        };
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
            wxDialog *modal = InnermostModalWindow();
            if (modal != nullptr && modal != outer && modal->IsShownOnScreen() && row.reach)
                modal = row.reach(*modal);
            if (modal == nullptr || modal == outer || !modal->IsShownOnScreen()) {
                watch.StartOnce(50);
                return;
            }
            bTried = true;
            running = modal;
            shownAt = Clock::now();
            ClickInside(row, *modal, nullptr);
            if (HasFatalFailure()) {
                modal->EndModal(wxID_CANCEL);
                finish.Start(50);
                return;
            }
            after = std::make_unique<CKeyWatch>(WXK_SHIFT);
            SendKey(nKey);
            through.StartOnce(20);
        });
        through.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
            if (after->Count() > 0 || !running || !running->IsShown())
                judge();
            else if (Clock::now() - shownAt > 60s) {
                ADD_FAILURE() << "the key never came through";
                runningDialog()->EndModal(wxID_CANCEL);
                finish.Start(50);
            } else
                through.StartOnce(20);
        });
        watch.StartOnce(50);
        row.open();
        watch.Stop();
        through.Stop();
        finish.Stop();
        ASSERT_TRUE(bTried) << "the window did not come";
        // The key ended the run before its Shift came through.
        if (!bJudged)
            Judge(row, nRow, nKey, running, shownAt, reachingMain);
    }

};

TEST_F(OwnWindowKeysTest, EnterAndEscapeDoWhatEachWindowOverTheMainWindowIsMadeToDo)
{
    ASSERT_NO_FATAL_FAILURE(UsePopupClass(1));
    const CCallLogTbData recorded = RecordedCall(false);
    const CCallLogTbData aiMemo = RecordedCall(true);
    ASSERT_FALSE(HasFailure());
    const std::string authority = "127.0.0.1:" + std::to_string(m_server.Port());
    const auto hide = [](wxWindow &window) { window.Hide(); };

    // The windows of a click-to-call: hidden and kept for the next call.
    const auto announce = [this](int nCidType) -> wxWindow * {
        UsePopupClass(nCidType);
        if (m_dlg->GetService().ClickToCall().CallStart(kOwnLine, kPeer) != 0)
            return nullptr;
        wxWindow *shown = nullptr;
        PumpUntil([&] {
            if (nCidType == 1)
                shown = ShownWindow<CCtcAnnounceDlg>();
            else
                shown = ShownWindow<CCtcAnnounceThankyouDlg>();
            return shown && shown->IsShownOnScreen();
        }, kWebWait);
        return shown;
    };
    // The entry window of the address book, opened as its menu's 추가 does.
    const auto entryWindow = [this]() -> CAddressInputDlg * {
        if (CAddressInputDlg *shown = ShownWindow<CAddressInputDlg>())
            return shown;
        CAddressbookTree &tree = m_dlg->AddressbookPage()->Tree();
        tree.OpenAddressInputDlg_Add(tree.Model().Root(1), 1, 0, "", "", "", "");
        CAddressInputDlg *entry = nullptr;
        PumpUntil([&] { return (entry = ShownWindow<CAddressInputDlg>()) != nullptr; });
        return entry;
    };
    // The transcript window of the AI memo, once its page shows.
    const auto transcript = [this, aiMemo]() -> wxWindow * {
        CMainHistoryHost(*m_dlg).ShowAIScript(aiMemo.m_llCallLogNo, 0, 1);
        CAIScriptDlg *script = nullptr;
        PumpUntil([&] {
            script = ShownWindow<CAIScriptDlg>();
            return script && script->IsShownOnScreen() && script->Web().IsPageLoaded();
        }, kWebWait);
        return script;
    };
    // The keys of the search that reach the entry window under it.
    std::unique_ptr<CForeignKeys> reachingEntry;
    const auto transcriptClose = [](wxWindow &window) {
        wxWindow *close = window.FindWindow(1123);
        wxCommandEvent click(wxEVT_BUTTON, 1123);
        click.SetEventObject(close);
        close->ProcessWindowEvent(click);
    };

    std::vector<Row> rows = {
        {"help (도움말)",
         [this]() -> wxWindow * {
             ClickOn(*m_dlg->FindWindow(IDC_BTN_HELP));
             CProgramUserHelpDlg *help = nullptr;
             PumpUntil([&] {
                 help = ShownWindow<CProgramUserHelpDlg>();
                 return help && help->IsShownOnScreen() && help->Web().IsPageLoaded();
             }, kWebWait);
             return help;
         },
         WebOf<CProgramUserHelpDlg>, {}, false, false, {}, {}, hide},
        {"notice (공지사항)",
         [this, authority]() -> wxWindow * {
             CClientNotiPopup notice;
             notice.m_strNotiId = "N1";
             notice.m_strSeq = "1";
             notice.m_strUrl = "http://" + authority + "/notice/N1.htm";
             notice.m_nWidth = 400;
             notice.m_nHeight = 300;
             m_dlg->Popup_ClientNoti({notice});
             CWebPopupDlg *dlg = nullptr;
             PumpUntil([&] {
                 dlg = ShownWindow<CWebPopupDlg>();
                 return dlg && dlg->IsLoaded() && dlg->GetSize() == wxSize(400, 300);
             }, kWebWait);
             return dlg;
         },
         WebOf<CWebPopupDlg>, {}, false, false, {}, {}, hide},
        {"transcript (레코딩 스크립트), its page", transcript, WebOf<CAIScriptDlg>, {}, false, false, {}, {},
         transcriptClose},
        {"transcript (레코딩 스크립트), its search box", transcript, WebOf<CAIScriptDlg>,
         [](wxWindow &w) {
             CWebWindow &web = static_cast<CAIScriptDlg &>(w).Web();
             const std::string xy =
                 PageEval(web, "(function(){var r=document.querySelector('input[type=text]').getBoundingClientRect();"
                               "return Math.round(r.left+r.width/2)+' '+Math.round(r.top+r.height/2);})()");
             int x = 0, y = 0;
             EXPECT_EQ(std::sscanf(xy.c_str(), "%d %d", &x, &y), 2) << xy;
             return web.View()->ClientToScreen(wxPoint(x, y));
         },
         false, false, {}, {}, transcriptClose},
        {"recording page (레코딩)",
         [this, recorded]() -> wxWindow * {
             CMainHistoryHost(*m_dlg).PlayRecording(recorded, kPeerName, false);
             CRecordListDlg *list = nullptr;
             PumpUntil([&] {
                 list = m_dlg->RecordingWindows().RecordListWindow();
                 // Once its recording is in the page.
                 return list && list->IsShownOnScreen() && list->Web().IsPageLoaded() && !list->IsBusy() &&
                        list->Web().PendingPageCalls() == 0;
             }, kWebWait);
             return list;
         },
         WebOf<CRecordListDlg>, {}, false, false, {}, {},
         // Gone whole before the next one comes: a page call of one view may
         // not be answered to the other.
         [](wxWindow &w) {
             const wxWeakRef<wxWindow> list(&w);
             static_cast<CRecordListDlg &>(w).Web().CallWhenNoScriptRuns([&w] { w.Destroy(); });
             EXPECT_TRUE(PumpUntil([&] { return !list; }, kWebWait));
         }},
        // Enter and Escape end the search as its close button does.
        {"recording search (레코딩 내역 검색)",
         [this]() -> wxWindow * {
             m_dlg->Popup_RecordSearch();
             wxWindow *search = nullptr;
             PumpUntil([&] {
                 search = m_dlg->RecordingWindows().RecordSearchWindow();
                 return search && search->IsShownOnScreen();
             });
             return search;
         },
         {}, [](wxWindow &w) { return CentreOf(*w.FindWindow(1274)); }, true, true, {}, {}, hide},
        // Escape is the announcement's Cancel; Enter does nothing.
        {"click-to-call announcement (전화걸기)", [&] { return announce(1); },
         {}, [](wxWindow &w) { return CentreOf(w); }, true, false, 8s, {}, hide},
        // Keys do nothing on the page announcement.
        {"click-to-call page announcement", [&] { return announce(2); },
         WebOf<CCtcAnnounceThankyouDlg>, {}, false, false, 10s, {}, hide},
        // While the choice shows, Enter is 확인 and Escape 취소.
        {"manual sync (통화 레코딩 동기화)",
         [this]() -> wxWindow * {
             // The page as the user has it before the click: shown, and
             // what showing it queued (its list's focus) done.
             if (m_dlg->MainArea()->CurrentTab() != MAINTAB_CALLLOG) {
                 m_dlg->MainArea()->ShowTab(MAINTAB_CALLLOG);
                 bool bRan = false;
                 wxTheApp->CallAfter([&bRan] { bRan = true; });
                 if (!PumpUntil([&] { return bRan; }))
                     return nullptr;
             }
             CCallLogViewDlg &view = FindCallLogPage()->View();
             if (!PumpUntil([&] { return view.RecordSyncWindow() == nullptr; }))
                 return nullptr;
             view.OnBnClicked_btnRecordSync();
             CRecordSyncSelfDlg *sync = nullptr;
             PumpUntil([&] { return (sync = view.RecordSyncWindow()) && sync->IsShownOnScreen(); });
             return sync;
         },
         {}, [](wxWindow &w) { return CentreOf(*w.FindWindow(CRecordSyncSelfDlg::ID_RDO_PER_LINE)); }, true, false,
         {},
         [this](wxWindow *w, int nKey) {
             if (nKey != WXK_RETURN)
                 return;
             auto *sync = dynamic_cast<CRecordSyncSelfDlg *>(w);
             ASSERT_NE(sync, nullptr);
             EXPECT_FALSE(sync->IsChoiceMode()) << "Enter did not choose 회선별";
             const int nLines = sync->LineCount();
             EXPECT_GT(nLines, 0);
             // With the list: Enter builds no second one, Escape is still 취소.
             const wxWeakRef<wxWindow> window(w);
             ASSERT_NO_FATAL_FAILURE(Press(WXK_RETURN, nullptr, window));
             ASSERT_TRUE(window);
             EXPECT_TRUE(window->IsShown());
             EXPECT_EQ(sync->LineCount(), nLines);
             ASSERT_NO_FATAL_FAILURE(Press(WXK_ESCAPE, nullptr, window));
             EXPECT_TRUE(PumpUntil([&] { return !window; })) << "Escape did not close the list";
         },
         [](wxWindow &w) {
             auto &sync = static_cast<CRecordSyncSelfDlg &>(w);
             wxCommandEvent click(wxEVT_BUTTON, sync.CancelButton().GetId());
             click.SetEventObject(&sync.CancelButton());
             sync.CancelButton().ProcessWindowEvent(click);
         }},
        // The search page of the entry window: the entry stays as it was.
        {"postal search (우편번호 검색)",
         [&]() -> wxWindow * {
             CAddressInputDlg *entry = entryWindow();
             if (!entry)
                 return nullptr;
             entry->OnBnClicked_btnPostalSearch();
             reachingEntry = std::make_unique<CForeignKeys>(*entry);
             CPostalSearchWebFrameDlg *postal = nullptr;
             PumpUntil([&] {
                 postal = ShownWindow<CPostalSearchWebFrameDlg>();
                 return postal && postal->IsShownOnScreen() && postal->Web().IsPageLoaded();
             }, kWebWait);
             return postal;
         },
         WebOf<CPostalSearchWebFrameDlg>, {}, false, false, {},
         [&](wxWindow *, int) {
             EXPECT_NE(ShownWindow<CAddressInputDlg>(), nullptr) << "the entry window went";
             ASSERT_NE(reachingEntry, nullptr);
             EXPECT_EQ(reachingEntry->Count(), 0) << "keys of the search reached the entry window";
             reachingEntry.reset();
         },
         hide},
    };
    Run(rows);
    if (CAddressInputDlg *entry = ShownWindow<CAddressInputDlg>())
        entry->Destroy();
}

// The dialogs over the main window, each clicked into where the user
// would (its title band, a check box, a text box) before the key.
//
// The windows of the program's own that the main window can open and that
// neither table tries, and why:
// - the page popup of a caller (CCidThankyouDlg): its window is the native
//   popup's, tried below, around a page that keeps its keys as the other
//   pages of the first table do; the popup manager's window
//   (CCidManagerDlg) is one pixel and never shown;
// - the login window and its password change (CLoginDlg,
//   CLoginPwdChangeDlg): shown while nobody is logged in, tried by the
//   login window's tests;
// - the mini bar (CMiniModeDlg): it stands in for the main window, which is
//   hidden while it shows;
// - the progress windows (CProgressDlg, and CSmsProgressDlg, the same
//   window for a send): no control of theirs takes the keyboard and they
//   disable every other window, so a key pressed over them reaches no window
//   of the program and does nothing;
// - the migration window (CUserDataMigrationDlg): it shows only while the
//   earlier program's library migrates, which the table's PC does not have;
//   it has no button, and Escape does not end a migration half-way;
// - the launcher's window (CRinglogStartDlg): another process, before the
//   main window;
// - the operator control's notices (CTellaneNoticeDlg) and the program's
//   boxes (CMessageBox): the toolkit's own dialogs and buttons, whose keys
//   the toolkit handles as a dialog's;
// - the tree's own group choice (addressbook_ui::CAddressGroupInputDlg): the
//   same window as the entry window's, tried below.
TEST_F(OwnWindowKeysTest, EnterAndEscapeDoWhatEachDialogOverTheMainWindowIsMadeToDo)
{
    ASSERT_NO_FATAL_FAILURE(UsePopupClass(1));
    const auto hide = [](wxWindow &window) { window.Hide(); };
    const auto centreOf = [](int id) {
        return [id](wxWindow &w) { return CentreOf(*w.FindWindow(id)); };
    };
    // Still there, hidden: ended as a dialog ends, not destroyed.
    const auto keptHidden = [](wxWindow *w, int) { EXPECT_NE(w, nullptr) << "destroyed where it hides"; };
    // A page of the main area as the user has it before the click: shown,
    // and what showing it queued done.
    const auto showTab = [this](int nTab) {
        if (m_dlg->MainArea()->CurrentTab() == nTab)
            return true;
        m_dlg->MainArea()->ShowTab(nTab);
        bool bRan = false;
        wxTheApp->CallAfter([&bRan] { bRan = true; });
        return PumpUntil([&] { return bRan; });
    };
    // 기간삭제 of a history page.
    const auto periodDelete = [showTab](int nTab, auto view) {
        return [showTab, nTab, view]() -> wxWindow * {
            if (!showTab(nTab))
                return nullptr;
            view().OnBnClicked_btnDateDelete();
            wxWindow *shown = nullptr;
            PumpUntil([&] { return (shown = view().DateDeleteWindow()) && shown->IsShownOnScreen(); });
            return shown;
        };
    };
    const auto callsDelete = periodDelete(MAINTAB_CALLLOG, []() -> CCallLogViewDlg & { return FindCallLogPage()->View(); });
    const auto messagesDelete =
        periodDelete(MAINTAB_SMSLOG, []() -> CSmsLogViewDlg & { return FindSmsLogPage()->View(); });
    // 개인주소록 복원 from the address book's menu while the service holds
    // no backup.
    const auto restoreWithoutBackup = [this, showTab]() -> wxWindow * {
        if (!showTab(MAINTAB_ADDRESSBOOK))
            return nullptr;
        CAddressbookMngDlg *page = m_dlg->AddressbookPage();
        wxCommandEvent pick(wxEVT_MENU, CAddressbookMngDlg::ID_MENU_IMPORT_CLOUD);
        pick.SetEventObject(page);
        page->ProcessWindowEvent(pick);
        CAddressbookBackupDlg *shown = nullptr;
        PumpUntil([&] { return (shown = ShownWindow<CAddressbookBackupDlg>()) && shown->IsShownOnScreen(); });
        if (shown && (shown->Texts().empty() ||
                      shown->Texts().front()->GetLabel().utf8_string() != "백업된 데이터가 없습니다."))
            ADD_FAILURE() << "not the window without a backup";
        return shown;
    };
    const auto blockWindow = [this]() -> wxWindow * {
        m_dlg->Popup_AddressBlock(kPeer, wxRect());
        wxWindow *shown = nullptr;
        PumpUntil([&] { return (shown = m_dlg->AddressBlockWindow()) && shown->IsShownOnScreen(); });
        return shown;
    };
    // The block window closes without a save: a save always tells its outcome.
    std::vector<std::string> blockMessages;
    SetCallSettingsMessageHook([&blockMessages](const std::string &text) { blockMessages.push_back(text); });
    const auto nothingSaved = [&blockMessages](wxWindow *, int) {
        EXPECT_EQ(blockMessages, std::vector<std::string>{}) << "the key saved";
        blockMessages.clear();
    };
    // A call going on, its popup's 통화연장 and 강제종료.
    const std::string call =
        Sim("call", {{"from", kPeer}, {"to", kLine}, {"outcome", "answered"}, {"record", true}, {"end", false}});
    ASSERT_TRUE(PumpUntil([&] {
        CCidDlg *popup = NativePopupOf(call);
        return popup && popup->Data().nCallResult == 200 && popup->IsShownOnScreen();
    }));
    const auto callEndWindow = [this, call](int nButton) {
        return [this, call, nButton]() -> wxWindow * {
            CCidDlg *popup = NativePopupOf(call);
            if (!popup)
                return nullptr;
            CidPopupTest::Press(*popup, nButton);
            wxWindow *shown = nullptr;
            PumpUntil([&] {
                shown = nButton == IDC_CID_EXTEND ? static_cast<wxWindow *>(popup->CallEndWindows().Extend())
                                                  : static_cast<wxWindow *>(popup->CallEndWindows().ForceEnd());
                return shown && shown->IsShownOnScreen();
            });
            return shown;
        };
    };
    const auto callClass = [this]() -> wxWindow * {
        m_dlg->Popup_CallClassSetting();
        wxWindow *shown = nullptr;
        PumpUntil([&] { return (shown = m_dlg->CallClassSettingWindow()) && shown->IsShownOnScreen(); });
        return shown;
    };
    // 예약전송 of the compose panel with a recipient and a text: the time
    // window runs until it ends.
    const auto reservation = [this]() -> wxWindow * {
        if (!m_dlg->DeviceArea()->IsSmsPanelVisible() || !m_dlg->DeviceArea()->IsShownOnScreen())
            ClickOn(*m_dlg->FindWindow(IDC_BTN_SMSPANEL));
        CSmsDeviceDlg *panel = nullptr;
        if (!PumpUntil([&] {
                panel = MadeSmsDeviceOf(*m_dlg);
                return panel && panel->IsShownOnScreen() && !panel->GetReplyPhoneText().empty();
            }))
            return nullptr;
        if (panel->Recipients().Count() == 0)
            panel->AddRecipients({MakeNumberRecipient(kPeer, kPeer)});
        panel->SetSmsMsg("회의는 3시입니다");
        panel->OnBnClicked_btnReserveSend();
        return nullptr;
    };

    // 가져오기 of the address book with a file of three entries, the wizard
    // walked to one of its windows.
    const std::string importFile = ProgramFolder() + "keys_import.csv";
    {
        std::ofstream out(importFile, std::ios::binary);
        out << "성명,그룹,휴대폰 전화번호,사무실 전화번호,집 전화번호,팩스 전화번호,회사명,부서,직책,담당업무,"
               "우편번호,주소,이메일,인물메모,생년월일,양(1)/음(0),인맥분류,만난상황,추천인,관심사\r\n";
        for (int i = 1; i <= 3; ++i)
            out << "가져온사람" << i << ",/친구,010-3000-100" << i << ",,,,,,,,,,,,,,,,,\r\n";
    }
    // The wizard's library keeps its log beside itself, as the program does.
    std::filesystem::create_directories(GetModuleFolder() + "Log");
    // The same with a file whose one entry is already in the book (the
    // peer's name and number): the wizard stops at its duplicate step.
    const std::string duplicateFile = ProgramFolder() + "keys_import_duplicate.csv";
    {
        std::ofstream out(duplicateFile, std::ios::binary);
        out << "성명,그룹,휴대폰 전화번호,사무실 전화번호,집 전화번호,팩스 전화번호,회사명,부서,직책,담당업무,"
               "우편번호,주소,이메일,인물메모,생년월일,양(1)/음(0),인맥분류,만난상황,추천인,관심사\r\n"
            << kPeerName << ",/친구,010-7777-8888,,,,,,,,,,,,,,,,,\r\n";
    }
    std::unique_ptr<CWizardWalk> walk;
    const auto wizardOf = [this, showTab, &walk](CWizardWalk::To to, std::string file) {
        return [this, showTab, &walk, to, file]() -> wxWindow * {
            walk = std::make_unique<CWizardWalk>(to);
            if (showTab(MAINTAB_ADDRESSBOOK)) {
                CAddressbookMngDlg *page = m_dlg->AddressbookPage();
                Addressbook_Import(page, page->Host(), file, false, [] {});
            }
            return nullptr;
        };
    };
    const auto wizard = [wizardOf, importFile](CWizardWalk::To to) { return wizardOf(to, importFile); };
    const auto walkTo = [&walk](wxDialog &modal) { return walk->Reach(modal); };
    // A point of a window's own body near its top, away from its controls.
    const auto topBand = [](wxWindow &w) {
        const wxRect r = w.GetScreenRect();
        return wxPoint(r.x + r.width / 2, r.y + 6);
    };
    const auto optionsWindow = [this]() -> wxWindow * {
        m_dlg->Popup_ProgramUserOpt(1);
        wxWindow *shown = nullptr;
        PumpUntil([&] { return (shown = m_dlg->ProgramUserOptWindow()) && shown->IsShownOnScreen(); });
        return shown;
    };
    const auto exportWindow = [this, showTab]() -> wxWindow * {
        if (!showTab(MAINTAB_ADDRESSBOOK))
            return nullptr;
        m_dlg->AddressbookPage()->ShowExportWindow();
        wxWindow *shown = nullptr;
        PumpUntil([&] { return (shown = m_dlg->AddressbookPage()->ExportDlg()) && shown->IsShownOnScreen(); });
        return shown;
    };
    // The entry window of the address book, opened as its menu's 추가 does.
    const auto entryWindow = [this]() -> wxWindow * {
        if (CAddressInputDlg *shown = ShownWindow<CAddressInputDlg>())
            return shown;
        CAddressbookTree &tree = m_dlg->AddressbookPage()->Tree();
        tree.OpenAddressInputDlg_Add(tree.Model().Root(1), 1, 0, "", "", "", "");
        CAddressInputDlg *entry = nullptr;
        PumpUntil([&] { return (entry = ShownWindow<CAddressInputDlg>()) && entry->IsShownOnScreen(); });
        return entry;
    };
    // The conversation of a message of the peer.
    const auto conversation = [this]() -> wxWindow * {
        if (m_dlg->SmsChatWindow() && m_dlg->SmsChatWindow()->IsShownOnScreen())
            return m_dlg->SmsChatWindow();
        const std::string id = Sim("message", {{"from", kPeer}, {"to", kLine}, {"text", "내일 오전 방문 가능할까요?"}});
        CSmsLogTbData stored;
        if (!PumpUntil([&] {
                return m_dlg->GetDB().SmsLog_Get(std::stoll(id), stored) == 0 && stored.m_llSmsLogNo == std::stoll(id);
            }))
            return nullptr;
        m_dlg->OpenSmsChatOfMessage(std::stoll(id));
        wxWindow *shown = nullptr;
        PumpUntil([&] { return (shown = m_dlg->SmsChatWindow()) && shown->IsShownOnScreen(); });
        return shown;
    };
    // 내문자 of the compose panel.
    const auto savedMessages = [this]() -> wxWindow * {
        if (!m_dlg->DeviceArea()->IsSmsPanelVisible() || !m_dlg->DeviceArea()->IsShownOnScreen())
            ClickOn(*m_dlg->FindWindow(IDC_BTN_SMSPANEL));
        CSmsDeviceDlg *panel = nullptr;
        if (!PumpUntil([&] { return (panel = MadeSmsDeviceOf(*m_dlg)) && panel->IsShownOnScreen(); }))
            return nullptr;
        panel->OnBnClicked_btnMyLmsMsg();
        CMyLmsMsgDlg *shown = nullptr;
        PumpUntil([&] { return (shown = ShownWindow<CMyLmsMsgDlg>()) && shown->IsShownOnScreen(); });
        return shown;
    };
    // The choice between the PC and the server of 가져오기 on a memo page.
    const auto importSource = [this]() -> wxWindow * {
        m_dlg->ChooseUserDataImportSource(m_dlg->AddressbookPage(), "서버에 저장된 개인 통화메모");
        return nullptr;
    };
    // The group choice of the entry window's 변경.
    const auto entryGroupChoice = [this, entryWindow]() -> wxWindow * {
        if (wxWindow *entry = entryWindow())
            PressNow(*entry, CAddressInputDlg::IDC_BTN_GROUP);
        return nullptr;
    };
    // A new to-do note.
    const auto todoNote = [this]() -> wxWindow * {
        // The note closed before goes first: its close runs after the click.
        PumpUntil([] { return ShownWindow<CTodoMemoInputDlg>() == nullptr; });
        CMainMemoPageHost(*m_dlg).TodoMemoOpen(0);
        CTodoMemoInputDlg *shown = nullptr;
        PumpUntil([&] { return (shown = ShownWindow<CTodoMemoInputDlg>()) && shown->IsShownOnScreen(); });
        return shown;
    };
    // Ended by its own 취소, which lets its book know.
    const auto entryCancel = [](wxWindow &w) { PressNow(w, CAddressInputDlg::IDC_BTN_CANCEL); };
    // 통화설정 under the line-state button, on its first tab or on the tab
    // of the forwarding numbers.
    const auto callSettings = [this](int nTab) {
        return [this, nTab]() -> wxWindow * {
            CCallSettingDlg *shown = m_dlg->MainArea()->OpenCallSettings();
            if (nTab == 2)
                PressNow(*shown, CCallSettingDlg::IDC_TAB_NUMBERS);
            PumpUntil([&] { return shown->IsShownOnScreen(); });
            return shown;
        };
    };
    const auto firstTextBox = [](wxWindow &w) {
        wxTextCtrl *box = FirstShownTextBox(w);
        return box ? CentreOf(*box) : CentreOf(w);
    };
    // The operator control's own information window, as the settings
    // button opens it: it runs until it ends.
    const auto myInfo = [this]() -> wxWindow * {
        m_dlg->Popup_SetMyInfo(kMyInfoPageGeneral);
        return nullptr;
    };
    // The window of 선택 음성 저장 that the folder choice leads to, saving a
    // recording of the call going on.
    const std::string saveFolder = ProgramFolder() + "keys_saved/";
    std::filesystem::create_directories(saveFolder);
    const auto recordingDownload = [this, call, saveFolder]() -> wxWindow * {
        CServiceRecordingSource svc(m_dlg->GetService(), m_dlg->GetDB(), m_dlg->GetLog(),
                                    [this] { return m_dlg->LoginDlg_GetUserID(); });
        CRecordDownloadDlg download(m_dlg.get(), svc);
        download.AddDownloadItem("20240501_102030_01077778888", "010-7777-8888", "2024-05-01(수) 10:20:30", call, 0);
        download.m_strTargetFolder = saveFolder;
        download.SetAsk([](const std::string &, long) { return wxID_YES; });
        download.DoModal();
        return nullptr;
    };
    // The call memo of the call going on, from its popup's 메모.
    const auto callMemo = [this, call]() -> wxWindow * {
        if (CCallMemoInputDlg *shown = ShownWindow<CCallMemoInputDlg>())
            return shown;
        CCidDlg *popup = NativePopupOf(call);
        if (!popup)
            return nullptr;
        CidPopupTest::Press(*popup, IDC_CID_MEMO_WRITE);
        CCallMemoInputDlg *shown = nullptr;
        PumpUntil([&] { return (shown = ShownWindow<CCallMemoInputDlg>()) && shown->IsShownOnScreen(); });
        return shown;
    };
    // The import grid of a to-do file of two notes: its word that the rows
    // are read is answered first.
    bool bGridToldRead = false;
    const auto importGrid = [this, &bGridToldRead]() -> wxWindow * {
        bGridToldRead = false;
        CImportGridModel model(kImportTodoMemo, {{"장보기", "100", "0", "200", "200", "1", "2026-12-01 09:00:00"},
                                                 {"회의 준비", "300", "0", "250", "220", "5", ""}});
        CDataImportDlg grid(m_dlg.get(), model, {&m_dlg->GetDB(), &m_dlg->GetLog(), nullptr, {}});
        grid.ShowModal();
        return nullptr;
    };
    const auto gridOnceRead = [&bGridToldRead](wxDialog &modal) -> wxDialog * {
        if (dynamic_cast<CMessageBox *>(&modal)) {
            bGridToldRead = true;
            modal.EndModal(DefaultAnswerOf(modal));
            return nullptr;
        }
        return bGridToldRead && dynamic_cast<CDataImportDlg *>(&modal) ? &modal : nullptr;
    };
    // A tool window of the compose panel, opened by its button over a
    // message.
    const auto composeTool = [this](auto press, auto find) {
        return [this, press, find]() -> wxWindow * {
            if (!m_dlg->DeviceArea()->IsSmsPanelVisible() || !m_dlg->DeviceArea()->IsShownOnScreen())
                ClickOn(*m_dlg->FindWindow(IDC_BTN_SMSPANEL));
            CSmsDeviceDlg *panel = nullptr;
            if (!PumpUntil([&] { return (panel = MadeSmsDeviceOf(*m_dlg)) && panel->IsShownOnScreen(); }))
                return nullptr;
            panel->SetSmsMsg("회의는 3시입니다");
            press(*panel);
            wxWindow *shown = nullptr;
            PumpUntil([&] { return (shown = find()) && shown->IsShownOnScreen(); }, kWebWait);
            return shown;
        };
    };
    const auto preview = composeTool([](CSmsDeviceDlg &panel) { panel.OnBnClicked_btnPreview(); },
                                     []() -> wxWindow * {
                                         CSmsPreviewDlg *shown = ShownWindow<CSmsPreviewDlg>();
                                         return shown && shown->Web() && shown->Web()->IsPageLoaded() ? shown
                                                                                                      : nullptr;
                                     });
    const auto symbols = composeTool([](CSmsDeviceDlg &panel) { panel.OnBnClicked_btnSpecialChar(); },
                                     []() -> wxWindow * { return ShownWindow<CSmsSpecialCharDlg>(); });
    const auto emoticons = composeTool([](CSmsDeviceDlg &panel) { panel.OnBnClicked_btnEmoticon(); },
                                       []() -> wxWindow * {
                                           CEmoticonDlg *shown = ShownWindow<CEmoticonDlg>();
                                           return shown && shown->Web().IsPageLoaded() ? shown : nullptr;
                                       });
    // The message is what it was: a key inserted or picked nothing.
    const auto messageKept = [this](wxWindow *, int) {
        CSmsDeviceDlg *panel = MadeSmsDeviceOf(*m_dlg);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetSmsMsg(), "회의는 3시입니다");
    };
    // The notice that the data file could not be written.
    const auto writeFault = [this]() -> wxWindow * {
        auto *notice = new CWriteFaultNoticeDlg(m_dlg.get());
        notice->Tell(WriteFaultMessage(DbWriteFault::NoSpace, m_dlg->GetDB().FilePath()));
        PumpUntil([&] { return notice->IsShownOnScreen(); });
        return notice;
    };
    // The icon picker of the options window's first guide item.
    const auto iconPicker = [this]() -> wxWindow * {
        m_dlg->Popup_ProgramUserOpt(3);
        CProgramUserOptDlg *options = m_dlg->ProgramUserOptWindow();
        if (!options || !options->UserCustomPage() || options->UserCustomPage()->ItemWindows().empty())
            return nullptr;
        // An item in use, as the user's stored guide gives it.
        CProgramUserOptUserCustomMent *item = options->UserCustomPage()->ItemWindows().front();
        item->Model().SetEnabled(1);
        item->OnBnClickedIcon();
        wxWindow *shown = nullptr;
        PumpUntil([&] { return (shown = item->Picker()) && shown->IsShownOnScreen(); });
        return shown;
    };
    std::vector<Row> rows = {
        // Enter and Escape close them as OK and Cancel, without a request.
        {"call extension (통화연장), its title", callEndWindow(IDC_CID_EXTEND), {}, centreOf(1025), true, true, {},
         {}, hide},
        {"forced end (통화강제종료), its title", callEndWindow(IDC_CID_FORCE_END), {}, centreOf(1025), true, true,
         {}, {}, hide},
        // Enter and Escape end the window as its close button does.
        {"calls' period delete (통화내역 삭제), its title band", callsDelete, {}, centreOf(1025), true, true, {},
         keptHidden, hide},
        {"calls' period delete (통화내역 삭제), its check box", callsDelete, {}, centreOf(1303), true, true, {},
         keptHidden, hide},
        {"calls' period delete (통화내역 삭제), its number box", callsDelete, {}, centreOf(1274), true, true, {},
         keptHidden, hide},
        {"messages' period delete (문자내역 삭제), its number box", messagesDelete, {}, centreOf(1274), true, true,
         {}, keptHidden, hide},
        // The dialog's own handling: hidden, no answer.
        {"restore without a backup (백업된 데이터가 없습니다.)", restoreWithoutBackup, {},
         [](wxWindow &w) { return CentreOf(*static_cast<CAddressbookBackupDlg &>(w).Texts().front()); }, true,
         true, {}, keptHidden, hide},
        // OK and Cancel close it, neither saves.
        {"block (통화/문자 수신 차단), its title", blockWindow, {}, centreOf(1025), true, true, {}, nothingSaved,
         hide},
        {"block (통화/문자 수신 차단), its list", blockWindow, {}, centreOf(CAddressBlockDlg::IDC_LINES), true, true,
         {}, nothingSaved, hide},
        // Both keys are swallowed.
        {"call classes (통화 구분 설정), a name box", callClass, {}, centreOf(CCallClassSettingDlg::IDC_NAME_FIRST),
         false, false, {}, {}, hide},
        // Escape is 취소; Enter does nothing.
        {"reservation time (예약전송 시간 설정), its title", reservation, {}, centreOf(1025), true, false, {}, {}, {},
         true},
        {"reservation time (예약전송 시간 설정), its hour box", reservation, {}, centreOf(1126), true, false, {}, {},
         {}, true},
        // Enter and Escape do nothing in these.
        {"options (옵션), its top", optionsWindow, {}, topBand, false, false, {}, {}, hide},
        {"address book export (주소록 내보내기), its top", exportWindow, {}, topBand, false, false, {}, {}, hide},
        {"conversation (문자 대화), its top", conversation, {}, topBand, false, false, {}, {}, hide},
        {"saved messages (내문자), its top", savedMessages, {}, topBand, false, false, {}, {}, hide},
        // Both keys do nothing.
        {"import source (가져오기 선택), its top", importSource, {}, topBand, false, false, {}, {}, {}, true},
        {"entry's group choice (그룹 선택), its tree", entryGroupChoice, {},
         [](wxWindow &w) {
             for (wxWindow *child : w.GetChildren())
                 if (wxDynamicCast(child, wxTreeCtrl))
                     return CentreOf(*child);
             return CentreOf(w);
         },
         false, false, {}, {}, {}, true},
        // Escape does nothing; Enter in its text starts a new line.
        {"to-do note (Todo메모), its text", todoNote, {}, centreOf(CTodoMemoInputDlg::IDC_EDIT_MEMO), false, false,
         {}, {}, [](wxWindow &w) { PressNow(w, CTodoMemoInputDlg::IDC_BTN_CLOSE); }},
        // Escape does nothing; Enter in the name goes on to the next box.
        {"address entry (주소록 추가), its name box", entryWindow, {}, centreOf(CAddressInputDlg::IDC_EDIT_NAME),
         false, false, {},
         [](wxWindow *w, int nKey) {
             ASSERT_NE(w, nullptr);
             wxWindow *focus = wxWindow::FindFocus();
             ASSERT_NE(focus, nullptr);
             EXPECT_EQ(wxGetTopLevelParent(focus), w) << "the focus left the window";
             EXPECT_EQ(focus->GetId() == CAddressInputDlg::IDC_EDIT_NAME, nKey == WXK_ESCAPE)
                 << "the focus is in " << focus->GetId();
         },
         entryCancel},
        // The wizard's steps: both keys do nothing; only the close box
        // cancels a step.
        {"import wizard's group step (주소록 그룹 선택), its list", wizard(CWizardWalk::To::Step2), {},
         centreOf(SorrelIds::kList), false, false, {}, {}, {}, true, walkTo},
        {"import wizard's last step (최종 결과 확인), its top", wizard(CWizardWalk::To::Step4), {}, topBand, false,
         false, {}, {}, {}, true, walkTo},
        // Its group choice: Escape cancels, Enter does nothing.
        {"import wizard's group choice, its tree", wizard(CWizardWalk::To::GroupChoice), {},
         centreOf(SorrelIds::kGroupTree), true, false, {}, {}, {}, true, walkTo},
        // The wizard's first step and its duplicate step: both keys do
        // nothing.
        {"import wizard's first step (가져오기할 주소록 리스트 선택), its list", wizard(CWizardWalk::To::Step1), {},
         centreOf(SorrelIds::kList), false, false, {}, {}, {}, true, walkTo},
        {"import wizard's duplicate step (이미 등록된 주소록 검사), its list",
         wizardOf(CWizardWalk::To::Step3, duplicateFile), {}, centreOf(SorrelIds::kList), false, false, {}, {}, {},
         true, walkTo},
        // Both keys do nothing.
        {"call settings (통화설정), its title", callSettings(1), {}, centreOf(1025), false, false, {}, {}, hide},
        {"call settings (통화설정), a forwarding number box", callSettings(2), {}, firstTextBox, false, false, {}, {},
         hide},
        // Escape is 닫기; Enter in a box does nothing (no button is the
        // default: nothing is saved by a key).
        {"my info (내 정보 설정), a forwarding box", myInfo, {}, firstTextBox, true, false, {}, {}, {}, true},
        // Both keys are swallowed while it saves.
        {"recording download (레코딩 파일 저장), its top", recordingDownload, {}, topBand, false, false, {}, {}, {},
         true},
        // Escape, and Enter but in the memo text, hide it without saving.
        {"call memo (통화메모), its title box", callMemo, {}, centreOf(1128), true, true, {}, keptHidden, hide},
        {"call memo (통화메모), its text", callMemo, {}, centreOf(1052), true, false, {}, keptHidden, hide},
        // Both keys do nothing; only its close box ends it.
        {"import grid (데이터 가져오기), its top", importGrid, {}, topBand, false, false, {}, {}, {}, true,
         gridOnceRead},
        // Both keys do nothing.
        {"message preview (문자 미리보기)", preview,
         [](wxWindow &w) -> CWebWindow & { return *static_cast<CSmsPreviewDlg &>(w).Web(); }, {}, false, false, {},
         messageKept, hide},
        // A dialog's own handling: Enter and Escape end it (hidden).
        {"symbols (특수문자), beside its symbols", symbols, {},
         [](wxWindow &w) { return w.ClientToScreen(wxPoint(10, w.GetClientSize().y - 12)); }, true, true, {},
         [&](wxWindow *w, int nKey) {
             keptHidden(w, nKey);
             messageKept(w, nKey);
         },
         hide},
        {"emoticons (이모티콘)", emoticons, WebOf<CEmoticonDlg>, {}, true, true, {},
         [&](wxWindow *w, int nKey) {
             keptHidden(w, nKey);
             messageKept(w, nKey);
         },
         hide},
        // A notice of one button: Enter and Escape are its 확인.
        {"write fault notice, its text", writeFault, {}, [](wxWindow &w) { return CentreOf(w); }, true, true, {},
         {}, [](wxWindow &w) { w.Destroy(); }},
        // Both keys do nothing in the caller's popup of the call going on.
        {"caller popup, its top", [this, call]() -> wxWindow * { return NativePopupOf(call); }, {}, topBand, false,
         false, {}, {}, {}},
        // Escape is 취소; Enter does nothing.
        {"icon picker (아이콘 선택), its top", iconPicker, {}, topBand, true, false, {}, keptHidden,
         [](wxWindow &w) { PressNow(w, CProgramUserOptUserCustomMentIcon::IDC_CANCEL); }},
    };
    Run(rows);
    SetCallSettingsMessageHook(nullptr);
}

} // namespace

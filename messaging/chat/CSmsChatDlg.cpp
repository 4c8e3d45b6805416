/*
 * Builds a borderless conversation window over a skin picture and connects its page, message
 * editor and search box. SetChat makes the page view hidden; window and page appear once the page
 * reports rows through OnPageRowsAdded. Search and refresh both go through ReloadRows, which
 * refills the shared row list from the host's database before the page is told to show it. Text
 * typed or set from outside passes LimitMessageText and then RecountMessage, which keeps the kind
 * and counter labels in step. Closing hides the window at once, but destroys it only when no page
 * script runs.
 */
#include "CSmsChatDlg.h"
#include "bidi_isolate.h"

#include "CHoverButton.h"
#include "CQDBManager.h"
#include "CSmsChatHtmlView.h"
#include "CWebWindow.h"
#include "Q_Edit.h"
#include "chat_editor_rules.h"
#include "chat_search.h"
#include "daily_log.h"
#include "skin_bitmap.h"
#include "skin_names.h"
#include "text_util.h"
#include "ScreenPlacement.h"

#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

const wxColour kCueColour(160, 160, 160);
const wxColour kTextColour(87, 87, 87);
const wxColour kShortColour(24, 117, 222);
const wxColour kLongColour(228, 44, 0);

// A button's picture: a skin of its own (skin) or the shared picture of
// that resource number (bitmap).
struct ButtonPlace {
    int id;
    const char *skin;
    // Read only where skin is null; the rows that name a skin leave it 0.
    unsigned bitmap;
    const char *tip;
    wxPoint at;
};

// Search, refresh and the tools are the pictures the main area's pages and
// the compose panel show under the same numbers.
const ButtonPlace kButtons[] = {
    {CSmsChatDlg::IDC_CLOSE, kTitleCloseSkin, 0, "X", {394, 9}},
    {CSmsChatDlg::IDC_SEARCH, nullptr, IDB_PAGE_BTN_SEARCH, "검색", {355, 43}},
    {CSmsChatDlg::IDC_REFRESH, nullptr, IDB_PAGE_BTN_REFRESH, "새로고침", {381, 43}},
    {CSmsChatDlg::IDC_PREVIEW, nullptr, IDB_COMPOSE_TOOL_PREVIEW, "미리보기", {15, 390}},
    {CSmsChatDlg::IDC_ATTACH, nullptr, IDB_COMPOSE_TOOL_ATTACH, "그림첨부", {35, 390}},
    {CSmsChatDlg::IDC_SPECIAL_CHAR, nullptr, IDB_COMPOSE_TOOL_SPECIAL, "특수문자", {55, 390}},
    {CSmsChatDlg::IDC_EMOTICON, nullptr, IDB_COMPOSE_TOOL_EMOTICON, "이모티콘", {75, 390}},
    {CSmsChatDlg::IDC_MYLMSMSG, nullptr, IDB_COMPOSE_TOOL_MYMSG, "내문자", {95, 390}},
    {CSmsChatDlg::IDC_SEND, "chat_btn_send.png", 0, "전송하기", {167, 508}},
};

} // namespace

// CreateControls has to come before the closing RecountMessage, which reads the editor and writes
// the kind and counter labels.
CSmsChatDlg::CSmsChatDlg(wxWindow *parent, ISmsChatHost &host)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("문자 자세히 보기"), wxDefaultPosition, wxSize(420, 555),
               wxBORDER_NONE | wxSTAY_ON_TOP),
      m_pSmsLogList(std::make_unique<CSmsLogTbDataList>()), m_host(host),
      m_background(LoadSkinBitmap(IDB_CHAT_BACKGROUND))
{
    // OnPaint draws the whole face itself, so the system must not erase the background first,
    // which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    CreateControls();
    SetSize(420, 555);
    if (parent) {
        const wxPoint at = parent->GetScreenPosition();
        // The place is relative to the main window: with that at (100, 100) this one asks for
        // (310, 150).
        MoveOnScreen(*this, {at.x + 210, at.y + 50});
    }
    Bind(wxEVT_PAINT, &CSmsChatDlg::OnPaint, this);
    Bind(wxEVT_BUTTON, &CSmsChatDlg::OnButton, this);
    Bind(wxEVT_CHAR_HOOK, &CSmsChatDlg::OnCharHook, this);
    Bind(wxEVT_LEFT_DOWN, &CSmsChatDlg::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CSmsChatDlg::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CSmsChatDlg::OnMotion, this);
    Bind(wxEVT_DROP_FILES, &CSmsChatDlg::OnDropFiles, this);
    // Only the close button ends the window.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &event) {
        // A close that may be refused is refused; a forced one goes on to the default handling,
        // since it cannot be vetoed.
        if (event.CanVeto())
            event.Veto();
        else
            event.Skip();
    });
    InitAttachmentLists();
    InitToolWindows();
    RecountMessage();
}

CSmsChatDlg::~CSmsChatDlg()
{
    // The mouse must be given back before the window goes, as wx does not allow a window to be
    // destroyed while it holds the capture.
    m_capture.Release();
    DestroyToolWindows();
}

void CSmsChatDlg::CreateControls()
{
    m_pTitle = new wxStaticText(this, IDC_TITLE, wxEmptyString, wxPoint(15, 10), wxSize(200, 14),
                                wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    m_pTitle->SetFont(SkinFont("돋움", 13, true));
    m_pTitle->SetForegroundColour(*wxWHITE);
    m_pTitle->SetBackgroundColour(wxColour(0x5C, 0x5B, 0xD7));

    // The cue is real text in the box, so m_bShowingCue, not the content, tells whether the user
    // has typed anything.
    m_pSearch = new wxTextCtrl(this, IDC_SEARCH_TEXT, wxString::FromUTF8(kChatSearchCue), wxPoint(17, 43),
                               wxSize(333, 24), wxTE_PROCESS_ENTER);
    m_pSearch->SetFont(SkinFont("돋움", 12, false));
    m_pSearch->SetForegroundColour(kCueColour);
    // Skip passes the focus event on to the native box, which needs it for its caret.
    m_pSearch->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent &e) { OnSearchFocus(true); e.Skip(); });
    m_pSearch->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent &e) { OnSearchFocus(false); e.Skip(); });
    m_pSearch->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent &) { OnBnClicked_btnSearch(); });

    for (const ButtonPlace &b : kButtons) {
        auto *button = new CHoverButton(this, b.id, b.at);
        if (b.skin)
            button->LoadBitmap(std::string_view(b.skin));
        else
            button->LoadBitmap(b.bitmap);
        button->SetToolTipText(std::string(b.tip));
        if (b.id == IDC_SEND)
            m_pBtnSend = button;
    }

    // Read-only lines drawn on the window's picture: labels, which keep the
    // designed 12-pixel boxes (a text box needs more room than its line).
    m_pKind = new wxStaticText(this, IDC_KIND, "SMS", wxPoint(305, 395), wxSize(33, 12), wxST_NO_AUTORESIZE);
    m_pKind->SetFont(SkinFont("돋움", 12, true));
    m_pCounter = new wxStaticText(this, IDC_COUNTER, "0/80", wxPoint(340, 395), wxSize(60, 12),
                                  wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    m_pCounter->SetFont(SkinFont("돋움", 12, false));
    m_pCounter->SetForegroundColour(kTextColour);

    m_pMsgEdit = new Q_Edit(this, IDC_MSG_EDIT, "", wxPoint(15, 421), wxSize(395, 77),
                            wxTE_MULTILINE | wxBORDER_NONE);
    m_pMsgEdit->SetTextFont("돋움", 13, false);
    m_pMsgEdit->SetTextColour(kTextColour);
    m_pMsgEdit->EnableDropFiles();
    // Cutting the text from inside its own change event does not loop, because SetEditorText uses
    // ChangeValue, which sends no wxEVT_TEXT.
    m_pMsgEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent &e) {
        LimitMessageText();
        e.Skip();
    });
    // Bound after the box's own handler, so it runs first: a picture on the
    // clipboard is attached instead of pasted.
    m_pMsgEdit->Bind(wxEVT_TEXT_PASTE, [this](wxClipboardTextEvent &e) {
        // 0 lets the box do its ordinary paste; any other result consumes the event.
        if (HandleClipboardPaste() == 0)
            e.Skip();
    });
}

void CSmsChatDlg::OnPaint(wxPaintEvent &)
{
    // The paint DC is made even without a picture, because a paint handler must create one for the
    // area to count as painted.
    wxPaintDC dc(this);
    if (m_background.IsOk())
        dc.DrawBitmap(m_background, 0, 0);
}

// Button events of the child controls travel up to here; an id not listed is skipped so that other
// handlers can still take it.
void CSmsChatDlg::OnButton(wxCommandEvent &event)
{
    switch (event.GetId()) {
    case IDC_CLOSE: OnBnClicked_btnClose(); break;
    case IDC_SEARCH: OnBnClicked_btnSearch(); break;
    case IDC_REFRESH: OnBnClicked_btnRefresh(); break;
    case IDC_SEND: OnBnClicked_btnSmsSend(); break;
    case IDC_PREVIEW: OnBnClicked_btnPreview(); break;
    case IDC_SPECIAL_CHAR: OnBnClicked_btnSpecialChar(); break;
    case IDC_EMOTICON: OnBnClicked_btnEmoticon(); break;
    case IDC_MYLMSMSG: OnBnClicked_btnMyLmsMsg(); break;
    case IDC_ATTACH: OnBnClicked_btnAttachFile(); break;
    default: event.Skip(); break;
    }
}

// m_strUserPhone and m_bSearchMode keep their values here.
void CSmsChatDlg::ResetForReuse()
{
    m_strPeerName.clear();
    m_strPeerPhone.clear();
    ReleaseView();
    m_pSmsLogList->RemoveAll();
    Hide();
}

// Clearing the pointer makes a second call harmless and lets the other methods test whether there
// is a page.
void CSmsChatDlg::ReleaseView()
{
    if (m_pHtmlView) {
        m_pHtmlView->Release();
        m_pHtmlView = nullptr;
    }
}

void CSmsChatDlg::SetChatTitle()
{
    const std::string title = IsolatedNameWithNumber(m_strPeerName, m_strPeerPhone);
    // SetLabelText shows an ampersand in a name as it is, where SetLabel would take it for a
    // mnemonic mark.
    m_pTitle->SetLabelText(wxString::FromUTF8(title));
}

// The previous view is released first, so the window has at most one. The new one stays hidden
// until OnPageRowsAdded, which keeps an empty page off the screen.
void CSmsChatDlg::SetChat(int64_t llSmsLogNo)
{
    Log().Write("CSmsChatDlg::SetChat() Start");
    ReleaseView();
    m_pHtmlView = new CSmsChatHtmlView(this, llSmsLogNo);
    m_pHtmlView->Hide();
    m_pHtmlView->OnInitialUpdate();
    Log().Write("CSmsChatDlg::SetChat() Complete");
}

void CSmsChatDlg::OnPageRowsAdded()
{
    // The focus is set only when the window first appears; rows that arrive later must not take
    // the keyboard from where the user is working.
    if (!IsShown()) {
        Show();
        // The window opens for writing. Left to itself the keyboard goes to
        // the search box, the first control, whose focus opens the
        // recent-search strip over the top of the page.
        m_pMsgEdit->SetFocus();
    }
    if (m_pHtmlView && !m_pHtmlView->IsShown())
        m_pHtmlView->Show();
    if (m_pHtmlView)
        m_pHtmlView->Refresh();
}

void CSmsChatDlg::ReadMmsPictures(int64_t llSmsLogNo, std::vector<_MMS_DATA> &list)
{
    m_host.ChatGetMmsData(llSmsLogNo, list);
}

void CSmsChatDlg::SavePicture(const std::string &strPath)
{
    // A chooser set through SetPictureFileChooser takes the place of the file dialog.
    const PictureFileChooser choose =
        m_choosePicture ? m_choosePicture : [this](const std::string &name) { return ChoosePictureFile(this, name); };
    const LocalPictureSave result = SaveLocalPictureAs(strPath, choose);
    // A refusal is only logged, while a failed save is told to the user; other results end
    // silently.
    if (result == LocalPictureSave::Refused)
        Log().WriteF("CSmsChatDlg::SavePicture() refused: not a picture of this page");
    else if (result == LocalPictureSave::Failed)
        m_host.ChatMessageBox(kPictureSaveFailedText, true);
}

// Setting the text sends no change event, so the limit and the count have to be run by hand.
void CSmsChatDlg::SetSmsMsg(const std::string &text)
{
    SetEditorText(text);
    LimitMessageText();
}

void CSmsChatDlg::SetEditorText(const std::string &text)
{
    m_pMsgEdit->ChangeValue(wxString::FromUTF8(text));
}

std::string CSmsChatDlg::EditorText() const
{
    return m_pMsgEdit->GetText();
}

std::string CSmsChatDlg::KindText() const
{
    return m_pKind->GetLabel().utf8_string();
}

std::string CSmsChatDlg::CounterText() const
{
    return m_pCounter->GetLabel().utf8_string();
}

// The kind found by the last count goes into CountChatText along with the text and the number of
// pictures, so m_strMsgType may be replaced only after the call. The byte count is returned and,
// if asked for, also written to pnBytes.
int CSmsChatDlg::RecountMessage(int *pnBytes)
{
    const ChatCount count = CountChatText(EditorText(), m_nMmsFileCnt, m_strMsgType);
    m_pKind->SetLabel(wxString::FromUTF8(count.strKind));
    m_pKind->SetForegroundColour(count.strKind == "SMS" ? kShortColour : kLongColour);
    m_pKind->Refresh();
    m_pCounter->SetLabel(wxString::FromUTF8(count.strCounter));
    if (count.bToLongNotice)
        m_host.ChatShowUserMsg(ChatToLongNoticeText(), 260, 66, 3000);
    m_strMsgType = count.strKind;
    if (pnBytes)
        *pnBytes = count.nBytes;
    return count.nBytes;
}

// Returns 0 when text was cut and 1 otherwise; the labels are recounted in both cases.
int CSmsChatDlg::LimitMessageText()
{
    const std::string text = EditorText();
    const ChatLimited limited = LimitChatText(text);
    // Text within the limit is not written back, so ordinary typing leaves caret and scroll
    // position alone.
    if (limited.text != text) {
        long from = 0, to = 0;
        m_pMsgEdit->GetSelection(&from, &to);
        SetEditorText(limited.text);
        const long last = m_pMsgEdit->GetLastPosition();
        // The old selection is held to the shortened text: a caret at 85 with a last position of
        // 80 goes to 80.
        m_pMsgEdit->SetSelection(std::min(from, last), std::min(to, last));
        m_pMsgEdit->ShowPosition(m_pMsgEdit->GetInsertionPoint());
    }
    RecountMessage();
    if (limited.bCut)
        m_host.ChatShowUserMsg(ChatLimitNoticeText(), 260, 37, 2000);
    return limited.bCut ? 0 : 1;
}

void CSmsChatDlg::ShowBox(const std::string &text, bool bExclamation)
{
    m_host.ChatMessageBox(text, bExclamation);
}

// The page is hidden and emptied before the new rows are read, so old and new messages never show
// together; OnPageRowsAdded brings it back.
int CSmsChatDlg::ReloadRows(const std::string &strUserPhone, const std::string &strSearch)
{
    if (m_pHtmlView) {
        m_pHtmlView->Hide();
        m_pSmsLogList->RemoveAll();
        m_pHtmlView->DelMessageAll();
    } else {
        m_pSmsLogList->RemoveAll();
    }
    // The peer's number is kept with dashes but looked up by digits alone, so "12-34" is searched
    // as "1234".
    m_host.ChatDB().SmsLog_GetList_ByPeerPhone(strUserPhone, GetDigitsOnly(m_strPeerPhone), strSearch,
                                               *m_pSmsLogList);
    const int nFound = m_pSmsLogList->GetCount();
    if (m_pHtmlView)
        m_pHtmlView->SetMessage(0);
    return nFound;
}

void CSmsChatDlg::OnBnClicked_btnSearch()
{
    // A press on the empty box searches nothing: the page goes on showing
    // what the service sends.
    const std::string words = m_bShowingCue ? std::string() : ChatSearchWords(m_pSearch->GetValue().utf8_string());
    if (words.empty())
        return;
    m_bSearchMode = 1;
    m_pTitle->SetFocus();
    SearchList_Hide();
    SearchList_AddKeyword(words);
    // A search stays on the conversation's own line filter, m_strUserPhone, whereas a refresh asks
    // the host for its current one.
    if (ReloadRows(m_strUserPhone, words) == 0)
        ShowBox("검색 결과가 없습니다.", true);
}

void CSmsChatDlg::OnBnClicked_btnRefresh()
{
    // Leaving search mode matters beyond this reload: the service's events reach the page only
    // while no search result is shown.
    m_bSearchMode = 0;
    m_bShowingCue = true;
    m_pSearch->ChangeValue(wxString::FromUTF8(kChatSearchCue));
    m_pSearch->SetForegroundColour(kCueColour);
    ReloadRows(m_host.ChatHistoryLineFilter(), {});
}

void CSmsChatDlg::OnBnClicked_btnClose()
{
    m_bClosed = true;
    // The drop-down goes first and its pointer is cleared, so nothing later in the closing can
    // reach it.
    if (m_pSearchListDlg) {
        m_pSearchListDlg->Destroy();
        m_pSearchListDlg = nullptr;
    }
    Hide();
    // The main window forgets the window now; it goes once no page script
    // of it runs, so no event reaches it afterwards.
    m_host.ChatClosed();
    if (m_pHtmlView)
        m_pHtmlView->Web().CallWhenNoScriptRuns([this] { Destroy(); });
    else
        Destroy();
}

// Swaps the cue and the user's text as the focus comes and goes. A box that holds no search words
// when left gets the cue back, and the recent-search list is open only while the box has the
// focus.
void CSmsChatDlg::OnSearchFocus(bool gained)
{
    if (gained) {
        if (m_bShowingCue) {
            m_bShowingCue = false;
            m_pSearch->ChangeValue(wxString());
            m_pSearch->SetForegroundColour(kTextColour);
        }
        SearchList_Show();
        return;
    }
    if (ChatSearchWords(m_pSearch->GetValue().utf8_string()).empty()) {
        m_bShowingCue = true;
        m_pSearch->ChangeValue(wxString::FromUTF8(kChatSearchCue));
        m_pSearch->SetForegroundColour(kCueColour);
    }
    SearchList_Hide();
}

// Sees keys before the focused control does; a return without Skip swallows the key. Enter
// searches from the search box, makes a new line in the editor, and does nothing elsewhere, so it
// cannot press a button by accident.
void CSmsChatDlg::OnCharHook(wxKeyEvent &event)
{
    const int key = event.GetKeyCode();
    wxWindow *focus = FindFocus();
    if (key == WXK_ESCAPE) {
        if (focus == m_pSearch)
            SearchList_Hide();
        return; // Escape never closes the window
    }
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        // Swallowing the key here also keeps the box's own wxEVT_TEXT_ENTER from starting the same
        // search again.
        if (focus == m_pSearch) {
            OnBnClicked_btnSearch();
            return;
        }
        if (focus != m_pMsgEdit)
            return;
    }
    event.Skip();
}

// With no title bar, the window is moved by its body. The offset from window corner to pointer is
// kept: a press at (130, 110) on a window at (100, 100) stores (30, 10), and a pointer at (200,
// 150) then puts the window at (170, 140).
void CSmsChatDlg::OnLeftDown(wxMouseEvent &event)
{
    SearchList_Hide();
    m_pTitle->SetFocus();
    m_bMoving = true;
    m_ptDragOffset = ClientToScreen(event.GetPosition()) - GetPosition();
    // With the capture, motion and the button's release still arrive when the pointer outruns the
    // window.
    m_capture.Capture();
}

void CSmsChatDlg::OnMotion(wxMouseEvent &event)
{
    // Screen coordinates are used because the window moves under the pointer, which shifts client
    // coordinates with each step.
    if (m_bMoving && event.Dragging())
        Move(ClientToScreen(event.GetPosition()) - m_ptDragOffset);
}

// A capture lost to another window ends the move through the callback of m_capture instead.
void CSmsChatDlg::OnLeftUp(wxMouseEvent &)
{
    m_bMoving = false;
    m_capture.Release();
}

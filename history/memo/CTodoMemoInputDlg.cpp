#include "CTodoMemoInputDlg.h"

#include "CHoverButton.h"
#include "CMessageBox.h"
#include "CTodoNoteBook.h"
#include "MenuEntryPicture.h"
#include "app_titles.h"
#include "bidi_isolate.h"
#include "skin_bitmap.h"
#include "text_util.h"
#include "time_util.h"
#include "todo_note_rules.h"

#include <wx/dcbuffer.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Menu commands of the note's menu: the edit commands, then the colours.
enum {
    // These commands share one menu with the nCommand values of the colour table, so the two sets
    // must not overlap.
    ID_CUT = 32852,
    ID_COPY = 32854,
    ID_PASTE = 32855,
    ID_CLEAR = 32856,
    ID_UNDO = 32857,
};
// The colour entries in the menu's order: 파랑, 녹색, 분홍, 자주, 회색, 노랑.
constexpr int kMenuColourOrder[] = {3, 0, 4, 5, 2, 1};

constexpr int kCornerWidth = 20;
constexpr int kCornerHeight = 14;
constexpr int kCounterInnerMargin = 3;

wxColour ToColour(const TodoRgb &rgb) { return wxColour(rgb.r, rgb.g, rgb.b); }
wxString U(const std::string &text) { return wxString::FromUTF8(text); }
std::string S(const wxString &text) { return std::string(text.utf8_str()); }

} // namespace

CTodoMemoInputDlg::CTodoMemoInputDlg(wxWindow *pParent, CTodoNoteBook &book, TodoNoteHost host,
                                     const CTodoMemoTbData &memo)
    : wxDialog(pParent, wxID_ANY, U("Todo메모"), wxDefaultPosition, wxSize(kTodoMinWidth, kTodoMinHeight),
               wxBORDER_NONE | wxFRAME_NO_TASKBAR),
      m_TodoMemoData(memo), m_book(book), m_host(std::move(host)), m_saveTimer(this, kSaveTimerId)
{
    // Corrected before SetColour() compares against it. Otherwise an index out of range would
    // count as a colour change and start a save in the middle of construction.
    m_TodoMemoData.m_nBgColorIdx = ClampTodoColour(m_TodoMemoData.m_nBgColorIdx);
    // wxAutoBufferedPaintDC in OnPaint() requires this background style; OnPaint() then has to
    // fill the whole client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinClientSize(wxSize(kTodoMinWidth, kTodoMinHeight));
    m_btnNew = new CHoverButton(this, IDC_BTN_NEW);
    m_btnSymbol = new CHoverButton(this, IDC_BTN_SYMBOL);
    m_btnClose = new CHoverButton(this, IDC_BTN_CLOSE);
    m_btnDial = new CHoverButton(this, IDC_BTN_DIAL);
    m_btnDial->LoadBitmap("memo_note_dial.png");
    m_btnSms = new CHoverButton(this, IDC_BTN_SMS);
    m_btnSms->LoadBitmap("memo_note_sms.png");

    // A "&" in a name would be taken as a mnemonic mark and vanish from the label, hence the
    // escaping.
    m_call = new wxStaticText(
        this, IDC_EDIT_CALL,
        wxControl::EscapeMnemonics(U(IsolatedNameWithNumber(m_TodoMemoData.m_strCallTitle,
                                                            FormatPhoneNumber(m_TodoMemoData.m_strPeerPhone)))));
    m_call->SetFont(SkinFont("돋움", 12, true));
    m_edit = new wxTextCtrl(this, IDC_EDIT_MEMO, U(LfLineBreaks(m_TodoMemoData.m_strTodoMemo)), wxDefaultPosition,
                            wxDefaultSize, wxTE_MULTILINE | wxBORDER_NONE | wxTE_NO_VSCROLL);
    m_counter = new wxStaticText(this, IDC_EDIT_COUNTER, "", wxDefaultPosition, wxDefaultSize,
                                 wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    m_counter->SetFont(SkinFont("돋움", 10, false));
    m_counter->SetForegroundColour(wxColour(0x57, 0x57, 0x57));
    // Has to follow the creation of the buttons, the label, the edit box and the counter, because
    // it loads pictures, colours the children and lays them out.
    SetColour(m_TodoMemoData.m_nBgColorIdx);
    m_counter->SetLabel(U(CounterText()));

    m_btnNew->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
        if (m_host.openNew)
            m_host.openNew();
    });
    m_btnSymbol->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
        if (m_host.openSymbols)
            m_host.openSymbols(this, m_edit);
    });
    m_btnClose->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
        TodoMemoSave();
        // The callback is put off until this event has been handled, so a host that destroys the
        // note in it does not pull the button away from under its own handler.
        if (m_host.closed)
            CallAfter([this] { m_host.closed(this); });
    });
    m_btnDial->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
        if (m_host.dial)
            m_host.dial(m_TodoMemoData.m_strPeerPhone);
    });
    m_btnSms->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
        if (!m_host.message)
            return;
        const std::string &phone = m_TodoMemoData.m_strPeerPhone;
        m_host.message(phone, IsolatedNameWithNumber(m_TodoMemoData.m_strCallTitle, phone));
    });
    m_edit->Bind(wxEVT_TEXT, [this](wxCommandEvent &) { OnTextChanged(); });
    m_edit->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent &) { ShowMenu(); });
    Bind(wxEVT_TIMER, [this](wxTimerEvent &) { TodoMemoSave(); }, kSaveTimerId);
    Bind(wxEVT_PAINT, &CTodoMemoInputDlg::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
        Relayout();
        event.Skip();
    });
    Bind(wxEVT_LEFT_DOWN, &CTodoMemoInputDlg::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CTodoMemoInputDlg::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CTodoMemoInputDlg::OnLeftUp, this);
    // The note never closes by keyboard; Enter stays a line break in the text.
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent &event) {
        if (event.GetKeyCode() != WXK_ESCAPE)
            event.Skip();
    });
    // An ordinary Close(), whether from the window manager or from code, is refused. The note's
    // own close button does not use it: it saves and then tells the host.
    Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent &event) { event.Veto(); });
    Relayout();
    // A note opened for a call memo is stored at once with the memo's text.
    if (m_TodoMemoData.m_nTodoMemoNo <= 0)
        TodoMemoSave();
}

// A save still waiting for the timer is not carried out here; the close button saves before it
// reports to the host.
CTodoMemoInputDlg::~CTodoMemoInputDlg() { m_saveTimer.Stop(); }

// The control is filled with LF line breaks while the memo is kept with CR LF. Comparisons, the
// counter and the length limit must go through this conversion, or a memo of several lines would
// look changed without an edit.
std::string CTodoMemoInputDlg::NoteText() const { return CrLfLineBreaks(S(m_edit->GetValue())); }

std::string CTodoMemoInputDlg::CounterText() const { return TodoCounterText(NoteText()); }

void CTodoMemoInputDlg::OnTextChanged()
{
    if (m_bInTextUpdate)
        return;
    std::string text = NoteText();
    const TodoTextCut cut = CutTodoText(text);
    if (cut.bCut) {
        CMessageBox(this, "TODO메모는 1000자(2000byte)까지만 입력해야 합니다.", kProductTitle,
                    wxOK | wxICON_INFORMATION | wxSTAY_ON_TOP)
            .ShowModal();
        // ChangeValue() sends no text event of its own; the flag also shuts out one raised by the
        // steps around it. Afterwards text takes the cut version, so that the comparison below
        // sees what the control now holds.
        m_bInTextUpdate = true;
        m_edit->ChangeValue(U(LfLineBreaks(cut.text)));
        m_edit->SetInsertionPointEnd();
        m_edit->ShowPosition(m_edit->GetLastPosition());
        m_bInTextUpdate = false;
        text = cut.text;
    }
    m_counter->SetLabel(U(CounterText()));
    // A note without a number is not stored yet, so it arms the timer even if its text matches. If
    // a typed letter is deleted again, the timer armed for that letter keeps running, and the save
    // then finds no new text to write.
    if (text != m_TodoMemoData.m_strTodoMemo || m_TodoMemoData.m_nTodoMemoNo <= 0)
        ArmSaveTimer();
}

void CTodoMemoInputDlg::ArmSaveTimer()
{
    const std::string text = NoteText();
    // A new note stays unsaved as long as it is empty.
    if (m_TodoMemoData.m_nTodoMemoNo <= 0 && text.empty())
        return;
    // Each change starts the delay afresh, so the save waits for a pause in the typing.
    m_saveTimer.Stop();
    const int nDelay = TodoSaveDelayMs(m_TodoMemoData.m_nTodoMemoNo);
    // A delay of 0 or less becomes 1 ms. The save thus still comes from the event loop and not
    // from inside the text event, and wxTimer never gets -1, which it reads as "use the previous
    // interval".
    m_saveTimer.StartOnce(nDelay > 0 ? nDelay : 1);
}

void CTodoMemoInputDlg::TodoMemoSave()
{
    // A save that did not come from the timer makes the pending one needless, so it is dropped
    // first.
    m_saveTimer.Stop();
    const std::string text = NoteText();
    switch (DecideTodoSave(m_TodoMemoData.m_nTodoMemoNo, text)) {
    case TodoSaveAction::Nothing:
        break;
    case TodoSaveAction::Add:
        m_TodoMemoData.m_strTodoMemo = text;
        m_TodoMemoData.m_strInsTime = m_TodoMemoData.m_strModTime = GetCurrentTimeString();
        m_book.TodoMemoAdd(m_TodoMemoData);
        break;
    case TodoSaveAction::Modify:
        if (text != m_TodoMemoData.m_strTodoMemo) {
            m_TodoMemoData.m_strTodoMemo = text;
            m_TodoMemoData.m_strModTime = GetCurrentTimeString();
            m_book.TodoMemoMod(m_TodoMemoData, true);
        }
        break;
    case TodoSaveAction::DeleteAndClose:
        // Closes this note through the manager: nothing here after it.
        m_book.TodoMemoDel(m_TodoMemoData.m_nTodoMemoNo, true);
        break;
    }
}

void CTodoMemoInputDlg::SetColour(int nColourIdx)
{
    const int nColour = ClampTodoColour(nColourIdx);
    const bool bChanged = nColour != m_TodoMemoData.m_nBgColorIdx;
    m_TodoMemoData.m_nBgColorIdx = nColour;
    // The three buttons have one picture per colour: colour 3 gives "memo_note_new_3.png", for
    // example. A new colour therefore needs its own set of pictures.
    const std::string strIndex = std::to_string(nColour) + ".png";
    m_btnNew->LoadBitmap("memo_note_new_" + strIndex);
    m_btnSymbol->LoadBitmap("memo_note_symbol_" + strIndex);
    m_btnClose->LoadBitmap("memo_note_close_" + strIndex);
    Relayout();
    const wxColour background = ToColour(TodoColourOf(nColour).background);
    SetBackgroundColour(background);
    // The children paint their own backgrounds, so colouring the dialog alone would leave them in
    // the old colour.
    for (wxWindow *child : {static_cast<wxWindow *>(m_call), static_cast<wxWindow *>(m_edit),
                            static_cast<wxWindow *>(m_counter)})
        child->SetBackgroundColour(background);
    if (bChanged)
        TodoMemoSave();
    Refresh();
}

void CTodoMemoInputDlg::ShowMenu()
{
    wxMenu menu;
    long from = 0, to = 0;
    m_edit->GetSelection(&from, &to);
    // Without a selection both ends are the insertion point, so the difference is 0 and cut, copy
    // and delete are greyed out.
    const bool bSelection = to - from >= 1;
    menu.Append(ID_CUT, U("잘라내기"))->Enable(bSelection);
    menu.Append(ID_COPY, U("복사하기"))->Enable(bSelection);
    menu.Append(ID_PASTE, U("붙여넣기"));
    menu.Append(ID_CLEAR, U("삭제"))->Enable(bSelection);
    menu.Append(ID_UNDO, U("실행 취소"));
    menu.AppendSeparator();
    for (int idx : kMenuColourOrder) {
        const TodoColour &colour = TodoColourOf(idx);
        AppendPictureEntry(menu, colour.nCommand, U(colour.szMenuName), LoadSkinBitmap(colour.nMenuBitmap));
    }
    menu.Bind(wxEVT_MENU, [this](wxCommandEvent &event) {
        switch (event.GetId()) {
        case ID_CUT: m_edit->Cut(); return;
        case ID_COPY: m_edit->Copy(); return;
        case ID_PASTE: m_edit->Paste(); return;
        case ID_CLEAR: {
            long a = 0, b = 0;
            m_edit->GetSelection(&a, &b);
            m_edit->Remove(a, b);
            return;
        }
        case ID_UNDO: m_edit->Undo(); return;
        default:
            // A colour is found by its command and not by its place in the menu, so
            // kMenuColourOrder can change without touching this handler.
            for (int idx = 0; idx < kTodoColourCount; ++idx)
                if (TodoColourOf(idx).nCommand == event.GetId())
                    SetColour(idx);
        }
    });
    // PopupMenu() returns only after the menu has closed, which is why the menu and its handler
    // can live on the stack.
    PopupMenu(&menu);
}

void CTodoMemoInputDlg::Relayout()
{
    const wxSize sz = GetClientSize();
    // There is nothing to lay out before the edit box exists or while the window has no area.
    if (sz.x < 1 || sz.y < 1 || !m_edit)
        return;
    const int cx = sz.x, cy = sz.y;
    m_btnNew->SetSize(10, 4, 13, 13);
    m_btnSymbol->SetSize(27, 4, 13, 13);
    m_btnClose->SetSize(cx - 17, 4, 13, 13);
    const bool bCall = !m_TodoMemoData.m_strPeerPhone.empty();
    m_call->Show(bCall);
    m_btnDial->Show(bCall);
    m_btnSms->Show(bCall);
    // The call line and its two buttons push the text down from 27 to 70. The heights differ by
    // the same 43, so in both cases the edit box ends at cy - 20, where the counter starts.
    if (bCall) {
        m_call->SetSize(10, 26, cx - 12, 14);
        m_btnDial->SetSize(cx - 76, 44, 35, 16);
        m_btnSms->SetSize(cx - 39, 44, 35, 16);
        m_edit->SetSize(4, 70, cx - 8, cy - 90);
    } else {
        m_edit->SetSize(4, 27, cx - 8, cy - 47);
    }
    // The counter's box ends at the note's edge; the edit box it stands for
    // kept its text a few pixels inside, clear of the frame drawn there.
    m_counter->SetSize(cx - 73, cy - 20, 73 - kCounterInnerMargin, 12);
    Refresh();
}

void CTodoMemoInputDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    const TodoColour &colour = TodoColourOf(m_TodoMemoData.m_nBgColorIdx);
    const wxSize sz = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ToColour(colour.background)));
    dc.DrawRectangle(0, 0, sz.x, sz.y);
    dc.SetPen(wxPen(ToColour(colour.frame)));
    // Nine upright lines make a solid triangle in the lower right corner. At i = 0 the line stands
    // 3 from the right edge and starts 11 above the bottom; at i = 8 it stands 11 from the edge
    // and starts 3 above.
    for (int i = 0; i <= 8; ++i)
        dc.DrawLine(sz.x - i - 3, sz.y - 11 + i, sz.x - i - 3, sz.y - 2);
    // The outline is drawn last and with an empty brush, so that it neither hides the triangle nor
    // the background.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, sz.x, sz.y);
}

bool CTodoMemoInputDlg::InSizingCorner(const wxPoint &pt) const
{
    const wxSize sz = GetClientSize();
    // The corner that reacts is larger than the triangle drawn there. On a note of 200 by 200 it
    // begins at x = 181 and y = 187.
    return pt.x > sz.x - kCornerWidth && pt.y > sz.y - kCornerHeight;
}

void CTodoMemoInputDlg::OnLeftDown(wxMouseEvent &event)
{
    if (InSizingCorner(event.GetPosition())) {
        m_bSizing = true;
        SetCursor(wxCursor(wxCURSOR_SIZENWSE));
        // With the mouse captured, motion still arrives when the pointer runs ahead of the note
        // and leaves it.
        m_capture.Capture();
        return;
    }
    // Anywhere else the body moves the note, as a caption would.
    m_bSizing = false;
    m_capture.Capture();
    // The distance from the note's origin to the pointer stays fixed during the drag. Pressed at
    // screen (110, 220) on a note at (100, 200) it is (10, 20), so a pointer at (150, 260) puts
    // the note at (140, 240).
    m_dragOffset = ClientToScreen(event.GetPosition()) - GetPosition();
}

void CTodoMemoInputDlg::OnMotion(wxMouseEvent &event)
{
    // Without a drag in progress, motion only changes the cursor to show where the note can be
    // resized.
    if (!m_capture.IsHeld() || !event.LeftIsDown()) {
        SetCursor(InSizingCorner(event.GetPosition()) ? wxCursor(wxCURSOR_SIZENWSE) : wxNullCursor);
        return;
    }
    const wxPoint screen = ClientToScreen(event.GetPosition());
    if (m_bSizing) {
        // The upper left corner stays put and the lower right one follows the pointer, within the
        // limits of ClampTodoSize(). SetSize() raises the size event, which lays the controls out
        // again.
        const TodoSize size = ClampTodoSize({screen.x - GetPosition().x, screen.y - GetPosition().y});
        SetSize(size.cx, size.cy);
    } else {
        Move(screen - m_dragOffset);
    }
}

void CTodoMemoInputDlg::OnLeftUp(wxMouseEvent &)
{
    m_capture.Release();
    m_bSizing = false;
}

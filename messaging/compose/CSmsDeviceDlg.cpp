/*
 * Runs the panel on which a text message is written and sent: the message edit with its counter,
 * the signature choice, the recipients, the pictures and the buttons. The constructor creates and
 * places the controls; InitData then fills them through the host, which also supplies the
 * database, the log and the notices. Changes to the text lead to LimitMessageText, which has
 * RecountMessage refresh the labels and then cuts a text that is too long. While the panel itself
 * replaces the text, m_bLimiting keeps that check from running inside itself.
 */
#include "CSmsDeviceDlg.h"

#include "CHoverButton.h"
#include "CRecentCalleeBox.h"
#include "CQDBManager.h"
#include "CSmsReserveTimeDlg.h"
#include "daily_log.h"
#include "send_validation.h"
#include "signature_list.h"
#include "skin_bitmap.h"
#include "skin_names.h"
#include "text_util.h"

#include <wx/combobox.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdarg>
#include <filesystem>

namespace {

// The height of one row of the picture list.
constexpr int kAttachRowHeight = 17;

const wxColour kPanelFill(96, 55, 182);
const wxColour kDeviceBg(31, 28, 94);
const wxColour kLineText(192, 192, 239);

// The controls hold wxString and the rest of the code UTF-8 in std::string; W and U convert
// between the two.
wxString W(const std::string &text) { return wxString::FromUTF8(text); }
std::string U(const wxString &text) { return text.utf8_string(); }

wxColour Colour(RgbColour c) { return wxColour(c.r, c.g, c.b); }

// The parent window deletes its child windows, so the pointer returned must not be deleted by the
// caller. Without a tooltip text the button simply gets none.
CHoverButton *MakeButton(wxWindow *parent, int id, const char *skin, const char *tooltip = nullptr)
{
    auto *button = new CHoverButton(parent, id);
    button->LoadBitmap(skin);
    if (tooltip)
        button->SetToolTipText(std::string(tooltip));
    return button;
}

CHoverButton *MakeToolButton(wxWindow *parent, int id, unsigned bitmap, const char *tooltip)
{
    CHoverButton *button = NewHoverButton(parent, bitmap, id);
    button->SetToolTipText(std::string(tooltip));
    return button;
}

} // namespace

CSmsDeviceDlg::CSmsDeviceDlg(wxWindow *parent, std::unique_ptr<ISmsDeviceHost> host)
    : CMainAreaPage(parent, "문자 보내기"), m_host(std::move(host)), m_sendTimer(this, kSmsLogAfterSendTimerId)
{
    // The system no longer erases the background, which the buffered paint DC in OnPaint requires.
    // OnPaint must therefore fill the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_background = LoadSkinBitmap(IDB_COMPOSE_BACKGROUND);
    // An empty optional means that the dialog was left without OK, which keeps a cancelled choice
    // apart from any time text.
    m_runReserveTime = [this](const std::string &text, int count, const std::string &kept) {
        CSmsReserveTimeDlg dlg(this, text, count, kept);
        return dlg.ShowModal() == wxID_OK ? std::optional<std::string>(dlg.GetReserveDateTime()) : std::nullopt;
    };
    // Comes before the layout and before the size handler is bound, since both use the control
    // pointers without a check.
    CreateControls();
    LayoutControls();
    Bind(wxEVT_PAINT, &CSmsDeviceDlg::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
        // A panel without width or height is not laid out. The event is passed on in either case.
        if (event.GetSize().x >= 1 && event.GetSize().y >= 1)
            LayoutControls();
        event.Skip();
    });
    // This event reaches the panel before the focused child handles the key, so Escape and Ctrl+V
    // can be caught here.
    Bind(wxEVT_CHAR_HOOK, &CSmsDeviceDlg::OnCharHook, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent &) { OnTimer_SmsLogAfterSend(); }, kSmsLogAfterSendTimerId);
    // The two counts are not needed; the call is made to give the kind, counter and status labels
    // their first texts.
    int nMsg = 0, nSig = 0;
    RecountMessage(nMsg, nSig);
}

CSmsDeviceDlg::~CSmsDeviceDlg()
{
    // What was pending is dropped with the panel; the prepared pictures go.
    m_sendTimer.Stop();
    // Done after the timer is stopped, so no tick can come for something already dropped.
    m_pending.Drop();
    CloseChildWindows();
    for (const Attachment &a : m_attachments) {
        std::error_code ec;
        // The overload with an error code does not throw on a file error, which matters inside a
        // destructor. A file that is already gone is no error.
        std::filesystem::remove(a.prepared, ec);
    }
}

void CSmsDeviceDlg::CreateControls()
{
    m_pMsg = new wxTextCtrl(this, IDC_EDIT_SMS_MSG, {}, wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxTE_PROCESS_ENTER | wxBORDER_NONE);
    m_pMsg->SetFont(SkinFont("돋움", 13, false));
    m_pMsg->SetForegroundColour(wxColour(20, 20, 20));
    m_pMsg->Bind(wxEVT_TEXT, [this](wxCommandEvent &) { LimitMessageText(); });
    // The edit covers part of the panel and takes the drops that land on it, so both accept files
    // and share one handler.
    m_pMsg->DragAcceptFiles(true);
    DragAcceptFiles(true);
    auto onDrop = [this](wxDropFilesEvent &event) {
        std::vector<std::string> paths;
        for (int i = 0; i < event.GetNumberOfFiles(); ++i)
            paths.push_back(U(event.GetFiles()[i]));
        DropFiles(paths);
    };
    m_pMsg->Bind(wxEVT_DROP_FILES, onDrop);
    Bind(wxEVT_DROP_FILES, onDrop);

    m_pKind = new wxStaticText(this, IDC_EDIT_SMS_TYPE, "SMS");
    m_pKind->SetFont(SkinFont("돋움", 12, true));
    m_pKind->SetForegroundColour(wxColour(88, 169, 232));
    m_pCounter = new wxStaticText(this, IDC_EDIT_SMS_COUNT, "0/80", wxDefaultPosition, wxDefaultSize,
                                  wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    m_pCounter->SetFont(SkinFont("돋움", 12, false));
    m_pCounter->SetForegroundColour(wxColour(87, 87, 87));
    // Laid out in their boxes: a new text must not shrink them to itself.
    m_pStatus = new wxStaticText(this, IDC_EDIT_SMS_STATUS, {}, wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    m_pReplyPhone =
        new wxStaticText(this, IDC_EDIT_REPLY_PHONE, {}, wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    for (wxStaticText *line : {m_pStatus, m_pReplyPhone}) {
        line->SetFont(SkinFont("돋움", 12, false));
        line->SetForegroundColour(kLineText);
        line->SetBackgroundColour(kDeviceBg);
    }

    const wxFont small = SkinFont({}, 13, false);
    m_pSignature = new wxComboBox(this, IDC_COMBO_SMS_TAIL, {}, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                  wxCB_READONLY);
    m_pSignature->SetFont(small);
    // Row 0 is a prompt and not a signature. The code below takes index 0 as "no signature"
    // throughout.
    m_pSignature->Append(W(kSignaturePrompt));
    m_pSignature->SetSelection(0);
    m_pSignature->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent &) { OnSignatureDropdown(); });
    m_pSignature->Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent &) { OnSignatureCloseup(); });
    m_pSignature->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent &) { OnSignatureSelchange(); });

    m_pCallee = new CRecentCalleeBox(this, IDC_COMBO_CALLEE);
    m_pCallee->SetFont(small);
    m_pCallee->SetImageList(IDB_COMBO_MARK_STATE, 13, 12, wxColour(255, 0, 255));
    m_pCallee->SetMarkHandler([this](int nRow) { OnRecentDeleteMark(nRow); });
    // Enter in the box does the same as the add button. The box sends this event because it is
    // created with wxTE_PROCESS_ENTER.
    m_pCallee->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent &) { OnBnClicked_btnAddCallee(); });
    m_pAddCallee = MakeButton(this, IDC_BTN_ADD_CALLEE, "compose_btn_add.png");
    m_pAddCallee->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnAddCallee(); });

    m_pCalleeList = new wxListCtrl(this, IDC_LIST_CALLEE, wxDefaultPosition, wxDefaultSize,
                                   wxLC_REPORT | wxLC_NO_HEADER);
    m_pAttachList = new wxListCtrl(this, IDC_LIST_ATTACH, wxDefaultPosition, wxDefaultSize,
                                   wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL);
    // Column 0 has no width, column 1 shows the text and column 2 holds the delete mark. The image
    // indent is taken from column 1 and given to column 2, so the sum stays the same: 105 + 14 =
    // 119 for the picture list, which fits its box of 120.
    for (wxListCtrl *list : {m_pCalleeList, m_pAttachList}) {
        list->SetFont(small);
        list->AppendColumn({}, wxLIST_FORMAT_LEFT, 0);
        list->AppendColumn({}, wxLIST_FORMAT_LEFT,
                           (list == m_pCalleeList ? CRecipientRows::DisplayColumnWidth(0) : 105) - kListImageIndent);
        list->AppendColumn({}, wxLIST_FORMAT_LEFT, 14 + kListImageIndent);
    }
    // The picture rows are 17 pixels each, and the list's box grows by that
    // much per picture: the toolkit's row is a line of text and room of its
    // own, so the rows take the largest face whose line leaves that room.
    {
        wxClientDC dc(m_pAttachList);
        dc.SetFont(m_pAttachList->GetFont());
        // A row for measuring only: its height less the text height is the room the toolkit adds.
        // It is removed again right after.
        m_pAttachList->InsertItem(0, wxString());
        wxRect row;
        const int nRowRoom = m_pAttachList->GetItemRect(0, row) ? row.height - dc.GetTextExtent("H").y : 0;
        m_pAttachList->DeleteAllItems();
        // Tries faces from the largest down. If the toolkit adds 5 pixels, it starts at 17 - 5 =
        // 12 and stops at the first face whose line is at most 12 high. If none above 6 fits, the
        // list keeps the font it had.
        for (int nHeight = kAttachRowHeight - nRowRoom; nHeight > 6; --nHeight) {
            const wxFont font = SkinFont({}, nHeight, false);
            dc.SetFont(font);
            if (dc.GetTextExtent("H").y + nRowRoom <= kAttachRowHeight) {
                m_pAttachList->SetFont(font);
                break;
            }
        }
    }
    // Stays hidden until LayoutControls finds at least one picture.
    m_pAttachList->Hide();
    // The rows lie on their picture, tiled: the toolkit's list draws them in
    // a window of its own inside the control, whose ground this paints.
    for (wxWindow *rows : m_pAttachList->GetChildren())
        rows->Bind(wxEVT_ERASE_BACKGROUND, &CSmsDeviceDlg::OnAttachListErase, this);
    // The presses reach the lists' windows of rows, not the lists around them.
    m_pCalleeList->Bind(wxEVT_LEFT_DOWN, &CSmsDeviceDlg::OnRecipientListClick, this);
    for (wxWindow *rows : m_pCalleeList->GetChildren())
        rows->Bind(wxEVT_LEFT_DOWN, &CSmsDeviceDlg::OnRecipientListClick, this);
    m_pCalleeList->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &CSmsDeviceDlg::OnRecipientListMenu, this);
    m_pAttachList->Bind(wxEVT_LEFT_DOWN, &CSmsDeviceDlg::OnAttachListClick, this);
    for (wxWindow *rows : m_pAttachList->GetChildren())
        rows->Bind(wxEVT_LEFT_DOWN, &CSmsDeviceDlg::OnAttachListClick, this);
    m_pAttachList->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &CSmsDeviceDlg::OnAttachListMenu, this);

    m_pClearCallee = MakeButton(this, IDC_BTN_CLEAR_CALLEE, "compose_btn_clear.png");
    m_pClearCallee->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { ClearRecipients(); });

    // The position in the array is also the position on the panel: LayoutControls places the tools
    // from left to right by index.
    m_pTools[0] = MakeToolButton(this, IDC_BTN_SMS_PREVIEW, IDB_COMPOSE_TOOL_PREVIEW, "미리보기");
    m_pTools[1] = MakeToolButton(this, IDC_BTN_ATTACH_FILE, IDB_COMPOSE_TOOL_ATTACH, "그림첨부");
    m_pTools[2] = MakeToolButton(this, IDC_BTN_SPECIAL_CHAR, IDB_COMPOSE_TOOL_SPECIAL, "특수문자");
    m_pTools[3] = MakeToolButton(this, IDC_BTN_EMOTICON, IDB_COMPOSE_TOOL_EMOTICON, "이모티콘");
    m_pTools[4] = MakeToolButton(this, IDC_BTN_MY_LMS_MSG, IDB_COMPOSE_TOOL_MYMSG, "내문자");
    m_pTools[0]->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnPreview(); });
    m_pTools[1]->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnAttachFile(); });
    m_pTools[2]->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnSpecialChar(); });
    m_pTools[3]->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnEmoticon(); });
    m_pTools[4]->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnMyLmsMsg(); });

    m_pSend = MakeButton(this, IDC_BTN_SMS_SEND, "compose_btn_send.png");
    m_pReserve = MakeButton(this, IDC_BTN_SMS_RESERVE, "compose_btn_reserve.png");
    m_pReserveEdit = MakeButton(this, IDC_BTN_RESERVE_EDIT, "compose_btn_reserve_edit.png");
    m_pReserveEditCancel = MakeButton(this, IDC_BTN_RESERVE_EDIT_CANCEL, "compose_btn_edit_cancel.png");
    m_pSend->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnSend(); });
    m_pReserve->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnReserveSend(); });
    m_pReserveEdit->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnReserveEdit(); });
    m_pReserveEditCancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndReserveEditMode(); });
    // These two lie on the same rectangles as the send and reserve buttons, so only one of the
    // pairs may be visible at a time.
    m_pReserveEdit->Hide();
    m_pReserveEditCancel->Hide();
}

// Places everything at fixed positions except the picture list and the message edit, which share
// one area. With two pictures the list is 34 high, and the edit starts at 159 with a height of 86;
// its bottom stays at 245, as without pictures. It has to run again whenever the number of
// pictures changes.
void CSmsDeviceDlg::LayoutControls()
{
    const int n = AttachmentCount();
    m_pKind->SetSize(18, 97, 33, 12);
    m_pCounter->SetSize(52, 97, 98, 12);
    m_pAttachList->SetSize(26, 115, 120, kAttachRowHeight * n);
    m_pAttachList->Show(n > 0);
    m_pMsg->SetSize(26, 125 + kAttachRowHeight * n, 124, 120 - kAttachRowHeight * n);
    for (int i = 0; i < 5; ++i)
        m_pTools[i]->SetSize(20 + 20 * i, 261, 18, 18);
    m_pSignature->SetSize(16, 283, 138, 22);
    m_pCallee->SetSize(16, 309, 113, 22);
    m_pAddCallee->SetSize(132, 310, 22, 22);
    m_pCalleeList->SetSize(16, 341, 138, 120);
    m_pClearCallee->SetSize(32, 468, 106, 20);
    m_pReplyPhone->SetSize(70, 509, 138, 22);
    m_pStatus->SetSize(16, 534, 138, 20);
    m_pSend->SetSize(16, 560, 69, 33);
    m_pReserveEdit->SetSize(16, 560, 69, 33);
    m_pReserve->SetSize(85, 560, 69, 33);
    m_pReserveEditCancel->SetSize(85, 560, 69, 33);
    Refresh();
}

// Adds up the widths until x falls inside. With widths 0, 91 and 28, x = 95 lies in column 2, and
// x = 0 gives column 1 because an empty column cannot contain it. Beyond the last column the
// result is -1.
int CSmsDeviceDlg::ListColumnAt(const wxListCtrl &list, int x)
{
    for (int c = 0, right = 0; c < list.GetColumnCount(); ++c) {
        right += list.GetColumnWidth(c);
        if (x < right)
            return c;
    }
    return -1;
}

// Gives the list its mark picture once; a list that already has images is left alone, so repeated
// calls cost nothing.
void CSmsDeviceDlg::SetRowMarkImages(wxListCtrl &list)
{
    if (list.GetImageList(wxIMAGE_LIST_SMALL))
        return;
    // The mark without the blank lines above and below it: the toolkit's
    // row is its picture and room of its own, and the rows keep the height
    // of their text.
    wxBitmap remove = LoadSkinBitmap(kAttachRemoveSkin);
    // Takes off the first and the last line, so 12 lines become 10. The test for more than 2 keeps
    // at least one line.
    if (remove.IsOk() && remove.GetHeight() > 2)
        remove = remove.GetSubBitmap(wxRect(0, 1, remove.GetWidth(), remove.GetHeight() - 2));
    // Without the picture the list still gets an image list, empty and of 13 by 10, so the early
    // return above works the next time.
    auto *images = new wxImageList(remove.IsOk() ? remove.GetWidth() : 13, remove.IsOk() ? remove.GetHeight() : 10);
    if (remove.IsOk())
        images->Add(remove);
    // Assigning hands the image list over to the control, which deletes it. SetImageList would
    // leave that to this code.
    list.AssignImageList(images, wxIMAGE_LIST_SMALL);
}

void CSmsDeviceDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    // The fill comes first because the picture may be missing or may not cover the whole panel.
    dc.SetBackground(wxBrush(kPanelFill));
    dc.Clear();
    if (m_background.IsOk())
        dc.DrawBitmap(m_background, 0, 0, true);
}

void CSmsDeviceDlg::OnAttachListErase(wxEraseEvent &event)
{
    const int n = AttachmentCount();
    // There is a picture for one, two and three rows; more than three rows use the last one, and
    // no rows the first.
    const wxBitmap tile = LoadSkinBitmap(n >= 3 ? IDB_ATTACH_ROWS_3 : n == 2 ? IDB_ATTACH_ROWS_2 : IDB_ATTACH_ROWS_1);
    auto *rows = dynamic_cast<wxWindow *>(event.GetEventObject());
    wxDC *dc = event.GetDC();
    // Without a tile, a window or a DC the event is passed on, so the toolkit paints its usual
    // ground.
    if (!tile.IsOk() || !rows || !dc) {
        event.Skip();
        return;
    }
    const wxSize size = rows->GetClientSize();
    // The tiles at the right and bottom edges may reach past the window, where they are clipped.
    for (int y = 0; y < size.y; y += tile.GetHeight())
        for (int x = 0; x < size.x; x += tile.GetWidth())
            dc->DrawBitmap(tile, x, y, true);
}

void CSmsDeviceDlg::OnCharHook(wxKeyEvent &event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
        return;  // the panel is not a dialog that Escape could close
    // Only a paste into the message edit is looked at. When HandleClipboardPaste returns false,
    // the key goes on and the edit pastes as usual.
    if (event.ControlDown() && event.GetKeyCode() == 'V' && FindFocus() == m_pMsg && HandleClipboardPaste())
        return;
    event.Skip();
}

void CSmsDeviceDlg::InitData()
{
    SmsTailMsgList_Init();
    SmsReuseCalleeList_Init();
    ReplyPhone_Init();
}

std::string CSmsDeviceDlg::UserID()
{
    return m_host->SmsDevice_DB().GetUserID();
}

// The arguments are handed on as a va_list, so they must match the format and be plain types: a
// std::string has to be passed as c_str().
void CSmsDeviceDlg::WriteLog(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    m_host->SmsDevice_Log().VWriteF(format, args);
    va_end(args);
}

// The message and its count.

std::string CSmsDeviceDlg::GetSmsMsg() const
{
    // The edit holds LF line breaks; the rules count the CR LF form.
    return CrLfLineBreaks(U(m_pMsg->GetValue()));
}

// Replaces the whole text and then applies the limit once. The flag is set only around the
// replacement; left on, it would make the check below return 1 without looking at the text. If
// something was cut while a signature is chosen, the user is told so.
void CSmsDeviceDlg::SetSmsMsg(const std::string &text)
{
    m_bLimiting = true;
    m_pMsg->ChangeValue(W(LfLineBreaks(text)));
    m_bLimiting = false;
    const bool kept = LimitMessageText() == 1;
    if (!kept && SignatureIndex() > 0)
        m_host->SmsDevice_ShowBox(kSignatureCutNotice);
}

void CSmsDeviceDlg::InsertTextAtCaret(const std::string &text)
{
    m_pMsg->WriteText(W(LfLineBreaks(text)));
    // Makes sure that the limit holds and the labels are right by the time the caller goes on.
    LimitMessageText();
}

// No selection counts as row 0, so callers need only test for an index above 0.
int CSmsDeviceDlg::SignatureIndex() const
{
    return m_pSignature->GetSelection() == wxNOT_FOUND ? 0 : m_pSignature->GetSelection();
}

// Empty for row 0 and for an index the vector does not have. Before SmsTailMsgList_Init the vector
// may still be empty while the box already shows its prompt.
std::string CSmsDeviceDlg::SignatureText() const
{
    const int index = SignatureIndex();
    return index > 0 && index < static_cast<int>(m_signatures.size()) ? m_signatures[index] : std::string();
}

// The prompt row is counted too, so 1 means that there are no signatures.
int CSmsDeviceDlg::SignatureCount() const
{
    return static_cast<int>(m_pSignature->GetCount());
}

// Takes one count of text, signature, pictures and recipients and sets the labels and
// m_currentKind from it, so they cannot disagree. It must also be called after a change to the
// recipients or pictures, since nothing here notices that by itself.
int CSmsDeviceDlg::RecountMessage(int &nMsgBytes, int &nSignatureBytes)
{
    const MessageCount count =
        CountMessage(GetSmsMsg(), SignatureText(), SignatureIndex() > 0, AttachmentCount(), m_recipients.Count());
    nMsgBytes = count.messageBytes;
    nSignatureBytes = count.signatureBytes;
    m_currentKind = count.kind;
    m_pKind->SetLabel(MessageKindText(count.kind));
    m_pKind->SetForegroundColour(Colour(MessageKindColour(count.kind)));
    m_pCounter->SetLabel(W(count.counterText));
    m_pStatus->SetLabel(W(count.statusText));
    m_pKind->Refresh();
    // The labels are already set at this point, so the notice appears over a panel that shows the
    // new kind.
    if (m_kind.Update(count.kind))
        m_host->SmsDevice_ShowUserMsg(kLmsSwitchNotice, kLmsSwitchNoticeWidth, kLmsSwitchNoticeHeight,
                                      kLmsSwitchNoticeMs);
    return count.counted;
}

// Returns 0 only when text was cut, and 1 when it fitted, was changed without a cut, or the call
// came from inside a replacement. SetSmsMsg relies on this difference.
int CSmsDeviceDlg::LimitMessageText()
{
    if (m_bLimiting)
        return 1;
    int nMsg = 0, nSig = 0;
    // Has to come first: it supplies the signature's bytes, which go into the limit for the
    // message.
    RecountMessage(nMsg, nSig);
    const std::string text = GetSmsMsg();
    const LimitedText limited = ::LimitMessageText(text, nSig);
    if (limited.text == text)
        return 1;
    // Replacing the text moves the caret, so the selection is kept and then held within the new
    // end: a caret at 60 in a text cut to 50 goes to 50.
    long from = 0, to = 0;
    m_pMsg->GetSelection(&from, &to);
    m_bLimiting = true;
    m_pMsg->ChangeValue(W(LfLineBreaks(limited.text)));
    const long last = m_pMsg->GetLastPosition();
    m_pMsg->SetSelection(std::min(from, last), std::min(to, last));
    m_pMsg->ShowPosition(std::min(to, last));
    m_bLimiting = false;
    // The first count was taken from the text before the cut, so the labels would otherwise show
    // the old length.
    RecountMessage(nMsg, nSig);
    if (!limited.cut)
        return 1;
    m_host->SmsDevice_ShowUserMsg(LengthLimitNotice(), kLengthLimitNoticeWidth, kLengthLimitNoticeHeight,
                                  kLengthLimitNoticeMs);
    return 0;
}

// The leading :: picks the free function. Without it the name would find this method, which takes
// no arguments, and the call would not compile.
std::string CSmsDeviceDlg::BuildSendText() const
{
    return ::BuildSendText(GetSmsMsg(), SignatureText(), SignatureIndex() > 0);
}

std::string CSmsDeviceDlg::KindText() const { return U(m_pKind->GetLabel()); }
std::string CSmsDeviceDlg::CounterText() const { return U(m_pCounter->GetLabel()); }
std::string CSmsDeviceDlg::StatusText() const { return U(m_pStatus->GetLabel()); }

// The signature list.

void CSmsDeviceDlg::SmsTailMsgList_Init()
{
    const std::string env = m_host->SmsDevice_SignatureEnv();
    // Writes only the length to the log, not the signatures themselves.
    WriteLog("CSmsDeviceDlg::SmsTailMsgList_Init() SMS_SIGN (len=%d)", static_cast<int>(env.size()));
    // The entries fill the box one to one, prompt row included, so a row of the box is also the
    // index into m_signatures. SignatureText depends on that.
    m_signatures = SignatureEntries(env);
    m_pSignature->Clear();
    for (const std::string &entry : m_signatures)
        m_pSignature->Append(W(entry));
    CQDBManager &db = m_host->SmsDevice_DB();
    int stored = 0;
    // A result other than 0 means that no usable index was read, and the prompt row is taken.
    if (db.SysConfig_GetInt(UserID(), kSignatureGroup, kSignatureIndexName, &stored) != 0)
        stored = 0;
    // The stored index may come from a list of another length, so it is fitted to the present one.
    // The result is written back to keep the setting in step with the row shown.
    const int index = ::SignatureIndex(stored, SignatureCount());
    m_pSignature->SetSelection(index);
    db.SysConfig_SetInt(UserID(), kSignatureGroup, kSignatureIndexName, index);
    // Another signature leaves different room for the message, so the text already there is
    // checked again.
    LimitMessageText();
}

// SetSelection sends no event, so the handler is called directly and the choice is checked and
// stored as if the user had made it.
void CSmsDeviceDlg::SelectSignature(int nIndex)
{
    m_pSignature->SetSelection(nIndex);
    OnSignatureSelchange();
}

void CSmsDeviceDlg::OnSignatureDropdown()
{
    // One row means the prompt alone: the user is told and the list is closed again, with row 0
    // left unchanged.
    if (SignatureCount() <= 1) {
        m_host->SmsDevice_ShowBox(kNoSignatureText);
        m_pSignature->Dismiss();
        return;
    }
    // While the list is open, row 0 is offered as the choice of no signature. OnSignatureCloseup
    // turns it back into the prompt.
    m_pSignature->SetString(0, W(kSignatureNone));
}

void CSmsDeviceDlg::OnSignatureCloseup()
{
    // Read before the text of row 0 changes and set again afterwards, so the choice does not
    // depend on what the change does to it. A lost selection becomes row 0.
    const int selection = m_pSignature->GetSelection();
    m_pSignature->SetString(0, W(kSignaturePrompt));
    m_pSignature->SetSelection(selection == wxNOT_FOUND ? 0 : selection);
}

void CSmsDeviceDlg::OnSignatureSelchange()
{
    int nMsg = 0, nSig = 0;
    m_pSignature->SetString(0, W(kSignaturePrompt));
    const int index = SignatureIndex();
    // Counts the message alone, without signature, pictures or recipients, because the signature's
    // own size is added by the test that follows.
    const MessageCount current = CountMessage(GetSmsMsg(), {}, false, 0, 0);
    // A signature that does not fit is refused and the box goes back to row 0. The index is stored
    // only in the other branch, so a refused choice is not saved.
    if (index > 0 && SignatureExceedsLimit(current.messageBytes, SignatureText())) {
        m_host->SmsDevice_ShowBox(SignatureTooLongText());
        m_pSignature->SetSelection(0);
    } else {
        m_host->SmsDevice_DB().SysConfig_SetInt(UserID(), kSignatureGroup, kSignatureIndexName, index);
    }
    RecountMessage(nMsg, nSig);
    LimitMessageText();
}

// Leaves a chosen signature alone. With no selection at all, SignatureIndex also gives 0, so row 0
// becomes selected again.
void CSmsDeviceDlg::ResetSignaturePrompt()
{
    if (SignatureIndex() == 0) {
        m_pSignature->SetString(0, W(kSignaturePrompt));
        m_pSignature->SetSelection(0);
    }
}

void CSmsDeviceDlg::ReplyPhone_Init()
{
    // The line shown is the line that sends.
    const CUserPhone_Info_Data *line = SendingLine(m_host->SmsDevice_UserPhones());
    // The number is reduced to its digits before it is formatted, so separators in the stored form
    // do not matter. Without a sending line the label is empty.
    m_pReplyPhone->SetLabel(line ? W(FormatPhoneNumber(GetDigitsOnly(line->strUserPhone))) : wxString());
    m_pReplyPhone->Refresh();
}

// Returns the number as shown, with its separators; a caller that needs bare digits has to reduce
// it first. Empty when there is no sending line.
std::string CSmsDeviceDlg::GetReplyPhoneText() const
{
    return U(m_pReplyPhone->GetLabel());
}

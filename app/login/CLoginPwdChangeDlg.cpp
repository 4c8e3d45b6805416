/*
 * Runs a modal password-change window that holds two sets of controls in one frame, a notice and a
 * form. The constructor makes them all once; ShowMode then picks the visible set, so going back
 * and forth only hides, shows and resizes. Clicks reach OnButton, which picks the handler by id.
 * The handlers that talk to the service call it through the host and let an answer function turn
 * the result code into a message and a done flag. The modal loop ends on a done answer or on the
 * system's close.
 */
#include "CLoginPwdChangeDlg.h"

#include "CHoverButton.h"
#include "CTellaneService.h"
#include "PasswordChangeRules.h"
#include "Q_Edit.h"
#include "daily_log.h"
#include "skin_bitmap.h"
#include "skin_names.h"

#include <wx/dcbuffer.h>
#include <wx/stattext.h>
#include <wx/wupdlock.h>

namespace {

// Colours as constants (no wx object before wx starts).
struct Rgb {
    unsigned char r, g, b;
    // The implicit conversion builds the wxColour at the point of use, so the constants can be
    // constexpr and still be passed straight to wxBrush or SetForegroundColour.
    operator wxColour() const { return wxColour(r, g, b); }
};
constexpr Rgb kFrame{92, 91, 215};
constexpr Rgb kFormBack{240, 240, 240};
constexpr Rgb kWhite{255, 255, 255};
// The window moves up by this much when it grows into the form.
constexpr int kFormShift = 40;
// Where the form's white part begins, below the inner area's top.
constexpr int kFormWhiteTop = 106;

const char kTitleNotice[] = "비밀번호 변경 안내";
const char kTitleForm[] = "비밀번호 변경";
const char kNoticeText[] =
    "고객님께서는 3개월 동안 비밀번호를 변경하지 않으셨습니다.\n\n개인정보 보호를 위하여 주기적으로 "
    "비밀번호를 변경할 것을 권고 드립니다.";
const char kRulesText[] =
    "● 이메일, 휴대폰 정보를 확인 후 정확히 입력해 주세요.\n\n● 비밀번호는 반드시 영문/숫자/특수문자 "
    "조합이어야 하며, 연속된 문자나 숫자를 사용하지 않고 최소 8자리 이상이어야 합니다.\n\n● "
    "회선번호 또는 아이디와 동일한 비밀번호는 사용할 수 없습니다. ";
const char *const kLabelTexts[3] = {"기존 비밀번호", "신규 비밀번호", "신규 비밀번호 확인"};

wxString Wx(const std::string &utf8)
{
    return wxString::FromUTF8(utf8);
}

// Left, top, right, bottom as the window is designed.
wxRect Ltrb(int left, int top, int right, int bottom)
{
    // Right and bottom are exclusive: Ltrb(47, 183, 147, 209) gives position (47, 183) and size
    // 100 x 26.
    return wxRect(left, top, right - left, bottom - top);
}

wxStaticText *MakeText(wxWindow *parent, const char *text, const wxRect &rect, const wxFont &font)
{
    // wxST_NO_AUTORESIZE keeps the label at its designed rectangle when the font is set below or
    // when ShowMode gives the title another text.
    auto *label = new wxStaticText(parent, wxID_ANY, Wx(text), rect.GetPosition(), rect.GetSize(), wxST_NO_AUTORESIZE);
    label->SetFont(font);
    return label;
}

CHoverButton *MakeButton(wxWindow *parent, int id, unsigned strip, const wxRect &rect)
{
    auto *button = new CHoverButton(parent, id, rect.GetPosition(), rect.GetSize());
    button->LoadBitmap(strip);
    // Set again after the bitmap is loaded, so the designed rectangle has the last word on the
    // button's size.
    button->SetSize(rect);
    return button;
}

Q_Edit *MakePasswordBox(wxWindow *parent, int id, const wxRect &rect, const wxFont &font)
{
    auto *edit = new Q_Edit(parent, id, {}, rect.GetPosition(), rect.GetSize(), wxBORDER_SIMPLE | wxTE_PASSWORD);
    edit->SetMaxLength(CLoginPwdChangeDlg::kMaxPasswordChars);
    edit->SetFont(font);
    return edit;
}

} // namespace

// host is kept as a reference and must outlive the window. The control pointers do not own
// anything: the controls are children of the dialog, and wx destroys them with it.
CLoginPwdChangeDlg::CLoginPwdChangeDlg(wxWindow *parent, ILoginHost &host, std::string identifier)
    : wxDialog(parent, wxID_ANY, Wx(kTitleNotice), wxDefaultPosition, wxSize(kWidth, kNoticeHeight), wxBORDER_NONE),
      m_host(host), m_strIdentifier(std::move(identifier))
{
    // Borderless, so the window's size is its client size. (SetClientSize
    // before the first showing leaves a borderless GTK window at 1 x 1.)
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Must come before ShowMode, which uses every control pointer without a null check.
    CreateControls();
    ShowMode(Mode::Notice);
    CentreOnParent();

    Bind(wxEVT_PAINT, &CLoginPwdChangeDlg::OnPaint, this);
    Bind(wxEVT_BUTTON, &CLoginPwdChangeDlg::OnButton, this);
    Bind(wxEVT_CHAR_HOOK, &CLoginPwdChangeDlg::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &CLoginPwdChangeDlg::OnClose, this);
}

CLoginPwdChangeDlg::~CLoginPwdChangeDlg() = default;

void CLoginPwdChangeDlg::CreateControls()
{
    const wxFont titleFont = SkinFont("돋움", 13, true);
    const wxFont textFont = SkinFont("돋움", 12, false);

    // The title takes the width of the frame's band, so no glyph is cut.
    m_title = MakeText(this, kTitleNotice, Ltrb(10, 10, 290, 28), titleFont);
    m_title->SetForegroundColour(kWhite);
    m_notice = MakeText(this, kNoticeText, Ltrb(25, 55, 275, 155), textFont);
    // Wrap measures with the label's current font, which MakeText has already set; 250 is the
    // width of the rectangle (275 - 25).
    m_notice->Wrap(250);
    m_btnChangeNow = MakeButton(this, IDC_BTN_CHANGE_NOW, IDB_PWCHANGE_BTN_NOW, Ltrb(47, 183, 147, 209));
    m_btnChangeLater = MakeButton(this, IDC_BTN_CHANGE_LATER, IDB_PWCHANGE_BTN_LATER, Ltrb(152, 183, 252, 209));

    // Labels and boxes share a row step of 26 pixels: labels start at 54, 80 and 106, their boxes
    // at 49, 75 and 101. A row moved here has to be moved below too.
    const wxRect labelRects[3] = {Ltrb(25, 54, 130, 70), Ltrb(25, 80, 130, 96), Ltrb(25, 106, 130, 122)};
    for (int i = 0; i < 3; ++i)
        m_labels[i] = MakeText(this, kLabelTexts[i], labelRects[i], textFont);
    m_rules = MakeText(this, kRulesText, Ltrb(25, 150, 275, 265), textFont);
    m_rules->Wrap(250);
    // The order of creation is also the tab order: old password, new password, confirmation, then
    // the two buttons.
    m_editOld = MakePasswordBox(this, IDC_EDIT_OLD_PASSWORD, Ltrb(136, 49, 275, 67), textFont);
    m_editNew = MakePasswordBox(this, IDC_EDIT_NEW_PASSWORD, Ltrb(136, 75, 275, 93), textFont);
    m_editConfirm = MakePasswordBox(this, IDC_EDIT_CONFIRM_PASSWORD, Ltrb(136, 101, 275, 119), textFont);
    m_btnOk = MakeButton(this, IDC_BTN_OK, IDB_PWCHANGE_BTN_OK, Ltrb(59, 270, 147, 296));
    m_btnBack = MakeButton(this, IDC_BTN_BACK, IDB_PWCHANGE_BTN_BACK, Ltrb(152, 270, 240, 296));
}

// Changes the mode, the title and what is visible, but not the window's size. The caller sets the
// size first; the constructor already starts at the notice's height.
void CLoginPwdChangeDlg::ShowMode(Mode mode)
{
    m_mode = mode;
    const bool form = mode == Mode::ChangeForm;
    // Holds back redrawing until the function returns, so the controls are not seen changing one
    // by one.
    wxWindowUpdateLocker noRedraw(this);
    m_title->SetLabel(Wx(form ? kTitleForm : kTitleNotice));
    m_notice->Show(!form);
    m_btnChangeNow->Show(!form);
    m_btnChangeLater->Show(!form);
    for (wxStaticText *label : m_labels)
        label->Show(form);
    m_rules->Show(form);
    for (Q_Edit *edit : {m_editOld, m_editNew, m_editConfirm})
        edit->Show(form);
    m_btnOk->Show(form);
    m_btnBack->Show(form);
    // OnPaint draws a different background for each mode, so the whole window has to be painted
    // again.
    Refresh();
}

void CLoginPwdChangeDlg::OnBnClicked_btnChangeNow()
{
    // A repeated call in form mode would shift the window up by another kFormShift.
    if (m_mode == Mode::ChangeForm)
        return;
    const wxRect r = GetRect();
    // The window grows by 80 pixels (240 to 320) and moves up by half of that, so its centre stays
    // put: a top of 300 becomes 260, the bottom goes from 540 to 580, and the middle remains 420.
    SetSize(r.x, r.y - kFormShift, kWidth, kFormHeight);
    ShowMode(Mode::ChangeForm);
    // Comes after ShowMode because a hidden box cannot take the focus.
    m_editOld->SetFocus();
}

void CLoginPwdChangeDlg::OnBnClicked_btnBack()
{
    if (m_mode == Mode::Notice)
        return;
    // The boxes are only hidden, not destroyed, so without this the typed passwords would still be
    // there when the form is opened again.
    for (Q_Edit *edit : {m_editOld, m_editNew, m_editConfirm})
        edit->SetText({});
    const wxRect r = GetRect();
    SetSize(r.x, r.y + kFormShift, kWidth, kNoticeHeight);
    ShowMode(Mode::Notice);
}

// The service is asked only when the local check returns no refusal. After a refusal of either
// kind the window stays open and the boxes keep their text.
void CLoginPwdChangeDlg::OnBnClicked_btnOk()
{
    const std::string oldPassword = m_editOld->GetText();
    const std::string newPassword = m_editNew->GetText();
    const std::string confirmation = m_editConfirm->GetText();
    if (const auto refusal = CheckPasswordChangeInput(oldPassword, newPassword, confirmation, m_strIdentifier)) {
        Tell(refusal->text, refusal->bError);
        return;
    }
    const int32_t result = m_host.GetService().Tellane_ChangePasswdRequest(oldPassword, newPassword);
    const PwRequestAnswer answer = AnswerPasswordChange(result);
    // The last result belongs to the control's latest call, so it is read before anything else can
    // call the control. The line logs the two codes, not the passwords.
    if (answer.bLogLastResult)
        m_host.GetLog().WriteF("CLoginPwdChangeDlg::OnBnClicked_btnOk() Tellane_ChangePasswdRequest() nRet=%d, "
                               "GetLastResult()=%d",
                               result, m_host.Tellane_GetLastResult());
    Tell(answer.message.text, answer.message.bError);
    if (answer.bDone) {
        // Set before the modal loop ends, so the caller can read it afterwards. Postponing also
        // ends with wxID_OK but leaves this empty, which is how the two outcomes can be told
        // apart.
        m_changedPassword = newPassword;
        EndModal(wxID_OK);
    }
}

// A done answer closes the window without a message. Any other answer is logged and told, and the
// notice stays open for another choice.
void CLoginPwdChangeDlg::OnBnClicked_btnChangeLater()
{
    const int32_t result = m_host.GetService().Tellane_ChangePasswdLater();
    const PwRequestAnswer answer = AnswerPasswordChangeLater(result);
    if (answer.bDone) {
        EndModal(wxID_OK);
        return;
    }
    m_host.GetLog().WriteF("CLoginPwdChangeDlg::OnBnClicked_btnChangeLater() Tellane_ChangePasswdLater() nRet=%d, "
                           "GetLastResult()=%d",
                           result, m_host.Tellane_GetLastResult());
    Tell(answer.message.text, answer.message.bError);
}

// An empty text shows no box, so an answer without a message passes silently.
void CLoginPwdChangeDlg::Tell(const std::string &text, bool error)
{
    if (!text.empty())
        m_host.MessageBox(text, error ? ILoginHost::MsgBoxKind::Error : ILoginHost::MsgBoxKind::Information);
}

void CLoginPwdChangeDlg::OnButton(wxCommandEvent &event)
{
    switch (event.GetId()) {
    case IDC_BTN_CHANGE_NOW:
        OnBnClicked_btnChangeNow();
        break;
    case IDC_BTN_CHANGE_LATER:
        OnBnClicked_btnChangeLater();
        break;
    case IDC_BTN_OK:
        OnBnClicked_btnOk();
        break;
    case IDC_BTN_BACK:
        OnBnClicked_btnBack();
        break;
    default:
        event.Skip();
    }
}

void CLoginPwdChangeDlg::OnPaint(wxPaintEvent &)
{
    // This DC relies on the wxBG_STYLE_PAINT set in the constructor; the handler then has to fill
    // the whole client area itself.
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(kFrame));
    dc.Clear();
    // Leaves a border of 10 pixels at the sides and bottom and a band of 34 for the title: the 300
    // x 240 notice gets an inner area of 280 x 196.
    const wxRect inner(10, 34, size.x - 20, size.y - 34 - 10);
    dc.SetPen(*wxTRANSPARENT_PEN);
    if (m_mode == Mode::Notice) {
        dc.SetBrush(wxBrush(kWhite));
        dc.DrawRectangle(inner);
        return;
    }
    dc.SetBrush(wxBrush(kFormBack));
    dc.DrawRectangle(inner);
    dc.SetBrush(wxBrush(kWhite));
    // In the form the inner area is 276 high, so the white part runs from y = 140 to 310. The
    // password boxes end at 119, on the grey; the rules start at 150, on the white.
    dc.DrawRectangle(inner.x, inner.y + kFormWhiteTop, inner.width, inner.height - kFormWhiteTop);
}

void CLoginPwdChangeDlg::OnCharHook(wxKeyEvent &event)
{
    // Enter and Escape do nothing: the window ends only through its buttons.
    const int key = event.GetKeyCode();
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_ESCAPE)
        return;
    // The hook sees keys before the focused control does, so without Skip the password boxes would
    // receive no typing.
    event.Skip();
}

// Ends the modal loop instead of destroying the window, which is left to the code that ran it.
void CLoginPwdChangeDlg::OnClose(wxCloseEvent &)
{
    EndModal(wxID_CANCEL);
}

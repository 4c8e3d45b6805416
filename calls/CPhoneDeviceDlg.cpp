/*
 * Lays out the dial pad and routes its input into one number object, m_number. Pad buttons, typed
 * characters and address-book items change that object first, and ShowNumber then copies its text
 * into the read-only box, which is not read back. A call pairs the digits of the chosen caller
 * line with the digits of m_number, and goes to the host only if CheckDial returns no message. The
 * caller combo is filled by CallerPhone_Init, through InitData, and stays empty until that has
 * run.
 */
#include "CPhoneDeviceDlg.h"

#include "CMessageBox.h"
#include "app_titles.h"
#include "daily_log.h"
#include "text_util.h"

#include "CHoverButton.h"
#include "skin_bitmap.h"
#include "skin_names.h"

#include <wx/dcbuffer.h>

#include <cstdarg>

namespace {

const wxColour kBackground(96, 55, 182);
const wxColour kNumberText(87, 87, 87);
const wxColour kVersionText(192, 192, 239);

// One button: its window id, a caption that is the button's name and, for the twelve number keys,
// also the text it appends, its rectangle in panel pixels and its skin picture.
struct KeyPlace {
    int id;
    const char *caption;
    int x, y, w, h;
    unsigned bitmap;
};

// The designed places: keys 1 to 9 in three rows from y 289, then "*", "0",
// "#", then call, cancel, erase.
constexpr KeyPlace kKeys[] = {
    {1066, "1", 15, 289, 46, 36, 168},  {1067, "2", 61, 289, 46, 36, 169},  {1068, "3", 107, 289, 48, 36, 170},
    {1069, "4", 15, 325, 46, 36, 171},  {1070, "5", 61, 325, 46, 36, 172},  {1071, "6", 107, 325, 48, 36, 173},
    {1072, "7", 15, 361, 46, 36, 174},  {1073, "8", 61, 361, 46, 36, 175},  {1074, "9", 107, 361, 48, 36, 176},
    {1075, "*", 15, 397, 46, 37, IDB_DIAL_KEY_STAR},  {1076, "0", 61, 397, 46, 37, IDB_DIAL_KEY_0},
    {1077, "#", 107, 397, 48, 36, IDB_DIAL_KEY_HASH},
    {1063, "통화", 15, 434, 46, 38, IDB_DIAL_BTN_CALL}, {1064, "취소", 61, 434, 46, 38, IDB_DIAL_BTN_CANCEL},
    {1065, "지움", 107, 434, 48, 38, IDB_DIAL_BTN_ERASE},
};

wxString U(const std::string &text)
{
    // Text that is not valid UTF-8 comes out as an empty string here.
    return wxString::FromUTF8(text.c_str());
}

} // namespace

CPhoneDeviceDlg::CPhoneDeviceDlg(wxWindow *parent, std::unique_ptr<IPhoneDeviceHost> host, CDailyLog &log)
    : CMainAreaPage(parent, "키패드"), m_host(std::move(host)), m_log(log)
{
    SetBackgroundColour(kBackground);
    // wxAutoBufferedPaintDC in OnPaint requires this style; it must be set before the first paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_background = LoadSkinBitmap(IDB_DIAL_BACKGROUND);
    Bind(wxEVT_PAINT, &CPhoneDeviceDlg::OnPaint, this);
    m_pEdit = new wxTextCtrl(this, IDC_EDIT_DIAL_NUMBER, "", wxPoint(27, 125), wxSize(120, 98),
                             wxTE_READONLY | wxTE_CENTRE | wxTE_MULTILINE | wxBORDER_NONE);
    m_pEdit->SetForegroundColour(kNumberText);
    m_pEdit->SetFont(SkinFont("돋움", 24, true));
    // Each handler keeps its own copy of the row. The three command ids are tested first, so
    // whatever is left is a number key: id 1070 appends its caption "5".
    for (const KeyPlace &k : kKeys) {
        CHoverButton *button = NewHoverButton(this, k.bitmap, k.id);
        button->SetName(U(k.caption));
        button->SetSize(k.x, k.y, k.w, k.h);
        button->Bind(wxEVT_BUTTON, [this, k](wxCommandEvent &) {
            if (k.id == IDC_BTN_DIAL_CALL)
                OnBnClicked_btnCall();
            else if (k.id == IDC_BTN_DIAL_CANCEL)
                ClearDialNumber("");
            else if (k.id == IDC_BTN_DIAL_ERASE) {
                m_number.EraseLast();
                ShowNumber();
            } else
                AppendDialNumber(k.caption);
        });
    }
    m_pCaller = new wxChoice(this, IDC_COMBO_CALLER_PHONE, wxPoint(16, 508), wxSize(138, 22));
    // The host is already asked here, so it must not be null when the panel is made.
    m_pVersion = new wxStaticText(this, IDC_STATIC_VERSION, U("V" + m_host->DialPad_Version()), wxPoint(80, 540),
                                  wxSize(80, 15));
    m_pVersion->SetForegroundColour(kVersionText);
    m_pVersion->SetFont(SkinFont("돋움", 13, true));
    // Digits typed on the keyboard work as the keys; Enter and Escape do nothing.
    Bind(wxEVT_CHAR_HOOK, &CPhoneDeviceDlg::OnKey, this);
}

// The hook sees a key before the focused child does. Keys handled here end here; the rest are
// skipped on, so Tab and the arrows still reach the caller combo.
void CPhoneDeviceDlg::OnKey(wxKeyEvent &event)
{
    const int code = event.GetUnicodeKey();
    // What passes this test is plain ASCII, so the cast to char loses nothing.
    if ((code >= '0' && code <= '9') || code == '*' || code == '#')
        AppendDialNumber(std::string(1, static_cast<char>(code)));
    else if (event.GetKeyCode() == WXK_BACK) {
        m_number.EraseLast();
        ShowNumber();
    } else if (event.GetKeyCode() != WXK_RETURN && event.GetKeyCode() != WXK_ESCAPE)
        event.Skip();
}

void CPhoneDeviceDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(kBackground));
    // The buffer may hold old pixels, and the picture may have failed to load, so the whole area
    // is filled first.
    dc.Clear();
    if (m_background.IsOk())
        dc.DrawBitmap(m_background, 0, 0, true);
}

void CPhoneDeviceDlg::ShowNumber()
{
    // ChangeValue, unlike SetValue, sends no text event.
    m_pEdit->ChangeValue(U(m_number.Text()));
}

void CPhoneDeviceDlg::AppendDialNumber(const std::string &strKey)
{
    m_number.AppendDialNumber(strKey);
    ShowNumber();
}

int CPhoneDeviceDlg::ClearDialNumber(const std::string &strNumber)
{
    m_number.ClearDialNumber(strNumber);
    ShowNumber();
    // The result is 0 in every case and tells the caller nothing.
    return 0;
}

int CPhoneDeviceDlg::SetDialNumberFromItem(const CAddressbookTree_Item_Data &item)
{
    m_number.SetNumber(PreferredNumberOf(item));
    ShowNumber();
    return 0;
}

std::string CPhoneDeviceDlg::GetCallerPhone() const
{
    // With no line selected the selection text is empty, and so is the result.
    return GetDigitsOnly(m_pCaller->GetStringSelection().utf8_string());
}

void CPhoneDeviceDlg::CallerPhone_Init()
{
    // Without this a second call would append the same lines again.
    m_pCaller->Clear();
    const std::string stored = m_host->DialPad_StoredCaller();
    WriteLog("CPhoneDeviceDlg::CallerPhone_Init() CTC_LAST_CALLERPHONE=%s", stored.c_str());
    // The main number is fetched only as a fallback, when no last caller is stored.
    const std::string mainNum = stored.empty() ? m_host->DialPad_MainNumber() : "";
    if (stored.empty())
        WriteLog("CPhoneDeviceDlg::CallerPhone_Init() MAIN_NUM=%s", mainNum.c_str());
    const CallerCombo combo = BuildCallerCombo(m_host->DialPad_Lines(), stored, mainNum);
    for (const std::string &item : combo.items)
        m_pCaller->Append(U(item));
    // A negative index means no preselection. The index refers to the items just appended, so this
    // has to follow the loop.
    if (combo.nSelected >= 0)
        m_pCaller->SetSelection(combo.nSelected);
    WriteLog("CPhoneDeviceDlg::CallerPhone_Init() nCount=%zu, nSelected=%d", combo.items.size(), combo.nSelected);
}

void CPhoneDeviceDlg::OnBnClicked_btnCall()
{
    // Digits only from here on: the callee reaches the control and the
    // look-ups as a plain digit string.
    const std::string strCaller = GetCallerPhone();
    const std::string strCallee = m_number.Digits();
    // An empty message means the call may go ahead; otherwise it is the text shown to the user.
    const std::string message = CheckDial(strCaller, strCallee);
    if (!message.empty()) {
        CMessageBox(this, message, kProductTitle, wxOK | wxICON_INFORMATION | wxSTAY_ON_TOP).ShowModal();
        return;
    }
    m_host->DialPad_CallStart(strCaller, strCallee);
}

// The arguments travel as C varargs, so a std::string has to be passed as c_str().
void CPhoneDeviceDlg::WriteLog(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    m_log.VWriteF(format, args);
    va_end(args);
}

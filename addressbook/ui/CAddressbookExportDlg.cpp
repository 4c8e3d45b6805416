/*
 * Lets the user pick the personal or shared book and exports it to an xlsx file. The export
 * button's handler runs the whole sequence: ask for a path, write the file, report a failure or
 * offer to open the result, then hide. Its dialogs and the opening of the file go through function
 * members set in the constructor, so the sequence itself creates no window. The window is only
 * hidden, not destroyed, so the chosen book is still selected when ShowExport brings it back.
 */
#include "CAddressbookExportDlg.h"

#include "CHoverButton.h"
#include "CMessageBox.h"
#include "FileDialogs.h"
#include "IAddressbookPageHost.h"
#include "addressbook_export.h"
#include "addressbook_labels.h"
#include "app_titles.h"
#include "daily_log.h"
#include "module_folder.h"
#include "skin_bitmap.h"
#include "skin_names.h"

#include <wx/dcbuffer.h>
#include <wx/filedlg.h>
#include <wx/radiobut.h>
#include <wx/utils.h>

#include <ctime>
#include <filesystem>

namespace {

wxString W(const std::string &text)
{
    return wxString::FromUTF8(text);
}

const wxColour kBackground(0x60, 0x37, 0xB6);

// localtime_r fills the caller's own structure, so no buffer is shared with other users of the C
// time functions.
std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm;
}

} // namespace

// Creates the controls, sets the default actions for choosing, asking, notifying and opening, and
// binds the events. The window stays hidden until ShowExport.
CAddressbookExportDlg::CAddressbookExportDlg(wxWindow *parent, IAddressbookPageHost &page)
    : wxDialog(parent, wxID_ANY, W("주소록 내보내기"), wxDefaultPosition, wxSize(286, 102),
               wxBORDER_NONE | wxSYSTEM_MENU | wxSTAY_ON_TOP),
      m_page(page), m_background(LoadSkinBitmap(IDB_ADDREXPORT_BACKGROUND))
{
    // Needed for wxAutoBufferedPaintDC in OnPaint, which draws the whole background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // No border: the window is its client area. (SetClientSize on a fixed-size
    // dialog not yet shown leaves it 1×1 once shown.)
    SetSize(286, 102);
    const wxFont font(wxFontInfo(9).FaceName("NanumGothic"));
    m_pPersonal = new wxRadioButton(this, IDC_RADIO_PERSONAL, W("개인주소록"), wxPoint(57, 43), wxSize(80, 17),
                                    wxRB_GROUP);
    m_pShared = new wxRadioButton(this, IDC_RADIO_SHARED, W("공유주소록"), wxPoint(157, 43), wxSize(80, 17));
    m_pExport = new CHoverButton(this, IDC_BTN_EXPORT, wxPoint(80, 66), wxSize(61, 21));
    m_pExport->LoadBitmap(IDB_ADDREXPORT_BTN_EXPORT);
    m_pCancel = new CHoverButton(this, IDC_BTN_CANCEL, wxPoint(146, 66), wxSize(61, 21));
    m_pCancel->LoadBitmap(IDB_ADDREXPORT_BTN_CANCEL);
    // Over the white body without a colour of their own: GTK would paint the
    // dot's filling with it too, and the chosen radio would look like the
    // other.
    for (wxWindow *radio : {static_cast<wxWindow *>(m_pPersonal), static_cast<wxWindow *>(m_pShared)})
        radio->SetFont(font);
    // The personal book is chosen to begin with; ShowExport does not reset the choice later.
    m_pPersonal->SetValue(true);
    // Comes after SetSize, as centring uses the current size. It is done only here; ShowExport
    // does not centre again.
    CentreOnParent();

    // Returns the chosen path as UTF-8, or an empty string when the user cancels, which the export
    // handler takes as giving up. The overwrite question is asked by the file dialog itself.
    m_chooseFile = [this](const std::string &strSuggested) {
        const long style = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
        wxFileDialog dialog(this, FileDialogTitle({}, style), FileDialogFolder(), W(strSuggested),
                            W("xlsx 파일(*.xlsx)|*.xlsx"), style);
        return dialog.ShowModal() == wxID_OK ? std::string(dialog.GetPath().utf8_str()) : std::string();
    };
    // Anything but Yes, including closing the box, counts as No.
    m_askYesNo = [this](const std::string &text) {
        return CMessageBox(this, text, kProductTitle, wxYES_NO | wxICON_QUESTION | wxSTAY_ON_TOP).ShowModal() ==
               wxID_YES;
    };
    m_notice = [this](const std::string &text) {
        CMessageBox(this, text, kProductTitle, wxOK | wxICON_EXCLAMATION | wxSTAY_ON_TOP).ShowModal();
    };
    m_openFile = [](const std::string &path) { wxLaunchDefaultApplication(W(path)); };

    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnExport(); }, IDC_BTN_EXPORT);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Hide(); }, IDC_BTN_CANCEL);
    // Enter and Escape leave the window as it is.
    Bind(wxEVT_BUTTON, [](wxCommandEvent &) {}, wxID_OK);
    Bind(wxEVT_BUTTON, [](wxCommandEvent &) {}, wxID_CANCEL);
    // Escape is swallowed before wxDialog can treat it as cancel; every other key must be skipped,
    // or the controls would not receive it.
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent &event) {
        if (event.GetKeyCode() != WXK_ESCAPE)
            event.Skip();
    });
    Bind(wxEVT_PAINT, &CAddressbookExportDlg::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CAddressbookExportDlg::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CAddressbookExportDlg::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CAddressbookExportDlg::OnLeftUp, this);
}

void CAddressbookExportDlg::ShowExport()
{
    Show();
    Raise();
}

// Gives the book type used for the name and the export: 1 for personal, 2 for shared. The radios
// form one group, so testing one is enough.
int CAddressbookExportDlg::ChosenBook() const
{
    return m_pPersonal->GetValue() ? 1 : 2;
}

// Any value other than 1 selects the shared book; setting one radio clears the other.
void CAddressbookExportDlg::ChooseBook(int nAgType)
{
    (nAgType == 1 ? m_pPersonal : m_pShared)->SetValue(true);
}

// Each outcome but one ends by hiding the window: a cancelled file choice, a reported failure and
// a finished export. Only a result of -1 leaves it open.
void CAddressbookExportDlg::OnBnClicked_btnExport()
{
    const int nAgType = ChosenBook();
    const std::string strBook = BookName(nAgType);
    // Read once, before the file dialog opens, so the suggested file name and the failure log's
    // path carry the same time however long the user takes to choose.
    const std::tm now = LocalNow();
    const std::string path = m_chooseFile(AddressbookExportFileName(strBook, now));
    if (path.empty()) {
        Hide();
        return;
    }
    const std::string strFailLog = AddressbookExportLogPath(GetModuleFolder(), now);
    const AddressbookExportResult result = ExportAddressbook(m_page.Db(), nAgType, path, strFailLog, m_page.Log());
    if (result.nRet == -1)
        return; // the book could not be read: the window stays for another try
    // Must come after the test for -1, which returns without a notice; the failures left here are
    // shown with their error text.
    if (!result.Ok()) {
        m_notice(AddressbookExportFailedMessage(strBook, result.strError));
        Hide();
        return;
    }
    if (m_askYesNo(AddressbookExportDoneQuestion(strBook, path)))
        m_openFile(path);
    Hide();
}

// The plain colour goes down first and shows through where the bitmap is transparent or did not
// load.
void CAddressbookExportDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(kBackground));
    dc.Clear();
    if (m_background.IsOk())
        dc.DrawBitmap(m_background, 0, 0, true);
}

void CAddressbookExportDlg::OnLeftDown(wxMouseEvent &event)
{
    // Dragged by any point of its body.
    m_dragStart = ClientToScreen(event.GetPosition());
    // Origin and start point are both kept in screen coordinates, so they stay valid while the
    // window moves under the mouse.
    m_dragOrigin = GetPosition();
    m_capture.Capture();
}

void CAddressbookExportDlg::OnMotion(wxMouseEvent &event)
{
    // Moves by the whole distance since the press, not step by step, so no error builds up.
    // Pressed at (500, 300) with the window at (400, 250), a mouse at (520, 310) puts it at (420,
    // 260).
    if (m_capture.IsHeld() && event.Dragging())
        Move(m_dragOrigin + (ClientToScreen(event.GetPosition()) - m_dragStart));
}

// Ends the drag: OnMotion ignores movement once the capture is no longer held.
void CAddressbookExportDlg::OnLeftUp(wxMouseEvent &)
{
    m_capture.Release();
}

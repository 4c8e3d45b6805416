/*
 * A small modal window whose two radios record where an import reads from. The caller sets the
 * server radio's text, calls DoModal and, on wxID_OK, reads the recorded source. Choosing the
 * server radio applies the source rules at once to the state the host supplies: a refusal is
 * explained and the choice returns to the PC, while a Yes to the consent question cancels the
 * window and opens the options.
 */
#include "CUserDataImportFromDlg.h"

#include "CHoverButton.h"
#include "CMessageBox.h"
#include "app_titles.h"
#include "skin_names.h"

#include <wx/dcbuffer.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

namespace {

const wxColour kViolet(0x60, 0x37, 0xB6);

} // namespace

CUserDataImportFromDlg::CUserDataImportFromDlg(wxWindow *parent, Host host)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(kImportFromTitle), wxDefaultPosition, wxSize(286, 143),
               wxBORDER_SIMPLE | wxSTAY_ON_TOP),
      m_host(std::move(host))
{
    SetName("CUserDataImportFromDlg");
    // wxAutoBufferedPaintDC needs this style; OnPaint then has to fill the whole client area
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    auto *title = new wxStaticText(this, IDC_STATIC_TITLE, wxString::FromUTF8(kImportFromTitle), wxPoint(10, 10));
    wxFont bold = title->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    title->SetFont(bold);
    title->SetForegroundColour(*wxWHITE);
    title->SetBackgroundColour(kViolet);
    // wxRB_GROUP opens the group that the server radio, created next without the flag, joins;
    // choosing one clears the other.
    m_radioPc = new wxRadioButton(this, IDC_RADIO_PC, wxString::FromUTF8("내 PC에서 가져오기"), wxPoint(16, 44),
                                  wxSize(250, 22), wxRB_GROUP);
    m_radioServer = new wxRadioButton(this, IDC_RADIO_SERVER, wxString::FromUTF8(kServerItemPriAddress),
                                      wxPoint(16, 72), wxSize(250, 22));
    // The window's 12-pixel face, so the longest choice fits its width.
    const wxFont font(wxFontInfo(9).FaceName("NanumGothic"));
    // Over the white body without a colour of their own: GTK would paint the
    // dot's filling with it too, and the chosen radio would look like the
    // other.
    for (wxRadioButton *radio : {m_radioPc, m_radioServer})
        radio->SetFont(font);
    m_btnNext = new CHoverButton(this, IDC_BTN_NEXT, wxPoint(80, 112), wxSize(61, 21));
    m_btnNext->LoadBitmap(IDB_IMPORTFROM_BTN_NEXT);
    m_btnCancel = new CHoverButton(this, IDC_BTN_CANCEL, wxPoint(145, 112), wxSize(61, 21));
    m_btnCancel->LoadBitmap(IDB_PROGRESS_BTN_CANCEL);
    Bind(wxEVT_PAINT, &CUserDataImportFromDlg::OnPaint, this);
    // The PC radio needs no check and so no handler. SetValue raises no radio event, so falling
    // back to the PC in code does not come through here again.
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent &) { OnBnClicked_radioServer(); }, IDC_RADIO_SERVER);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnNext(); }, IDC_BTN_NEXT);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnCancel(); }, IDC_BTN_CANCEL);
    // Enter and Escape do nothing: only the buttons close the window.
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent &event) {
        if (event.GetKeyCode() != WXK_ESCAPE && event.GetKeyCode() != WXK_RETURN &&
            event.GetKeyCode() != WXK_NUMPAD_ENTER)
            event.Skip();
    });
    // EndModal does not raise a close event, so the buttons still work while a close request from
    // the window manager is refused.
    Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent &event) { event.Veto(); });
    // SetClientSize on a fixed-size dialog not yet shown leaves it 1x1 once
    // shown; the window's own size is kept instead.
    SetSize(286, 143);
}

int CUserDataImportFromDlg::DoModal()
{
    m_radioPc->SetValue(true);
    // Only Next changes this afterwards, so a cancelled window leaves the PC as the source.
    m_nImportFrom = kImportFromPc;
    // Set here and not in the constructor, because the caller assigns the text after construction.
    m_radioServer->SetLabel(wxString::FromUTF8(m_strServerItemText));
    if (m_host.state && m_host.state().bNoVersionServer)
        m_radioServer->Disable();
    CentreOnParent();
    return ShowModal();
}

void CUserDataImportFromDlg::OnBnClicked_radioServer()
{
    // Without a state callback the defaults apply, and their backup flag of 0 leads to the consent
    // question.
    const ServerChoice choice = OnServerChoice(m_host.state ? m_host.state() : ImportSourceState{});
    if (choice == ServerChoice::Stands)
        return;
    const std::string text = ServerChoiceMessage(choice);
    const bool bQuestion = choice == ServerChoice::AskConsent;
    const bool bYes = m_host.message
                          ? m_host.message(this, text, bQuestion)
                          : CMessageBox(this, text, kProductTitle,
                                        bQuestion ? (wxYES_NO | wxICON_QUESTION) : (wxOK | wxICON_INFORMATION))
                                    .ShowModal() == wxID_YES;
    // The host's message also returns true for OK on a plain notice, so bQuestion must hold too
    // before the options open.
    if (bQuestion && bYes) {
        // DoModal returns only after this handler does, so openOptions runs while the caller is
        // still waiting.
        EndModal(wxID_CANCEL);
        if (m_host.openOptions)
            m_host.openOptions(kOptionsBackupTab);
        return;
    }
    m_radioPc->SetValue(true);
}

void CUserDataImportFromDlg::OnBnClicked_btnNext()
{
    m_nImportFrom = ImportFromOnNext(m_radioServer->GetValue());
    EndModal(wxID_OK);
}

void CUserDataImportFromDlg::OnBnClicked_btnCancel()
{
    EndModal(wxID_CANCEL);
}

void CUserDataImportFromDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kViolet));
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetBrush(*wxWHITE_BRUSH);
    // In a client area of 286 by 143 the white body is 266 by 75, from y 30 to 105: the radios lie
    // on it, the buttons at y 112 on the violet.
    dc.DrawRectangle(10, 30, size.x - 20, size.y - 30 - 38);
}

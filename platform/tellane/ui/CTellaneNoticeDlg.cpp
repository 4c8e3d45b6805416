/*
 * Builds a small notice window whole in its constructor: an optional heading, a wrapped body and
 * one button. The labels get their sizes before the sizer is fitted, and the button, Escape and
 * the close box all end in the close handler, which destroys the window.
 */
#include "CTellaneNoticeDlg.h"

#include "FitToTexts.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr int kTextWidth = 300;

wxString Wx(const std::string &utf8)
{
    return wxString::FromUTF8(utf8);
}

} // namespace

CTellaneNoticeDlg::CTellaneNoticeDlg(const std::string &title, const std::string &heading, const std::string &body)
    : wxDialog(nullptr, wxID_ANY, Wx(title), wxDefaultPosition, wxDefaultSize, wxCAPTION | wxCLOSE_BOX | wxSTAY_ON_TOP)
{
    SetBackgroundColour(*wxWHITE);
    auto *sizer = new wxBoxSizer(wxVERTICAL);

    if (!heading.empty()) {
        // Escaped, so that an ampersand in the text is drawn instead of marking a shortcut letter.
        auto *head = new wxStaticText(this, IDC_HEADING, wxControl::EscapeMnemonics(Wx(heading)));
        head->SetFont(head->GetFont().Bold().Larger());
        head->SetForegroundColour(wxColour(60, 60, 170));
        sizer->Add(head, 0, wxLEFT | wxRIGHT | wxTOP, 16);
    }
    auto *text = new wxStaticText(this, IDC_BODY, wxControl::EscapeMnemonics(Wx(body)));
    text->Wrap(kTextWidth);
    sizer->Add(text, 0, wxALL, 16);

    auto *close = new wxButton(this, wxID_OK, Wx("확인"));
    close->SetDefault();
    sizer->Add(close, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 12);
    FitLabelsToTheirTexts(*this);
    SetSizerAndFit(sizer);
    SetEscapeId(wxID_OK);
    CentreOnScreen();

    // Modeless: the button closes the window like its close box, and the
    // window goes with it.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent &) { Close(true); }, wxID_OK);
    // Destroy deletes the object, so the window must be created with new.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &) { Destroy(); });
}

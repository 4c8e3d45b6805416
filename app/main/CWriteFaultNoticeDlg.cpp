/*
 * Shows a warning whose text can change while it is open. The constructor lays out an empty label;
 * Tell fills it, fits the dialog to it and shows the window if it is hidden. The OK button and the
 * close box both lead to the close event, which destroys the dialog, so a holder must not use its
 * pointer after that.
 */
#include "CWriteFaultNoticeDlg.h"

#include "ScreenPlacement.h"
#include "WindowStacking.h"
#include "app_titles.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

CWriteFaultNoticeDlg::CWriteFaultNoticeDlg(wxWindow *owner)
    : wxDialog(owner, wxID_ANY, wxString::FromUTF8(kProductTitle), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxCLOSE_BOX | wxSTAY_ON_TOP)
{
    auto *body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX)), 0,
              wxRIGHT, 12);
    m_pText = new wxStaticText(this, wxID_ANY, wxString());
    body->Add(m_pText, 1, wxALIGN_CENTRE_VERTICAL);

    auto *ok = new wxButton(this, wxID_OK, wxString::FromUTF8("확인"));
    auto *all = new wxBoxSizer(wxVERTICAL);
    all->Add(body, 1, wxEXPAND | wxALL, 12);
    all->Add(ok, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    SetSizer(all);

    // Closed only by the user. Keys typed elsewhere stay there: a space
    // meant for a message must not close it unread.
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Close(); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &) { Destroy(); });
    SetNeverActivated(*this);
}

void CWriteFaultNoticeDlg::Tell(const std::string &text)
{
    m_text = text;
    // SetLabelText shows an ampersand as it stands, where SetLabel would take it as a mnemonic
    // mark.
    m_pText->SetLabelText(wxString::FromUTF8(text));
    // Has to come before the centring, which depends on the fitted size.
    GetSizer()->SetSizeHints(this);
    if (!IsShown()) {
        wxWindow *owner = GetParent();
        const wxRect over = owner && owner->IsShown() ? owner->GetScreenRect() : wxDisplay(0u).GetClientArea();
        CentreOverOnScreen(*this, over);
        Show();
    }
    RaiseWithoutActivating(*this);
}

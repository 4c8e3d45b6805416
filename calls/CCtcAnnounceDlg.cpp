#include "CCtcAnnounceDlg.h"

#include "ctc_announce.h"

#include "skin_bitmap.h"

#include <wx/button.h>

namespace {

const wxColour kTeal(51, 162, 165);
const wxColour kDeepTeal(29, 136, 146);
const wxColour kMentText(135, 242, 255);
constexpr int kMarqueeStartMs = 2000;
constexpr int kMarqueeStepMs = 15;

wxString U(const std::string &text)
{
    return wxString::FromUTF8(text.c_str());
}

} // namespace

CCtcAnnounceDlg::CCtcAnnounceDlg(wxWindow *parent)
    : wxFrame(parent, 215, U("전화걸기"), wxDefaultPosition, wxSize(340, 200),
              wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_SIMPLE | wxFRAME_FLOAT_ON_PARENT),
      m_autoClose(this, kCtcAutoCloseTimerId)
{
    SetBackgroundColour(kTeal);
    auto *close = new wxButton(this, 1012, "X", wxPoint(335 - 18, 5), wxSize(18, 18), wxBORDER_NONE);
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { CloseAnnouncement(); });
    m_pMarquee = new CSlideTextWnd(this, 1026, wxPoint(10, 71), wxSize(320, 26));
    m_pMarquee->SetTextFont("돋움", 24, 700);
    m_pMarquee->m_clrBack = kTeal;
    m_pMarquee->m_clrText = *wxWHITE;
    m_pOrg = new wxStaticText(this, 1117, "", wxPoint(10, 103), wxSize(320, 24), wxST_NO_AUTORESIZE);
    m_pOrg->SetForegroundColour(*wxWHITE);
    m_pOrg->SetFont(SkinFont("돋움", 12, false));
    m_pMent = new wxStaticText(this, 1118, "", wxPoint(10, 153), wxSize(320, 12), wxST_NO_AUTORESIZE);
    m_pMent->SetForegroundColour(kMentText);
    m_pMent->SetBackgroundColour(kDeepTeal);
    m_pMent->SetFont(SkinFont("돋움", 12, true));
    Bind(wxEVT_TIMER, [this](wxTimerEvent &) { CloseAnnouncement(); }, kCtcAutoCloseTimerId);
    // Closing hides: the window serves the next call.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &event) {
        if (event.CanVeto()) {
            event.Veto();
            CloseAnnouncement();
        } else
            event.Skip();
    });
    Centre();
}

void CCtcAnnounceDlg::ShowCtcInfo()
{
    const CtcAnnounceLook look = *CtcAnnounceLookOf(1);
    m_autoClose.StartOnce(look.autoCloseMs);
    m_pMarquee->SetText(m_info.strCalleeLine, kMarqueeStartMs, kMarqueeStepMs);
    m_pOrg->SetLabel(U(m_info.strOrgLine));
    m_pMent->SetLabel(U(m_info.strMent));
    Refresh();
}

void CCtcAnnounceDlg::CloseAnnouncement()
{
    m_autoClose.Stop();
    Hide();
}

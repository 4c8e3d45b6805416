#include "CCtcAnnounceDlg.h"

#include "ctc_announce.h"

#include "CHoverButton.h"
#include "OwnWindowKeys.h"
#include "skin_bitmap.h"
#include "skin_names.h"

#include <wx/dcbuffer.h>

namespace {

const wxColour kTeal(51, 162, 165);
const wxColour kDeepTeal(29, 136, 146);
const wxColour kMentText(135, 242, 255);
const wxColour kFrame(189, 190, 190);
constexpr int kMarqueeStartMs = 2000;
constexpr int kMarqueeStepMs = 15;

wxString U(const std::string &text)
{
    return wxString::FromUTF8(text.c_str());
}

} // namespace

CCtcAnnounceDlg::CCtcAnnounceDlg(wxWindow *parent)
    : wxFrame(parent, 215, U("전화걸기"), wxDefaultPosition, wxSize(340, 200),
              wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_NONE | wxFRAME_FLOAT_ON_PARENT),
      m_background(LoadSkinBitmap(IDB_CTC_ANNOUNCE_BACKGROUND)), m_autoClose(this, kCtcAutoCloseTimerId)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Escape is the window's Cancel, as its close button; nothing of it
    // reaches the main window.
    StopEventsAtEdge(*this);
    CancelOnEscape(*this, [this] { CloseAnnouncement(); });
    // The texts' own grounds, matching the picture behind them.
    SetBackgroundColour(kTeal);
    auto *close = new CHoverButton(this, 1012, wxPoint(335 - 18, 5), wxSize(18, 18));
    // Sized to one cell, its right edge stays at x 335.
    if (close->LoadBitmap(IDB_CTC_ANNOUNCE_BTN_CLOSE))
        close->Move(335 - close->GetSize().x, 5);
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { CloseAnnouncement(); });
    Bind(wxEVT_PAINT, &CCtcAnnounceDlg::OnPaint, this);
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
    // A press anywhere but on the close button moves the window, the texts
    // included.
    m_drag = std::make_unique<CBodyDrag>(this);
    for (wxWindow *text : {static_cast<wxWindow *>(m_pMarquee), static_cast<wxWindow *>(m_pOrg),
                           static_cast<wxWindow *>(m_pMent)})
        m_drag->AddSource(text);
    Bind(wxEVT_TIMER, [this](wxTimerEvent &) { CloseAnnouncement(); }, kCtcAutoCloseTimerId);
    // Closing hides: the window serves the next call.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &event) {
        if (event.CanVeto()) {
            event.Veto();
            CloseAnnouncement();
        } else
            event.Skip();
    });
    CentreOnScreen();
}

void CCtcAnnounceDlg::ShowCtcInfo()
{
    const CtcAnnounceLook look = *CtcAnnounceLookOf(1);
    m_autoClose.StartOnce(look.autoCloseMs);
    m_pMarquee->SetText(m_info.strCalleeLine, kMarqueeStartMs, kMarqueeStepMs);
    m_pOrg->SetLabelText(U(m_info.strOrgLine));
    m_pMent->SetLabelText(U(m_info.strMent));
    Refresh();
}

void CCtcAnnounceDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(kTeal));
    dc.Clear();
    if (m_background.IsOk())
        dc.DrawBitmap(m_background, 0, 0, true);
    // The frame follows the picture's edges (the window's own when the
    // picture is missing).
    const wxSize size = m_background.IsOk() ? m_background.GetSize() : GetClientSize();
    dc.SetPen(wxPen(kFrame));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, size.x, size.y);
}

void CCtcAnnounceDlg::CloseAnnouncement()
{
    m_autoClose.Stop();
    Hide();
}

/*
 * Builds the reservation window in code, at fixed positions over a background picture, and turns
 * the user's choice into the reservation text. The constructor asks ProposeReserveTime for a
 * starting date, hour and minute and puts them into the three controls. OK runs Accept, which
 * reads the controls back, has MakeReserveDateTime check them and keeps the text; the caller
 * fetches it after the window has ended with wxID_OK. Both steps read the time through m_clock.
 */
#include "CSmsReserveTimeDlg.h"

#include "CDateTimeCtrl.h"
#include "CBodyDrag.h"
#include "CHoverButton.h"
#include "CMessageBox.h"
#include "OwnWindowKeys.h"
#include "app_titles.h"
#include "reserve_time.h"
#include "send_validation.h"
#include "skin_bitmap.h"
#include "skin_names.h"
#include "text_util.h"

#include <wx/combobox.h>
#include <wx/dcbuffer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

wxString W(const std::string &text) { return wxString::FromUTF8(text); }

// ReserveDate counts months from 1 and wxDateTime from 0, so month 12 becomes 11, wxDateTime::Dec.
// GetDate makes the opposite step.
wxDateTime ToWx(const ReserveDate &date)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(date.day), static_cast<wxDateTime::Month>(date.month - 1),
                      date.year);
}

std::string TwoDigits(int value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

} // namespace

// An empty clock is replaced by the system clock here, so m_clock can be called without a check,
// in the constructor and later in Accept.
CSmsReserveTimeDlg::CSmsReserveTimeDlg(wxWindow *parent, const std::string &strSendText, int nRecipients,
                                       const std::string &strKept, Clock clock)
    : wxDialog(parent, wxID_ANY, W("예약전송 시간 설정"), wxDefaultPosition, wxSize(340, 449),
               wxBORDER_NONE),
      m_clock(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })),
      m_background(LoadSkinBitmap(IDB_RESERVE_BACKGROUND))
{
    // wxAutoBufferedPaintDC in OnPaint requires this style; it also keeps the system from erasing
    // the ground before each paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetClientSize(340, 449);
    auto *title = new wxStaticText(this, 1025, W("예약전송 시간 설정"), wxPoint(12, 10), wxSize(316, 18));
    title->SetFont(SkinFont("돋움", 13, true));
    title->SetForegroundColour(*wxWHITE);
    title->SetBackgroundColour(wxColour(92, 91, 215));

    auto *message = new wxTextCtrl(this, 1079, W(LfLineBreaks(strSendText)), wxPoint(12, 36), wxSize(316, 276),
                                   wxTE_MULTILINE | wxTE_READONLY);
    message->SetFont(SkinFont("돋움", 14, false));
    m_strSummary = ReserveSummaryText(strSendText, nRecipients);
    auto *summary = new wxStaticText(this, 1091, W(m_strSummary), wxPoint(18, 330), wxSize(200, 16));
    summary->SetFont(SkinFont("돋움", 12, false));

    const ReserveProposal proposal = ProposeReserveTime(m_clock(), strKept);
    m_pDate = new CDateTimeCtrl(this, 1124, ToWx(proposal.date), wxPoint(30, 367), wxSize(120, 24));
    m_pDate->SetFont(SkinFont("돋움", 12, false));
    // A kept date before today stays shown; the range starts at it then.
    const wxDateTime first = std::min(ToWx(proposal.first), ToWx(proposal.date));
    m_pDate->SetRange(first, ToWx(proposal.last));
    m_pDate->SetValue(ToWx(proposal.date));
    new wxStaticText(this, 1191, W("일"), wxPoint(154, 372), wxSize(14, 14));
    // Each list index equals the value it shows, so the proposal's hour and minute serve directly
    // as index and selection: hour 7 is entry 7, "07". They must lie in 0 to 23 and 0 to 59.
    wxArrayString hours, minutes;
    for (int i = 0; i < 24; ++i)
        hours.Add(TwoDigits(i));
    for (int i = 0; i < 60; ++i)
        minutes.Add(TwoDigits(i));
    // Without wxCB_READONLY the user can also type into the box, so its text may be no list entry
    // at all. That is why HourText and MinuteText return the text, not the selection, and Accept
    // checks it.
    m_pHour = new wxComboBox(this, 1126, hours[proposal.hour], wxPoint(180, 367), wxSize(46, 24), hours);
    new wxStaticText(this, 1188, W("시"), wxPoint(230, 372), wxSize(14, 14));
    m_pMinute = new wxComboBox(this, 1127, minutes[proposal.minute], wxPoint(256, 367), wxSize(46, 24), minutes);
    new wxStaticText(this, 1189, W("분"), wxPoint(306, 372), wxSize(14, 14));
    m_pHour->SetSelection(proposal.hour);
    m_pMinute->SetSelection(proposal.minute);

    auto *ok = new CHoverButton(this, 1056, wxPoint(99, 408));
    ok->LoadBitmap(IDB_RESERVE_BTN_OK);
    auto *cancel = new CHoverButton(this, 1066, wxPoint(180, 408));
    cancel->LoadBitmap(IDB_PROGRESS_BTN_CANCEL);
    // A refused time leaves the window open after the box, with the user's entries still in the
    // controls.
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
        if (Accept())
            EndModal(wxID_OK);
        else
            CMessageBox(this, kReserveTimeInvalidText, kProductTitle, wxOK | wxICON_INFORMATION | wxSTAY_ON_TOP)
                .ShowModal();
    });
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndModal(wxID_CANCEL); });
    // Escape is "취소"; Enter does nothing of its own, so OK always passed the checks.
    CancelOnEscape(*this, [this] { EndModal(wxID_CANCEL); });
    Bind(wxEVT_PAINT, &CSmsReserveTimeDlg::OnPaint, this);
    // The children must not size the window: it keeps its designed size.
    SetMinClientSize(wxSize(340, 449));
    SetClientSize(340, 449);
    Bind(wxEVT_SHOW, [this](wxShowEvent &event) {
        if (event.IsShown() && GetClientSize() != wxSize(340, 449))
            SetClientSize(340, 449);
        event.Skip();
    });
    // Created after the two labels, which cover part of the body: they are added as sources so
    // that a press on them moves the window too.
    m_drag = std::make_unique<CBodyDrag>(this);
    m_drag->AddSource(title);
    m_drag->AddSource(summary);
    CentreOnParent();
}

// Defined here because the header only declares CBodyDrag, and unique_ptr needs the complete type
// to delete it.
CSmsReserveTimeDlg::~CSmsReserveTimeDlg() = default;

void CSmsReserveTimeDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    // The picture's own pale ground where it is missing.
    dc.SetBackground(wxBrush(wxColour(236, 236, 248)));
    dc.Clear();
    if (m_background.IsOk())
        dc.DrawBitmap(m_background, 0, 0, true);
}

std::string CSmsReserveTimeDlg::HourText() const { return m_pHour->GetValue().utf8_string(); }
std::string CSmsReserveTimeDlg::MinuteText() const { return m_pMinute->GetValue().utf8_string(); }
void CSmsReserveTimeDlg::SetHourText(const std::string &text) { m_pHour->SetValue(W(text)); }
void CSmsReserveTimeDlg::SetMinuteText(const std::string &text) { m_pMinute->SetValue(W(text)); }

void CSmsReserveTimeDlg::GetDate(int &year, int &month, int &day) const
{
    const wxDateTime date = m_pDate->GetValue();
    year = date.GetYear();
    month = date.GetMonth() + 1;
    day = date.GetDay();
}

bool CSmsReserveTimeDlg::Accept()
{
    // Cleared first, so a refused time cannot leave the text of an earlier successful check
    // behind.
    m_strReserveDateTime.clear();
    ReserveDate date;
    GetDate(date.year, date.month, date.day);
    // The clock is read again, because time has passed since the window opened and the proposal
    // may have become too old.
    const ReserveTimeResult result = MakeReserveDateTime(m_clock(), date, HourText(), MinuteText());
    if (result.code != 0)
        return false;
    m_strReserveDateTime = result.text;
    return true;
}

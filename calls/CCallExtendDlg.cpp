/*
 * Offers ways to prolong a running call and turns the picked row into one request to the
 * call-control service. The rows are added in the order of CallExtendChoices(), so the row index
 * leads straight back to the choice when OK is clicked. The owner has to set the call log number,
 * call id and call type before that click, as both kinds of request carry them. ShowEndWarning
 * squeezes a text line in above the list, and a one-second timer switches it on and off until the
 * window is destroyed.
 */
#include "CCallExtendDlg.h"

#include "CHoverButton.h"
#include "CRadioListWnd.h"
#include "OwnWindowKeys.h"
#include "CTellaneService.h"
#include "CallSettingsWindows.h"
#include "call_end_choices.h"
#include "daily_log.h"
#include "skin_bitmap.h"
#include "skin_names.h"

#include <wx/dcbuffer.h>
#include <wx/stattext.h>

namespace {

const wxColour kBand(92, 91, 215);
const wxColour kWarning(233, 28, 114);

} // namespace

CCallExtendDlg::CCallExtendDlg(wxWindow *parent, CTellaneService &service, CDailyLog &log)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("통화연장"), wxDefaultPosition, wxSize(300, 270), wxBORDER_NONE),
      m_service(service), m_log(log), m_timerWarning(this, TIMER_CALL_END_BALLOON)
{
    // wxAutoBufferedPaintDC in OnPaint needs this style; it also stops the system from erasing the
    // background first, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    auto *title = new wxStaticText(this, 1025, wxString::FromUTF8("통화연장"), wxPoint(10, 10), wxSize(200, 14));
    title->SetFont(SkinFont("돋움", 13, true));
    title->SetForegroundColour(*wxWHITE);
    title->SetBackgroundColour(kBand);
    m_pOk = new CHoverButton(this, IDC_OK, wxPoint(58, 222), wxSize(86, 26));
    m_pOk->LoadBitmap(IDB_PWCHANGE_BTN_OK);
    auto *cancel = new CHoverButton(this, IDC_CANCEL, wxPoint(154, 222), wxSize(86, 26));
    cancel->LoadBitmap(kCallEndCancelSkin);
    m_pChoices = new CRadioListWnd;
    m_pChoices->Create(this, wxRect(wxPoint(10, 34), wxPoint(289, 210)), IDC_CHOICES);
    for (const CallExtendChoice &choice : CallExtendChoices())
        m_pChoices->AddItem(choice.text);
    // The first row starts out selected, so OK has a choice to work with before the user touches
    // the list.
    m_pChoices->SetCurSel(0);

    Bind(wxEVT_PAINT, &CCallExtendDlg::OnPaint, this);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClickedOk(); }, IDC_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndModalOrHide(this, wxID_CANCEL); }, IDC_CANCEL);
    // Enter and Escape close the window as a dialog's OK and Cancel: no request goes.
    OkOnEnterCancelOnEscape(
        *this, [this] { EndModalOrHide(this, wxID_OK); }, [this] { EndModalOrHide(this, wxID_CANCEL); });
    Bind(wxEVT_TIMER, &CCallExtendDlg::OnTimer, this, TIMER_CALL_END_BALLOON);
    MakeBodyDraggable(this);
}

CCallExtendDlg::~CCallExtendDlg()
{
    // The timer sends its ticks to this window, so it stops before the window is taken apart.
    m_timerWarning.Stop();
}

void CCallExtendDlg::OnBnClickedOk()
{
    int index = -1;
    if (!m_pChoices->GetCurSel(index)) {
        ShowCallSettingsMessage(this, "통화 연장을 실패했습니다.\n연장 시간을 선택해주세요.", wxICON_ERROR);
        return;
    }
    const CallExtendChoice &choice = CallExtendChoices().at(static_cast<std::size_t>(index));
    // This choice needs nothing from the service: the window closes as OK without a request.
    if (choice.request == CallExtendRequest::None) {
        EndModalOrHide(this, wxID_OK);
        return;
    }
    const std::string callLogNo = std::to_string(m_llCallLogNo);
    m_pOk->Enable(false);
    CCallControlService &control = m_service.CallControl();
    // Lengths go out as 16-bit seconds, so a choice may not exceed 32767; 15 minutes are 900.
    const int nRet = choice.request == CallExtendRequest::Extend
                         ? control.Tellane_CallExtend(callLogNo, m_strCallId, static_cast<int16_t>(m_nCallType),
                                                      static_cast<int16_t>(choice.seconds))
                         : control.Tellane_CallTerminateCancel(callLogNo, m_strCallId,
                                                               static_cast<int16_t>(m_nCallType));
    // Enabled again before the result is judged, so the user can retry after a refusal.
    m_pOk->Enable(true);
    if (nRet == 200) {
        EndModalOrHide(this, wxID_OK);
        return;
    }
    bool known = false;
    const std::string text = CallExtendFailureText(nRet, &known);
    // A code without a text of its own is logged with the call's data, since the message alone
    // would not tell which code came back.
    if (!known)
        m_log.WriteF("CCallExtendDlg::OnBnClickedOk() Error. strCallLogNo=%s, m_strCallId=%s, m_nCallType=%d, "
                     "nIndex=%d, nRet=%d",
                     callLogNo.c_str(), m_strCallId.c_str(), m_nCallType, index, nRet);
    ShowCallSettingsMessage(this, text, wxICON_ERROR);
}

void CCallExtendDlg::ShowEndWarning()
{
    // The list's top moves from 34 to 64 while its bottom stays near 210 (64 + 146), which frees
    // the strip from 44 to 60 for the warning.
    m_pChoices->SetSize(10, 64, 279, 146);
    if (m_pWarningWnd)
        m_pWarningWnd->Destroy();
    m_pWarningWnd = new wxStaticText(this, wxID_ANY, wxString::FromUTF8("통화가 곧 종료되니, 필요하시면 연장해 주세요."),
                                     wxPoint(10, 44), wxSize(279, 16), wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    m_pWarningWnd->SetFont(SkinFont("돋움", 11, true));
    m_pWarningWnd->SetForegroundColour(kWarning);
    m_pWarningWnd->SetBackgroundColour(*wxWHITE);
    m_bWarningVisible = true;
    // The flag starts as visible, so the first tick hides the line after one second and the next
    // shows it again.
    m_timerWarning.Start(1000);
}

void CCallExtendDlg::OnTimer(wxTimerEvent &)
{
    m_bWarningVisible = !m_bWarningVisible;
    if (m_pWarningWnd)
        m_pWarningWnd->Show(m_bWarningVisible);
}

void CCallExtendDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    PaintBandAndBody(dc, GetClientSize(), kBand, 10, 34, 10, 10);
}

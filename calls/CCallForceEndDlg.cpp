/*
 * Lets the user pick a closing announcement and asks the call-control service to end the call with
 * it. The owner sets the service number and the call's members, then calls LoadCallEndMents, which
 * fills the list and the two vectors of ids and texts. OnBnClickedOk maps the selected row to an
 * announcement id and sends it with the call's data. A reply of 200 closes the window; other
 * replies become a message.
 */
#include "CCallForceEndDlg.h"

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
const wxColour kLine(224, 224, 224);

// Builds a text with the skin font and returns it, so that the caller can set the background: the
// band's colour for the title, white for the lines below it.
wxStaticText *Label(wxWindow *parent, int id, const char *text, const wxPoint &at, const wxSize &size, int height,
                    bool bold, const wxColour &colour)
{
    auto *label = new wxStaticText(parent, id, wxString::FromUTF8(text), at, size);
    label->SetFont(SkinFont("돋움", height, bold));
    label->SetForegroundColour(colour);
    return label;
}

} // namespace

CCallForceEndDlg::CCallForceEndDlg(wxWindow *parent, CTellaneService &service, CDailyLog &log)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("통화강제종료"), wxDefaultPosition, wxSize(340, 347),
               wxBORDER_NONE),
      m_service(service), m_log(log)
{
    // Required by the buffered paint DC in OnPaint, which draws the whole background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Label(this, 1025, "통화강제종료", wxPoint(10, 10), wxSize(200, 14), 13, true, *wxWHITE)->SetBackgroundColour(kBand);
    Label(this, 1026, "통화 종료 멘트를 선택해 주세요.", wxPoint(20, 50), wxSize(299, 14), 12, true, *wxBLACK)
        ->SetBackgroundColour(*wxWHITE);
    Label(this, 1027, "(멘트 송출 후 통화가 바로 종료됩니다.)", wxPoint(20, 70), wxSize(299, 14), 12, false,
          wxColour(87, 87, 87))
        ->SetBackgroundColour(*wxWHITE);
    m_pOk = new CHoverButton(this, IDC_OK, wxPoint(80, 296), wxSize(86, 26));
    m_pOk->LoadBitmap(IDB_PWCHANGE_BTN_OK);
    auto *cancel = new CHoverButton(this, IDC_CANCEL, wxPoint(176, 296), wxSize(86, 26));
    cancel->LoadBitmap(kCallEndCancelSkin);
    m_pMents = new CRadioListWnd;
    // The list stays empty here, because the service number its rows depend on is set after
    // construction.
    m_pMents->Create(this, wxRect(wxPoint(10, 97), wxPoint(329, 280)), IDC_MENTS);

    Bind(wxEVT_PAINT, &CCallForceEndDlg::OnPaint, this);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClickedOk(); }, IDC_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndModalOrHide(this, wxID_CANCEL); }, IDC_CANCEL);
    // Enter and Escape close the window as a dialog's OK and Cancel: no request goes.
    OkOnEnterCancelOnEscape(
        *this, [this] { EndModalOrHide(this, wxID_OK); }, [this] { EndModalOrHide(this, wxID_CANCEL); });
    MakeBodyDraggable(this);
}

// Can run again for another line: the old rows go first. Row 0 is the default announcement, so row
// n above 0 shows m_listMentText[n - 1]; row 3, for example, shows entry 2.
void CCallForceEndDlg::LoadCallEndMents()
{
    m_pMents->RemoveAll();
    m_pMents->AddItem(kCallEndDefaultMent);
    // The default is added and selected before the service is asked, so a choice exists even when
    // the line has no announcements of its own.
    m_pMents->SetCurSel(0);
    m_service.Tellane_GetCallTerminateMent(m_strSvcNum, m_listMentId, m_listMentText);
    for (const std::string &text : m_listMentText)
        m_pMents->AddItem(text);
}

void CCallForceEndDlg::OnBnClickedOk()
{
    int index = -1;
    if (!m_pMents->GetCurSel(index)) {
        ShowCallSettingsMessage(this, "통화 강제 종료를 실패했습니다.\n종료 멘트를 선택해주세요.", wxICON_ERROR);
        return;
    }
    const std::string callLogNo = std::to_string(m_llCallLogNo);
    std::string mentId;
    // Takes the row index as the list counts it, with the default at 0. A row that finds no id
    // ends here with a log entry and a message, before a request is made.
    if (!CallForceEndMentId(index, m_listMentId, mentId)) {
        m_log.WriteF("CCallForceEndDlg::OnBnClickedOk() Error. %s, %d, %d", callLogNo.c_str(),
                     static_cast<int>(m_listMentId.size()), index);
        ShowCallSettingsMessage(this, "통화 강제 종료를 실패했습니다.\n해당하는 종료 멘트가 없습니다.", wxICON_ERROR);
        return;
    }
    m_pOk->Enable(false);
    const int nRet = m_service.CallControl().Tellane_CallForceEnd(callLogNo, m_strCallId,
                                                                  static_cast<int16_t>(m_nCallType), mentId);
    // Enabled again before the reply is looked at, so a failed request can be repeated or another
    // announcement tried.
    m_pOk->Enable(true);
    if (nRet == 200) {
        EndModalOrHide(this, wxID_OK);
        return;
    }
    bool known = false;
    const std::string text = CallForceEndFailureText(nRet, &known);
    // Codes that have a known text are not logged; the others leave the call's data and the code
    // in the log.
    if (!known)
        m_log.WriteF("CCallForceEndDlg::OnBnClickedOk() Error. strCallLogNo=%s, m_strCallId=%s, m_nCallType=%d, "
                     "nIndex=%d, nRet=%d",
                     callLogNo.c_str(), m_strCallId.c_str(), m_nCallType, index, nRet);
    ShowCallSettingsMessage(this, text, wxICON_ERROR);
}

void CCallForceEndDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    PaintBandAndBody(dc, GetClientSize(), kBand, 10, 34, 10, 10);
    dc.SetPen(wxPen(kLine));
    // This line runs one pixel above the list, whose top is at 97.
    dc.DrawLine(10, 96, 329, 96);
    dc.DrawLine(10, 280, 329, 280);
}

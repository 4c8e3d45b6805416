/*
 * Asks for a range of days, a line, another party's number and a direction, and deletes the call
 * or message history that matches. Filter() turns the controls into a PeriodDeleteFilter for the
 * query, and the records found go to CHistoryDeleter; a report, the reload and the hiding of the
 * window follow. m_nType picks the kind: 1 for calls from construction on, 2 for messages after
 * SetSmsLogMode(). Closing hides the window without destroying it, so the inputs stay for the next
 * showing.
 */
#include "CDateDeleteDlg.h"

#include "IHistoryHost.h"

#include "CQDBManager.h"
#include "daily_log.h"
#include "text_util.h"

#include "CBodyDrag.h"
#include "CDateTimeCtrl.h"
#include "CHoverButton.h"
#include "CImageComboBox.h"
#include "OwnWindowKeys.h"
#include "skin_bitmap.h"
#include "skin_names.h"
#include "ScreenPlacement.h"

#include <wx/checkbox.h>
#include <wx/dateevt.h>
#include <wx/dcbuffer.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

const wxColour kTitleBand(92, 91, 215);
const wxColour kBody(240, 240, 240);
// The title band reaches down to below the title and the close button.
constexpr int kTitleBandHeight = 36;

wxString U(const std::string &text)
{
    return wxString::FromUTF8(text);
}

// Year, month and day with leading zeros, 2024-03-05 say: the form ParseISODate() reads back in
// SetFilter(), so a filter survives the round trip.
std::string DayText(const CDateTimeCtrl *picker)
{
    return picker->GetValue().Format("%Y-%m-%d").utf8_string();
}

} // namespace

CDateDeleteDlg::CDateDeleteDlg(wxWindow *parent, IHistoryHost &host, std::function<void()> reload)
    : wxDialog(parent, wxID_ANY, U("통화내역 삭제"), wxDefaultPosition, wxSize(325, 250),
               // GTK gives a window that cannot be resized the size its
               // contents ask for, which for placed controls is none: a
               // captionless window has no edge to resize it by anyway.
               wxBORDER_NONE | wxRESIZE_BORDER | wxFRAME_FLOAT_ON_PARENT),
      m_host(host), m_reload(std::move(reload))
{
    // wxAutoBufferedPaintDC in OnPaint() needs this style; the handler then has to cover the whole
    // client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CDateDeleteDlg::OnPaint, this);
    const wxFont normal = SkinFont("돋움", 12, false);
    const wxFont bold = SkinFont("돋움", 13, true);
    SetFont(normal);

    auto *close = new CHoverButton(this, ID_BTN_CLOSE, wxPoint(301, 9), wxSize(16, 16));
    close->LoadBitmap(IDB_HELP_BTN_CLOSE);
    close->SetSize(301, 9, 16, 16);
    close->SetToolTipText(std::string("닫기"));
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Hide(); });
    // Enter and Escape end the window as its close button does.
    OkOnEnterCancelOnEscape(*this, [this] { Hide(); }, [this] { Hide(); });
    auto *title = new wxStaticText(this, 1025, U("통화내역 삭제"), wxPoint(10, 10), wxSize(200, 20));
    title->SetFont(bold);
    title->SetForegroundColour(*wxWHITE);
    m_pTitle = title;

    // The texts are the body's and take its colour; the pickers and the
    // number box are a little taller than their places, so that GTK's frames
    // do not cut their text, and keep the places' middles. The two lists draw
    // their own items and keep their places.
    new wxStaticText(this, 1191, U("▶ 삭제 기간"), wxPoint(20, 50), wxSize(80, 20));
    const wxDateTime now = wxDateTime::Now();
    m_pFrom = new CDateTimeCtrl(this, 1283, now, wxPoint(100, 46), wxSize(85, 26));
    new wxStaticText(this, 1304, "-", wxPoint(192, 50), wxSize(10, 20));
    m_pTo = new CDateTimeCtrl(this, 1284, now, wxPoint(205, 46), wxSize(85, 26));
    m_pFrom->SetFont(normal);
    m_pTo->SetFont(normal);
    m_pFrom->SetRange(wxDateTime(1, wxDateTime::Jan, 2020), now);
    // The first day starts as today, so the last day can be nothing but today at first. Moving the
    // first day back widens this range: with 3 March chosen, the last day may be 3 March up to
    // today.
    m_pTo->SetRange(now, now);
    m_pFrom->Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent &) {
        m_pTo->SetRange(m_pFrom->GetValue(), wxDateTime::Now());
    });
    new wxStaticText(this, 1300, U("▶ 가입 번호"), wxPoint(20, 80), wxSize(80, 20));
    m_pLine = new CImageComboBox(this, 1202, wxPoint(100, 78), wxSize(190, 18));
    new wxStaticText(this, 1301, U("▶ 상대 번호"), wxPoint(20, 110), wxSize(80, 20));
    m_pPeer = new wxTextCtrl(this, 1274, wxEmptyString, wxPoint(100, 105), wxSize(190, 26));
    m_pPeer->SetHint(U(" 숫자만 입력"));
    new wxStaticText(this, 1302, U("▶ 수/발신 내역"), wxPoint(20, 140), wxSize(80, 20));
    m_pDirection = new CImageComboBox(this, 1203, wxPoint(100, 138), wxSize(190, 16));
    for (CImageComboBox *list : {m_pLine, m_pDirection}) {
        list->SetFont(normal);
        list->SetImageList(IDB_COMBO_MARK_LINE, 1, 8, wxColour(255, 0, 255));
    }
    // The order is the meaning: the selected index becomes nDirection, so 0 is every direction, 1
    // outgoing and 2 incoming.
    for (const char *item : {" 전체 이력 삭제", " 발신 이력 삭제", " 수신 이력 삭제"})
        m_pDirection->Append(U(item));
    m_pDirection->SetSelection(0);
    m_pKeepRecorded = new wxCheckBox(this, 1303, U("레코딩 내역 삭제 안함"), wxPoint(30, 170), wxSize(180, 20));
    m_pKeepRecorded->SetValue(true);
    m_pDelete = new CHoverButton(this, ID_BTN_DELETE, wxPoint(107, 200), wxSize(110, 26));
    m_pDelete->LoadBitmap(IDB_PERIOD_DELETE_BTN_CALLS);
    m_pDelete->SetSize(107, 200, 110, 26);
    m_pDelete->SetToolTipText(std::string("삭제"));
    m_pDelete->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClickedbtndelete(); });
    FillLines();
    SetClientSize(325, 250);
    m_drag = std::make_unique<CBodyDrag>(this);
    m_drag->AddSource(title);
    if (parent) {
        CentreOnParent();
        MoveOnScreen(*this, GetPosition() + wxPoint(30, 30));
    }
}

// Defined here, where CBodyDrag is complete: the header only declares that class, and the
// unique_ptr needs the full type to delete it.
CDateDeleteDlg::~CDateDeleteDlg() = default;

void CDateDeleteDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kBody));
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetBrush(wxBrush(kTitleBand));
    dc.DrawRectangle(0, 0, size.x, kTitleBandHeight);
    // A frame in the band's colour keeps the captionless window apart from
    // what lies behind it.
    dc.SetPen(wxPen(kTitleBand));
    // The transparent brush keeps this last rectangle an outline; a filled one would cover the
    // body and the band drawn before it.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, size.x, size.y);
}

// Meant for once after construction, as nothing sets the type back to 1. With the check box hidden
// its row closes up: the button moves from 200 to 175 and the height drops from 250 to 225, 25
// pixels each.
void CDateDeleteDlg::SetSmsLogMode()
{
    m_nType = 2;
    SetTitle(U("문자내역 삭제"));
    static_cast<wxStaticText *>(m_pTitle)->SetLabel(U("문자내역 삭제"));
    m_pKeepRecorded->Hide();
    m_pDelete->LoadBitmap(IDB_PERIOD_DELETE_BTN_SMS);
    m_pDelete->SetSize(107, 175, 110, 24);
    SetClientSize(325, 225);
}

// The first item stands for all lines. It holds no digits, so Filter() reads it as an empty
// strLine, while the other items give back the digits of their number.
void CDateDeleteDlg::FillLines()
{
    m_pLine->Clear();
    m_pLine->Append(U(" 전체 회선"));
    for (const HistoryLine &line : m_host.Lines())
        m_pLine->Append(U(" " + FormatPhoneNumber(GetDigitsOnly(line.strUserPhone))));
    m_pLine->SetSelection(0);
}

PeriodDeleteFilter CDateDeleteDlg::Filter() const
{
    PeriodDeleteFilter f;
    f.strFromDay = DayText(m_pFrom);
    f.strToDay = DayText(m_pTo);
    f.strLine = GetDigitsOnly(m_pLine->GetStringSelection().utf8_string());
    f.strPeer = GetDigitsOnly(m_pPeer->GetValue().utf8_string());
    // A list with no selection reports -1, which counts as 0 here.
    f.nDirection = std::max(m_pDirection->GetSelection(), 0);
    // The hidden check box keeps its tick in message mode, so the type is tested first and the
    // flag is false for messages.
    f.bKeepRecorded = m_nType == 1 && m_pKeepRecorded->GetValue();
    return f;
}

// Both ranges are set before the values, so that the new days are inside the limits when they
// arrive; the range of the last day depends on the first, as in the constructor's change handler.
void CDateDeleteDlg::SetFilter(const PeriodDeleteFilter &f)
{
    wxDateTime from, to;
    from.ParseISODate(f.strFromDay);
    to.ParseISODate(f.strToDay);
    m_pFrom->SetRange(wxDateTime(1, wxDateTime::Jan, 2020), wxDateTime::Now());
    m_pTo->SetRange(from, wxDateTime::Now());
    m_pFrom->SetValue(from);
    m_pTo->SetValue(to);
    // Starts from the all-lines item and compares digits only, so the formatting of the list texts
    // does not matter. A number not in the list leaves index 0 selected.
    int nLine = 0;
    for (unsigned i = 1; i < m_pLine->GetCount(); ++i) {
        if (GetDigitsOnly(m_pLine->GetString(i).utf8_string()) == f.strLine)
            nLine = static_cast<int>(i);
    }
    m_pLine->SetSelection(nLine);
    // ChangeValue() sends no text event, unlike SetValue().
    m_pPeer->ChangeValue(U(f.strPeer));
    m_pDirection->SetSelection(f.nDirection);
    m_pKeepRecorded->SetValue(f.bKeepRecorded);
}

void CDateDeleteDlg::OnBnClickedbtndelete()
{
    CDailyLog &log = m_host.Log();
    log.WriteF("CDateDeleteDlg::OnBnClickedbtndelete() Start.");
    const bool bSms = m_nType == 2;
    if (!m_host.MessageBox(bSms ? kPeriodDeleteSmsQuestion : kPeriodDeleteCallQuestion, HistoryBox::Question))
        return;
    // The inputs are read once, after the user has agreed, so the log line and the query work from
    // the same values.
    const PeriodDeleteFilter filter = Filter();
    log.WriteF("CDateDeleteDlg::OnBnClickedbtndelete() m_nType=%d, from=%s, to=%s, line=%s, peer=%s, direction=%d, "
               "keepRecorded=%d",
               m_nType, filter.strFromDay.c_str(), filter.strToDay.c_str(), LogMask(filter.strLine).c_str(),
               LogLength(filter.strPeer).c_str(), filter.nDirection, filter.bKeepRecorded ? 1 : 0);
    CCallLogTbDataList calls;
    std::vector<int64_t> messages;
    const int nRet = bSms ? QueryPeriodSms(m_host.Db(), filter, messages) : QueryPeriodCalls(m_host.Db(), filter, calls);
    // A failed query and an empty result are told apart: the first shows its code, the second says
    // there is nothing to delete. Both return before ProgressBegin(), so no progress display is
    // left open.
    if (nRet != 0) {
        log.WriteF("CDateDeleteDlg::OnBnClickedbtndelete() FAIL. m_nType=%d, nRet=%d", m_nType, nRet);
        m_host.MessageBox((bSms ? "문자 내역 검색을 실패했습니다.(" : "통화 내역 검색을 실패했습니다.(") +
                              std::to_string(nRet) + ")",
                          HistoryBox::Stop);
        return;
    }
    const int nCount = bSms ? static_cast<int>(messages.size()) : calls.GetCount();
    if (nCount == 0) {
        m_host.MessageBox(bSms ? "삭제할 문자 내역이 없습니다." : "삭제할 통화 내역이 없습니다.", HistoryBox::Stop);
        return;
    }
    m_host.ProgressBegin(nCount, "삭제 중...");
    CHistoryDeleter deleter(m_host, m_host.Db(), log);
    const auto progress = [this](int nPos) { m_host.ProgressSetPos(nPos); };
    HistoryDeleteResult result;
    if (bSms) {
        result = deleter.DeleteSms(messages, progress);
    } else {
        // These pointers are borrowed from calls, which owns the records and has to stay alive
        // until DeleteCalls() returns.
        std::vector<const CCallLogTbData *> list;
        for (const auto &call : calls.m_listData)
            list.push_back(call.get());
        result = deleter.DeleteCalls(list, "CDateDeleteDlg::OnBnClickedbtndelete()", progress);
    }
    m_host.ProgressEnd();
    m_host.MessageBox(PeriodDeleteReport(bSms, result), HistoryBox::Information);
    // Runs after the report whatever the result holds, as some records may be gone even when
    // others failed. An empty function is skipped, since calling one throws.
    if (m_reload)
        m_reload();
    Hide();
}

/*
 * Runs the message-history page: a line filter, a search box, a refresh button and six kind tabs
 * that all steer one CSmsLogViewDlg, which loads and shows the rows. The page keeps the selected
 * line, the last submitted keyword and the current kind, and passes them on with each load. Tabs
 * start a fresh list without a keyword, the search keeps the line, and a changed line reloads
 * after a short delay. InitData must fill the lines before it loads, since the load uses the
 * selected line.
 */
#include "CSmsLogMngDlg.h"

#include "CHoverButton.h"
#include "CQListDlg.h"
#include "CSmsLogViewDlg.h"
#include "IHistoryHost.h"

#include "daily_log.h"
#include "skin_bitmap.h"
#include "skin_names.h"
#include "text_util.h"

#include <wx/choice.h>
#include <wx/dcbuffer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

wxString U(const std::string &text)
{
    return wxString::FromUTF8(text);
}

std::string Trimmed(const wxString &text)
{
    wxString t = text;
    t.Trim(true).Trim(false);
    return t.utf8_string();
}

// The position in both arrays is the kind number a tab passes to SetLogKind, so the two must keep
// the same order and the same length as m_tabs.
const char *const kTabTexts[] = {"전체", "발신", "수신", "예약발송", "실패", "차단"};
const unsigned kTabBitmaps[] = {IDB_PAGE_TAB_ALL,      IDB_PAGE_TAB_OUT,    IDB_PAGE_TAB_IN,
                                IDB_PAGE_TAB_RESERVED, IDB_PAGE_TAB_FAILED, IDB_PAGE_TAB_BLOCKED};

} // namespace

CSmsLogMngDlg::CSmsLogMngDlg(wxWindow *parent, IHistoryHost &host, ISmsLogService &service, CRefreshGate refreshGate)
    : CMainAreaPage(parent, "문자내역"), m_host(host), m_lineTimer(this, TIMER_LINE_FILTER)
{
    // wxAutoBufferedPaintDC needs this style; the background is then not erased beforehand, so
    // OnPaint has to cover the whole client area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_pLinePicture = new wxStaticBitmap(this, wxID_ANY, LoadSkinBitmap(IDB_PAGE_LINE_PICTURE));
    m_pLineLabel = new wxStaticText(this, wxID_ANY, U("회선조회"));
    m_pLineLabel->SetFont(SkinFont("돋움", 12, true));
    m_pLineLabel->SetForegroundColour(wxColour(87, 87, 87));
    m_pLine = new wxChoice(this, wxID_ANY);
    // The toolkit's own font is too tall for the strip: the line's digits were cut off.
    m_pLine->SetFont(SkinFont("돋움", 12, false));
    m_pSearch = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    // The captions are drawn on the pictures; the tips name them.
    m_pBtnSearch = NewHoverButton(this, IDB_PAGE_BTN_SEARCH);
    m_pBtnSearch->SetToolTipText("검색");
    m_pBtnRefresh = NewHoverButton(this, IDB_PAGE_BTN_REFRESH);
    m_pBtnRefresh->SetToolTipText("새로고침");
    m_pBtnSearch->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnSearch(); });
    // The list window does not exist yet at this point; the handler reads the pointer only when
    // clicked.
    m_pBtnRefresh->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { m_pSmsLogViewDlg->RefreshSmsLog(); });
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        m_tabs[i] = NewHoverButton(this, kTabBitmaps[i]);
        m_tabs[i]->SetName(U(kTabTexts[i]));
        const int nKind = static_cast<int>(i);
        m_tabs[i]->Bind(wxEVT_BUTTON, [this, nKind](wxCommandEvent &) { SetLogKind(nKind); });
    }
    // Has to exist before the size and show handlers below can run, because Reposition and the
    // show handler use it without a null check.
    m_pSmsLogViewDlg = new CSmsLogViewDlg(this, host, service, std::move(refreshGate));
    // Starting a running timer restarts it, so stepping quickly through several lines causes one
    // load, 500 ms after the last choice.
    m_pLine->Bind(wxEVT_CHOICE, [this](wxCommandEvent &) { m_lineTimer.StartOnce(500); });
    Bind(wxEVT_TIMER, [this](wxTimerEvent &event) {
        if (event.GetId() == TIMER_LINE_FILTER)
            OnLineFilterTimer();
    });
    Bind(wxEVT_CHAR_HOOK, &CSmsLogMngDlg::OnCharHook, this);
    Bind(wxEVT_PAINT, &CSmsLogMngDlg::OnPaint, this);
    Bind(wxEVT_SHOW, [this](wxShowEvent &event) {
        m_pSmsLogViewDlg->PageShown(event.IsShown());
        event.Skip();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
        Reposition();
        event.Skip();
    });
    // This entry has no digits, so GetDigitsOnly turns it into an empty string, which stands for
    // no line filter. Selecting it from code sends no choice event and so starts no timer.
    m_pLine->Append(U(" 전체 회선"));
    m_pLine->SetSelection(0);
}

CSmsLogMngDlg::~CSmsLogMngDlg()
{
    m_lineTimer.Stop();
}

// Drives the list as a user would. The order matters: checking works on the page that is shown,
// and the delete reads the checked rows. The delete still asks its own question and does nothing
// when no row is checked.
void CSmsLogMngDlg::DeleteOldItems()
{
    // One step per turn of the loop, as three posted commands would run.
    CallAfter([this] {
        m_pSmsLogViewDlg->List().ClickLast();
        CallAfter([this] {
            m_pSmsLogViewDlg->SetCheckAll(true);
            CallAfter([this] { m_pSmsLogViewDlg->OnBnClicked_btnDelete(); });
        });
    });
}

void CSmsLogMngDlg::InitData()
{
    UserPhoneList_Init();
    OnBnClicked_btnAll();
}

void CSmsLogMngDlg::HideAllPopups()
{
    m_pSmsLogViewDlg->HideAllPopups();
}

bool CSmsLogMngDlg::IsTabPressed(int nLogKind) const
{
    // A kind outside the tabs answers false instead of reading past the array.
    return nLogKind >= 0 && nLogKind < static_cast<int>(m_tabs.size()) && m_tabs[static_cast<size_t>(nLogKind)]->GetCheck() == 1;
}

void CSmsLogMngDlg::SetLogKind(int nLogKind)
{
    for (size_t i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->SetCheck(static_cast<int>(i) == nLogKind ? 1 : 0);
    // The empty keyword ends a running search, while the line filter stays. The box is then
    // emptied with ChangeValue, which sends no text event.
    m_pSmsLogViewDlg->InitData(m_strSelectedUserPhone, "", nLogKind, 1, true);
    m_strSearchKeyword.clear();
    m_nLogKind = nLogKind;
    m_pSearch->ChangeValue(wxEmptyString);
}

void CSmsLogMngDlg::OnBnClicked_btnSearch()
{
    const std::string keyword = Trimmed(m_pSearch->GetValue());
    if (keyword.empty()) {
        m_host.MessageBox("검색할 성명이나 메시지 내용, 전화번호(휴대폰, 사무실 전화, 집 전화, 팩스 전화)를 입력하십시오.",
                          HistoryBox::Information);
        return;
    }
    // Takes the line straight from the choice instead of waiting for the timer. If the timer is
    // still pending, OnLineFilterTimer later finds the same line and returns without a second
    // load.
    m_strSelectedUserPhone = GetDigitsOnly(m_pLine->GetStringSelection().utf8_string());
    // No kind is passed: the view searches within the kind of its last InitData, which SetLogKind
    // set.
    m_pSmsLogViewDlg->SearchData(m_strSelectedUserPhone, keyword, 1);
    m_strSearchKeyword = keyword;
}

void CSmsLogMngDlg::OnLineFilterTimer()
{
    m_lineTimer.Stop();
    const std::string line = GetDigitsOnly(m_pLine->GetStringSelection().utf8_string());
    if (line == m_strSelectedUserPhone)
        return;
    m_strSelectedUserPhone = line;
    // An emptied box ends the search. Otherwise the last submitted keyword stays in force, and
    // text typed but never searched is replaced by that keyword below.
    if (Trimmed(m_pSearch->GetValue()).empty())
        m_strSearchKeyword.clear();
    m_pSmsLogViewDlg->InitData(m_strSelectedUserPhone, m_strSearchKeyword, m_nLogKind, 1, true);
    m_pSearch->ChangeValue(U(m_strSearchKeyword));
}

void CSmsLogMngDlg::UserPhoneList_Init()
{
    const std::vector<HistoryLine> lines = m_host.Lines();
    // The choice holds one entry more than the host's lines, the one for all lines. Only equal
    // counts are worth comparing number by number.
    if (m_pLine->GetCount() == lines.size() + 1) {
        // Entries are shown formatted, so they are reduced to digits first. The ";" keeps "12" and
        // "3" apart from "1" and "23", and a different order counts as a change.
        std::string shown, now;
        for (unsigned i = 1; i < m_pLine->GetCount(); ++i)
            shown += GetDigitsOnly(m_pLine->GetString(i).utf8_string()) + ";";
        for (const HistoryLine &line : lines)
            now += line.strUserPhone + ";";
        // Leaving an unchanged list alone keeps the user's selected line; rebuilding it goes back
        // to all lines.
        if (shown == now) {
            m_host.Log().WriteF("CSmsLogMngDlg::UserPhoneList_Init() 회선번호콤보박스 변경 불필요.(회선번호 변경 없음)");
            return;
        }
    }
    m_pLine->Clear();
    m_pLine->Append(U(" 전체 회선"));
    for (const HistoryLine &line : lines)
        m_pLine->Append(U(" " + FormatPhoneNumber(GetDigitsOnly(line.strUserPhone))));
    m_pLine->SetSelection(0);
    // Must follow the selection back to entry 0, or the next load would still filter by the old
    // line. Nothing is loaded here; InitData does that next.
    m_strSelectedUserPhone.clear();
    m_host.Log().WriteF("CSmsLogMngDlg::UserPhoneList_Init() 회선번호콤보박스 초기화 완료.");
}

void CSmsLogMngDlg::OnCharHook(wxKeyEvent &event)
{
    const int key = event.GetKeyCode();
    if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER && key != WXK_ESCAPE) {
        event.Skip();
        return;
    }
    // Enter and Escape are consumed even when the focus is elsewhere on the page. In the search
    // box, Escape returns to the tab of all messages, which also clears the keyword.
    if (FindFocus() == m_pSearch) {
        if (key == WXK_ESCAPE)
            OnBnClicked_btnAll();
        else
            OnBnClicked_btnSearch();
    }
}

void CSmsLogMngDlg::Reposition()
{
    const wxSize size = GetClientSize();
    const int cx = size.x;
    if (cx < 1 || size.y < 1)
        return;
    m_pLinePicture->SetSize(2, 13, 18, 18);
    // The label stands clear of the picture and is as wide as its text in
    // the label's font; the line choice follows it.
    constexpr int kGap = 4;
    const wxSize label = m_pLineLabel->GetBestSize();
    // GetRight is the last pixel inside the picture: 2 + 18 - 1 = 19, so the label starts at 19 +
    // 1 + 4 = 24.
    const int labelX = m_pLinePicture->GetRect().GetRight() + 1 + kGap;
    m_pLineLabel->SetSize(labelX, 13 + (18 - label.y) / 2, label.x, label.y);
    // The toolkit's choice is taller than the strip's 18 pixels: it keeps
    // its own height, centred on the row.
    const int lineX = std::max(labelX + label.x + kGap, 83);
    m_pLine->SetSize(lineX, 8, 112, 26);
    const int searchX = lineX + 112 + 3;
    // The 60 pixels kept free hold both buttons. With cx 400 and the choice at 83, the box runs
    // from 198 for 142 pixels to 340, and the search button starts at 344. On a narrow page the
    // width stops at 20.
    m_pSearch->SetSize(searchX, 13, std::max(cx - searchX - 60, 20), 20);
    m_pBtnSearch->SetSize(cx - 56, 10, 24, 24);
    m_pBtnRefresh->SetSize(cx - 30, 10, 24, 24);
    // A step of 62 with a width of 61 leaves one pixel of the strip between tabs; the last tab
    // starts at 314.
    for (size_t i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->SetSize(4 + 62 * static_cast<int>(i), 42, 61, 28);
    m_pSmsLogViewDlg->SetSize(0, 70, cx, std::max(size.y - 70, 1));
}

void CSmsLogMngDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetBrush(wxBrush(wxColour(116, 128, 146)));
    dc.DrawRectangle(0, 42, size.x, 28);
    dc.SetPen(wxPen(wxColour(103, 98, 241)));
    dc.DrawLine(size.x - 1, 0, size.x - 1, size.y);
    dc.SetPen(wxPen(wxColour(200, 200, 200)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The search box has no border of its own, so its frame is drawn here from the control's
    // current place, starting 5 pixels above it.
    const wxRect box = m_pSearch->GetRect();
    dc.DrawRectangle(box.x - 1, box.y - 5, box.width + 1, box.height + 5);
}

void CSmsLogMngDlg::FocusListFirstRow()
{
    CQListPageDlg &rows = View().List().Page();
    // With no rows the focus stays where it was.
    if (rows.Count() > 0)
        rows.FocusFirstRow();
}

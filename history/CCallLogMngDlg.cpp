/*
 * Shows the call history page: tabs, a line filter, a class filter and a keyword search above a
 * child view that holds the list. The page keeps the filter last applied (line, class, log kind,
 * keyword) in its own fields and hands it to the view through InitData or SearchData. Tabs and the
 * search button act at once, while a choice in a combo box first waits for a timer, whose handler
 * compares it with the field and loads only on a difference. The host supplies the lines and
 * classes, which InitData of the page reads before it asks for the list.
 */
#include "CCallLogMngDlg.h"

#include "CQListDlg.h"
#include "CCallLogViewDlg.h"
#include "IHistoryHost.h"

#include "daily_log.h"
#include "text_util.h"

#include "CHoverButton.h"
#include "CImageComboBox.h"
#include "skin_bitmap.h"
#include "skin_names.h"

#include <wx/dcbuffer.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

namespace {

wxString U(const std::string &text)
{
    return wxString::FromUTF8(text);
}

// Cuts blanks at the right end, then at the left, so that a search box holding only spaces counts
// as empty.
std::string Trimmed(const wxString &text)
{
    wxString t = text;
    t.Trim(true).Trim(false);
    return t.utf8_string();
}

// Bitmaps, texts and kCallLogTabKinds are matched by index with m_tabs. A tab added, removed or
// moved must change at the same place in all of them.
const unsigned kTabBitmaps[] = {IDB_PAGE_TAB_ALL,    IDB_PAGE_TAB_OUT,    IDB_PAGE_TAB_IN,
                                IDB_PAGE_TAB_MISSED, IDB_PAGE_TAB_RECORD, IDB_PAGE_TAB_AIMEMO};
const char *const kTabTexts[] = {"전체", "발신", "수신", "부재중", "레코딩", "AI메모"};

} // namespace

CCallLogMngDlg::CCallLogMngDlg(wxWindow *parent, IHistoryHost &host, CRefreshGate refreshGate)
    : CMainAreaPage(parent, "통화내역"), m_host(host), m_lineTimer(this, TIMER_LINE_FILTER),
      m_classTimer(this, TIMER_SHOW_LIST_BY_CALLCLASS)
{
    // wxAutoBufferedPaintDC in OnPaint needs this style; it also keeps the background from being
    // erased before each paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Window ids are the toolkit's own: the main area looks its tabs up by
    // numbers that the designed ones of this page would shadow.
    m_pLine = new CImageComboBox(this, wxID_ANY, wxDefaultPosition, wxSize(112, 18));
    m_pClass = new CImageComboBox(this, wxID_ANY, wxDefaultPosition, wxSize(90, 18));
    for (CImageComboBox *filter : {m_pLine, m_pClass}) {
        filter->SetFont(SkinFont("돋움", 12, false));
        filter->SetImageList(IDB_COMBO_MARK_LINE, 1, 8, wxColour(255, 0, 255));
    }
    m_pSearch = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    m_pLinePicture = new wxStaticBitmap(this, wxID_ANY, LoadSkinBitmap(IDB_PAGE_LINE_PICTURE));
    m_pBtnSearch = NewHoverButton(this, IDB_PAGE_BTN_SEARCH);
    m_pBtnSearch->SetToolTipText(std::string("검색"));
    m_pBtnRefresh = NewHoverButton(this, IDB_PAGE_BTN_REFRESH);
    m_pBtnRefresh->SetToolTipText(std::string("새로고침"));
    m_pBtnSearch->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnSearch(); });
    // The view is created further down. The handler reads the member when the click arrives, not
    // when it is bound.
    m_pBtnRefresh->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { m_pCallLogViewDlg->RefreshCallLog(); });
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        m_tabs[i] = NewHoverButton(this, kTabBitmaps[i]);
        m_tabs[i]->SetName(U(kTabTexts[i]));
        // Copied for the lambda to hold by value, because the loop index is gone when the button
        // is clicked.
        const int nKind = kCallLogTabKinds[i];
        m_tabs[i]->Bind(wxEVT_BUTTON, [this, nKind](wxCommandEvent &) { ShowListByLogKind(nKind); });
    }
    m_pCallLogViewDlg = new CCallLogViewDlg(this, host, std::move(refreshGate));
    // Starting a running timer restarts it, so stepping quickly through several rows leads to one
    // load, half a second after the last step.
    m_pLine->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent &) { m_lineTimer.StartOnce(500); });
    m_pClass->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent &) { m_classTimer.StartOnce(500); });
    m_pClass->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent &) { OnClassFilterDropDown(); });
    Bind(wxEVT_TIMER, [this](wxTimerEvent &event) {
        if (event.GetId() == TIMER_LINE_FILTER)
            OnLineFilterTimer();
        else if (event.GetId() == TIMER_SHOW_LIST_BY_CALLCLASS)
            OnClassFilterTimer();
    });
    Bind(wxEVT_CHAR_HOOK, &CCallLogMngDlg::OnCharHook, this);
    Bind(wxEVT_PAINT, &CCallLogMngDlg::OnPaint, this);
    Bind(wxEVT_SHOW, [this](wxShowEvent &event) {
        m_pCallLogViewDlg->PageShown(event.IsShown());
        event.Skip();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
        Reposition();
        event.Skip();
    });
    m_pLine->Append(U(" 전체 회선"));
    m_pLine->SetSelection(0);
    InitCallClass();
}

// The timers point at this page, so they are stopped before its members go.
CCallLogMngDlg::~CCallLogMngDlg()
{
    m_lineTimer.Stop();
    m_classTimer.Stop();
}

// Refills the filters before the list is asked for. The class filter is dropped each time, while
// the chosen line survives if the host's lines are unchanged.
void CCallLogMngDlg::InitData()
{
    UserPhoneList_Init();
    InitCallClass();
    m_pCallLogViewDlg->SetRecordAutoSync(m_host.RecordAutoSync());
    OnBnClicked_btnAll();
}

void CCallLogMngDlg::HideAllPopups()
{
    m_pCallLogViewDlg->HideAllPopups();
}

void CCallLogMngDlg::PressTab(int nLogKind)
{
    for (size_t i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->SetCheck(kCallLogTabKinds[i] == nLogKind ? 1 : 0);
}

// Starts a fresh list of one kind: the line and class filters stay, the keyword is dropped from
// both the field and the box. ChangeValue is used since, unlike SetValue, it sends no text event.
void CCallLogMngDlg::ShowListByLogKind(int nLogKind)
{
    PressTab(nLogKind);
    m_pCallLogViewDlg->InitData(m_strSelectedUserPhone, "", nLogKind, 1, m_nCallClass, true);
    m_strSearchKeyword.clear();
    m_nLogKind = nLogKind;
    m_pSearch->ChangeValue(wxEmptyString);
}

// Unlike ShowListByLogKind, this leaves the keyword and the search box as they are and only passes
// the kind on to the view.
void CCallLogMngDlg::SelectLogKind(int nLogKind)
{
    PressTab(nLogKind);
    m_nLogKind = nLogKind;
    m_pCallLogViewDlg->SetLogKind(nLogKind);
}

void CCallLogMngDlg::SearchByKeyword(const std::string &strKeyword)
{
    m_pSearch->ChangeValue(U(strKeyword));
    OnBnClicked_btnSearch();
}

void CCallLogMngDlg::OnBnClicked_btnSearch()
{
    const std::string keyword = Trimmed(m_pSearch->GetValue());
    if (keyword.empty()) {
        m_host.MessageBox("검색할 성명이나 전화번호(휴대폰, 사무실 전화, 집 전화, 팩스 전화)를 입력하십시오.",
                          HistoryBox::Information);
        return;
    }
    // Takes the line from the box itself, so a choice still waiting for its timer is already in
    // this search, and the timer then finds no difference. A waiting class choice is not: its
    // timer loads once more, with the keyword stored below.
    m_strSelectedUserPhone = GetDigitsOnly(m_pLine->GetStringSelection().utf8_string());
    m_pCallLogViewDlg->SearchData(m_strSelectedUserPhone, keyword, 1, m_nCallClass, true);
    m_strSearchKeyword = keyword;
}

// The line is compared by its digits: a row shown as 010-1234-5678 gives 01012345678, and the
// first row, having none, gives the empty string that stands for all lines.
void CCallLogMngDlg::OnLineFilterTimer()
{
    m_lineTimer.Stop();
    const std::string line = GetDigitsOnly(m_pLine->GetStringSelection().utf8_string());
    if (line == m_strSelectedUserPhone)
        return;
    m_strSelectedUserPhone = line;
    // An emptied box ends the search. Otherwise the keyword last searched for stays in force, and
    // the box is set back to it below, so text typed but not searched is discarded.
    if (Trimmed(m_pSearch->GetValue()).empty())
        m_strSearchKeyword.clear();
    m_pCallLogViewDlg->InitData(m_strSelectedUserPhone, m_strSearchKeyword, m_nLogKind, 1, m_nCallClass, true);
    m_pSearch->ChangeValue(U(m_strSearchKeyword));
}

void CCallLogMngDlg::OnClassFilterTimer()
{
    m_classTimer.Stop();
    int nClass = 0;
    const int nSel = m_pClass->GetSelection();
    if (nSel > 0) {
        // Drops the one blank that InitCallClass puts before each name; with it no name would
        // match.
        const std::string name = m_pClass->GetString(static_cast<unsigned>(nSel)).utf8_string().substr(1);
        nClass = -1;
        for (const auto &[number, className] : m_host.CallClassNames()) {
            if (className == name) {
                nClass = number;
                break;
            }
        }
        // The name may have left the host's list since the box was filled. The filter in force
        // then stays and nothing is loaded.
        if (nClass < 1) {
            m_host.Log().WriteF("CCallLogMngDlg::OnTimer(TIMER_SHOW_LIST_BY_CALLCLASS) Error. strSelectedCallClass = %s",
                                name.c_str());
            return;
        }
    }
    if (nClass == m_nCallClass)
        return;
    m_nCallClass = nClass;
    if (Trimmed(m_pSearch->GetValue()).empty())
        m_strSearchKeyword.clear();
    m_pCallLogViewDlg->InitData(m_strSelectedUserPhone, m_strSearchKeyword, m_nLogKind, 1, m_nCallClass, true);
    m_pSearch->ChangeValue(U(m_strSearchKeyword));
}

void CCallLogMngDlg::OnClassFilterDropDown()
{
    // Once opened, the first row offers to drop the filter rather than
    // naming it. The row shown stays chosen: class numbers may have gaps,
    // so a class's number is no row's index.
    const int nRow = m_pClass->GetSelection();
    m_pClass->SetString(0, U(" 선택안함"));
    m_pClass->SetSelection(nRow);
}

// Rebuilds the box, which also brings back the caption that OnClassFilterDropDown replaced. The
// field is reset together with the row, but the list is not loaded here; that is left to the
// caller.
void CCallLogMngDlg::InitCallClass()
{
    m_pClass->Clear();
    m_pClass->Append(U(" 통화구분"));
    for (const auto &[number, name] : m_host.CallClassNames())
        m_pClass->Append(U(" " + name));
    m_nCallClass = 0;
    m_pClass->SetSelection(0);
    m_host.Log().WriteF("CCallLogMngDlg::InitCallClass() 콤보박스 초기화 완료.");
}

// Keeps the box and its choice when the host's lines are the same in number, order and digits.
// Otherwise it is refilled and the filter returns to all lines, without loading the list.
void CCallLogMngDlg::UserPhoneList_Init()
{
    const std::vector<HistoryLine> lines = m_host.Lines();
    if (m_pLine->GetCount() == lines.size() + 1) {
        std::string shown, now;
        // Row 0 is the entry for all lines, so numbers start at 1. The separator keeps 12 and 3
        // from comparing equal to 1 and 23.
        for (unsigned i = 1; i < m_pLine->GetCount(); ++i)
            shown += GetDigitsOnly(m_pLine->GetString(i).utf8_string()) + ";";
        for (const HistoryLine &line : lines)
            now += line.strUserPhone + ";";
        if (shown == now) {
            m_host.Log().WriteF("CCallLogMngDlg::UserPhoneList_Init() 회선번호콤보박스 변경 불필요.(회선번호 변경 없음)");
            return;
        }
    }
    m_pLine->Clear();
    m_pLine->Append(U(" 전체 회선"));
    for (const HistoryLine &line : lines)
        m_pLine->Append(U(" " + FormatPhoneNumber(GetDigitsOnly(line.strUserPhone))));
    m_pLine->SetSelection(0);
    m_strSelectedUserPhone.clear();
    m_host.Log().WriteF("CCallLogMngDlg::UserPhoneList_Init() 회선번호콤보박스 초기화 완료.");
}

// Enter and Escape end here wherever the focus is, as they are not skipped. They act only in the
// search box: Enter searches, Escape drops the search and shows kind 0.
void CCallLogMngDlg::OnCharHook(wxKeyEvent &event)
{
    const int key = event.GetKeyCode();
    if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER && key != WXK_ESCAPE) {
        event.Skip();
        return;
    }
    if (FindFocus() == m_pSearch) {
        if (key == WXK_ESCAPE)
            ShowListByLogKind(0);
        else
            OnBnClicked_btnSearch();
    }
}

void CCallLogMngDlg::Reposition()
{
    const wxSize size = GetClientSize();
    const int cx = size.x;
    if (cx < 1 || size.y < 1)
        return;
    m_pLine->SetSize(20, 10, 112, 18);
    m_pClass->SetSize(135, 10, 90, 18);
    m_pClass->SetToolTip(U("통화구분"));
    m_pLinePicture->SetSize(2, 13, 18, 18);
    // The box takes the width the fixed parts leave: at cx 400 it is 112 wide and ends at 340,
    // with the buttons at 344 and 370. Below cx 308 the minimum of 20 holds.
    m_pSearch->SetSize(228, 12, std::max(cx - 288, 20), 20);
    m_pBtnSearch->SetSize(cx - 56, 10, 24, 24);
    m_pBtnRefresh->SetSize(cx - 30, 10, 24, 24);
    for (size_t i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->SetSize(4 + 62 * static_cast<int>(i), 42, 61, 28);
    m_pCallLogViewDlg->SetSize(0, 70, cx, std::max(size.y - 70, 1));
}

void CCallLogMngDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetBrush(wxBrush(wxColour(116, 128, 146)));
    // The band behind the tabs; its top and height must match the tab row in Reposition.
    dc.DrawRectangle(0, 42, size.x, 28);
    dc.SetPen(wxPen(wxColour(103, 98, 241)));
    dc.DrawLine(size.x - 1, 0, size.x - 1, size.y);
    dc.SetPen(wxPen(wxColour(200, 200, 200)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    const wxRect box = m_pSearch->GetRect();
    dc.DrawRectangle(box.x - 1, box.y - 5, box.width + 1, box.height + 5);
}

// With an empty list the focus stays where it is.
void CCallLogMngDlg::FocusListFirstRow()
{
    CQListPageDlg &rows = View().List().Page();
    if (rows.Count() > 0)
        rows.FocusFirstRow();
}

/*
 * Turns the page's filters, kind tabs and search box into requests for the memo list below them. A
 * control's event goes to m_filters, which answers with a CallMemoListRequest or with nothing, and
 * ShowRequest hands a request on to CCallMemoViewDlg, which reads and shows the memos. The filter
 * state lives in m_filters beside the controls, so the two have to be reset together, as InitData
 * and InitCallClass do. The constructor fills the controls but loads no list; that waits for
 * InitData, a tab, a filter or a search.
 */
#include "CCallMemoMngDlg.h"

#include "CCallMemoViewDlg.h"
#include "CQListDlg.h"
#include "IMemoPageHost.h"

#include "daily_log.h"

#include "CHoverButton.h"
#include "CImageComboBox.h"
#include "skin_bitmap.h"
#include "skin_names.h"

#include <wx/dcbuffer.h>
#include <wx/textctrl.h>

namespace {

wxString U(const std::string &text)
{
    return wxString::FromUTF8(text);
}

// The index in kTabTexts and kTabBitmaps is the kind number a tab passes to OnKindTab, so both
// arrays keep the same order and the length of m_tabs.
const char *const kTabTexts[] = {"전체", "개인메모", "공유메모"};
const unsigned kTabBitmaps[] = {IDB_PAGE_TAB_ALL, IDB_PAGE_TAB_PRIVATE, IDB_PAGE_TAB_SHARED};
const char *const kProgressRows[] = {" 진행상황", " 진행 중", " 이관", " 완료"};
const char *const kNoFilterRow = " 선택안함";

} // namespace

CCallMemoMngDlg::CCallMemoMngDlg(wxWindow *parent, IMemoPageHost &host, CRefreshGate refreshGate)
    : CMainAreaPage(parent, "통화메모"), m_host(host), m_filters(host.CallClassNames())
{
    // wxAutoBufferedPaintDC in OnPaint requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Window ids are the toolkit's own: the main area looks its tabs up by
    // numbers that the designed ones of this page would shadow.
    m_pClass = new CImageComboBox(this, wxID_ANY, wxDefaultPosition, wxSize(90, 18));
    m_pProgress = new CImageComboBox(this, wxID_ANY, wxDefaultPosition, wxSize(90, 18));
    for (CImageComboBox *filter : {m_pClass, m_pProgress}) {
        filter->SetFont(SkinFont("돋움", 12, false));
        filter->SetImageList(IDB_COMBO_MARK_LINE, 1, 8, wxColour(255, 0, 255));
    }
    m_pSearch = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    m_pBtnSearch = NewHoverButton(this, IDB_PAGE_BTN_SEARCH);
    m_pBtnSearch->SetToolTipText(std::string("검색"));
    m_pBtnRefresh = NewHoverButton(this, IDB_PAGE_BTN_REFRESH);
    m_pBtnRefresh->SetToolTipText(std::string("새로고침"));
    m_pBtnSearch->SetToolTip(U("검색"));
    m_pBtnRefresh->SetToolTip(U("새로고침"));
    m_pBtnSearch->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnSearch(); });
    // The view is created further down; the handler reads the member at the click, not here.
    m_pBtnRefresh->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { m_pCallMemoViewDlg->RefreshCallMemo(); });
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        m_tabs[i] = NewHoverButton(this, kTabBitmaps[i]);
        m_tabs[i]->SetName(U(kTabTexts[i]));
        const int nKind = static_cast<int>(i);
        m_tabs[i]->Bind(wxEVT_BUTTON, [this, nKind](wxCommandEvent &) { OnKindTab(nKind); });
    }
    m_pCallMemoViewDlg = new CCallMemoViewDlg(this, host, std::move(refreshGate));
    m_pClass->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent &) { OnClassSelected(); });
    m_pProgress->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent &) { OnProgressSelected(); });
    m_pClass->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent &) { OnFilterDropDown(*m_pClass); });
    m_pProgress->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent &) { OnFilterDropDown(*m_pProgress); });
    Bind(wxEVT_CHAR_HOOK, &CCallMemoMngDlg::OnCharHook, this);
    Bind(wxEVT_PAINT, &CCallMemoMngDlg::OnPaint, this);
    // Hiding the page pauses a search scan under way, and showing it again resumes the scan.
    Bind(wxEVT_SHOW, [this](wxShowEvent &event) {
        m_pCallMemoViewDlg->PageShown(event.IsShown());
        event.Skip();
    });
    // Bound after the children are made, because Reposition uses their pointers without a null
    // check.
    Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
        Reposition();
        event.Skip();
    });
    for (const char *row : kProgressRows)
        m_pProgress->Append(U(row));
    m_pProgress->SetSelection(0);
    InitCallClass();
}

// InitCallClass puts the class list back on its first row, and the progress row is set by hand;
// the request from m_filters then loads the list. ChangeValue, unlike SetValue, sends no text
// event.
void CCallMemoMngDlg::InitData()
{
    InitCallClass();
    m_pProgress->SetSelection(0);
    PressTab(0);
    ShowRequest(m_filters.InitData());
    m_pSearch->ChangeValue(wxEmptyString);
}

// The order matters: checking works on the page shown, so the last page has to be up before its
// rows are checked, and the delete reads those checks. That delete still asks its question first.
void CCallMemoMngDlg::DeleteOldItems()
{
    // One step per turn of the loop, as three posted commands would run.
    CallAfter([this] {
        m_pCallMemoViewDlg->List().ClickLast();
        CallAfter([this] {
            m_pCallMemoViewDlg->SetCheckAll(true);
            CallAfter([this] { m_pCallMemoViewDlg->OnBnClicked_btnDelete(); });
        });
    });
}

// Rows follow the map's order, so a row number is not a class number: classes 3 and 7 stand on
// rows 1 and 2, below the caption on row 0. Refilling also brings back the caption that
// OnFilterDropDown replaced.
void CCallMemoMngDlg::InitCallClass()
{
    const std::map<int, std::string> names = m_host.CallClassNames();
    m_pClass->Clear();
    m_pClass->Append(U(" 통화구분"));
    for (const auto &[nClass, name] : names)
        m_pClass->Append(U(" " + name));
    m_pClass->SetSelection(0);
    m_filters.InitCallClass(names);
    m_host.Log().WriteF("CCallMemoMngDlg::InitCallClass() 통화구분 목록 %zu건.", names.size());
}

void CCallMemoMngDlg::PressTab(int nKind)
{
    for (size_t i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->SetCheck(static_cast<int>(i) == nKind ? 1 : 0);
}

// A search request hands over no kind: the view searches within the kind its last InitData stored.
void CCallMemoMngDlg::ShowRequest(const CallMemoListRequest &request)
{
    if (request.bSearch)
        m_pCallMemoViewDlg->SearchData(request.strSearch, request.nPage, request.nClass, request.nProgress);
    else
        m_pCallMemoViewDlg->InitData(request.nKind, request.nPage, request.nClass, request.nProgress);
}

void CCallMemoMngDlg::OnKindTab(int nKind)
{
    PressTab(nKind);
    ShowRequest(m_filters.OnKindTab(nKind));
    m_pSearch->ChangeValue(wxEmptyString);
}

void CCallMemoMngDlg::OnBnClicked_btnSearch()
{
    // No request comes back when m_filters does not accept the text; the user then gets the prompt
    // and the list stays as it is.
    const std::optional<CallMemoListRequest> request = m_filters.OnSearch(m_pSearch->GetValue().utf8_string());
    if (!request) {
        m_host.MessageBox(kCallMemoSearchPrompt, HistoryBox::Information);
        return;
    }
    ShowRequest(*request);
}

void CCallMemoMngDlg::SearchByKeyword(const std::string &strKeyword)
{
    m_pSearch->ChangeValue(U(strKeyword));
    OnBnClicked_btnSearch();
}

void CCallMemoMngDlg::OnClassSelected()
{
    const int nRow = m_pClass->GetSelection();
    // Drops the leading space that InitCallClass put before the name; it is one byte in UTF-8, so
    // " A" gives "A". Row 0 and no selection (-1) give an empty text.
    const std::string text = nRow > 0 ? m_pClass->GetString(nRow).utf8_string().substr(1) : "";
    const std::optional<CallMemoListRequest> request =
        m_filters.OnClassRow(nRow, text, m_pSearch->GetValue().utf8_string());
    // A row below the caption that leaves the class at 0 means its name matched no class, which is
    // logged.
    if (nRow > 0 && m_filters.Class() == 0)
        m_host.Log().WriteF("CCallMemoMngDlg::OnCbnSelchange_cmbCallClass() ERROR. 통화구분 없음. %s", text.c_str());
    if (request)
        ShowRequest(*request);
}

void CCallMemoMngDlg::OnFilterDropDown(CImageComboBox &filter)
{
    // Once opened, the first row offers to drop the filter rather than
    // naming it; the current filter stays selected.
    const int nRow = filter.GetSelection();
    filter.SetString(0, U(kNoFilterRow));
    // Selects the row again in case changing the text of row 0 disturbed the selection.
    filter.SetSelection(nRow);
}

void CCallMemoMngDlg::OnProgressSelected()
{
    const std::optional<CallMemoListRequest> request =
        m_filters.OnProgressRow(m_pProgress->GetSelection(), m_pSearch->GetValue().utf8_string());
    if (request)
        ShowRequest(*request);
}

void CCallMemoMngDlg::OnCharHook(wxKeyEvent &event)
{
    const int key = event.GetKeyCode();
    if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER && key != WXK_ESCAPE) {
        event.Skip();
        return;
    }
    // Enter and Escape act in the search box alone: Enter searches, Escape goes back to the first
    // tab and clears the text. With the focus elsewhere they are swallowed, as no Skip follows.
    if (FindFocus() == m_pSearch) {
        if (key == WXK_ESCAPE)
            OnKindTab(0);
        else
            OnBnClicked_btnSearch();
    }
}

// With a width of 500 the search box runs from 193 to 440, the search button starts at 444 and the
// refresh button ends at 494, 6 pixels from the edge. Below a width of 273 the box stays at 20
// pixels. Tabs start at 4, 66 and 128, and the list begins at 70, where their band ends.
void CCallMemoMngDlg::Reposition()
{
    const wxSize size = GetClientSize();
    const int cx = size.x;
    if (cx < 1 || size.y < 1)
        return;
    m_pClass->SetSize(7, 10, 90, 18);
    m_pProgress->SetSize(100, 10, 90, 18);
    m_pSearch->SetSize(193, 13, std::max(cx - 253, 20), 20);
    m_pBtnSearch->SetSize(cx - 56, 10, 24, 24);
    m_pBtnRefresh->SetSize(cx - 30, 10, 24, 24);
    for (size_t i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->SetSize(4 + 62 * static_cast<int>(i), 42, 61, 28);
    m_pCallMemoViewDlg->SetSize(0, 70, cx, std::max(size.y - 70, 1));
}

void CCallMemoMngDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, size.x, size.y);
    // The kind tabs stand on the same band as the call history's.
    dc.SetBrush(wxBrush(wxColour(116, 128, 146)));
    dc.DrawRectangle(0, 42, size.x, 28);
    dc.SetPen(wxPen(wxColour(200, 200, 200)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The search box has no border of its own, so its frame is drawn here, 3 pixels out on either
    // side; it follows the box because the position is read at each paint.
    dc.DrawRectangle(m_pSearch->GetPosition().x - 3, 8, m_pSearch->GetSize().x + 6, 26);
}

void CCallMemoMngDlg::FocusListFirstRow()
{
    CQListPageDlg &rows = View().List().Page();
    if (rows.Count() > 0)
        rows.FocusFirstRow();
}

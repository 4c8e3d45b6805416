/*
 * Reads call memos from the local database by kind, class, progress and search text, shows them a
 * page at a time, and deletes, exports or resyncs them. InitData and SearchData store the request
 * in members and pass it to ShowList, which may wait for a scan of the search text before
 * ShowListNow builds the rows. ReloadData repeats the stored request, which is how a deletion or a
 * refresh becomes visible. The row commands look records up in m_rows, so it has to be the source
 * the list is showing. Questions, deletions and the reload of the call log go through m_host.
 */
#include "CCallMemoViewDlg.h"

#include "CQListDlg.h"
#include "IMemoPageHost.h"
#include "desktop_open.h"
#include "export_file_dialog.h"
#include "memo_exports.h"
#include "memo_page_rules.h"

#include "CQDBManager.h"
#include "daily_log.h"

#include "CHoverButton.h"
#include "skin_names.h"

#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <ctime>
#include <filesystem>

namespace {

wxString U(const std::string &text)
{
    return wxString::FromUTF8(text);
}

enum { ID_MENU_EDIT = 1, ID_MENU_DELETE = 2 };

} // namespace

CCallMemoViewDlg::CCallMemoViewDlg(wxWindow *parent, IMemoPageHost &host, CRefreshGate refreshGate)
    : wxPanel(parent, wxID_ANY), m_host(host), m_refreshGate(std::move(refreshGate))
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // A source without data, so that Rows() and the row commands have an object to ask before the
    // first list is shown.
    m_rows = std::make_unique<CCallMemoRowSource>(nullptr, nullptr);
    // The captions are drawn in the pictures; the names let a reader of the
    // window (and its tests) tell the buttons apart.
    const auto button = [this](int id, auto bitmap, const char *label, auto handler) {
        // The window gets an id of the toolkit's; the ID_BTN_ number is just the key in m_buttons,
        // which Button() and Reposition use.
        auto *btn = new CHoverButton(this, wxID_ANY);
        btn->LoadBitmap(bitmap);
        btn->SetName(U(label));
        btn->Bind(wxEVT_BUTTON, [handler](wxCommandEvent &) { handler(); });
        m_buttons[id] = btn;
    };
    button(ID_BTN_SELECT_ALL, IDB_CALLSET_BTN_CHECK_ALL, "전체선택", [this] { SetCheckAll(true); });
    button(ID_BTN_SELECT_NONE, IDB_CALLSET_BTN_UNCHECK_ALL, "선택해제", [this] { SetCheckAll(false); });
    // 삭제 stands among 60-pixel buttons here: 240's face at that width.
    button(ID_BTN_DELETE, std::string_view(kPageDeleteWideSkin), "삭제", [this] { OnBnClicked_btnDelete(); });
    button(ID_BTN_EXPORT, IDB_PAGE_BTN_EXPORT, "내보내기", [this] { OnBnClicked_btnExport(); });
    button(ID_BTN_IMPORT, IDB_PAGE_BTN_IMPORT, "가져오기", [this] { m_host.ImportCallMemos(); });
    m_pQListDlg = new CQListDlg(this, kMemoPageSize);
    m_pQListDlg->SetBackgroundColour(*wxWHITE);
    m_pQListDlg->Page().SetOnRowMenu([this](int nIndex, const wxPoint &pt) { ShowRowMenu(nIndex, pt); });
    // A click on another part of the row does nothing here.
    m_pQListDlg->Page().SetOnRowClick([this](int nIndex, RowHit hit, const wxPoint &) {
        if (hit == RowHit::MemoDelete)
            DeleteRow(nIndex);
        else if (hit == RowHit::MemoEdit)
            EditRow(nIndex);
    });
    // Both actions are held as functions so that SetChooseFile and SetOpenFile can replace the
    // save dialog and the opening of the file.
    m_chooseFile = [this](const std::string &name) { return ChooseExportFile(this, name); };
    m_openFile = [](const std::string &path) { OpenWithDesktop(path); };
    Bind(wxEVT_PAINT, &CCallMemoViewDlg::OnPaint, this);
    Bind(wxEVT_SIZE, &CCallMemoViewDlg::OnSize, this);
}

CCallMemoViewDlg::~CCallMemoViewDlg() = default;

CHoverButton *CCallMemoViewDlg::Button(int nId) const
{
    // Uses find, since operator[] would add a null button to the map for an unknown id.
    const auto it = m_buttons.find(nId);
    return it == m_buttons.end() ? nullptr : it->second;
}

void CCallMemoViewDlg::InitData(int nLogKind, int nPageNo, int nCallClass, int nProgress)
{
    CDailyLog &log = m_host.Log();
    log.WriteF("CCallMemoViewDlg::InitData() start. nLogKind=%d, nPageNo=%d", nLogKind, nPageNo);
    m_nCallClass = nCallClass;
    m_nProgress = nProgress;
    m_nLogKind = nLogKind;
    // The mode tells ReloadData which of the two requests to repeat; the keyword of an earlier
    // search stays stored but is not used in mode 1.
    m_nListMode = 1;
    ShowList({nLogKind, nCallClass, nProgress, false, ""}, nPageNo);
    log.WriteF("CCallMemoViewDlg::InitData() 데이터 건수=%s", ListCountText(m_pQListDlg->Model()).c_str());
    log.Write("CCallMemoViewDlg::InitData() end.");
}

void CCallMemoViewDlg::SearchData(const std::string &strText, int nPageNo, int nCallClass, int nProgress)
{
    // The log gets what LogLength makes of the keyword, not the keyword itself.
    m_host.Log().WriteF("CCallMemoViewDlg::SearchData() strSearchKeyword=%s, nLogKind=%d",
                        LogLength(strText).c_str(), m_nLogKind);
    // On a reload strText is m_strSearchKeyword itself; assigning a string to itself leaves it
    // unchanged.
    m_strSearchKeyword = strText;
    m_nCallClass = nCallClass;
    m_nProgress = nProgress;
    m_nListMode = 2;
    ShowList({m_nLogKind, nCallClass, nProgress, true, strText}, nPageNo);
}

// Hands the scan helper two functions: one that looks for a first match through the connection it
// is given, and one that shows the list. Both copy the filter, because they may run after this
// call has returned.
void CCallMemoViewDlg::ShowList(const CallMemoListFilter &filter, int nPageNo)
{
    if (!m_scanSearch)
        m_scanSearch = std::make_unique<CListScanSearch>(
            m_host.Db(), [this](std::function<void()> fn) { CallAfter(std::move(fn)); });
    // A plain listing goes in with an empty text, so it passes through the same helper as a
    // search.
    const std::string text = filter.bSearch ? filter.strSearch : "";
    // While a search scans, the list of another text is not left standing.
    const bool bOtherText = text != m_strShownSearch;
    const bool bWaits = m_scanSearch->Show(
        TextIndexTable::CallMemo, text, [filter](CQDBManager &db) { CCallMemoPageSource(db, filter).CountUpTo(1); },
        [this, filter, nPageNo] { ShowListNow(filter, nPageNo, false); });
    // With "kim" on screen, a search for "lee" that has to wait empties the list at once, while a
    // reload of "kim" that waits leaves the old rows up until the new ones are ready.
    if (bWaits && bOtherText)
        ShowListNow(filter, 1, true);
}

void CCallMemoViewDlg::ShowListNow(const CallMemoListFilter &filter, int nPageNo, bool bEmpty)
{
    m_strShownSearch = bEmpty || !filter.bSearch ? "" : filter.strSearch;
    // The rows are built with the class names as they are now.
    std::map<int, std::string> classNames = m_host.CallClassNames();
    // An empty list gets a null page source, so nothing is read from the database for it.
    auto rows = std::make_unique<CCallMemoRowSource>(
        bEmpty ? nullptr : std::make_unique<CCallMemoPageSource>(m_host.Db(), filter),
        [classNames = std::move(classNames)](const CCallMemoTbData &memo, CDayOfWeekText &day) {
            return BuildCallMemoRow(memo, classNames, day);
        });
    // The list holds a plain pointer to its source. The old source is kept in this local until
    // Init has switched the list to the new one, and is freed when the function returns; replacing
    // m_rows directly would leave the list pointing at freed rows for a moment.
    const std::unique_ptr<CCallMemoRowSource> shown = std::move(m_rows);
    m_rows = std::move(rows);
    m_pQListDlg->Init(m_rows.get(), nPageNo);
}

void CCallMemoViewDlg::ReloadData()
{
    const int nPage = m_pQListDlg->CurPageNo();
    if (m_nListMode == 2)
        SearchData(m_strSearchKeyword, nPage, m_nCallClass, m_nProgress);
    else
        InitData(m_nLogKind, nPage, m_nCallClass, m_nProgress);
}

// The gate decides whether a press is refused, needs a yes, or goes straight on. A refusal or a No
// leaves before anything is read; otherwise the local memos are handed to the host for the resync
// and the current page is loaded again.
void CCallMemoViewDlg::RefreshCallMemo()
{
    switch (m_refreshGate.Press()) {
    case CRefreshGate::Answer::Refuse:
        m_host.MessageBox(kCallMemoRefreshRefused, HistoryBox::Information);
        return;
    case CRefreshGate::Answer::Ask:
        if (!m_host.MessageBox(kCallMemoRefreshQuestion, HistoryBox::Question))
            return;
        break;
    case CRefreshGate::Answer::Go:
        break;
    }
    CCallMemoTbDataList all;
    m_host.Db().CallMemo_GetList_ByMemoType(0, CallMemoOrder::MemoTypeAsc, 0, all);
    m_host.CallMemoResync(all);
    ReloadData();
}

void CCallMemoViewDlg::SetCheckAll(bool bChecked)
{
    m_pQListDlg->Page().SetCheckAll(bChecked);
}

void CCallMemoViewDlg::OnBnClicked_btnDelete()
{
    if (m_pQListDlg->Page().GetCheckedItemCount(nullptr) < 1)
        return;
    if (!m_host.MessageBox(kCallMemoDeleteQuestion, HistoryBox::Question))
        return;
    // The numbers first: every deletion may reload the lists underneath.
    std::vector<int64_t> numbers;
    for (const int nIndex : m_pQListDlg->Page().CheckedIndices()) {
        // A checked row without a record is left out, so the progress total counts just the memos
        // to be deleted.
        if (const CCallMemoTbData *memo = m_rows->RecordAt(nIndex))
            numbers.push_back(memo->m_llCallMemoNo);
    }
    m_host.ProgressBegin(static_cast<int>(numbers.size()), "선택한 내역 삭제 중 ... 기다려 주십시오.");
    int nDeleted = 0;
    for (const int64_t llCallMemoNo : numbers) {
        // CallMemoDel returns 0 on success. A failure is skipped and the loop goes on, so with 5
        // memos and one failure the bar stops at 4 and the log says 4.
        if (m_host.CallMemoDel(llCallMemoNo) == 0)
            m_host.ProgressSetPos(++nDeleted);
    }
    m_host.ProgressEnd();
    m_host.Log().WriteF("CCallMemoViewDlg::OnBnClicked_btnDelete() nDelCnt=%d", nDeleted);
    // If nothing was deleted, both lists stay as they are and the checks remain.
    if (nDeleted >= 1) {
        ReloadData();
        m_host.CallLogReload();
    }
}

void CCallMemoViewDlg::OnBnClicked_btnExport()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(m_host.Now());
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm_year counts from 1900 and tm_mon from 0, so a tm of 124 and 0 gives the year 2024 and
    // month 1. The date is the local one.
    const std::string path = m_chooseFile(CallMemoExportFileName(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday));
    // An empty path means the save dialog was cancelled.
    if (path.empty())
        return;
    // Both kinds, whatever tab is pressed, with the list's class and progress;
    // read and written beside the windows, which keep painting, through a
    // connection of the export's own: the window's is this thread's.
    const std::map<int, std::string> classNames = m_host.CallClassNames();
    const CQDBManager::Place place = m_host.Db().GetPlace();
    // Copied before the export starts, so a filter changed meanwhile does not alter what is
    // written.
    const int nClass = m_nCallClass;
    const int nProgress = m_nProgress;
    CDailyLog &log = m_host.Log();
    bool bExported = false;
    {
        // 199,999 memos take seconds: the pointer shows the program at
        // work until the file is written.
        const wxBusyCursor busy;
        // The lambda holds references to locals of this function and its result is read right
        // after the call, so RunAside must not return before the export has ended.
        m_host.RunAside([&] { bExported = ExportCallMemos(path, place, classNames, nClass, nProgress, log); });
    }
    if (!bExported) {
        m_host.MessageBox("통화메모를 내보내지 못했습니다.\n\n" + path, HistoryBox::Exclamation);
        return;
    }
    if (m_host.MessageBox(CallMemoExportDoneQuestion(path), HistoryBox::Question))
        m_openFile(path);
}

void CCallMemoViewDlg::EditRow(int nIndex)
{
    if (const CCallMemoTbData *memo = m_rows->RecordAt(nIndex))
        m_host.CallMemoEdit(*memo);
}

// A row without a record gets no question. After a successful deletion the call log is reloaded as
// well as this list; a failed one reloads neither.
void CCallMemoViewDlg::DeleteRow(int nIndex)
{
    const CCallMemoTbData *memo = m_rows->RecordAt(nIndex);
    if (!memo || !m_host.MessageBox("통화메모를 삭제하겠습니까?", HistoryBox::Question))
        return;
    if (m_host.CallMemoDel(memo->m_llCallMemoNo) == 0) {
        ReloadData();
        m_host.CallLogReload();
    }
}

void CCallMemoViewDlg::ShowRowMenu(int nIndex, const wxPoint &screenPt)
{
    if (!m_rows->RecordAt(nIndex))
        return;
    wxMenu menu;
    menu.Append(ID_MENU_EDIT, U("통화메모 수정"));
    menu.Append(ID_MENU_DELETE, U("통화메모 삭제"));
    // The popup expects client coordinates, hence the conversion. If the menu is dismissed, the id
    // matches neither entry and nothing happens.
    const int id = GetPopupMenuSelectionFromUser(menu, ScreenToClient(screenPt));
    if (id == ID_MENU_EDIT)
        EditRow(nIndex);
    else if (id == ID_MENU_DELETE)
        DeleteRow(nIndex);
}

// The left buttons stand at 6, 68 and 130 with 2 pixels between them. The right pair is measured
// from the edge: at a width of 500 export starts at 372 and import at 434, ending 6 pixels short
// of it.
void CCallMemoViewDlg::Reposition()
{
    const wxSize size = GetClientSize();
    if (size.x < 1 || size.y < 1)
        return;
    m_buttons[ID_BTN_SELECT_ALL]->SetSize(6, 5, 60, 20);
    m_buttons[ID_BTN_SELECT_NONE]->SetSize(68, 5, 60, 20);
    m_buttons[ID_BTN_DELETE]->SetSize(130, 5, 60, 20);
    m_buttons[ID_BTN_EXPORT]->SetSize(size.x - 128, 5, 60, 20);
    m_buttons[ID_BTN_IMPORT]->SetSize(size.x - 66, 5, 60, 20);
    m_pQListDlg->SetSize(4, 30, size.x - 5, size.y - 30);
}

void CCallMemoViewDlg::OnSize(wxSizeEvent &event)
{
    Reposition();
    // No background erase is asked for, because OnPaint fills the whole client area itself.
    Refresh(false);
    event.Skip();
}

void CCallMemoViewDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(235, 238, 239)));
    dc.DrawRectangle(0, 0, size.x, size.y);
}

/*
 * Shows the rows of a CImportGridModel in a grid, lets the user tick rows and rename columns, and
 * imports the ticked rows. Titles and cells belong to the model, and the grid fetches cell text
 * from it on demand. Ticks exist in both places, so they are copied from the grid to the model
 * before an import and back after it. The dialog passes itself to the import, whose messages and
 * questions arrive at Inform and Ask. It runs as a modal dialog and closes with wxID_OK when the
 * import reports that it is done.
 */
#include "CDataImportDlg.h"

#include "CDataListCtrl.h"
#include "CFlatHeaderEvent.h"
#include "CHoverButton.h"
#include "CMessageBox.h"
#include "CSideBarMenu.h"
#include "MemoWindowPlacement.h"
#include "WindowEventsYield.h"
#include "app_titles.h"
#include "daily_log.h"
#include "time_util.h"

#include <wx/utils.h>

#include <chrono>
#include <optional>

namespace {

constexpr int kReadyTimerId = 11;
wxString U(const std::string &text) { return wxString::FromUTF8(text); }

} // namespace

CDataImportDlg::CDataImportDlg(wxWindow *pParent, CImportGridModel &model, Context context)
    : wxDialog(pParent, wxID_ANY, U("데이터 가져오기"), wxDefaultPosition,
               model.DataType() == kImportTodoMemo ? wxSize(960, 485) : wxSize(1100, 485),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_model(model), m_ctx(std::move(context)), m_readyTimer(this, kReadyTimerId)
{
    m_grid = new CDataListCtrl(this, IDC_LIST, wxPoint(10, 10), wxSize(600, 300));
    m_btnSelectAll = new CHoverButton(this, IDC_BTN_SELECT_ALL);
    m_btnSelectAll->LoadBitmap("memo_btn_select_all.png");
    m_btnOk = new CHoverButton(this, IDC_BTN_OK);
    m_btnOk->LoadBitmap("memo_btn_done.png");
    m_btnSelectAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnSelectAll(); });
    m_btnOk->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnOk(); });
    Bind(HV_EVT_HEADER_ITEM_CLICK, [this](CFlatHeaderEvent &event) { OnHeaderClick(event.GetItem()); });
    // The range covers 21 menu entries; OnHeaderClick numbers them from kFirstMenuCommand + 1.
    Bind(wxEVT_MENU, [this](wxCommandEvent &event) { OnColumnNameMenu(event.GetId()); }, kFirstMenuCommand + 1,
         kFirstMenuCommand + 21);
    Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
        Relayout();
        event.Skip();
    });
    // Enter and Escape do nothing; the close box cancels.
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent &event) {
        if (event.GetKeyCode() != WXK_ESCAPE && event.GetKeyCode() != WXK_RETURN)
            event.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &) { EndModal(wxID_CANCEL); });
    Bind(wxEVT_TIMER, [this](wxTimerEvent &) {
        Inform("데이터 불러오기를 완료 했습니다.\n\n데이터 항목 지정이 적합한지 확인하고, 변경이 필요한 경우 항목명을 "
               "클릭하면 변경할 수 있습니다.\n변경이 완료되면 가져오기할 건을 선택 후 '완료' 버튼을 눌러 주십시오.");
    }, kReadyTimerId);
    if (m_ctx.pLog)
        m_ctx.pLog->WriteF("CDataImportDlg::OnInitDialog() Listing_ExcelData() before.");
    Listing();
    if (m_ctx.pLog)
        m_ctx.pLog->WriteF("CDataImportDlg::OnInitDialog() Listing_ExcelData() after.");
    Relayout();
    CentreOnScreen();
    // The message waits for a timer because the dialog is not yet on screen while its constructor
    // runs; a message box opened here would come up before it.
    m_readyTimer.StartOnce(100);
}

// Grid column 0 is the narrow tick column, so title c of the model stands in grid column c + 1. A
// title without a width gets 80 pixels.
void CDataImportDlg::Listing()
{
    m_grid->InsertColumn(0, "", 20);
    const auto &titles = m_model.ColumnTitles();
    const auto &widths = m_model.ColumnWidths();
    for (size_t c = 0; c < titles.size(); ++c)
        m_grid->InsertColumn(static_cast<int>(c) + 1, titles[c], c < widths.size() ? widths[c] : 80);
    // The grid draws the model's rows as they come into sight.
    m_grid->ShowRows(m_model.RowCount(), [this](size_t row, int column) {
        // The column goes to the model as the grid counts it, from 1. The tick column and a row
        // past the end give an empty text.
        return column == 0 || row >= m_model.RowCount() ? std::string() : m_model.Cell(row, column);
    });
}

void CDataImportDlg::Relayout()
{
    if (!m_grid)
        return;
    wxSize sz = GetClientSize();
    // The minimum keeps the sizes below positive: at 200 by 100 the grid is still 180 by 60.
    sz.x = std::max(sz.x, 200);
    sz.y = std::max(sz.y, 100);
    m_grid->SetSize(10, 10, sz.x - 20, sz.y - 40);
    m_btnSelectAll->SetSize(10, sz.y - 25, 80, 20);
    m_btnOk->SetSize(sz.x - 90, sz.y - 25, 80, 20);
}

void CDataImportDlg::SyncTicksFromGrid()
{
    const std::vector<bool> &checks = m_grid->Checks();
    // Stops at the shorter of the two lists, so a grid holding fewer checks than the model has
    // rows is not read past its end.
    for (size_t r = 0; r < m_model.RowCount() && r < checks.size(); ++r)
        m_model.SetTicked(r, checks[r]);
}

void CDataImportDlg::SyncTicksToGrid()
{
    std::vector<bool> ticks(m_model.RowCount());
    for (size_t r = 0; r < ticks.size(); ++r)
        ticks[r] = m_model.IsTicked(r);
    m_grid->SetChecks(ticks);
}

// Ticks made by hand need no reading first, since the whole set is overwritten. m_bAllSelected
// follows this button alone: after it has ticked the rows, the next press clears them even if the
// user unticked some in between.
void CDataImportDlg::OnBnClicked_btnSelectAll()
{
    // The button reads "모두 선택" until it ticked every row, then "선택 해제".
    const bool bSelect = !m_bAllSelected;
    m_model.SetAllTicked(bSelect);
    SyncTicksToGrid();
    m_bAllSelected = bSelect;
    m_btnSelectAll->LoadBitmap(bSelect ? "memo_btn_select_none.png" : "memo_btn_select_all.png");
    Relayout();
}

void CDataImportDlg::OnHeaderClick(int nColumn)
{
    if (nColumn == 0) {
        Inform("\"구분\" 열은 개인주소록(또는 PC주소록)과 공유주소록을 구분하는 표시로서, 항목명 변경을 할 수 "
               "없습니다.");
        return;
    }
    // Grid columns run from 1 to the number of titles: with 5 titles, 5 is accepted and 6 is not.
    // The negative test comes first because the cast would turn -1 into a huge number.
    if (nColumn < 0 || static_cast<size_t>(nColumn) > m_model.ColumnTitles().size())
        return;
    // The menu event carries just the command, so the column is remembered here for
    // OnColumnNameMenu.
    m_nClickedColumn = nColumn;
    auto *menu = new CSideBarMenu(this);
    menu->SetSideBarText("항\n\n목\n\n변\n\n경");
    const std::vector<std::string> items = m_model.MenuItems(nColumn);
    for (size_t i = 0; i < items.size(); ++i)
        menu->AppendItem(kFirstMenuCommand + static_cast<int>(i) + 1, items[i]);
    menu->ShowAt(wxGetMousePosition());
}

void CDataImportDlg::OnColumnNameMenu(int nCommand)
{
    // Back to the entry's position counted from 1: kFirstMenuCommand + 3 is the third entry.
    const int nField = nCommand - kFirstMenuCommand;
    m_model.SetColumnTitle(m_nClickedColumn, nField);
    const auto &titles = m_model.ColumnTitles();
    // Goes through the whole title row, not just the clicked column, so that a change the model
    // made elsewhere also reaches the grid; headers that already match are left alone.
    for (size_t c = 0; c < titles.size(); ++c)
        if (m_grid->GetColumnText(static_cast<int>(c) + 1) != titles[c])
            m_grid->SetColumnTitle(static_cast<int>(c) + 1, titles[c]);
}

void CDataImportDlg::OnBnClicked_btnOk()
{
    if (!m_ctx.pDb || !m_ctx.pLog)
        return;
    m_ctx.pLog->WriteF("CDataImportDlg::OnBnClicked_btnOk() m_nDataType=%d", m_model.DataType());
    m_ctx.pLog->WriteF("CDataImportDlg::OnBnClicked_btnOk() m_nColumnCnt=%zu", m_model.Fields().size());
    // The import works from the model, so ticks set in the grid have to be copied there first.
    SyncTicksFromGrid();
    bool bDone = false;
    // The import of a file's rows takes a while: the busy cursor shows (the
    // questions and messages on the way show the pointer), and what the user
    // clicked meanwhile is dropped with its end.
    std::optional<wxBusyCursor> busy(std::in_place);
    if (m_model.DataType() == kImportTodoMemo) {
        const wxRect area = WorkArea();
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
        // Disabled so that a second click cannot start another import while this one handles
        // window events.
        m_btnOk->Enable(false);
        bDone = m_model.ImportTodoMemos(*m_ctx.pDb, *this, *m_ctx.pLog, {area.width, area.height}, seconds,
                                        GetCurrentTimeString());
    } else if (m_ctx.pCallMemoService) {
        m_btnOk->Enable(false);
        bDone = ImportCallMemos(m_model, *m_ctx.pDb, *this, *m_ctx.pCallMemoService, *m_ctx.pLog, m_ctx.classNames,
                                GetCurrentTimeString());
    }
    busy.reset();
    // Comes before the button is enabled again, so a click held back during the import does not
    // start a new one.
    DropHeldInput();
    // Shows the ticks as the import left them in the model, which matters when the dialog stays
    // open.
    SyncTicksToGrid();
    m_btnOk->Enable(true);
    if (bDone)
        EndModal(wxID_OK);
}

void CDataImportDlg::Inform(const std::string &text)
{
    // Shows the normal pointer while the message is up and puts the busy cursor back when the
    // function returns.
    const wxBusyCursorSuspender pointer;
    if (m_uiOverride) {
        m_uiOverride->Inform(text);
        return;
    }
    CMessageBox(this, text, kProductTitle, wxOK | wxICON_INFORMATION).ShowModal();
}

// Anything but Yes counts as No. When bYesDefault is false, No is the preselected button. An
// override, if set, answers in place of the message box.
bool CDataImportDlg::Ask(const std::string &text, bool bYesDefault)
{
    const wxBusyCursorSuspender pointer;
    if (m_uiOverride)
        return m_uiOverride->Ask(text, bYesDefault);
    return CMessageBox(this, text, kProductTitle, wxYES_NO | wxICON_QUESTION | (bYesDefault ? 0 : wxNO_DEFAULT))
               .ShowModal() == wxID_YES;
}

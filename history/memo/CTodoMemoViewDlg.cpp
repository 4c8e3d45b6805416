/*
 * Shows the to-do memos in a paged list under a row of picture buttons and turns clicks into calls
 * on the host. InitData builds a row source over the database and gives the list a plain pointer
 * to it, so the source in m_rows has to outlive the list's use of it. Opening and deleting find
 * their memos by row index in that same source. Deleting runs in one transaction and ends in a
 * reload, while export works from its own connection and touches neither list nor source. The
 * constructor loads nothing; InitData has to be called to fill the list.
 */
#include "CTodoMemoViewDlg.h"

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
#include <wx/utils.h>

#include <ctime>

namespace {

wxString U(const std::string &text)
{
    return wxString::FromUTF8(text);
}

} // namespace

CTodoMemoViewDlg::CTodoMemoViewDlg(wxWindow *parent, IMemoPageHost &host) : wxPanel(parent, wxID_ANY), m_host(host)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // A source without data holds the place until InitData, so that Rows() has an object to return
    // before the first load.
    m_rows = std::make_unique<CTodoMemoRowSource>(nullptr, BuildTodoMemoRow);
    // The captions are drawn in the pictures; the names let a reader of the
    // window (and its tests) tell the buttons apart.
    const auto button = [this](int id, unsigned bitmap, const char *label, auto handler) {
        CHoverButton *btn = NewHoverButton(this, bitmap);
        btn->SetName(U(label));
        btn->Bind(wxEVT_BUTTON, [handler](wxCommandEvent &) { handler(); });
        m_buttons[id] = btn;
    };
    button(ID_BTN_NEW, IDB_PAGE_BTN_NEW, "등록", [this] { OnBnClicked_btnNew(); });
    button(ID_BTN_SELECT_ALL, IDB_CALLSET_BTN_CHECK_ALL, "전체선택", [this] { SetCheckAll(true); });
    button(ID_BTN_SELECT_NONE, IDB_CALLSET_BTN_UNCHECK_ALL, "선택해제", [this] { SetCheckAll(false); });
    button(ID_BTN_DELETE, IDB_PAGE_BTN_DELETE, "삭제", [this] { OnBnClicked_btnDelete(); });
    button(ID_BTN_EXPORT, IDB_PAGE_BTN_EXPORT, "내보내기", [this] { OnBnClicked_btnExport(); });
    button(ID_BTN_IMPORT, IDB_PAGE_BTN_IMPORT, "가져오기", [this] { m_host.ImportTodoMemos(); });
    m_pQListDlg = new CQListDlg(this, kMemoPageSize);
    m_pQListDlg->SetBackgroundColour(*wxWHITE);
    m_pQListDlg->Page().SetOnRowClick([this](int nIndex, RowHit hit, const wxPoint &) {
        if (hit != RowHit::Icon)
            return;
        // Only the icon opens a memo, and the record is checked because the source may have none
        // for this index.
        if (const CTodoMemoTbData *memo = m_rows->RecordAt(nIndex))
            m_host.TodoMemoOpen(memo->m_nTodoMemoNo);
    });
    m_chooseFile = [this](const std::string &name) { return ChooseExportFile(this, name); };
    m_openFile = [](const std::string &path) { OpenWithDesktop(path); };
    Bind(wxEVT_PAINT, &CTodoMemoViewDlg::OnPaint, this);
    // Bound after the buttons and the list exist, because Reposition uses all of them without
    // checking.
    Bind(wxEVT_SIZE, &CTodoMemoViewDlg::OnSize, this);
}

CTodoMemoViewDlg::~CTodoMemoViewDlg() = default;

CHoverButton *CTodoMemoViewDlg::Button(int nId) const
{
    // An unknown id gives null and adds no entry to the map.
    const auto it = m_buttons.find(nId);
    return it == m_buttons.end() ? nullptr : it->second;
}

void CTodoMemoViewDlg::InitData(int nPageNo, bool bListFocus)
{
    CDailyLog &log = m_host.Log();
    log.WriteF("CTodoMemoViewDlg::InitData() start. nPageNo=%d, bListFocus=%d", nPageNo, bListFocus ? 1 : 0);
    // The rows point into the list just read.
    auto rows = std::make_unique<CTodoMemoRowSource>(std::make_unique<CTodoMemoPageSource>(m_host.Db()),
                                                     BuildTodoMemoRow);
    // The old source lives until this function returns. The list still points at it until Init
    // hands over the new one, so freeing it earlier would leave the list with a dangling pointer.
    const std::unique_ptr<CTodoMemoRowSource> shown = std::move(m_rows);
    m_rows = std::move(rows);
    m_pQListDlg->Init(m_rows.get(), nPageNo);
    log.WriteF("CTodoMemoViewDlg::InitData() 데이터 건수=%s", ListCountText(m_pQListDlg->Model()).c_str());
    log.Write("CTodoMemoViewDlg::InitData() end.");
}

void CTodoMemoViewDlg::ReloadData()
{
    InitData(m_pQListDlg->CurPageNo(), true);
}

void CTodoMemoViewDlg::OnBnClicked_btnNew()
{
    m_host.TodoMemoOpen(0);
    // The new note has the keyboard; the list takes it back when asked.
    m_host.FocusListPage();
}

void CTodoMemoViewDlg::SetCheckAll(bool bChecked)
{
    m_pQListDlg->Page().SetCheckAll(bChecked);
}

void CTodoMemoViewDlg::OnBnClicked_btnDelete()
{
    if (m_pQListDlg->Page().GetCheckedItemCount(nullptr) < 1)
        return;
    if (!m_host.MessageBox(kTodoDeleteQuestion, HistoryBox::Question))
        return;
    // Row indices hold only for the source now in m_rows, which a reload replaces. Memo numbers
    // stay valid, so they are gathered before the first deletion.
    std::vector<int> numbers;
    for (const int nIndex : m_pQListDlg->Page().CheckedIndices()) {
        if (const CTodoMemoTbData *memo = m_rows->RecordAt(nIndex))
            numbers.push_back(memo->m_nTodoMemoNo);
    }
    m_host.ProgressBegin(static_cast<int>(numbers.size()), "선택한 내역 삭제 중 ... 기다려 주십시오.");
    int nDeleted = 0;
    {
        // The inner block ends the transaction before ReloadData reads the list again. A memo that
        // fails to delete does not stop the others: with five chosen and one failure, the progress
        // ends at 4 and the four deletions are still committed.
        CDbTransaction transaction(m_host.Db(), "CTodoMemoViewDlg::OnBnClicked_btnDelete()");
        for (const int nTodoMemoNo : numbers) {
            if (m_host.TodoMemoDel(nTodoMemoNo) == 0)
                m_host.ProgressSetPos(++nDeleted);
        }
        if (!transaction.Commit())
            nDeleted = 0;
    }
    m_host.ProgressEnd();
    m_host.Log().WriteF("CTodoMemoViewDlg::OnBnClicked_btnDelete() nDelCnt=%d", nDeleted);
    // Reloaded in any case: a failed commit takes the deletions back.
    ReloadData();
}

void CTodoMemoViewDlg::OnBnClicked_btnExport()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(m_host.Now());
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
    const std::string path = m_chooseFile(TodoExportFileName(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday));
    if (path.empty())
        return;
    // Read and written beside the windows, which keep painting, through a
    // connection of the export's own: the window's is this thread's.
    const CQDBManager::Place place = m_host.Db().GetPlace();
    CDailyLog &log = m_host.Log();
    bool bExported = false;
    {
        // The pointer shows the program at work until the file is
        // written.
        const wxBusyCursor busy;
        // The lambda uses the locals by reference and bExported is read straight afterwards, so
        // this relies on RunAside returning only when the work is done.
        m_host.RunAside([&] { bExported = ExportTodoMemos(path, place, log); });
    }
    if (!bExported) {
        m_host.MessageBox("Todo메모를 내보내지 못했습니다.\n\n" + path, HistoryBox::Exclamation);
        return;
    }
    if (m_host.MessageBox(TodoExportDoneQuestion(path), HistoryBox::Question))
        m_openFile(path);
}

void CTodoMemoViewDlg::Reposition()
{
    const wxSize size = GetClientSize();
    if (size.x < 1 || size.y < 1)
        return;
    m_buttons[ID_BTN_NEW]->SetSize(6, 5, 39, 20);
    m_buttons[ID_BTN_SELECT_ALL]->SetSize(47, 5, 60, 20);
    m_buttons[ID_BTN_SELECT_NONE]->SetSize(109, 5, 60, 20);
    m_buttons[ID_BTN_DELETE]->SetSize(171, 5, 39, 20);
    // These two keep to the right edge: at a width of 600 they cover 470 to 530 and 532 to 592.
    m_buttons[ID_BTN_EXPORT]->SetSize(size.x - 130, 5, 60, 20);
    m_buttons[ID_BTN_IMPORT]->SetSize(size.x - 68, 5, 60, 20);
    // At 600 by 400 the list gets 595 by 370 from x = 4, which leaves column 599 free for the line
    // OnPaint draws there.
    m_pQListDlg->SetSize(4, 30, size.x - 5, size.y - 30);
}

void CTodoMemoViewDlg::OnSize(wxSizeEvent &event)
{
    Reposition();
    // The right-hand line moves with the width, so the whole window is redrawn. The background
    // needs no erasing because OnPaint fills all of it.
    Refresh(false);
    event.Skip();
}

void CTodoMemoViewDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(235, 238, 239)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetBrush(*wxWHITE_BRUSH);
    // White strip beside the list, which starts at x = 4, to match the list's own background.
    dc.DrawRectangle(0, 30, 4, size.y - 30);
    dc.SetPen(wxPen(wxColour(103, 98, 241)));
    dc.DrawLine(size.x - 1, 0, size.x - 1, size.y);
}

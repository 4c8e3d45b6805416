/*
 * Shows a batch of recordings while a worker downloads them, and lets the user retry single ones
 * afterwards. Items are added first; DoModal then fills the list, starts the worker and runs the
 * window. The worker's reports go through Sink to the window's thread, where Relay tells whether
 * the window still exists. m_bDownloading ties the parts together: while it is set, clicks on
 * cells and headers do nothing, and closing asks first if the worker still runs. Items and rows
 * are numbered apart, because sorting changes which item a row shows.
 */
#include "CRecordDownloadDlg.h"

#include "CBodyDrag.h"
#include "CHoverButton.h"
#include "CMessageBox.h"
#include "app_titles.h"
#include "desktop_open.h"
#include "skin_bitmap.h"
#include "skin_names.h"

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

namespace {

constexpr int ID_LIST = 1285;
constexpr int ID_BTN_X = 1012;
constexpr int ID_BTN_CLOSE = 1123;
constexpr int ID_BTN_OPEN_FOLDER = 1286;
// One width for each header in InitList, 423 of the list's 440 pixels together.
constexpr int kColumnWidths[] = {0, 103, 225, 70, 25};
constexpr int kRetryImage = 0;
const wxColour kFrame(92, 91, 215);

wxString U(const std::string &text) { return wxString::FromUTF8(text); }

// The toolkit's list keeps its header in a window of a class of its own:
// the child at the address it names.
wxWindow *HeaderOf(wxListCtrl &list)
{
    // Only addresses are compared, so the header's own class need not be known here. Without a
    // match the caller leaves the tip out.
    for (wxWindow *child : list.GetChildren())
        if (static_cast<void *>(child) == static_cast<void *>(list.m_headerWin))
            return child;
    return nullptr;
}

} // namespace

// Shared by the window and the worker's sink: the window clears it when it
// goes, on its own thread, which is also the only thread that reads it.
struct CRecordDownloadDlg::Relay {
    // Not owned. Queued calls share the relay and so can still read this pointer after the window
    // is destroyed.
    CRecordDownloadDlg *dlg = nullptr;
};

// Runs on the worker thread: hands every report to the window's thread,
// where it is dropped when the window has gone.
class CRecordDownloadDlg::Sink final : public IRecordDownloadSink {
public:
    Sink(std::shared_ptr<Relay> relay, IRecordingService &svc) : m_relay(std::move(relay)), m_svc(svc) {}
    void OnTitle(int nShown, int nTotal) override
    {
        Post([nShown, nTotal](CRecordDownloadDlg &d) { d.OnTitle(nShown, nTotal); });
    }
    void OnRowState(int nIndex, RecordRowState state) override
    {
        Post([nIndex, state](CRecordDownloadDlg &d) { d.OnRowState(nIndex, state); });
    }
    void OnScrollTo(int nRow) override
    {
        Post([nRow](CRecordDownloadDlg &d) {
            // The row is checked when the call runs, since the list may differ from what it was
            // when the worker posted the report.
            if (nRow < d.m_listCtrl->GetItemCount())
                d.m_listCtrl->EnsureVisible(nRow);
        });
    }
    void OnLog(const std::string &text) override
    {
        // The log is written on the window's thread too; a line still queued when the window goes
        // is dropped with the other reports.
        Post([text](CRecordDownloadDlg &d) { d.m_svc.WriteLog("CRecordDownloadDlg " + text); });
    }
    void OnFinished(int nResult) override
    {
        Post([nResult](CRecordDownloadDlg &d) { d.OnFinished(nResult); });
    }

private:
    void Post(std::function<void(CRecordDownloadDlg &)> fn)
    {
        // The call is queued on the application and not on the window, so it can outlive the
        // window. It holds its own share of the relay and nothing of the sink, which may be gone
        // by then. Without an application object the report is dropped.
        if (wxTheApp)
            wxTheApp->CallAfter([relay = m_relay, fn = std::move(fn)] {
                // The destructor clears the pointer on this same thread, so the window cannot go
                // between the test and the call.
                if (relay->dlg)
                    fn(*relay->dlg);
            });
    }
    std::shared_ptr<Relay> m_relay;
    IRecordingService &m_svc;
};

CRecordDownloadDlg::CRecordDownloadDlg(wxWindow *parent, IRecordingService &svc)
    : wxDialog(parent, wxID_ANY, U("레코딩 파일 저장"), wxDefaultPosition, wxSize(460, 247),
               wxBORDER_NONE | wxSTAY_ON_TOP),
      m_svc(svc), m_relay(std::make_shared<Relay>())
{
    m_relay->dlg = this;
    // Questions and notices of the window go through this function; it returns the box's modal
    // result, which Close compares with wxID_YES.
    m_ask = [this](const std::string &text, long style) {
        return CMessageBox(this, text, kProductTitle, style).ShowModal();
    };
    // wxAutoBufferedPaintDC in OnPaint needs this style, which also keeps the system from erasing
    // the background first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(kFrame);
    SetSize(460, 247);
    m_background = LoadSkinBitmap(IDB_RECDOWN_BACKGROUND);
    Bind(wxEVT_PAINT, &CRecordDownloadDlg::OnPaint, this);
    m_pTitle = new wxStaticText(this, 1025, U("레코딩 파일 저장"), wxPoint(10, 10), wxSize(200, 20));
    m_pTitle->SetForegroundColour(*wxWHITE);
    wxFont bold(wxFontInfo(10).Bold().FaceName("NanumGothic"));
    m_pTitle->SetFont(bold);
    auto *x = new CHoverButton(this, ID_BTN_X, wxPoint(434, 9), wxSize(16, 16));
    x->LoadBitmap(IDB_HELP_BTN_CLOSE);
    x->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnExit(); });
    m_listCtrl = new wxListCtrl(this, ID_LIST, wxPoint(10, 34), wxSize(440, 170), wxLC_REPORT | wxLC_SINGLE_SEL);
    m_listCtrl->SetFont(wxFont(wxFontInfo(9).FaceName("NanumGothic")));
    auto *close = new CHoverButton(this, ID_BTN_CLOSE, wxPoint(146, 217), wxSize(61, 21));
    close->LoadBitmap(IDB_RECDOWN_BTN_CLOSE);
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnExit(); });
    auto *open = new CHoverButton(this, ID_BTN_OPEN_FOLDER, wxPoint(212, 217), wxSize(104, 21));
    open->LoadBitmap(IDB_RECDOWN_BTN_OPEN_FOLDER);
    open->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnOpenFolder(); });
    m_listCtrl->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent &e) { ClickHeader(e.GetColumn()); });
    // The columns keep their widths.
    m_listCtrl->Bind(wxEVT_LIST_COL_BEGIN_DRAG, [](wxListEvent &e) { e.Veto(); });
    m_listCtrl->Bind(wxEVT_LEFT_UP, &CRecordDownloadDlg::OnListClick, this);
    // The header's tip only: on the rows it would pop up under the pointer
    // a moment after a retry, over the next row's mark, and take the click
    // meant for that mark.
    if (wxWindow *header = HeaderOf(*m_listCtrl))
        header->SetToolTip(U("클릭하여 정렬할 수 있습니다."));
    // Enter and Escape do not close the window: only its buttons do.
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent &e) {
        // A skipped key goes on to its usual handling; the three named here end in this handler.
        if (e.GetKeyCode() != WXK_RETURN && e.GetKeyCode() != WXK_ESCAPE && e.GetKeyCode() != WXK_NUMPAD_ENTER)
            e.Skip();
    });
    // The event is not skipped, so a close refused in the question leaves the window as it is.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &) { OnBnClicked_btnExit(); });
    // A press on the window outside the list and the buttons moves it.
    m_drag = std::make_unique<CBodyDrag>(this);
    m_drag->AddSource(m_pTitle);
}

CRecordDownloadDlg::~CRecordDownloadDlg()
{
    // The relay is cut before the worker is stopped: reports already queued, or sent while Stop
    // waits, then find no window.
    m_relay->dlg = nullptr;
    if (m_pWorker)
        m_pWorker->Stop();
}

void CRecordDownloadDlg::AddDownloadItem(const std::string &strFileName, const std::string &strPeerPhone,
                                         const std::string &strTitle, const std::string &strCallLogNo,
                                         int nRecordingId)
{
    // The position in this vector is the item index by which the worker reports and a retry finds
    // its entry, so the order must not change once DoModal has begun.
    m_items.push_back({strFileName, strPeerPhone, strTitle, strCallLogNo, nRecordingId});
}

void CRecordDownloadDlg::InitList()
{
    m_rows = std::make_unique<CRecordDownloadRows>(m_items);
    // This removes the columns along with the rows, which is why both are inserted again below.
    m_listCtrl->ClearAll();
    // The list keeps the image list; a fresh one replaces any earlier one.
    m_pImageList = new wxImageList(19, 20, true, 1);
    const wxBitmap retry = LoadSkinBitmap(IDB_RECDOWN_RETRY);
    // If the picture does not load, the image list stays empty and ShowRow sets no mark instead of
    // an image index that does not exist.
    if (retry.IsOk())
        m_pImageList->Add(retry);
    m_listCtrl->AssignImageList(m_pImageList, wxIMAGE_LIST_SMALL);
    const char *headers[] = {"인덱스", "상대 번호", "레코딩 시간", "상태", ""};
    for (int c = 0; c < 5; ++c)
        m_listCtrl->InsertColumn(c, U(headers[c]), c == 0 ? wxLIST_FORMAT_LEFT : wxLIST_FORMAT_CENTRE,
                                 kColumnWidths[c]);
    for (int r = 0; r < m_rows->Count(); ++r) {
        m_listCtrl->InsertItem(r, "");
        ShowRow(r);
    }
}

void CRecordDownloadDlg::ShowRow(int nRow)
{
    // The index column is hidden at width 0, but the toolkit's list still
    // draws the first pixel of a text there: the row keeps its index as its
    // data, and the hidden cell stays empty.
    m_listCtrl->SetItemData(nRow, m_rows->ItemAtRow(nRow));
    m_listCtrl->SetItem(nRow, CRecordDownloadRows::Index, wxString());
    // The text columns end before 4; the retry cell is filled apart, with an empty text and an
    // image.
    for (int c = CRecordDownloadRows::Index + 1; c < 4; ++c)
        m_listCtrl->SetItem(nRow, c, U(m_rows->Text(nRow, c)));
    // The mark is set and taken away through the cell's image: a text
    // update with no image leaves an earlier mark in place.
    m_listCtrl->SetItem(nRow, CRecordDownloadRows::Retry, wxString());
    m_listCtrl->SetItemColumnImage(
        nRow, CRecordDownloadRows::Retry,
        m_rows->ShowsRetryMark(nRow) && m_pImageList->GetImageCount() > kRetryImage ? kRetryImage : -1);
}

int CRecordDownloadDlg::DoModal()
{
    // The rows must exist before the worker starts, since its reports address them.
    InitList();
    CentreOnScreen();
    m_svc.WriteLog("CRecordDownloadDlg::OnInitDialog() 다운로드 시작 nItemCount=" + std::to_string(ItemCount()));
    m_bDownloading = true;
    auto sink = std::make_shared<Sink>(m_relay, m_svc);
    // The download function captures the service and not the window, because it runs on the
    // worker's thread. The service must therefore outlive the worker.
    m_pWorker = std::make_unique<CRecordDownloadWorker>(
        m_items, std::filesystem::path(m_strTargetFolder),
        [&svc = m_svc](const std::string &no, int id) { return svc.GetRecordFile(no, id); }, sink, m_options);
    if (!m_pWorker->Start()) {
        // No worker means no OnFinished to clear the flag, so it is cleared here. The window is
        // not shown at all in this case.
        m_bDownloading = false;
        m_ask("쓰레드 생성에 실패하였습니다.", wxOK | wxICON_EXCLAMATION | wxSTAY_ON_TOP);
        return wxID_CANCEL;
    }
    return ShowModal();
}

void CRecordDownloadDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    // The frame colour stands wherever the picture does not reach.
    dc.SetBackground(wxBrush(kFrame));
    dc.Clear();
    if (m_background.IsOk())
        dc.DrawBitmap(m_background, 0, 0, false);
}

int CRecordDownloadDlg::CellImage(int nRow, int nColumn) const
{
    wxListItem item;
    item.SetId(nRow);
    item.SetColumn(nColumn);
    // Only the fields named in the mask are filled in, so the image must be asked for. A failed
    // read gives -1, the same as a cell without a mark.
    item.SetMask(wxLIST_MASK_IMAGE);
    return m_listCtrl->GetItem(item) ? item.GetImage() : -1;
}

std::string CRecordDownloadDlg::TitleText() const { return m_pTitle->GetLabel().utf8_string(); }

std::string CRecordDownloadDlg::CellText(int nRow, int nColumn) const
{
    return m_listCtrl->GetItemText(nRow, nColumn).utf8_string();
}

void CRecordDownloadDlg::OnTitle(int nShown, int nTotal) { m_pTitle->SetLabel(U(RecordDownloadTitle(nShown, nTotal))); }

void CRecordDownloadDlg::OnRowState(int nIndex, RecordRowState state)
{
    m_rows->SetItemState(nIndex, state);
    // The report names an item; the row that shows it has to be looked up.
    ShowRow(m_rows->RowOfItem(nIndex));
}

void CRecordDownloadDlg::OnFinished(int nResult)
{
    // Cleared before the callback, so that code called there already finds retry and sorting open.
    m_bDownloading = false;
    if (m_onBatchEnd)
        m_onBatchEnd(nResult);
}

bool CRecordDownloadDlg::Close(bool bOpenFolder)
{
    // The question runs an event loop of its own. A second request to close that arrives meanwhile
    // is refused, so no second question opens over the first.
    if (m_bAsking)
        return false;
    // A worker that has ended while its last report is still queued needs no question, hence the
    // test of IsRunning beside the flag.
    if (m_bDownloading && m_pWorker && m_pWorker->IsRunning()) {
        // No further progress is wanted while the user decides; the worker is either resumed or
        // stopped below.
        m_pWorker->Pause();
        m_bAsking = true;
        const int answer = m_ask("다운로드를 취소하고 창을 닫으시겠습니까?",
                                 wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION | wxSTAY_ON_TOP);
        m_bAsking = false;
        // Anything but a clear yes, including a dismissed box, lets the download go on.
        if (answer != wxID_YES) {
            m_pWorker->Resume();
            return false;
        }
        const bool bEnded = m_pWorker->Stop();
        m_svc.WriteLog(std::string("CRecordDownloadDlg 다운로드 취소, 작업 종료 ") + (bEnded ? "확인" : "대기 초과"));
        m_bDownloading = false;
    }
    // Reached only when the window really closes, so a refused cancel opens no folder. A folder
    // that fails to open is logged and does not hold the window back.
    if (bOpenFolder && !OpenWithDesktop(m_strTargetFolder))
        m_svc.WriteLog("CRecordDownloadDlg 폴더 열기 실패");
    // EndModal is valid only while ShowModal runs; otherwise the return value alone tells the
    // caller that closing was accepted.
    if (IsModal())
        EndModal(wxID_OK);
    return true;
}

void CRecordDownloadDlg::OnBnClicked_btnExit() { Close(false); }

void CRecordDownloadDlg::OnBnClicked_btnOpenFolder() { Close(true); }

void CRecordDownloadDlg::OnListClick(wxMouseEvent &event)
{
    // The list still needs the release for its own handling.
    event.Skip();
    int flags = 0;
    const long row = m_listCtrl->HitTest(event.GetPosition(), flags);
    int column = -1;
    int x = event.GetPosition().x + m_listCtrl->GetScrollPos(wxHORIZONTAL);
    // HitTest names only the row, so the column is found by taking off the widths in turn. At x =
    // 330 the rest is 330, 227, 2 and then -68, which gives column 3. The hidden column of width 0
    // cannot be hit, and a point right of the last column leaves -1.
    for (int c = 0; c < m_listCtrl->GetColumnCount(); ++c) {
        x -= m_listCtrl->GetColumnWidth(c);
        if (x < 0) {
            column = c;
            break;
        }
    }
    // Deferred until the list is done with this mouse event, because a retry may run a download
    // and open a box.
    CallAfter([this, row, column] { ClickCell(static_cast<int>(row), column); });
}

void CRecordDownloadDlg::ClickCell(int nRow, int nColumn)
{
    if (m_bDownloading || !m_rows)
        return;
    if (m_rows->IsRetryClick(nRow, nColumn))
        RecordList_Download(m_rows->ItemAtRow(nRow), nRow);
    // The search restarts after the row just cleared and ends at -1, so no row stays highlighted
    // after a click.
    for (long i = -1; (i = m_listCtrl->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;)
        m_listCtrl->SetItemState(i, 0, wxLIST_STATE_SELECTED);
    Enable();
}

void CRecordDownloadDlg::ClickHeader(int nColumn)
{
    if (m_bDownloading || !m_rows || !m_rows->SortBy(nColumn))
        return;
    // The list's own rows stay in place and only their contents are rewritten, with the item index
    // and the mark moving along with the text.
    for (int r = 0; r < m_rows->Count(); ++r)
        ShowRow(r);
}

// Downloads one item again and returns when it is done, on the window's thread and without the
// worker. nItem picks the entry and its state, while nRow is only the row to redraw; after a sort
// the two differ, for example item 0 in row 4.
void CRecordDownloadDlg::RecordList_Download(int nItem, int nRow)
{
    if (m_bDownloading)
        return;
    m_bDownloading = true;
    m_svc.WriteLog("CRecordDownloadDlg::RecordList_Download() nIndex=" + std::to_string(nItem) +
                   ", nRow=" + std::to_string(nRow));
    const RecordItemOutcome out =
        DownloadRecordItem(m_items.at(static_cast<size_t>(nItem)), std::filesystem::path(m_strTargetFolder),
                           [this](const std::string &no, int id) { return m_svc.GetRecordFile(no, id); });
    m_rows->SetItemState(nItem, out.failure == RecordFailure::None ? RecordRowState::Done : RecordRowState::Failed);
    ShowRow(nRow);
    // Cleared before the box opens, since the box handles events and a close or a new click must
    // not meet a download that is already over.
    m_bDownloading = false;
    if (out.failure != RecordFailure::None) {
        m_svc.WriteLog("CRecordDownloadDlg::RecordList_Download() 실패: " + out.strReason);
        m_ask(RecordRetryMessage(out.failure), wxOK | wxICON_INFORMATION);
    }
}

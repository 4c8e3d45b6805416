/*
 * Searches calls by line, number, dates and texts, shows the result page by page, and plays,
 * deletes or saves from it. Each search builds a new result and a row source over it, then
 * switches the paged list to them. The list borrows the rows and the rows borrow the records, so
 * they are replaced in that order, and record pointers gathered for a save or a deletion last only
 * until the next search. One recording window is open at a time; sound goes through a download
 * window, while transcripts are written straight to the picked folder.
 */
#include "CRecordSearchDlg.h"

#include "CBodyDrag.h"
#include "CDateTimeCtrl.h"
#include "CHoverButton.h"
#include "CImageComboBox.h"
#include "CQListDlg.h"
#include "CWebWindow.h"
#include "IHistoryHost.h"
#include "LineHighTextBox.h"
#include "OwnWindowKeys.h"
#include "call_log_row_context.h"
#include "call_log_rows.h"
#include "history_delete.h"
#include "paged_list_model.h"
#include "row_texts.h"
#include "skin_bitmap.h"
#include "skin_names.h"
#include "text_util.h"

#include <wx/dateevt.h>
#include <wx/dcbuffer.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace {

enum {
    ID_TITLE = 1025,
    ID_BTN_X = 1012,
    ID_DTP_START = 1283,
    ID_DTP_END = 1284,
    ID_CB_LINE = 1202,
    ID_EDT_NUMBER = 1274,
    ID_EDT_MEMO = 1277,
    ID_ST_MEMO_COUNT = 1282,
    ID_EDT_SCRIPT = 1285,
    ID_ST_SCRIPT_COUNT = 1286,
    ID_BTN_SEARCH = 1267,
    ID_ST_COUNT = 1287,
    ID_BTN_SELECT_ALL = 1278,
    ID_BTN_SELECT_CLEAR = 1279,
    ID_BTN_DELETE = 1280,
    ID_BTN_SAVE_RECORD = 1281,
    ID_BTN_SAVE_TEXT = 1290,
    ID_BTN_SAVE_RECORD_ALL = 1289,
    ID_BTN_SAVE_TEXT_ALL = 1291,
    ID_ST_NO_RESULT = 1288,
};

// Shown in both the memo and the script box. Its 20 has to agree with the counters' 00/20 and with
// what LimitSearchText allows.
constexpr char kMemoHint[] = "최대 20자 이내 입력";
const wxColour kFrame(92, 91, 215);

wxString U(const std::string &text) { return wxString::FromUTF8(text); }

// Gives the day with leading zeros, such as 2024-03-05, which is the form ReadFilters passes to
// the search.
std::string DayText(const wxDateTime &t) { return t.Format("%Y-%m-%d").utf8_string(); }

} // namespace

CRecordSearchDlg::CRecordSearchDlg(wxWindow *parent, IRecordingService &svc, IHistoryHost &host,
                                   RecordListHooks hooks)
    : wxFrame(parent, wxID_ANY, U("레코딩 내역 검색"), wxDefaultPosition, wxSize(439, 634),
              wxBORDER_NONE | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR),
      m_svc(svc), m_host(host), m_hooks(DefaultRecordListHooks(std::move(hooks)))
{
    // wxAutoBufferedPaintDC in OnPaint requires this style; it also stops the system from erasing
    // the ground first, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetSize(439, 634);
    m_background = LoadSkinBitmap(IDB_RECSEARCH_BACKGROUND);
    BuildControls();
    Bind(wxEVT_PAINT, &CRecordSearchDlg::OnPaint, this);
    // Enter and Escape end the window as its close button does; nothing of
    // it reaches the main window.
    StopEventsAtEdge(*this);
    // The hook sees a key before the focused control does, so Enter hides the window even while a
    // filter is being typed and starts no search. Hiding keeps the filters and the result for the
    // next time.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent &e) {
        const int key = e.GetKeyCode();
        if (key == WXK_ESCAPE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
            Hide();
        else
            e.Skip();
    });
}

CRecordSearchDlg::~CRecordSearchDlg()
{
    // The recording window is normally a child of the main window, so it would stay open without
    // this call.
    CloseRecordWindow();
    // Created without a parent, so it is not destroyed along with this window.
    if (m_pRecordDownloadDlg)
        m_pRecordDownloadDlg->Destroy();
    // The list borrows the rows: it goes before them.
    if (m_pQListDlg)
        m_pQListDlg->Destroy();
    m_pQListDlg = nullptr;
}

void CRecordSearchDlg::BuildControls()
{
    auto *title = new wxStaticText(this, ID_TITLE, U("레코딩 내역 검색"), wxPoint(10, 10), wxSize(200, 20));
    title->SetForegroundColour(*wxWHITE);
    title->SetFont(wxFont(wxFontInfo(10).Bold().FaceName("NanumGothic")));
    // A press on the body (the counters aside, which focus their boxes)
    // moves the window.
    m_drag = std::make_unique<CBodyDrag>(this);
    m_drag->AddSource(title);
    // The captions are drawn in the pictures; the names let a reader of the
    // window (and its tests) tell the buttons apart. Each takes its
    // picture's size.
    auto button = [this](int id, const char *text, wxPoint pt, unsigned bitmap, void (CRecordSearchDlg::*fn)()) {
        auto *b = new CHoverButton(this, id, pt);
        b->LoadBitmap(bitmap);
        b->SetName(U(text));
        b->Bind(wxEVT_BUTTON, [this, fn](wxCommandEvent &) { (this->*fn)(); });
        return b;
    };
    m_pBtnX = new CHoverButton(this, ID_BTN_X, wxPoint(413, 9));
    m_pBtnX->LoadBitmap(std::string_view(kTitleCloseSkin));
    m_pBtnX->SetName("X");
    m_pBtnX->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Hide(); });

    // One reading of the clock serves both values and both ranges, so a value cannot fall outside
    // its range by a moment. The search starts out as yesterday to today.
    const wxDateTime now = wxDateTime::Now();
    m_dtcStart = new CDateTimeCtrl(this, ID_DTP_START, now - wxDateSpan::Day(), wxPoint(112, 54), wxSize(86, 19));
    m_dtcEnd = new CDateTimeCtrl(this, ID_DTP_END, now, wxPoint(207, 54), wxSize(86, 19));
    for (CDateTimeCtrl *picker : {m_dtcStart, m_dtcEnd})
        picker->SetFont(SkinFont("돋움", 12, false));
    m_dtcStart->SetRange(wxDateTime(1, wxDateTime::Jan, 2020), now);
    m_dtcEnd->SetRange(now - wxDateSpan::Day(), now);
    // Only the start date has a handler: moving it sets new limits for the end date, while the end
    // date moves freely within them.
    m_dtcStart->Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent &) { OnStartDateChanged(); });
    new wxStaticText(this, 1269, U("※최대 검색 기간 1개월"), wxPoint(300, 56), wxSize(120, 20), wxALIGN_RIGHT);

    m_cbUserPhone = new CImageComboBox(this, ID_CB_LINE, wxPoint(112, 81), wxSize(180, 18));
    m_cbUserPhone->SetFont(SkinFont("돋움", 12, false));
    m_cbUserPhone->SetImageList(IDB_COMBO_MARK_LINE, 1, 8, wxColour(255, 0, 255));
    m_edtNumber = new wxTextCtrl(this, ID_EDT_NUMBER, "", wxPoint(113, 110), wxSize(178, 16), 0,
                                 wxTextValidator(wxFILTER_DIGITS));
    m_edtNumber->SetHint(U("숫자만 입력 가능"));
    m_edtMemo = new wxTextCtrl(this, ID_EDT_MEMO, "", wxPoint(113, 137), wxSize(270, 16));
    m_edtMemo->SetHint(U(kMemoHint));
    m_stMemoCount = new wxStaticText(this, ID_ST_MEMO_COUNT, "00/20", wxPoint(383, 138), wxSize(40, 16));
    m_edtScript = new wxTextCtrl(this, ID_EDT_SCRIPT, "", wxPoint(113, 164), wxSize(270, 16));
    m_edtScript->SetHint(U(kMemoHint));
    // The boxes are as low as their places: one line of the 12-pixel face
    // inside the frame.
    for (wxTextCtrl *box : {m_edtNumber, m_edtMemo, m_edtScript}) {
        box->SetFont(SkinFont("돋움", 12, false));
        MakeTextBoxLineHigh(*box);
        box->SetSize(box->GetPosition().x, box->GetPosition().y, box->GetSize().x, 16);
    }
    m_stScriptCount = new wxStaticText(this, ID_ST_SCRIPT_COUNT, "00/20", wxPoint(383, 165), wxSize(40, 16));
    // One handler serves both boxes; each binding passes its own box, counter and stored text.
    m_edtMemo->Bind(wxEVT_TEXT, [this](wxCommandEvent &) { OnTextChanged(*m_edtMemo, *m_stMemoCount, m_strMemo); });
    m_edtScript->Bind(wxEVT_TEXT,
                      [this](wxCommandEvent &) { OnTextChanged(*m_edtScript, *m_stScriptCount, m_strScriptText); });
    m_stMemoCount->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent &) { m_edtMemo->SetFocus(); });
    m_stScriptCount->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent &) { m_edtScript->SetFocus(); });

    button(ID_BTN_SEARCH, "레코딩 검색", wxPoint(173, 191), IDB_RECSEARCH_BTN_SEARCH, &CRecordSearchDlg::OnBnClicked_btnSearch);
    // Hidden until the first search. Without automatic resizing the label keeps its width, so
    // texts of different length stay aligned at the right.
    m_stCount = new wxStaticText(this, ID_ST_COUNT, U("검색결과 : 총 0건"), wxPoint(300, 195), wxSize(120, 20),
                                 wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    m_stCount->Hide();
    button(ID_BTN_SELECT_ALL, "전체 선택", wxPoint(15, 236), IDB_CALLSET_BTN_CHECK_ALL,
           &CRecordSearchDlg::OnBnClicked_btnSelectAll);
    button(ID_BTN_SELECT_CLEAR, "선택 해제", wxPoint(77, 236), IDB_CALLSET_BTN_UNCHECK_ALL,
           &CRecordSearchDlg::OnBnClicked_btnSelectClear);
    button(ID_BTN_DELETE, "삭제", wxPoint(139, 236), IDB_PAGE_BTN_DELETE, &CRecordSearchDlg::OnBnClicked_btnDelete);
    button(ID_BTN_SAVE_RECORD, "선택 음성 저장", wxPoint(268, 236), IDB_RECSEARCH_BTN_SAVE_SOUND,
           &CRecordSearchDlg::OnBnClicked_btnSaveRecord);
    button(ID_BTN_SAVE_TEXT, "선택 문서 저장", wxPoint(268, 260), IDB_RECSEARCH_BTN_SAVE_TEXT,
           &CRecordSearchDlg::OnBnClicked_btnSaveText);
    button(ID_BTN_SAVE_RECORD_ALL, "전체 음성 저장", wxPoint(347, 236), IDB_RECSEARCH_BTN_SAVE_SOUNDS,
           &CRecordSearchDlg::OnBnClicked_btnSaveRecordAll);
    button(ID_BTN_SAVE_TEXT_ALL, "전체 문서 저장", wxPoint(347, 260), IDB_RECSEARCH_BTN_SAVE_TEXTS,
           &CRecordSearchDlg::OnBnClicked_btnSaveTextAll);
    m_stNoResult = new wxStaticText(this, ID_ST_NO_RESULT, U("검색 결과가 없습니다."), wxPoint(119, 400),
                                    wxSize(200, 30), wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    m_stNoResult->SetFont(wxFont(wxFontInfo(11).FaceName("NanumGothic")));
    m_stNoResult->Hide();
}

void CRecordSearchDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    // The frame colour stands wherever the picture does not reach (a
    // missing file, a client area the window manager made larger).
    dc.SetBackground(wxBrush(kFrame));
    dc.Clear();
    if (m_background.IsOk())
        dc.DrawBitmap(m_background, 0, 0, false);
}

// Returns 1 with the first line selected, or 0 when there is no line to search; the items are then
// listed but none is selected.
int CRecordSearchDlg::UserPhoneList_Init()
{
    const std::vector<std::string> items = RecordSearchLineItems(m_svc.Lines());
    // Emptied first, so that a repeated call does not list the lines twice.
    m_cbUserPhone->Clear();
    // Every line shows image 0 of the line marks at its right end.
    for (const std::string &item : items)
        m_cbUserPhone->SetItemData(m_cbUserPhone->Append(U(item)), 0);
    if (!HasSearchableLine(items))
        return 0;
    m_cbUserPhone->SetSelection(0);
    return 1;
}

void CRecordSearchDlg::OnTextChanged(wxTextCtrl &edit, wxStaticText &counter, std::string &value)
{
    const std::string text = edit.GetValue().utf8_string();
    const std::string limited = LimitSearchText(text);
    if (limited != text) {
        // ChangeValue sends no text event, where SetValue would call this handler again. It also
        // loses the caret's place, so the caret is put back at the end for further typing.
        edit.ChangeValue(U(limited));
        edit.SetInsertionPointEnd();
    }
    // Kept in step with the box even when nothing was cut, as the counter shows the same text.
    value = limited;
    counter.SetLabel(SearchCounterText(limited));
}

void CRecordSearchDlg::OnStartDateChanged()
{
    // Works in seconds since the epoch, as EndRangeForStart takes and returns them.
    const EndDateRange range =
        EndRangeForStart(m_dtcStart->GetValue().GetTicks(), wxDateTime::Now().GetTicks());
    m_dtcEnd->SetRange(wxDateTime(static_cast<time_t>(range.tMin)), wxDateTime(static_cast<time_t>(range.tMax)));
    // The value is capped at the upper limit just set: a proposed 300 with a limit of 200 gives
    // 200.
    m_dtcEnd->SetValue(wxDateTime(static_cast<time_t>(std::min(range.tValue, range.tMax))));
}

RecordSearchFilters CRecordSearchDlg::ReadFilters()
{
    // The edits as they stand (a hint shows as an empty text).
    m_strMemo = LimitSearchText(m_edtMemo->GetValue().utf8_string());
    m_strScriptText = LimitSearchText(m_edtScript->GetValue().utf8_string());
    // The values fill the filters by position: line, number, first day, last day, memo, script. A
    // field added or moved in RecordSearchFilters has to be followed here.
    return {m_cbUserPhone->GetValue().utf8_string(),
            m_edtNumber->GetValue().utf8_string(),
            DayText(m_dtcStart->GetValue()),
            DayText(m_dtcEnd->GetValue()),
            m_strMemo,
            m_strScriptText};
}

std::string CRecordSearchDlg::CountText() const { return m_stCount->GetLabel().utf8_string(); }

bool CRecordSearchDlg::ShowsNoResult() const { return m_stNoResult->IsShown(); }

// Replaces the result in an order that never leaves the list on rows or records already gone. An
// empty result takes the list down; the first one with calls creates it, and later ones reuse it.
void CRecordSearchDlg::OnBnClicked_btnSearch()
{
    m_stCount->SetLabel(U("검색 중..."));
    m_stCount->Show();
    // Paints the label at once, because the search below runs on this thread and no paint event is
    // handled until it returns.
    m_stCount->Update();
    // The new result is built apart; the rows shown keep their records
    // until the new rows have replaced them.
    std::unique_ptr<CCallLogTbDataList> result = RunRecordSearch(m_svc, ReadFilters());
    CloseRecordWindow();
    if (result->IsEmpty()) {
        // Taken down from the borrower inwards: the list, then the rows, then the records.
        // Resetting the rows first would leave the list pointing at freed memory.
        if (m_pQListDlg)
            m_pQListDlg->Destroy();
        m_pQListDlg = nullptr;
        m_rows.reset();
        m_listResult = std::move(result);
        m_stNoResult->Show();
        m_stCount->Hide();
        return;
    }
    // Built over *result, which moves into m_listResult below. Moving the unique_ptr leaves the
    // list itself where it is, so the rows stay good.
    auto rows = std::make_unique<CCallLogRowSource>(std::make_unique<CListInMemory<CCallLogTbDataList>>(*result),
                                                    MakeCallLogRowContext(m_host));
    const bool bNew = m_pQListDlg == nullptr;
    // Done once, so the size and the click handler are set only for a new list. Only a click on
    // the play mark acts.
    if (bNew) {
        m_pQListDlg = new CQListDlg(this, kCallLogPageSize);
        m_pQListDlg->SetSize(10, 287, 418, 336);
        m_pQListDlg->SetBackgroundColour(*wxWHITE);
        m_pQListDlg->Page().SetOnRowClick([this](int nIndex, RowHit hit, const wxPoint &) {
            if (hit == RowHit::Play)
                PlayRow(nIndex);
        });
    }
    // A new list opens at page 1, while a repeated search asks for the page the user was on.
    m_pQListDlg->Init(rows.get(), bNew ? 1 : m_pQListDlg->CurPageNo(), false);
    // Assigned only after Init has switched the list over: these two lines destroy the old rows
    // and then the old records.
    m_rows = std::move(rows);
    m_listResult = std::move(result);
    m_stNoResult->Hide();
    m_pQListDlg->Show();
    m_stCount->SetLabel(U("검색결과 : 총 " + std::to_string(m_listResult->GetCount()) + "건"));
}

void CRecordSearchDlg::PlayRow(int nIndex)
{
    // An index without a record, or a call without a recording, does nothing and leaves an open
    // recording window alone.
    const CCallLogTbData *call = m_rows ? m_rows->Record(nIndex) : nullptr;
    if (!call || call->m_bIsRecordFile == 0)
        return;
    CloseRecordWindow();
    const bool bOut = call->m_nCallKind == 2;
    // A copy, so that the close hook can be replaced for this window while the others stay as the
    // owner gave them.
    RecordListHooks hooks = m_hooks;
    hooks.close = [this](CRecordListDlg *dlg) {
        // A window that has already been replaced is ignored. The closing is queued, since the
        // request comes from inside the window that is to go.
        if (dlg == m_pRecordListDlg)
            CallAfter([this] { CloseRecordWindow(); });
    };
    const std::string peerText = ReplaceCrLf(m_rows->Row(nIndex).strPeerText, " ");
    // Centres over the main window when there is one, as OnDocumentComplete places the window over
    // its parent. The constructor copies the texts, so the window does not depend on the row
    // afterwards.
    m_pRecordListDlg = new CRecordListDlg(
        GetParent() ? GetParent() : this, m_svc, hooks, call->m_llCallLogNo,
        FormatPhoneNumber(bOut ? call->m_strCallerPhone : call->m_strCalleePhone),
        FormatPhoneNumber(bOut ? call->m_strCalleePhone : call->m_strCallerPhone), peerText, call->m_nCallKind,
        call->m_nAiRecord == 1 ? 1 : 0);
}

// The pointer is cleared first, so a second call or a late close finds nothing. Destruction waits
// until the page runs no script, and the lambda holds only dlg, so it can still run after this
// window has gone.
void CRecordSearchDlg::CloseRecordWindow()
{
    CRecordListDlg *dlg = m_pRecordListDlg;
    m_pRecordListDlg = nullptr;
    if (dlg)
        dlg->Web().CallWhenNoScriptRuns([dlg] { dlg->Destroy(); });
}

// Brings a summary that arrived later into an open recording window of the same call and into the
// list. Without a list there is no row to refresh.
void CRecordSearchDlg::UpdateRecordSummary(const CRecordSummaryData &summary)
{
    if (!m_pQListDlg)
        return;
    if (m_pRecordListDlg && m_pRecordListDlg->CallLogNo() == summary.m_llCallLogNo)
        m_pRecordListDlg->SetSummary(summary);
    // Pages count from 1, so 0 means that none is shown. The rows are invalidated before the same
    // page is filled again, so that it does not repeat what was read earlier.
    if (m_pQListDlg->CurPageNo() != 0) {
        m_rows->Invalidate();
        m_pQListDlg->Init(m_rows.get(), m_pQListDlg->CurPageNo(), false);
    }
}

void CRecordSearchDlg::OnBnClicked_btnSelectAll()
{
    if (m_pQListDlg)
        m_pQListDlg->Page().SetCheckAll(true);
}

void CRecordSearchDlg::OnBnClicked_btnSelectClear()
{
    if (m_pQListDlg)
        m_pQListDlg->Page().SetCheckAll(false);
}

int CRecordSearchDlg::Ask(const std::string &text, long style) { return m_hooks.ask(this, text, style); }

// Asks twice, with No as the default; any answer but yes ends it with nothing changed.
void CRecordSearchDlg::OnBnClicked_btnDelete()
{
    if (!m_pQListDlg || m_pQListDlg->Page().GetCheckedItemCount(nullptr) < 1)
        return;
    const long question = wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION | wxSTAY_ON_TOP;
    if (Ask("삭제 전 필요한 자료를 저장하셨습니까?", question) != wxID_YES)
        return;
    if (Ask("정말 삭제하시겠습니까?\n\n삭제한 통화 및 레코딩 내역은 복구할 수 없습니다.", question) != wxID_YES)
        return;
    // Closed before the deletion, as it may be showing one of the calls about to go.
    CloseRecordWindow();
    const std::vector<const CCallLogTbData *> calls = PageCalls(true, false);
    CHistoryDeleter deleter(m_host, m_host.Db(), m_host.Log());
    const HistoryDeleteResult result = deleter.DeleteCalls(calls, "CQListPageDlg::DelCheckedItem()", {});
    // Told before the count is tested, so the user learns of kept recordings even when nothing at
    // all was deleted.
    if (result.bKeptForPermission)
        Ask("레코딩 삭제 권한이 없습니다.\n레코딩 이력을 제외한 통화 내역을 삭제했습니다.", wxOK | wxICON_INFORMATION);
    if (result.nDeleted < 1)
        return;
    // Replaces m_listResult, after which the pointers in calls are no longer valid; nothing below
    // uses them. The search takes the filters as they stand in the boxes now.
    OnBnClicked_btnSearch();
    Ask("삭제가 완료되었습니다.", wxOK | wxICON_INFORMATION);
    if (m_hooks.reloadCallLog)
        m_hooks.reloadCallLog();
}

// Gathers calls from the page on show only. The pointers are borrowed from the result and must not
// be kept past the next search.
std::vector<const CCallLogTbData *> CRecordSearchDlg::PageCalls(bool bCheckedOnly, bool bAiOnly) const
{
    std::vector<const CCallLogTbData *> calls;
    if (!m_pQListDlg || !m_rows)
        return calls;
    CQListPageDlg &page = m_pQListDlg->Page();
    // Indexes count through the whole result and not within the page: a first index of 20 with a
    // count of 10 covers 20 to 29.
    for (int i = page.FirstIndex(); i < page.FirstIndex() + page.Count(); ++i) {
        const CCallLogTbData *call = m_rows->Record(i);
        if (!call || (bCheckedOnly && !page.IsChecked(i)) || (bAiOnly && call->m_nAiRecord != 1))
            continue;
        calls.push_back(call);
    }
    return calls;
}

// Takes the whole result across its pages, whatever is checked. Before the first search it gives
// an empty list.
std::vector<const CCallLogTbData *> CRecordSearchDlg::AllCalls() const
{
    std::vector<const CCallLogTbData *> calls;
    if (m_listResult) {
        for (const auto &call : m_listResult->m_listData)
            calls.push_back(call.get());
    }
    return calls;
}

// Tells the user itself when no rows are shown, so the save buttons simply do nothing on false.
bool CRecordSearchDlg::HasShownRows()
{
    if (m_pQListDlg && m_pQListDlg->Page().Count() > 0)
        return true;
    Ask("검색된 레코딩 기록이 없습니다.", wxOK | wxICON_EXCLAMATION | wxSTAY_ON_TOP);
    return false;
}

void CRecordSearchDlg::OnBnClicked_btnSaveRecord()
{
    // With rows shown but none checked, an empty list still goes on, and the verdict in
    // SaveRecords decides what the user is told.
    if (HasShownRows())
        SaveRecords(PageCalls(true, false));
}

void CRecordSearchDlg::OnBnClicked_btnSaveRecordAll()
{
    if (HasShownRows())
        SaveRecords(AllCalls());
}

void CRecordSearchDlg::OnBnClicked_btnSaveText()
{
    // Takes checked calls only, and of those just the ones with m_nAiRecord at 1.
    if (HasShownRows())
        SaveTexts(PageCalls(true, true));
}

void CRecordSearchDlg::OnBnClicked_btnSaveTextAll()
{
    if (HasShownRows())
        SaveTexts(PageCalls(false, true));
}


// Plans the items before asking for a folder, so the user picks none when there is nothing to
// save.
void CRecordSearchDlg::SaveRecords(const std::vector<const CCallLogTbData *> &calls)
{
    // The window of an earlier save, or of one cancelled at the folder picker, is still here; each
    // save begins with an empty one.
    if (m_pRecordDownloadDlg)
        m_pRecordDownloadDlg->Destroy();
    m_pRecordDownloadDlg = new CRecordDownloadDlg(nullptr, m_svc);
    CDayOfWeekText days;
    const SoundSavePlan plan = PlanSearchSoundSave(m_svc, days, calls);
    for (const RecordDownloadItem &item : plan.items)
        m_pRecordDownloadDlg->AddDownloadItem(item.strFileName, item.strPeerPhone, item.strTitle, item.strCallLogNo,
                                              item.nRecordingId);
    const SoundSaveVerdict verdict = JudgeSoundSave(plan);
    // A message does not always end the save: without bStop it is only a notice, and the folder
    // picker follows.
    if (!verdict.strMessage.empty())
        Ask(verdict.strMessage, wxOK | wxICON_EXCLAMATION | wxSTAY_ON_TOP);
    if (verdict.bStop) {
        m_pRecordDownloadDlg->Destroy();
        m_pRecordDownloadDlg = nullptr;
        return;
    }
    const std::string folder = PickSaveFolder(m_hooks, this, m_svc, kRecordSavePathKey);
    if (folder.empty())
        return;
    m_pRecordDownloadDlg->m_strTargetFolder = folder;
    // Stored before the download runs, so the folder is remembered even if the batch is cancelled.
    m_svc.SetSetting(kRecordSavePathKey, folder);
    m_hooks.runDownload(*m_pRecordDownloadDlg);
}

void CRecordSearchDlg::SaveTexts(const std::vector<const CCallLogTbData *> &calls)
{
    const std::string folder = PickSaveFolder(m_hooks, this, m_svc, kScriptSavePathKey);
    if (folder.empty())
        return;
    const TranscriptSaveResult result = SaveSearchTranscripts(m_svc, calls, folder);
    m_svc.SetSetting(kScriptSavePathKey, folder);
    // Some calls can fail while others are saved, so the failures are told first and the box about
    // saved files follows in either case.
    if (const std::string failures = SearchTranscriptFailureText(result); !failures.empty())
        Ask(failures, wxOK | wxICON_STOP);
    if (result.nSaved > 0) {
        // Opens the folder that holds the last file written, taken from the result and not from
        // the picked path.
        if (Ask("저장을 완료했습니다.\n저장된 폴더를 여시겠습니까?", wxYES_NO | wxNO_DEFAULT) == wxID_YES)
            m_hooks.openFolder(result.lastFile.parent_path().string());
    } else {
        Ask("저장된 파일이 없습니다.", wxOK | wxICON_INFORMATION);
    }
}

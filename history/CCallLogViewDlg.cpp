/*
 * Runs the window that lists the stored calls and acts on them. InitData and SearchData remember
 * the query and go through ShowList, which may have to wait for a text scan, to ShowListNow, which
 * builds a new row source and hands it to the paged list. ReloadData repeats the remembered query
 * after a deletion or a refresh. Buttons and row clicks look records up in m_rows by list index,
 * while dialogs, messages, playback and messaging go through m_host. m_rows is replaced on each
 * showing of the list, so a record pointer is good only until the next one.
 */
#include "CCallLogViewDlg.h"

#include "CDateDeleteDlg.h"
#include "CQListDlg.h"
#include "CRecordSyncSelfDlg.h"
#include "IHistoryHost.h"
#include "call_class_change.h"
#include "call_log_row_context.h"
#include "desktop_open.h"
#include "export_file_dialog.h"
#include "history_export_writer.h"
#include "record_retention.h"
#include "row_menu.h"
#include "row_menu_popup.h"

#include "CQDBManager.h"
#include "daily_log.h"
#include "text_util.h"

#include "CHoverButton.h"
#include "ScreenPlacement.h"
#include "skin_names.h"

#include <wx/dcbuffer.h>
#include <wx/utils.h>

#include <ctime>

namespace {

// The literals and stored texts are UTF-8, and converting them explicitly keeps the Korean
// captions independent of the locale's default conversion.
wxString U(const std::string &text)
{
    return wxString::FromUTF8(text);
}

} // namespace

CCallLogViewDlg::CCallLogViewDlg(wxWindow *parent, IHistoryHost &host, CRefreshGate refreshGate)
    : wxPanel(parent, wxID_ANY), m_host(host), m_refreshGate(std::move(refreshGate))
{
    // wxAutoBufferedPaintDC in OnPaint requires this background style. OnPaint therefore has to
    // cover the whole client area itself, as nothing else erases it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // A row source without a page source stands in until the first query, so m_rows can be used,
    // for instance by SetRecordState, before InitData has run.
    m_rows = std::make_unique<CCallLogRowSource>(nullptr, MakeRowContext());
    // The captions are drawn in the pictures; the names let a reader of the
    // window (and its tests) tell the buttons apart.
    const auto button = [this](int id, unsigned bitmap, const char *label, auto handler) {
        CHoverButton *btn = NewHoverButton(this, bitmap);
        btn->SetName(U(label));
        btn->Bind(wxEVT_BUTTON, [handler](wxCommandEvent &) { handler(); });
        m_buttons[id] = btn;
        return btn;
    };
    button(ID_BTN_CHECK_ALL, IDB_CALLSET_BTN_CHECK_ALL, "전체선택", [this] { SetCheckAll(true); });
    button(ID_BTN_UNCHECK, IDB_CALLSET_BTN_UNCHECK_ALL, "선택해제", [this] { SetCheckAll(false); });
    button(ID_BTN_DELETE, IDB_PAGE_BTN_DELETE, "삭제", [this] { OnBnClicked_btnDelete(); });
    button(ID_BTN_DATE_DELETE, IDB_PAGE_BTN_PERIOD_DELETE, "기간삭제", [this] { OnBnClicked_btnDateDelete(); });
    button(ID_BTN_SEND_SMS, IDB_PAGE_BTN_SEND_SMS, "문자발송", [this] {
        // One SendSms call goes out per checked row. The peer text loses its line breaks so that
        // it fits as a one-line name, and a row whose record can't be had is passed over.
        for (const int nIndex : m_pQListDlg->Page().CheckedIndices()) {
            const CCallLogTbData *call = m_rows->Record(nIndex);
            if (call) {
                m_host.SendSms(ReplaceCrLf(m_rows->Row(nIndex).strPeerText, ""), CallPeerNumber(*call));
            }
        }
        // The checks are cleared once the rows are handed over, so a second press does not pick
        // the same calls again.
        SetCheckAll(false);
    });
    button(ID_BTN_RECORD_SEARCH, IDB_PAGE_BTN_RECORD_SEARCH, "레코딩검색", [this] { m_host.RecordSearch(); });
    button(ID_BTN_EXPORT, IDB_PAGE_BTN_EXPORT, "내보내기", [this] { OnBnClicked_btnExport(); });
    m_pQListDlg = new CQListDlg(this, kCallLogPageSize);
    m_pQListDlg->Page().SetOnRowMenu([this](int nIndex, const wxPoint &pt) { ShowRowMenu(nIndex, pt); });
    // Hits other than these three are ignored here. The memo hit runs the same command as the row
    // menu, so both ways open the same editor.
    m_pQListDlg->Page().SetOnRowClick([this](int nIndex, RowHit hit, const wxPoint &) {
        if (hit == RowHit::Play)
            PlayRow(nIndex);
        else if (hit == RowHit::Record)
            RecordRow(nIndex);
        else if (hit == RowHit::Memo)
            RunRowCommand(nIndex, ID_MENU_CALLMEMO_EDIT);
    });
    // Only checking a row starts the blinking; clearing a check does nothing here.
    m_pQListDlg->Page().SetOnCheck([this](int, bool bChecked) {
        if (bChecked)
            BlinkSendButton();
    });
    // The defaults for choosing, writing and opening the export file. Each can be replaced through
    // its setter before an export.
    m_chooseFile = [this](const std::string &name) { return ChooseExportFile(this, name); };
    m_writeTable = WriteExportRows;
    m_openFile = [](const std::string &path) { OpenWithDesktop(path); };
    Bind(wxEVT_PAINT, &CCallLogViewDlg::OnPaint, this);
    // Bound last: OnSize leads to Reposition, which uses m_pQListDlg without a null check, so the
    // list must exist before a size event can arrive.
    Bind(wxEVT_SIZE, &CCallLogViewDlg::OnSize, this);
}

CCallLogViewDlg::~CCallLogViewDlg()
{
    HideAllPopups();
}

// Closes both side windows. Destroy() on a top-level window puts the real deletion off, so the
// pointers are cleared at once instead of waiting for the destroy events, and a second call finds
// nothing left to close.
void CCallLogViewDlg::HideAllPopups()
{
    if (m_pDateDeleteDlg)
        m_pDateDeleteDlg->Destroy();
    if (m_pRecordSyncSelfDlg)
        m_pRecordSyncSelfDlg->Destroy();
    m_pDateDeleteDlg = nullptr;
    m_pRecordSyncSelfDlg = nullptr;
}

CallLogRowContext CCallLogViewDlg::MakeRowContext()
{
    return MakeCallLogRowContext(m_host);
}

// Starts a plain list (mode 1) and remembers all parts of the query for ReloadData and the export.
// The phone number and keyword go to the log only through LogMask and LogLength.
void CCallLogViewDlg::InitData(const std::string &strUserPhone, const std::string &strKeyword, int nLogKind,
                               int nPageNo, int nCallClass, bool bListFocus)
{
    CDailyLog &log = m_host.Log();
    log.WriteF("CCallLogViewDlg::InitData() start. strSelectedUserPhone=%s, strSearchKeyword=%s, nLogKind=%d, "
               "nPageNo=%d, nCallClass=%d",
               LogMask(strUserPhone).c_str(), LogLength(strKeyword).c_str(), nLogKind, nPageNo, nCallClass);
    m_strSelectedUserPhone = strUserPhone;
    m_strSearchKeyword = strKeyword;
    m_nLogKind = nLogKind;
    m_nCallClass = nCallClass;
    m_nListMode = 1;
    ShowList({strUserPhone, nLogKind, strKeyword, false, nCallClass}, nPageNo, bListFocus);
    // ShowList can return while a search still scans. The count logged is then that of the list
    // standing at this moment, not of the search's result.
    log.WriteF("CCallLogViewDlg::InitData() 데이터 건수=%s", ListCountText(m_pQListDlg->Model()).c_str());
}

// Starts a search (mode 2) within the log kind already set by InitData or SetLogKind. The filter's
// bSearchAlways is true here, where InitData passes false.
void CCallLogViewDlg::SearchData(const std::string &strUserPhone, const std::string &strKeyword, int nPageNo,
                                 int nCallClass, bool bListFocus)
{
    m_host.Log().WriteF("CCallLogViewDlg::SearchData() strSelectedUserPhone=%s, strSearchKeyword=%s, nLogKind=%d",
                        LogMask(strUserPhone).c_str(), LogLength(strKeyword).c_str(), m_nLogKind);
    m_strSelectedUserPhone = strUserPhone;
    m_strSearchKeyword = strKeyword;
    m_nListMode = 2;
    ShowList({strUserPhone, m_nLogKind, strKeyword, true, nCallClass}, nPageNo, bListFocus);
}

CQDBManager::CallLogListFilter CCallLogViewDlg::CurrentFilter() const
{
    return {m_strSelectedUserPhone, m_nLogKind, m_strSearchKeyword, m_nListMode == 2, m_nCallClass};
}

// Shows the list at once or after its search text has been scanned for. When Show answers that it
// waits, the finished scan calls ShowListNow through the second callback.
void CCallLogViewDlg::ShowList(const CQDBManager::CallLogListFilter &filter, int nPageNo, bool bListFocus)
{
    // Made on the first query. CallAfter queues the functions it is given on this window's event
    // loop, so they run there and not in the middle of the caller.
    if (!m_scanSearch)
        m_scanSearch = std::make_unique<CListScanSearch>(
            m_host.Db(), [this](std::function<void()> fn) { CallAfter(std::move(fn)); });
    const std::string text = filter.bSearchAlways || !filter.strSearch.empty() ? filter.strSearch : "";
    // While a search scans, the list of another text is not left standing.
    const bool bOtherText = text != m_strShownSearch;
    // Both callbacks hold their own copy of the filter, since they may run after this call has
    // returned and its argument is gone. The first one counts no further than one match.
    const bool bWaits = m_scanSearch->Show(
        TextIndexTable::CallLog, text, [filter](CQDBManager &db) { CCallLogPageSource(db, filter).CountUpTo(1); },
        [this, filter, nPageNo, bListFocus] { ShowListNow(filter, nPageNo, bListFocus, false); });
    // A wait for a new text empties the list and goes to page 1. A reload of the text already
    // shown leaves its rows standing until the scan ends, so the list does not flicker empty.
    if (bWaits && bOtherText)
        ShowListNow(filter, 1, false, true);
}

void CCallLogViewDlg::ShowListNow(const CQDBManager::CallLogListFilter &filter, int nPageNo, bool bListFocus,
                                  bool bEmpty)
{
    // An emptied list counts as showing no text. The real text is recorded only when ShowListNow
    // runs again with bEmpty false.
    m_strShownSearch = bEmpty ? "" : filter.bSearchAlways || !filter.strSearch.empty() ? filter.strSearch : "";
    // The lines and class names as they are now; the reported recording
    // states stay for every call, shown or not.
    auto rows = std::make_unique<CCallLogRowSource>(
        bEmpty ? nullptr : std::make_unique<CCallLogPageSource>(m_host.Db(), filter), MakeRowContext());
    // The recording states live in the row source, not in the query's result, so they are carried
    // over by hand; without this each reload would forget them.
    for (const auto &[no, state] : m_rows->RecordStates())
        rows->SetRecordState(no, state);
    // The old source is kept alive until the end of the function. The list still points to it
    // until Init has given it the new one, so freeing it earlier would leave a dangling pointer.
    const std::unique_ptr<CCallLogRowSource> shown = std::move(m_rows);
    m_rows = std::move(rows);
    m_pQListDlg->Init(m_rows.get(), nPageNo, bListFocus);
}

// The mode decides which way is taken, so a repeated search stays a search. The page number is
// read first, because showing the list again sets it anew.
void CCallLogViewDlg::ReloadData(bool bListFocus)
{
    const int nPage = m_pQListDlg->CurPageNo();
    if (m_nListMode == 2)
        SearchData(m_strSelectedUserPhone, m_strSearchKeyword, nPage, m_nCallClass, bListFocus);
    else
        InitData(m_strSelectedUserPhone, m_strSearchKeyword, m_nLogKind, nPage, m_nCallClass, bListFocus);
}

void CCallLogViewDlg::SetRecordState(int64_t llCallLogNo, int nState)
{
    m_rows->SetRecordState(llCallLogNo, nState);
    m_pQListDlg->Page().RefreshRows();
}

// Changes only what this window holds in memory: the number in the shown record and the key of its
// recording state.
void CCallLogViewDlg::ChangeRecordCallLogNo(int64_t llNewCallLogNo, int64_t llOldCallLogNo)
{
    if (llNewCallLogNo == llOldCallLogNo)
        return;
    // Indices count through the whole list, not the page: with FirstShown() 100 and ShownCount()
    // 30 the loop covers 100 to 129. A call on another page is not found here, but its state is
    // still moved below.
    for (int i = m_rows->FirstShown(); i < m_rows->FirstShown() + m_rows->ShownCount(); ++i) {
        CCallLogTbData *call = m_rows->Record(i);
        if (call->m_llCallLogNo == llOldCallLogNo) {
            call->m_llCallLogNo = llNewCallLogNo;
            m_rows->Invalidate(i);
            break;
        }
    }
    const int nState = m_rows->RecordStateOf(llOldCallLogNo);
    // A state already reported under the new number wins over the old one. If the old number 7 has
    // state 2 and the new number 900 has none, 900 gets 2; had 900 held 3, it would keep 3. Either
    // way 7 is forgotten through -1.
    if (nState >= 0) {
        if (m_rows->RecordStateOf(llNewCallLogNo) < 0)
            m_rows->SetRecordState(llNewCallLogNo, nState);
        m_rows->SetRecordState(llOldCallLogNo, -1);
    }
    m_pQListDlg->Page().RefreshRows();
}

// The button is made the first time automatic synchronisation is off and afterwards only shown or
// hidden. Reposition moves the list's top edge to make or take back the notice's room, and the
// repaint draws or removes the notice.
void CCallLogViewDlg::SetRecordAutoSync(bool bAutoSync)
{
    m_bRecordAutoSync = bAutoSync;
    if (!bAutoSync && !m_pBtnRecordSync) {
        m_pBtnRecordSync = NewHoverButton(this, IDB_PAGE_BTN_RECORD_SYNC);
        m_pBtnRecordSync->SetName(U("수동 동기화"));
        m_pBtnRecordSync->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnRecordSync(); });
    }
    if (m_pBtnRecordSync)
        m_pBtnRecordSync->Show(!bAutoSync);
    Reposition();
    Refresh(false);
}

void CCallLogViewDlg::RefreshCallLog()
{
    // The gate is pressed once per request and its answer decides: Refuse tells the user to wait,
    // Ask goes on only after a yes, and Go passes straight through.
    switch (m_refreshGate.Press()) {
    case CRefreshGate::Answer::Refuse:
        m_host.MessageBox("통화내역 '새로고침'을 잠시 후에 하십시오.", HistoryBox::Information);
        return;
    case CRefreshGate::Answer::Ask:
        if (!m_host.MessageBox("'새로고침'이 빈번할 경우 프로그램에 부하를 줍니다.\n\n통화내역을 '새로고침' 하시겠습니까?",
                               HistoryBox::Question))
            return;
        break;
    case CRefreshGate::Answer::Go:
        break;
    }
    // The download is asked for before the reload, which stays on the page shown and repeats the
    // last query.
    m_host.DownloadCallLogAll();
    ReloadData(true);
}

void CCallLogViewDlg::SetCheckAll(bool bChecked)
{
    m_pQListDlg->Page().SetCheckAll(bChecked);
}

void CCallLogViewDlg::OnBnClicked_btnDelete()
{
    // GetCheckedItemCount also sets bHasRecord, which picks the question warning that recordings
    // go along with their calls.
    bool bHasRecord = false;
    const int n = m_pQListDlg->Page().GetCheckedItemCount(&bHasRecord);
    if (n < 1)
        return;
    if (!m_host.MessageBox(bHasRecord ? "레코딩이 포함된 통화내역을 삭제하면 레코딩 정보도 함께 삭제됩니다.\n\n"
                                        "선택한 통화내역을 삭제하겠습니까?"
                                      : "선택한 통화내역을 삭제하겠습니까?",
                           HistoryBox::Question))
        return;
    // These pointers refer to records of m_rows, so the list must not be shown anew until
    // DeleteCalls has returned. That is why ReloadData comes last.
    std::vector<const CCallLogTbData *> calls;
    for (const int nIndex : m_pQListDlg->Page().CheckedIndices()) {
        if (const CCallLogTbData *call = m_rows->Record(nIndex))
            calls.push_back(call);
    }
    m_host.ProgressBegin(static_cast<int>(calls.size()), "선택한 내역 삭제 중 ... 기다려 주십시오.");
    CHistoryDeleter deleter(m_host, m_host.Db(), m_host.Log());
    const HistoryDeleteResult result = deleter.DeleteCalls(calls, "CQListPageDlg::DelCheckedItem()",
                                                           [this](int nPos) { m_host.ProgressSetPos(nPos); });
    m_host.ProgressEnd();
    if (result.bKeptForPermission)
        m_host.MessageBox("레코딩 삭제 권한이 없습니다.\n레코딩 이력을 제외한 통화 내역을 삭제했습니다.",
                          HistoryBox::Information);
    // If some calls were kept for lack of permission, the others are still gone and the list is
    // read again. With nothing deleted it stays as it is.
    if (result.nDeleted >= 1)
        ReloadData(true);
}

// Each press replaces an open window with a new one, unlike the synchronisation window, which is
// brought to the front.
void CCallLogViewDlg::OnBnClicked_btnDateDelete()
{
    if (m_pDateDeleteDlg)
        m_pDateDeleteDlg->Destroy();
    m_pDateDeleteDlg = new CDateDeleteDlg(this, m_host, [this] { ReloadData(true); });
    m_pDateDeleteDlg->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent &event) {
        // The comparison matters twice. Destroy events of child controls also travel up to this
        // handler, and the event of a replaced window may arrive when the pointer already names
        // its successor; neither may clear it.
        if (event.GetEventObject() == m_pDateDeleteDlg)
            m_pDateDeleteDlg = nullptr;
        event.Skip();
    });
    m_pDateDeleteDlg->Show();
}

void CCallLogViewDlg::OnBnClicked_btnRecordSync()
{
    if (m_pRecordSyncSelfDlg) {
        m_pRecordSyncSelfDlg->Raise();
        return;
    }
    m_pRecordSyncSelfDlg = new CRecordSyncSelfDlg(this, m_host);
    // A little right of and below the main area's corner, where the options
    // window opens; the page's own corner lies lower, under its tabs.
    const HistoryScreenPoint corner = m_host.MainAreaPos(360, 320);
    // The offset is added to the corner the host returns: a corner at 100, 200 puts the window at
    // 130, 320.
    MoveOnScreen(*m_pRecordSyncSelfDlg, wxPoint(corner.x + 30, corner.y + 120));
    m_pRecordSyncSelfDlg->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent &event) {
        if (event.GetEventObject() == m_pRecordSyncSelfDlg)
            m_pRecordSyncSelfDlg = nullptr;
        event.Skip();
    });
    // Shown as a window that comes up for the user: in front, with the
    // keyboard (its Enter and Escape are its own).
    m_pRecordSyncSelfDlg->Show();
    m_pRecordSyncSelfDlg->Raise();
}

// Writes the calls to a file the user picks. The order is: test read, save dialog, writing,
// report, and the offer to open the file. A cancelled dialog ends it without a message.
void CCallLogViewDlg::OnBnClicked_btnExport()
{
    // Every call of every line, of every kind but on the recording tab,
    // with the last search text and class; read row by row as the file is
    // written, never held whole.
    const CQDBManager::CallLogListFilter filter{"", m_nLogKind == 5 ? 5 : 0, m_strSearchKeyword, false, m_nCallClass};
    CQDBManager &db = m_host.Db();
    int nAny = 0;
    // Counts up to one call merely to learn whether the database can be read, so that a failure
    // shows before the user is asked for a file name. The count itself is not used, so an empty
    // history does not stop the export.
    if (db.CallLog_CountUpTo_ByLogKind(filter, 1, nAny) != 0) {
        m_host.Log().WriteF("CCallLogViewDlg::OnBnClicked_btnExport() FAIL. reading the calls");
        m_host.MessageBox("통화내역을 내보내지 못했습니다.\n\n저장된 통화내역을 읽지 못했습니다.", HistoryBox::Exclamation);
        return;
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(m_host.Now());
    std::tm tm{};
    localtime_r(&now, &tm);
    // The tm fields count years from 1900 and months from 0, so 125 and 0 become 2025 and 1.
    const std::string path = m_chooseFile(CallLogExportFileName(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday));
    if (path.empty())
        return;
    const RecordingsOfCall recordings = [&db](int64_t llCallLogNo, CRecordLogTbDataList &list) {
        db.RecordLog_GetList(llCallLogNo, list);
    };
    // Kept outside the producer so that the failure branch below can tell a failed read from a
    // failed write.
    bool bRead = true;
    const ExportRowProducer rows = [&](const ExportRowSink &sink) {
        bool bWritten = true;
        // The callback returns what the sink's side reported, and the producer succeeds only if
        // both the reading and the writing did. The lambdas hold references to locals, so the
        // writer must use them before this function returns.
        bRead = db.CallLog_ForEach_ByLogKind(filter, [&](const CCallLogTbData &call) {
            bWritten = CallLogExportRows(call, recordings, sink);
            return bWritten;
        }) == 0;
        return bRead && bWritten;
    };
    ExportTableRows head = CallLogExportHead();
    head.runClose = [this](const std::function<void()> &close) { m_host.RunAside(close); };
    std::string strError;
    bool bWritten = false;
    {
        // The whole history takes seconds to write: the pointer shows the
        // program at work until the file is written.
        const wxBusyCursor busy;
        // The enclosing block ends the busy pointer before any message box opens. Without a writer
        // set, the export counts as failed.
        bWritten = m_writeTable && m_writeTable(std::filesystem::path(path), head, rows, &strError);
    }
    if (!bWritten) {
        // A read failure replaces the writer's text, since the cause lies in the database and not
        // in the file.
        if (!bRead)
            strError = "저장된 통화내역을 읽지 못했습니다.";
        m_host.Log().WriteF("CCallLogViewDlg::OnBnClicked_btnExport() FAIL. %s", strError.c_str());
        m_host.MessageBox("통화내역을 내보내지 못했습니다.\n\n" + strError, HistoryBox::Exclamation);
        return;
    }
    const std::string name = std::filesystem::path(path).filename().string();
    if (m_host.MessageBox("통화내역을 내보내기 완료하였습니다.\n\n" + path + "\n\n" + name + " 파일을 열어 보시겠습니까?",
                          HistoryBox::Question))
        m_openFile(path);
}

void CCallLogViewDlg::ShowRowMenu(int nIndex, const wxPoint &screenPt)
{
    const CCallLogTbData *call = m_rows->Record(nIndex);
    if (!call)
        return;
    // The menu yields 0 when nothing was chosen. RunRowCommand gets the index and looks the record
    // up again, so the pointer used to build the menu is not carried past the time it was open.
    const int nCommand =
        PopupRowMenu(*this, BuildCallRowMenu(*call, m_host.CallClassNames(), m_host.ThankSubjects()), screenPt);
    if (nCommand != 0)
        RunRowCommand(nIndex, nCommand);
}

// Tries the call classes first, then the commands shared with other lists, then this list's own.
// An index without a record does nothing, and an unknown command falls through to the default.
void CCallLogViewDlg::RunRowCommand(int nIndex, int nCommand)
{
    CCallLogTbData *call = m_rows->Record(nIndex);
    if (!call)
        return;
    const ListRowView &row = m_rows->Row(nIndex);
    const std::string label = ReplaceCrLf(row.strPeerText, "");
    const std::string &peer = CallPeerNumber(*call);
    // The class number is coded in the command as its distance from kMenuCallClassFirst: that
    // constant plus 3 sets class 3.
    if (nCommand >= kMenuCallClassFirst && nCommand <= kMenuCallClassLast) {
        const CallClassChange change =
            ChangeCallClass(m_host.Db(), *call, nCommand - kMenuCallClassFirst, m_host.CallClassNames());
        if (change.bFailed)
            m_host.MessageBox("통화 구분을 저장하지 못했습니다.", HistoryBox::Exclamation);
        // Only a real change costs a redraw. The row is invalidated before the refresh so that it
        // is built from the changed record, and the host then reloads its call memos.
        if (change.bChanged) {
            m_rows->Invalidate(nIndex);
            m_pQListDlg->Page().RefreshRows();
            m_host.CallMemoReload();
        }
        return;
    }
    if (RunCommonRowCommand(m_host, nCommand, {peer, label, call->m_nAgType, call->m_llArNo}))
        return;
    switch (nCommand) {
    case ID_MENU_CALLMEMO_EDIT:
        m_host.CallMemoEdit(*call, label, row.strTimeText);
        break;
    case ID_MENU_CALLMEMO_DELETE:
        // A number of 0 or less means the call has no memo to delete.
        if (call->m_llCallMemoNo > 0)
            m_host.CallMemoDelete(call->m_llCallMemoNo);
        break;
    case ID_MENU_CLASS_SETTING:
        m_host.CallClassSetting();
        break;
    default:
        break;
    }
}

// Checks in turn that the call has a recording file, which line it ran over, that line's listening
// permission and the storage period. The first check that fails ends it, and only then is the host
// asked to play.
void CCallLogViewDlg::PlayRow(int nIndex)
{
    const CCallLogTbData *call = m_rows->Record(nIndex);
    if (!call || call->m_bIsRecordFile == 0)
        return;
    // A call with an AI memo shows the memo's button in the play button's
    // place: it opens the transcript of the call's first recording.
    if (m_rows->Row(nIndex).nAiKind == 2) {
        m_host.ShowAIScript(call->m_llCallLogNo, 0, 1);
        return;
    }
    // The user's own line is the caller's number for call kind 2 and the callee's number for the
    // other kinds.
    const std::string &line = call->m_nCallKind == 2 ? call->m_strCallerPhone : call->m_strCalleePhone;
    int nSvcType = -1;
    int nPermission = -1;
    bool bFound = false;
    for (const HistoryLine &l : m_host.Lines()) {
        // A line matches by either of its two numbers, and the first match counts. The empty test
        // keeps a line without the second number from matching a call whose number is empty.
        if (l.strUserPhone == line || (!l.strHVPhone.empty() && l.strHVPhone == line)) {
            nSvcType = l.nRecordSvcType;
            nPermission = l.nRecordPermission;
            bFound = true;
            break;
        }
    }
    // A line that is no longer among the host's lines gets the same answer as one with permission
    // 0.
    if (!bFound || nPermission < 1) {
        m_host.MessageBox("레코딩 청취 권한이 없습니다.\n관리자에게 문의하시기 바랍니다.", HistoryBox::Information);
        return;
    }
    // The line's service type matters here as well, so this check has to follow the search through
    // the lines.
    if (RecordPlayState(nSvcType, call->m_strCallTime, m_host.Now()) == kRecordFileExpired) {
        m_host.MessageBox("보관 기간이 만료된 레코딩입니다.", HistoryBox::Information);
        return;
    }
    const ListRowView &row = m_rows->Row(nIndex);
    m_host.PlayRecording(*call, row.strPeerText, row.nAiKind == 1);
}

void CCallLogViewDlg::Reposition()
{
    const wxSize size = GetClientSize();
    const int cx = size.x;
    const auto place = [this](int id, int x, int y, int w, int h) {
        const auto it = m_buttons.find(id);
        if (it != m_buttons.end())
            it->second->SetSize(x, y, w, h);
    };
    place(ID_BTN_CHECK_ALL, 6, 29, 60, 20);
    place(ID_BTN_UNCHECK, 68, 29, 60, 20);
    place(ID_BTN_DELETE, 130, 29, 39, 20);
    place(ID_BTN_DATE_DELETE, 171, 29, 60, 20);
    // The right-hand group is measured from the right edge. At a width of 600 the buttons cover
    // 400 to 465, 467 to 532 and 534 to 594, leaving gaps of 2 and a margin of 6.
    place(ID_BTN_SEND_SMS, cx - 200, 5, 65, 20);
    place(ID_BTN_RECORD_SEARCH, cx - 133, 5, 65, 20);
    place(ID_BTN_EXPORT, cx - 66, 5, 60, 20);
    if (m_pBtnRecordSync)
        m_pBtnRecordSync->SetSize(cx - 112, 68, 92, 26);
    // With the notice showing, the list starts at 107, just below the box OnPaint draws from 60 to
    // 106. Change the two together.
    const int top = m_bRecordAutoSync ? 54 : 107;
    // The lower bound of 1 keeps a very small window from giving zero or negative sizes; wxWidgets
    // reads -1 as "not specified". A height of 80 with top 107 gives 1, not -27.
    m_pQListDlg->SetSize(4, top, std::max(cx - 5, 1), std::max(size.y - top, 1));
}

void CCallLogViewDlg::OnSize(wxSizeEvent &event)
{
    Reposition();
    event.Skip();
}

void CCallLogViewDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(235, 238, 239)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetBrush(*wxWHITE_BRUSH);
    // The white area begins at 54, the list's top without the notice, and stops one pixel short of
    // the right edge, where the border line is drawn.
    dc.DrawRectangle(0, 54, size.x - 1, size.y - 54);
    dc.SetPen(wxPen(wxColour(103, 98, 241)));
    dc.DrawLine(size.x - 1, 0, size.x - 1, size.y);
    // The same flag moves the list down in Reposition; drawn without that move, the notice would
    // lie behind the list.
    if (!m_bRecordAutoSync) {
        dc.SetPen(wxPen(wxColour(235, 195, 189)));
        dc.SetBrush(wxBrush(wxColour(244, 216, 211)));
        dc.DrawRoundedRectangle(6, 60, size.x - 13, 46, 5);
        dc.SetFont(wxFont(wxFontInfo(9).FaceName("NanumGothic")));
        dc.SetTextForeground(wxColour(60, 60, 60));
        dc.DrawText(U("레코딩 자동 동기화가 중지되었습니다."), 20, 69);
        dc.DrawText(U("레코딩 동기화를 수동으로 진행해주세요."), 20, 84);
    }
}

/*
 * Loads message-history rows into a paged list and carries out the actions on them: deleting,
 * forwarding, sending, exporting and the row menu. InitData and SearchData lead to ShowList, which
 * may first let a scan for the search text finish and then calls ShowListNow to swap in a new row
 * source. The last line, keyword, kind and list mode are kept so that ReloadData can repeat the
 * load after a delete or refresh. Row indices refer to the current m_rows only, so each action
 * looks its record up anew.
 */
#include "CSmsLogViewDlg.h"

#include "CDateDeleteDlg.h"
#include "CQListDlg.h"
#include "IHistoryHost.h"
#include "ISmsLogService.h"
#include "desktop_open.h"
#include "export_file_dialog.h"
#include "history_delete.h"
#include "history_export_writer.h"
#include "row_menu.h"
#include "row_menu_popup.h"
#include "row_texts.h"
#include "sms_log_export.h"
#include "sms_log_query.h"

#include "CQDBManager.h"
#include "daily_log.h"
#include "text_util.h"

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

// Removes the line breaks of a row's peer text, so that the host gets the name on one line.
std::string OneLine(const std::string &text)
{
    return ReplaceCrLf(text, "");
}

} // namespace

CSmsLogViewDlg::CSmsLogViewDlg(wxWindow *parent, IHistoryHost &host, ISmsLogService &service, CRefreshGate refreshGate)
    : wxPanel(parent, wxID_ANY), m_host(host), m_service(service), m_refreshGate(std::move(refreshGate))
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // An empty source from the start means m_rows is never null, which the handlers below rely on
    // when they ask it for a record.
    m_rows = std::make_unique<CSmsLogRowSource>(nullptr, Fetcher());
    // The captions are drawn in the pictures; the names let a reader of the
    // window (and its tests) tell the buttons apart.
    const auto button = [this](int id, unsigned bitmap, const char *label, auto handler) {
        CHoverButton *btn = NewHoverButton(this, bitmap);
        btn->SetName(U(label));
        btn->Bind(wxEVT_BUTTON, [handler](wxCommandEvent &) { handler(); });
        // Reposition finds the buttons with at(), which throws for an unknown id, so each id
        // placed there has to be registered here.
        m_buttons[id] = btn;
    };
    button(ID_BTN_CHECK_ALL, IDB_CALLSET_BTN_CHECK_ALL, "전체선택", [this] { SetCheckAll(true); });
    button(ID_BTN_UNCHECK, IDB_CALLSET_BTN_UNCHECK_ALL, "선택해제", [this] { SetCheckAll(false); });
    button(ID_BTN_DELETE, IDB_PAGE_BTN_DELETE, "삭제", [this] { OnBnClicked_btnDelete(); });
    button(ID_BTN_DATE_DELETE, IDB_PAGE_BTN_PERIOD_DELETE, "기간삭제", [this] { OnBnClicked_btnDateDelete(); });
    button(ID_BTN_FORWARD, IDB_PAGE_BTN_FORWARD, "문자전달", [this] { OnBnClicked_btnForward(); });
    button(ID_BTN_SEND_SMS, IDB_PAGE_BTN_SEND_SMS, "문자발송", [this] { OnBnClicked_btnSendSms(); });
    button(ID_BTN_EXPORT, IDB_PAGE_BTN_EXPORT, "내보내기", [this] { OnBnClicked_btnExport(); });
    m_pQListDlg = new CQListDlg(this, kSmsLogPageSize);
    // A checked message draws the eye to the send button.
    m_pQListDlg->Page().SetOnCheck([this](int, bool bChecked) {
        if (bChecked)
            m_buttons.at(ID_BTN_SEND_SMS)->StartBlink(IDB_PAGE_BTN_SEND_SMS_BLINK, 600, 5);
    });
    m_pQListDlg->Page().SetOnRowClick([this](int nIndex, RowHit hit, const wxPoint &) { OnRowButton(nIndex, hit); });
    m_pQListDlg->Page().SetOnRowMenu([this](int nIndex, const wxPoint &pt) { ShowRowMenu(nIndex, pt); });
    // The export asks for a path, writes and opens the file only through these three members, so
    // replacing one changes that step alone.
    m_chooseFile = [this](const std::string &name) { return ChooseExportFile(this, name); };
    m_writeTable = WriteExportRows;
    m_openFile = [](const std::string &path) { OpenWithDesktop(path); };
    Bind(wxEVT_PAINT, &CSmsLogViewDlg::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
        Reposition();
        event.Skip();
    });
}

CSmsLogViewDlg::~CSmsLogViewDlg()
{
    HideAllPopups();
}

// Clears the pointer after asking for the destruction, so a second call does nothing.
void CSmsLogViewDlg::HideAllPopups()
{
    if (m_pDateDeleteDlg)
        m_pDateDeleteDlg->Destroy();
    m_pDateDeleteDlg = nullptr;
}

void CSmsLogViewDlg::OnRowButton(int nIndex, RowHit hit)
{
    // An index without a record is ignored, here and in the other row actions.
    const CSmsLogTbData *sms = m_rows->Record(nIndex);
    if (!sms)
        return;
    switch (hit) {
    case RowHit::Detail:
        m_service.OpenChat(*sms, m_strSelectedUserPhone);
        break;
    case RowHit::Resend:
        m_service.ReuseSms(*sms);
        break;
    case RowHit::ReserveCancel:
        CancelReservedRow(*sms, m_service.ReservedRows());
        break;
    case RowHit::ReserveEdit:
        EditReservedRow(*sms, m_service.ReservedRows());
        break;
    default:
        break;
    }
}

void CSmsLogViewDlg::ShowRowMenu(int nIndex, const wxPoint &screenPt)
{
    const CSmsLogTbData *sms = m_rows->Record(nIndex);
    if (!sms)
        return;
    // A result of 0 means no command was chosen. RunRowCommand gets the index and looks the record
    // up again instead of reusing the pointer taken before the menu opened.
    const int nCommand = PopupRowMenu(*this, BuildSmsRowMenu(*sms, m_host.ThankSubjects()), screenPt);
    if (nCommand != 0)
        RunRowCommand(nIndex, nCommand);
}

void CSmsLogViewDlg::RunRowCommand(int nIndex, int nCommand)
{
    const CSmsLogTbData *sms = m_rows->Record(nIndex);
    if (!sms)
        return;
    // Reusing a message is particular to this list; the other commands go to the shared handler,
    // which needs only the peer's number and name and the record's two address fields.
    if (nCommand == ID_MENU_REUSE_SMS) {
        m_service.ReuseSms(*sms);
        return;
    }
    RunCommonRowCommand(m_host, nCommand,
                        {SmsPeerNumber(*sms), OneLine(m_rows->Row(nIndex).strPeerText), sms->m_nAgType, sms->m_llArNo});
}

SmsMmsFetcher CSmsLogViewDlg::Fetcher()
{
    ISmsLogService &service = m_service;
    // Captures the service itself and not this window, so the fetcher does not depend on the
    // window, but the service must outlive each row source that holds one.
    return [&service](int64_t llSmsLogNo, std::vector<_MMS_DATA> &list) { service.GetMmsData(llSmsLogNo, list); };
}

void CSmsLogViewDlg::InitData(const std::string &strUserPhone, const std::string &strKeyword, int nLogKind,
                              int nPageNo, bool bListFocus)
{
    CDailyLog &log = m_host.Log();
    // The search text is the user's own: only its length goes to the log.
    log.WriteF("CSmsLogViewDlg::InitData() start. strSelectedUserPhone=%s, strSearchKeyword=%s, nLogKind=%d, "
               "nPageNo=%d, bListFocus=%d",
               LogMask(strUserPhone).c_str(), LogLength(strKeyword).c_str(), nLogKind, nPageNo, bListFocus ? 1 : 0);
    ShowList(SmsLogLoad::List, strUserPhone, nLogKind, strKeyword, nPageNo, bListFocus);
    // When ShowList is still waiting for a scan, this is the count of the list standing at the
    // moment, not of the coming result.
    log.WriteF("CSmsLogViewDlg::InitData() 데이터 건수=%s", ListCountText(m_pQListDlg->Model()).c_str());
    m_strSelectedUserPhone = strUserPhone;
    m_strSearchKeyword = strKeyword;
    m_nLogKind = nLogKind;
    // Mode 1 makes ReloadData come back here, mode 2 sends it to SearchData.
    m_nListMode = 1;
    log.WriteF("CSmsLogViewDlg::InitData() end.");
}

void CSmsLogViewDlg::SearchData(const std::string &strUserPhone, const std::string &strKeyword, int nPageNo)
{
    m_strSelectedUserPhone = strUserPhone;
    m_strSearchKeyword = strKeyword;
    // The kind is the one the last InitData stored, so a search stays within the current tab.
    ShowList(SmsLogLoad::Search, strUserPhone, m_nLogKind, strKeyword, nPageNo, true);
    m_nListMode = 2;
}

void CSmsLogViewDlg::ShowList(SmsLogLoad load, const std::string &strUserPhone, int nLogKind,
                              const std::string &strKeyword, int nPageNo, bool bListFocus)
{
    // Made on first use and kept for later loads. Its callbacks are posted with CallAfter, so they
    // run in a later turn of this window's event loop.
    if (!m_scanSearch)
        m_scanSearch = std::make_unique<CListScanSearch>(
            m_host.Db(), [this](std::function<void()> fn) { CallAfter(std::move(fn)); });
    // While a search scans, the list of another text is not left standing.
    const bool bOtherText = strKeyword != m_strShownSearch;
    const TextIndexTable table = nLogKind == kSmsLogKindBlocked ? TextIndexTable::SmsBlockedLog : TextIndexTable::SmsLog;
    // Both lambdas copy the arguments, because they may run after this call has returned and the
    // strings may be this object's own members. The first uses only the database handed to it and
    // touches nothing of the window; counting up to 1 merely asks whether there is a match.
    const bool bWaits = m_scanSearch->Show(
        table, strKeyword,
        [=](CQDBManager &db) { CSmsLogPageSource(db, load, strUserPhone, nLogKind, strKeyword).CountUpTo(1); },
        [=, this] { ShowListNow(load, strUserPhone, nLogKind, strKeyword, nPageNo, bListFocus, false); });
    // bOtherText was taken before Show(), since showing the list changes m_strShownSearch. Going
    // from "lee" to "kim" empties the list while the scan runs; reloading "kim" leaves its rows
    // standing until the new ones are ready.
    if (bWaits && bOtherText)
        ShowListNow(load, strUserPhone, nLogKind, strKeyword, 1, false, true);
}

void CSmsLogViewDlg::ShowListNow(SmsLogLoad load, const std::string &strUserPhone, int nLogKind,
                                 const std::string &strKeyword, int nPageNo, bool bListFocus, bool bEmpty)
{
    // An emptied list counts as showing no search text, so the keyword still being scanned is not
    // recorded as shown until its rows are in.
    m_strShownSearch = bEmpty ? "" : strKeyword;
    auto rows = std::make_unique<CSmsLogRowSource>(
        bEmpty ? nullptr : std::make_unique<CSmsLogPageSource>(m_host.Db(), load, strUserPhone, nLogKind, strKeyword),
        Fetcher());
    // Keeps the old source alive until Init has pointed the list at the new one. Were it freed
    // earlier, the list would hold a dangling pointer in between.
    const std::unique_ptr<CSmsLogRowSource> shown = std::move(m_rows);
    m_rows = std::move(rows);
    m_pQListDlg->Init(m_rows.get(), nPageNo, bListFocus);
}

void CSmsLogViewDlg::ReloadData(bool bListFocus)
{
    // Read before the load, so the user comes back to the same page number. In search mode
    // bListFocus has no effect, because SearchData always asks for the focus.
    const int nPage = m_pQListDlg->CurPageNo();
    if (m_nListMode == 2)
        SearchData(m_strSelectedUserPhone, m_strSearchKeyword, nPage);
    else
        InitData(m_strSelectedUserPhone, m_strSearchKeyword, m_nLogKind, nPage, bListFocus);
}

void CSmsLogViewDlg::RefreshSmsLog()
{
    // Refuse ends with a notice, Ask goes on only after a yes, and Go proceeds without a question.
    switch (m_refreshGate.Press()) {
    case CRefreshGate::Answer::Refuse:
        m_host.MessageBox("문자내역 '새로고침'을 잠시 후에 하십시오.", HistoryBox::Information);
        return;
    case CRefreshGate::Answer::Ask:
        if (!m_host.MessageBox("'새로고침'이 빈번할 경우 프로그램에 부하를 줍니다.\n\n문자내역을 '새로고침' 하시겠습니까?",
                               HistoryBox::Question))
            return;
        break;
    case CRefreshGate::Answer::Go:
        break;
    }
    // Has to come before the reload: ReloadData by itself only reads the database again and asks
    // the service for nothing new.
    m_service.DownloadSmsLogAll();
    ReloadData(true);
}

void CSmsLogViewDlg::SetCheckAll(bool bChecked)
{
    m_pQListDlg->Page().SetCheckAll(bChecked);
}

void CSmsLogViewDlg::OnBnClicked_btnDelete()
{
    const std::vector<int> checked = m_pQListDlg->Page().CheckedIndices();
    if (checked.empty())
        return;
    if (!m_host.MessageBox("선택한 문자내역을 삭제하겠습니까?\n\n※예약문자내역은 삭제해도 예약 발송 시간에 발송이 되며, "
                           "내역 삭제 후 수정, 취소할 수 없습니다.",
                           HistoryBox::Question))
        return;
    // The checked indices are turned into message numbers before anything is deleted, because an
    // index means nothing once the rows change. Rows without a record are left out, so the
    // progress range matches the numbers really handed over.
    std::vector<int64_t> numbers;
    for (const int nIndex : checked) {
        if (const CSmsLogTbData *sms = m_rows->Record(nIndex))
            numbers.push_back(sms->m_llSmsLogNo);
    }
    m_host.ProgressBegin(static_cast<int>(numbers.size()), "선택한 내역 삭제 중 ... 기다려 주십시오.");
    CHistoryDeleter deleter(m_host, m_host.Db(), m_host.Log());
    const HistoryDeleteResult result = deleter.DeleteSms(numbers, [this](int nPos) { m_host.ProgressSetPos(nPos); });
    m_host.ProgressEnd();
    // One deleted message is enough to reload, even if others failed. When none was deleted the
    // list stays as it is, with its checks.
    if (result.nDeleted >= 1)
        ReloadData(true);
}

void CSmsLogViewDlg::OnBnClicked_btnForward()
{
    const std::vector<int> checked = m_pQListDlg->Page().CheckedIndices();
    // Two or more checked rows are refused with a notice, while no checked row is passed over
    // silently.
    if (checked.size() >= 2) {
        m_host.MessageBox("전송할 문자는 1건만 선택해주세요.", HistoryBox::Stop);
        return;
    }
    if (checked.empty())
        return;
    if (const CSmsLogTbData *sms = m_rows->Record(checked.front()))
        m_service.ReuseSms(*sms);
    // Unchecks the row afterwards, so the next forward does not run into the limit of one message.
    m_pQListDlg->Page().SetCheck(checked.front(), false);
}

void CSmsLogViewDlg::OnBnClicked_btnSendSms()
{
    // Each checked row makes its own SendSms call, so two messages of the same peer give two
    // calls.
    for (const int nIndex : m_pQListDlg->Page().CheckedIndices()) {
        const CSmsLogTbData *sms = m_rows->Record(nIndex);
        if (!sms)
            continue;
        // For direction 1 the peer is the called number, otherwise the number to reply to. The
        // reference points into the record, which must stay in place until SendSms returns.
        const std::string &peer = sms->m_nSmsDirect == 1 ? sms->m_strCalleePhone : sms->m_strReplyPhone;
        m_host.SendSms(OneLine(m_rows->Row(nIndex).strPeerText), peer);
    }
    SetCheckAll(false);
}

void CSmsLogViewDlg::OnBnClicked_btnDateDelete()
{
    // At most one of these dialogs is kept: pressing the button again replaces the open one.
    if (m_pDateDeleteDlg)
        m_pDateDeleteDlg->Destroy();
    m_pDateDeleteDlg = new CDateDeleteDlg(this, m_host, [this] { ReloadData(true); });
    m_pDateDeleteDlg->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent &event) {
        // Destroy events also travel up from the dialog's child windows, and a replaced dialog may
        // report its end after the new one is stored. Only the end of the dialog now held may
        // clear the pointer.
        if (event.GetEventObject() == m_pDateDeleteDlg)
            m_pDateDeleteDlg = nullptr;
        event.Skip();
    });
    m_pDateDeleteDlg->SetSmsLogMode();
    m_pDateDeleteDlg->Show();
}

void CSmsLogViewDlg::OnBnClicked_btnExport()
{
    // Every message of the user matching the last search text, whatever
    // tab, line or page is shown; reserved groups unfolded, blocked ones left
    // out. Read row by row as the file is written, never held whole.
    SmsLogListFilter filter;
    filter.strSearch = m_strSearchKeyword;
    CQDBManager &db = m_host.Db();
    int nAny = 0;
    // Tries the database before the user is asked for a file name. Only the return code matters:
    // nAny is not looked at, so a history without a match still goes on to the file choice.
    if (db.SmsLog_CountUpTo(filter, 1, nAny) != 0) {
        m_host.Log().WriteF("CSmsLogViewDlg::OnBnClicked_btnExport() FAIL. reading the messages");
        m_host.MessageBox("문자내역을 내보내지 못했습니다.\n\n저장된 문자내역을 읽지 못했습니다.", HistoryBox::Exclamation);
        return;
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(m_host.Now());
    std::tm tm{};
    localtime_r(&now, &tm);
    // The tm fields count years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    const std::string path = m_chooseFile(SmsLogExportFileName(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday));
    // An empty path means no file was chosen, and the export ends without a message.
    if (path.empty())
        return;
    const SmsMmsFetcher fetch = Fetcher();
    // Lives outside the producer so that, after the writer has returned, a failed read can be told
    // from a failed write.
    bool bRead = true;
    const ExportRowProducer rows = [&](const ExportRowSink &sink) {
        bool bWritten = true;
        bRead = db.SmsLog_ForEach(filter, [&](CSmsLogTbData &sms) {
            // Each message is turned into a row and passed on at once. When the sink refuses a
            // row, returning false ends the reading early, and the producer reports failure as
            // well.
            bWritten = sink(SmsLogExportRow(sms, fetch));
            return bWritten;
        }) == 0;
        return bRead && bWritten;
    };
    ExportTableRows head = SmsLogExportHead();
    head.runClose = [this](const std::function<void()> &close) { m_host.RunAside(close); };
    std::string strError;
    bool bWritten = false;
    {
        // The whole history takes seconds to write: the pointer shows the
        // program at work until the file is written.
        const wxBusyCursor busy;
        // A missing writer counts as a failed write. The busy pointer ends with this block, before
        // a message box appears.
        bWritten = m_writeTable && m_writeTable(std::filesystem::path(path), head, rows, &strError);
    }
    // A failed write is told as such, never announced as done.
    if (!bWritten) {
        // A read failure also makes the writer fail, so its cause replaces whatever text the
        // writer left.
        if (!bRead)
            strError = "저장된 문자내역을 읽지 못했습니다.";
        m_host.Log().WriteF("CSmsLogViewDlg::OnBnClicked_btnExport() FAIL. %s", strError.c_str());
        m_host.MessageBox("문자내역을 내보내지 못했습니다.\n\n" + strError, HistoryBox::Exclamation);
        return;
    }
    const std::string name = std::filesystem::path(path).filename().string();
    // The file is opened only when the user answers yes; the export is complete either way.
    if (m_host.MessageBox("문자내역을 내보내기 완료하였습니다.\n\n" + path + "\n\n" + name + " 파일을 열어 보시겠습니까?",
                          HistoryBox::Question))
        m_openFile(path);
}

void CSmsLogViewDlg::Reposition()
{
    const wxSize size = GetClientSize();
    const int cx = size.x;
    if (cx < 1 || size.y < 1)
        return;
    const auto place = [this](int id, int x, int y, int w, int h) { m_buttons.at(id)->SetSize(x, y, w, h); };
    // The check and delete buttons keep fixed places on the left, while the other three follow the
    // right edge. With cx 400 they cover 200 to 265, 267 to 332 and 334 to 394.
    place(ID_BTN_CHECK_ALL, 6, 29, 60, 20);
    place(ID_BTN_UNCHECK, 68, 29, 60, 20);
    place(ID_BTN_DELETE, 130, 29, 39, 20);
    place(ID_BTN_DATE_DELETE, 171, 29, 60, 20);
    place(ID_BTN_FORWARD, cx - 200, 5, 65, 20);
    place(ID_BTN_SEND_SMS, cx - 133, 5, 65, 20);
    place(ID_BTN_EXPORT, cx - 66, 5, 60, 20);
    // Leaves 4 pixels on the left and 1 on the right uncovered, where OnPaint draws the white
    // strip and the edge line. The same 54 appears in OnPaint and has to change with it.
    m_pQListDlg->SetSize(4, 54, std::max(cx - 5, 1), std::max(size.y - 54, 1));
}

void CSmsLogViewDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(235, 238, 239)));
    // Covers the whole client area first, because the paint background style erases nothing
    // beforehand; the strip and the line are drawn over it.
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 54, 4, size.y - 54);
    dc.SetPen(wxPen(wxColour(103, 98, 241)));
    dc.DrawLine(size.x - 1, 0, size.x - 1, size.y);
}

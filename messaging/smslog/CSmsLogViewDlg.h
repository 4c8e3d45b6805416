// The list window of the message-history page: it shows the messages of the
// local database that the page's filter selects through the paged list,
// which reads the count and the page shown (never the whole history), and
// carries the list's buttons (select all, clear, delete,
// delete by period, forward one message, message to the checked parties,
// export) and the rows' right-click menu.
#pragma once

#include "call_log_export.h"
#include "list_row_layout.h"
#include "list_scan_search.h"
#include "refresh_gate.h"
#include "sms_log_list_rows.h"
#include "sms_log_query.h"

#include <wx/panel.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

class CDateDeleteDlg;
class CQListDlg;
class IHistoryHost;
class ISmsLogService;
class CHoverButton;

class CSmsLogViewDlg : public wxPanel {
public:
    enum { ID_BTN_DELETE = 1111, ID_BTN_CHECK_ALL = 1112, ID_BTN_UNCHECK = 1113, ID_BTN_EXPORT = 1154,
           ID_BTN_DATE_DELETE = 1299, ID_BTN_FORWARD = 1346, ID_BTN_SEND_SMS = 1011 };

    // Where the export goes: "" when the user cancelled the save dialog.
    using ChooseFileFn = std::function<std::string(const std::string &strDefaultName)>;
    // Writes the export's sheet (head: name, headers, widths), its rows as
    // the producer hands them over.
    using WriteTableFn = std::function<bool(const std::filesystem::path &file, const ExportTableRows &head,
                                            const ExportRowProducer &rows, std::string *pstrError)>;
    using OpenFileFn = std::function<void(const std::string &path)>;

    // refreshGate paces the refresh button (tests hand in their own clock).
    CSmsLogViewDlg(wxWindow *parent, IHistoryHost &host, ISmsLogService &service, CRefreshGate refreshGate = {});
    ~CSmsLogViewDlg() override;

    void InitData(const std::string &strUserPhone, const std::string &strKeyword, int nLogKind, int nPageNo,
                  bool bListFocus);
    void SearchData(const std::string &strUserPhone, const std::string &strKeyword, int nPageNo);
    // The last load again, at the page shown now.
    void ReloadData(bool bListFocus);
    std::string GetSelectedUserPhone() const { return m_strSelectedUserPhone; }
    void RefreshSmsLog();

    void SetCheckAll(bool bChecked);
    // The send-message button, which blinks while a checked row waits.
    CHoverButton &SendSmsButton() { return *m_buttons.at(ID_BTN_SEND_SMS); }
    void OnBnClicked_btnDelete();
    void OnBnClicked_btnForward();
    void OnBnClicked_btnSendSms();
    void OnBnClicked_btnDateDelete();
    void OnBnClicked_btnExport();
    void HideAllPopups();
    // A row's button (conversation, picture mark, reserved message's edit
    // and cancel, failed message's reuse) as a click on it.
    void OnRowButton(int nIndex, RowHit hit);
    // The right-click menu of a row; ShowRowMenu shows it, RunRowCommand runs
    // one of its commands.
    void ShowRowMenu(int nIndex, const wxPoint &screenPt);
    void RunRowCommand(int nIndex, int nCommand);

    int LogKind() const { return m_nLogKind; }
    int ListMode() const { return m_nListMode; }
    const std::string &SearchKeyword() const { return m_strSearchKeyword; }
    CQListDlg &List() { return *m_pQListDlg; }
    // The rows and records of the page shown.
    CSmsLogRowSource &Rows() { return *m_rows; }
    CDateDeleteDlg *DateDeleteWindow() { return m_pDateDeleteDlg; }

    void SetChooseFile(ChooseFileFn fn) { m_chooseFile = std::move(fn); }
    void SetWriteTable(WriteTableFn fn) { m_writeTable = std::move(fn); }
    void SetOpenFile(OpenFileFn fn) { m_openFile = std::move(fn); }
    // Whether a list waits for its search's scan.
    bool ListWaits() const { return m_scanSearch && m_scanSearch->Waiting(); }
    // The page left (a scan under way stops) or shown again (it is made
    // again).
    void PageShown(bool bShown)
    {
        if (m_scanSearch)
            bShown ? m_scanSearch->Resume() : m_scanSearch->Pause();
    }

private:
    void ShowList(SmsLogLoad load, const std::string &strUserPhone, int nLogKind, const std::string &strKeyword,
                  int nPageNo, bool bListFocus);
    // Shows the list now; with bEmpty an empty one, while its search scans.
    void ShowListNow(SmsLogLoad load, const std::string &strUserPhone, int nLogKind, const std::string &strKeyword,
                     int nPageNo, bool bListFocus, bool bEmpty);
    SmsMmsFetcher Fetcher();
    void Reposition();
    void OnPaint(wxPaintEvent &event);

    IHistoryHost &m_host;
    ISmsLogService &m_service;
    std::unique_ptr<CSmsLogRowSource> m_rows;
    CQListDlg *m_pQListDlg = nullptr;
    std::map<int, CHoverButton *> m_buttons;
    std::string m_strSelectedUserPhone;
    std::string m_strSearchKeyword;
    int m_nLogKind = 0;
    int m_nListMode = 1; // 1 list, 2 search
    CRefreshGate m_refreshGate;
    CDateDeleteDlg *m_pDateDeleteDlg = nullptr;
    ChooseFileFn m_chooseFile;
    WriteTableFn m_writeTable;
    OpenFileFn m_openFile;
    // The search text of the list shown.
    std::string m_strShownSearch;
    // Last: it goes first, and no scan it began outlives the window.
    std::unique_ptr<CListScanSearch> m_scanSearch;
};

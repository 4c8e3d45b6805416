// The list window of the call-history page: it shows the calls of the local
// database that the page's filters select through the paged list, which
// reads the count and the page shown (never the whole history), and carries the list's buttons (select all, clear, delete, delete by
// period, message to the checked calls, recording search, export) and, while
// the account does not synchronise its recordings by itself, the manual
// synchronisation's notice and button.
#pragma once

#include "call_log_export.h"
#include "call_log_page_source.h"
#include "call_log_rows.h"
#include "list_scan_search.h"
#include "refresh_gate.h"

#include <wx/panel.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

class CDateDeleteDlg;
class CQListDlg;
class CRecordSyncSelfDlg;
class IHistoryHost;
class CHoverButton;

class CCallLogViewDlg : public wxPanel {
public:
    enum { ID_BTN_CHECK_ALL = 1112, ID_BTN_UNCHECK = 1113, ID_BTN_DELETE = 1111, ID_BTN_DATE_DELETE = 1299,
           ID_BTN_EXPORT = 1153, ID_BTN_SEND_SMS = 1011, ID_BTN_RECORD_SEARCH = 1267, ID_BTN_RECORD_SYNC = 1347 };

    // Where the export goes: "" when the user cancelled the save dialog.
    using ChooseFileFn = std::function<std::string(const std::string &strDefaultName)>;
    // Writes the export's sheet (head: name, headers, widths), its rows as
    // the producer hands them over.
    using WriteTableFn = std::function<bool(const std::filesystem::path &file, const ExportTableRows &head,
                                            const ExportRowProducer &rows, std::string *pstrError)>;
    using OpenFileFn = std::function<void(const std::string &path)>;

    // refreshGate paces the refresh button.
    CCallLogViewDlg(wxWindow *parent, IHistoryHost &host, CRefreshGate refreshGate = {});
    ~CCallLogViewDlg() override;

    void InitData(const std::string &strUserPhone, const std::string &strKeyword, int nLogKind, int nPageNo,
                  int nCallClass, bool bListFocus);
    void SearchData(const std::string &strUserPhone, const std::string &strKeyword, int nPageNo, int nCallClass,
                    bool bListFocus);
    // The last query again, at the page shown now.
    void ReloadData(bool bListFocus);
    void SetLogKind(int nLogKind) { m_nLogKind = nLogKind; }
    int LogKind() const { return m_nLogKind; }
    void SetRecordAutoSync(bool bAutoSync);
    void RefreshCallLog();
    // A recording-button state reported by the service (negative: forget it).
    void SetRecordState(int64_t llCallLogNo, int nState);
    // A call stored under a provisional number now has the service's number.
    void ChangeRecordCallLogNo(int64_t llNewCallLogNo, int64_t llOldCallLogNo);

    void OnBnClicked_btnDelete();
    void OnBnClicked_btnExport();
    void OnBnClicked_btnDateDelete();
    void OnBnClicked_btnRecordSync();
    void SetCheckAll(bool bChecked);
    // The right-click menu of a row; ShowRowMenu shows it, RunRowCommand runs
    // one of its commands.
    void ShowRowMenu(int nIndex, const wxPoint &screenPt);
    void RunRowCommand(int nIndex, int nCommand);
    // The play button of a row.
    void PlayRow(int nIndex);
    // The start or stop button of a live call's row (CCallLogViewDlg_Record.cpp).
    void RecordRow(int nIndex);
    // The send-message button draws the eye to itself while rows are checked.
    void BlinkSendButton();
    bool IsSendButtonBlinking() const;
    CHoverButton &SendSmsButton() { return *m_buttons.at(ID_BTN_SEND_SMS); }

    CQListDlg &List() { return *m_pQListDlg; }
    // The rows and records of the page shown.
    CCallLogRowSource &Rows() { return *m_rows; }
    CDateDeleteDlg *DateDeleteWindow() { return m_pDateDeleteDlg; }
    CRecordSyncSelfDlg *RecordSyncWindow() { return m_pRecordSyncSelfDlg; }
    void HideAllPopups();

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
    void ShowList(const CQDBManager::CallLogListFilter &filter, int nPageNo, bool bListFocus);
    // Shows the list now; with bEmpty an empty one, while its search scans.
    void ShowListNow(const CQDBManager::CallLogListFilter &filter, int nPageNo, bool bListFocus, bool bEmpty);
    // The filter of the last query, as the export and a reload read it.
    CQDBManager::CallLogListFilter CurrentFilter() const;
    CallLogRowContext MakeRowContext();
    void Reposition();
    void OnPaint(wxPaintEvent &event);
    void OnSize(wxSizeEvent &event);

    IHistoryHost &m_host;
    std::unique_ptr<CCallLogRowSource> m_rows;
    CQListDlg *m_pQListDlg = nullptr;
    CHoverButton *m_pBtnRecordSync = nullptr;
    // The list's buttons by their designed number (their window ids are the
    // toolkit's own: the page lives among windows that find theirs by id).
    std::map<int, CHoverButton *> m_buttons;
    std::string m_strSelectedUserPhone;
    std::string m_strSearchKeyword;
    int m_nLogKind = 0;
    int m_nCallClass = 0;
    int m_nListMode = 1; // 1 list, 2 search
    bool m_bRecordAutoSync = true;
    CRefreshGate m_refreshGate;
    // Forgotten when the window goes (its destroy event).
    CDateDeleteDlg *m_pDateDeleteDlg = nullptr;
    CRecordSyncSelfDlg *m_pRecordSyncSelfDlg = nullptr;
    ChooseFileFn m_chooseFile;
    WriteTableFn m_writeTable;
    // The search text of the list shown.
    std::string m_strShownSearch;
    OpenFileFn m_openFile;
    // Last: it goes first, and no scan it began outlives the window.
    std::unique_ptr<CListScanSearch> m_scanSearch;
};

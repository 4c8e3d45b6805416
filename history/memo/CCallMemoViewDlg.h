// The lower half of the call-memo page: it shows the call memos of the local
// database that the page's filters select through the paged list, which
// reads the count and the page shown, and carries the list's buttons (select all, clear, delete, export,
// import).
#pragma once

#include "list_scan_search.h"
#include "memo_list_rows.h"
#include "memo_page_sources.h"
#include "refresh_gate.h"

#include <wx/panel.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

class CQListDlg;
class IMemoPageHost;
class CHoverButton;

class CCallMemoViewDlg : public wxPanel {
public:
    enum { ID_BTN_DELETE = 1111, ID_BTN_SELECT_ALL = 1112, ID_BTN_SELECT_NONE = 1113, ID_BTN_EXPORT = 1134,
           ID_BTN_IMPORT = 1135 };

    // Where the export goes: "" when the user cancelled the save dialog.
    using ChooseFileFn = std::function<std::string(const std::string &strDefaultName)>;
    using OpenFileFn = std::function<void(const std::string &path)>;

    CCallMemoViewDlg(wxWindow *parent, IMemoPageHost &host, CRefreshGate refreshGate);
    ~CCallMemoViewDlg() override;

    void InitData(int nLogKind, int nPageNo, int nCallClass, int nProgress);
    void SearchData(const std::string &strText, int nPageNo, int nCallClass, int nProgress);
    // The last listing or search again, at the page shown now.
    void ReloadData();
    void RefreshCallMemo();

    void OnBnClicked_btnDelete();
    void OnBnClicked_btnExport();
    void SetCheckAll(bool bChecked);
    // The commands of a row: its editor, or its deletion after a question.
    void EditRow(int nIndex);
    void DeleteRow(int nIndex);

    CQListDlg &List() { return *m_pQListDlg; }
    // The rows and records of the page shown.
    CCallMemoRowSource &Rows() { return *m_rows; }
    int ListMode() const { return m_nListMode; }
    CHoverButton *Button(int nId) const;

    void SetChooseFile(ChooseFileFn fn) { m_chooseFile = std::move(fn); }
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
    void ShowList(const CallMemoListFilter &filter, int nPageNo);
    // Shows the list now; with bEmpty an empty one, while its search scans.
    void ShowListNow(const CallMemoListFilter &filter, int nPageNo, bool bEmpty);
    void ShowRowMenu(int nIndex, const wxPoint &screenPt);
    void Reposition();
    void OnPaint(wxPaintEvent &event);
    void OnSize(wxSizeEvent &event);

    IMemoPageHost &m_host;
    std::unique_ptr<CCallMemoRowSource> m_rows;
    CQListDlg *m_pQListDlg = nullptr;
    std::map<int, CHoverButton *> m_buttons;
    std::string m_strSearchKeyword;
    int m_nLogKind = 0;
    int m_nListMode = 1; // 1 list, 2 search
    int m_nCallClass = 0;
    int m_nProgress = 0;
    CRefreshGate m_refreshGate;
    ChooseFileFn m_chooseFile;
    OpenFileFn m_openFile;
    // The search text of the list shown.
    std::string m_strShownSearch;
    // Last: it goes first, and no scan it began outlives the window.
    std::unique_ptr<CListScanSearch> m_scanSearch;
};

// The list window of the to-do page: every to-do memo of the user, newest
// first, through the paged list, with the buttons to open a new note, select
// and delete memos, export them and import them.
#pragma once

#include "memo_list_rows.h"
#include "memo_page_sources.h"

#include <wx/panel.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

class CQListDlg;
class IMemoPageHost;
class CHoverButton;

class CTodoMemoViewDlg : public wxPanel {
public:
    enum { ID_BTN_NEW = 1114, ID_BTN_SELECT_ALL = 1112, ID_BTN_SELECT_NONE = 1113, ID_BTN_DELETE = 1111,
           ID_BTN_EXPORT = 1134, ID_BTN_IMPORT = 1135 };

    // Where the export goes: "" when the user cancelled the save dialog.
    using ChooseFileFn = std::function<std::string(const std::string &strDefaultName)>;
    using OpenFileFn = std::function<void(const std::string &path)>;

    CTodoMemoViewDlg(wxWindow *parent, IMemoPageHost &host);
    ~CTodoMemoViewDlg() override;

    void InitData(int nPageNo, bool bListFocus);
    // The memos read again, at the page shown now.
    void ReloadData();

    void OnBnClicked_btnNew();
    void OnBnClicked_btnDelete();
    void OnBnClicked_btnExport();
    void SetCheckAll(bool bChecked);

    CQListDlg &List() { return *m_pQListDlg; }

    CTodoMemoRowSource &Rows() { return *m_rows; }
    CHoverButton *Button(int nId) const;

    void SetChooseFile(ChooseFileFn fn) { m_chooseFile = std::move(fn); }
    void SetOpenFile(OpenFileFn fn) { m_openFile = std::move(fn); }

private:
    void Reposition();
    void OnPaint(wxPaintEvent &event);
    void OnSize(wxSizeEvent &event);

    IMemoPageHost &m_host;
    std::unique_ptr<CTodoMemoRowSource> m_rows;
    CQListDlg *m_pQListDlg = nullptr;
    std::map<int, CHoverButton *> m_buttons;
    ChooseFileFn m_chooseFile;
    OpenFileFn m_openFile;
};

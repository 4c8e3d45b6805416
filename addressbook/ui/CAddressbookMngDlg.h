// The address-book page of the main window's tab area: the search box and
// the page's buttons above the view window. Other windows reload the tree or
// look an item up through it.
#pragma once

#include "CMainAreaPage.h"

#include <wx/timer.h>

#include <cstdint>
#include <string>

class CAddressbookTree;
class CAddressbookExportDlg;
class CAddressbookViewDlg;
class IAddressbookPageHost;
class CHoverButton;
class wxTextCtrl;
struct AbTreeNode;

class CAddressbookMngDlg : public CMainAreaPage {
public:
    enum : int {
        IDC_EDIT_SEARCH = 1009, IDC_BTN_SEARCH = 1004, ID_ADDRESSBOOK_HOME = 1010, IDC_BTN_GROUP_ADD = 1005,
        IDC_BTN_ADDRESS_ADD = 1006, IDC_BTN_SMS = 1011, IDC_BTN_EXPORT = 1007, IDC_BTN_IMPORT = 1008,
        ID_MENU_EXPORT_EXCEL = 32888, ID_MENU_EXPORT_CLOUD = 32889, ID_MENU_IMPORT_EXCEL = 32890,
        ID_MENU_IMPORT_CLOUD = 32891,
    };
    static constexpr int TIMER_ADDRESSBOOK_RELOAD = 21;

    CAddressbookMngDlg(wxWindow *parent, IAddressbookPageHost &page);
    ~CAddressbookMngDlg() override;

    void InitData() override { Addressbook_Reload(true); }
    void HideAllPopups() override;

    void Addressbook_Reload(bool bClearSearch);
    void SetFocus_SearchEdit();
    AbTreeNode *AddressTree_FindItem(int nAgType, int nItemKind, int64_t llItemNo);
    // Command 1010 queued to the page.
    void PostHomeCommand();
    // Timer 21: armed with ms > 0, fires the home command at once with 0,
    // killed with -1.
    void ReloadTimer(int ms);

    void OnSearch();
    void OnHome();
    void OnBnClicked_btnAddressbook_Export();
    void OnBnClicked_btnAddressbook_Import();
    void OnMenu_Addressbook_Import_Excel();
    // The export window, made on first use and only hidden afterwards.
    void ShowExportWindow();
    CAddressbookExportDlg *ExportDlg() { return m_pExportDlg; }

    CAddressbookViewDlg &View() { return *m_pAddressbookViewDlg; }
    CAddressbookTree &Tree();
    wxTextCtrl *SearchEdit() { return m_pSearch; }
    IAddressbookPageHost &Host() { return m_page; }

private:
    void Layout(const wxSize &size);
    void OnPaint(wxPaintEvent &event);

    IAddressbookPageHost &m_page;
    CAddressbookViewDlg *m_pAddressbookViewDlg = nullptr;
    CAddressbookExportDlg *m_pExportDlg = nullptr;
    wxTextCtrl *m_pSearch = nullptr;
    CHoverButton *m_buttons[7] = {};
    wxTimer m_reloadTimer;
};

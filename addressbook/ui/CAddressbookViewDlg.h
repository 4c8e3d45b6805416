// The panel under the page's buttons that holds the address-book tree: it
// loads the books into it (normal or search), and carries out the commands
// of the tree's menu (editing through the tree, calls, messages and the
// book refreshes through the main window).
#pragma once

#include "address_records.h"

#include <wx/panel.h>

#include <string>

class CAddressbookTree;
class IAddressbookPageHost;

class CAddressbookViewDlg : public wxPanel {
public:
    CAddressbookViewDlg(wxWindow *parent, IAddressbookPageHost &page);

    void InitData();
    void SearchData(const std::string &strSearch);
    CAddressbookTree &Tree() { return *m_pTree; }
    void OnTreeCommand(int nCommand);

private:
    void BackupNow();

    IAddressbookPageHost &m_page;
    CAddressbookTree *m_pTree = nullptr;
};

// A panel the main window hosts: one of the area's list pages or one of the
// device strip's panels. The main window loads it after a login, hands it
// the focus and closes what it opened when the login ends; what the page
// shows is its own.
#pragma once

#include <wx/panel.h>

#include <string>
#include <utility>

class CMainAreaPage : public wxPanel {
public:
    CMainAreaPage(wxWindow *parent, std::string strName) : wxPanel(parent, wxID_ANY), m_strName(std::move(strName))
    {
        Hide();
    }

    const std::string &Name() const { return m_strName; }

    // The page loads its first list page after a login.
    virtual void InitData() = 0;
    // Windows the page opened that must not outlive the login.
    virtual void HideAllPopups() {}
    // Too many rows kept: the page goes to its last page, checks every row
    // of it and deletes them after its own question, each step after the
    // one before has been handled. Pages whose rows are not deleted this way
    // do nothing.
    virtual void DeleteOldItems() {}
    // The keyboard goes to the first row of the page's list, when the list
    // shows one; pages without a list of rows keep it where it is.
    virtual void FocusListFirstRow() {}

private:
    std::string m_strName;
};

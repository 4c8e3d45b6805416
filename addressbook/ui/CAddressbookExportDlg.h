// The small window in which the user exports the personal or the shared
// address book to a workbook. The page creates it once and only hides it
// between exports; the writing itself is ExportAddressbook's.
#pragma once

#include "CMouseCapture.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/gdicmn.h>

#include <functional>
#include <string>

class IAddressbookPageHost;
class CHoverButton;
class wxRadioButton;

class CAddressbookExportDlg : public wxDialog {
public:
    static constexpr int IDC_BTN_EXPORT = 1056;
    static constexpr int IDC_RADIO_PERSONAL = 1060;
    static constexpr int IDC_RADIO_SHARED = 1061;
    static constexpr int IDC_BTN_CANCEL = 1066;

    CAddressbookExportDlg(wxWindow *parent, IAddressbookPageHost &page);

    // Shows the window where it was, on top.
    void ShowExport();
    void OnBnClicked_btnExport();
    // 1 personal, 2 shared, by the radio buttons.
    int ChosenBook() const;
    void ChooseBook(int nAgType);
    CHoverButton &ExportButton() { return *m_pExport; }
    CHoverButton &CancelButton() { return *m_pCancel; }

    // Where the windows of an export meet the user; tests replace them.
    // chooseFile gets the suggested name and gives the chosen path ("" cancels).
    std::function<std::string(const std::string &)> m_chooseFile;
    std::function<bool(const std::string &)> m_askYesNo;
    std::function<void(const std::string &)> m_notice;
    std::function<void(const std::string &)> m_openFile;

private:
    void OnPaint(wxPaintEvent &event);
    void OnLeftDown(wxMouseEvent &event);
    void OnMotion(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);

    IAddressbookPageHost &m_page;
    wxRadioButton *m_pPersonal = nullptr;
    wxRadioButton *m_pShared = nullptr;
    CHoverButton *m_pExport = nullptr;
    CHoverButton *m_pCancel = nullptr;
    // The body with its title, over the violet.
    wxBitmap m_background;
    wxPoint m_dragStart, m_dragOrigin;
    // Held while the body moves the window.
    CMouseCapture m_capture{this};
};

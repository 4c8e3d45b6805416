// One small window of the operator control: a title, a heading, a text and a
// close button. Modeless and above the program's windows, as the control's
// own windows are; it deletes itself when closed.
#pragma once

#include <wx/dialog.h>

#include <string>

class CTellaneNoticeDlg : public wxDialog {
public:
    static constexpr int IDC_HEADING = 100;
    static constexpr int IDC_BODY = 101;

    CTellaneNoticeDlg(const std::string &title, const std::string &heading, const std::string &body);
};

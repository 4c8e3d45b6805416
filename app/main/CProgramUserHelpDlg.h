// The help window (dialog 306): the operator's user guide in a frame of
// its own, created once and reused; closing only hides it.
#pragma once

#include <wx/frame.h>

#include <string>

class CWebWindow;

class CProgramUserHelpDlg final : public wxFrame {
public:
    CProgramUserHelpDlg(wxWindow *parent, const std::string &authority);

    // Shows the guide at the address (of the server host only).
    void Navigate(const std::string &url);
    CWebWindow &Web() const { return *m_web; }

private:
    CWebWindow *m_web = nullptr;
};

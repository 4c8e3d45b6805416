// The notice that the data file could not be written: what happened, to
// which file, and what to do. It stays until the user closes it, above the
// main window (also where no window manager keeps it there), and takes no
// keyboard from the window the user types in; the program goes on behind it.
// One notice at a time: a new fault while it is open changes its text.
#pragma once

#include <wx/dialog.h>

#include <string>

class wxStaticText;

class CWriteFaultNoticeDlg : public wxDialog {
public:
    explicit CWriteFaultNoticeDlg(wxWindow *owner);

    // Shows the text (UTF-8), centred over the owner when it is shown (on
    // the screen otherwise) the first time, in place after that.
    void Tell(const std::string &text);
    const std::string &Text() const { return m_text; }

private:
    wxStaticText *m_pText = nullptr;
    std::string m_text;
};

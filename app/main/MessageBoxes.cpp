#include "MessageBoxes.h"

#include <wx/msgdlg.h>

#include <cstdio>
#include <cstdlib>

int ShowMessageBox(wxWindow *parent, const std::string &text, const std::string &caption, long style)
{
    if (std::getenv("HALVICK_ECHO_MESSAGE_BOXES") != nullptr) {
        std::fprintf(stderr, "Halvick message box: %s | %s\n", caption.c_str(), text.c_str());
        std::fflush(stderr);
    }
    // Parents that are hidden would place the box off any visible window.
    if (parent != nullptr && !parent->IsShownOnScreen())
        parent = nullptr;
    wxMessageDialog dialog(parent, wxString::FromUTF8(text), wxString::FromUTF8(caption),
                           style | wxSTAY_ON_TOP | wxCENTRE);
    return dialog.ShowModal();
}

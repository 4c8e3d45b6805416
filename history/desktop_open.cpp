/*
 * Launches the desktop's opener for a file without waiting for it to finish.
 */
#include "desktop_open.h"

#include <wx/utils.h>

bool OpenWithDesktop(const std::string &path)
{
    const wxString program("xdg-open");
    const wxString file = wxString::FromUTF8(path);
    const wchar_t *argv[] = {program.wc_str(), file.wc_str(), nullptr};
    return wxExecute(argv, wxEXEC_ASYNC) > 0;
}

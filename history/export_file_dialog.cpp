/*
 * Asks for a save path in a modal dialog and returns it as UTF-8 ending in ".xlsx".
 */
#include "export_file_dialog.h"

#include "FileDialogs.h"

#include <wx/filedlg.h>

std::string ChooseExportFile(wxWindow *parent, const std::string &strDefaultName)
{
    const long style = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    wxFileDialog dlg(parent, FileDialogTitle({}, style), FileDialogFolder(), wxString::FromUTF8(strDefaultName),
                     wxString::FromUTF8("xlsx 파일(*.xlsx)|*.xlsx"), style);
    if (dlg.ShowModal() != wxID_OK)
        return {};
    std::string path = dlg.GetPath().utf8_string();
    // The length is tested first because size() - 5 would wrap around on a shorter path.
    if (path.size() < 5 || path.compare(path.size() - 5, 5, ".xlsx") != 0)
        path += ".xlsx";
    return path;
}

#include "export_file_dialog.h"

#include <wx/filedlg.h>

std::string ChooseExportFile(wxWindow *parent, const std::string &strDefaultName)
{
    wxFileDialog dlg(parent, wxFileSelectorPromptStr, wxEmptyString, wxString::FromUTF8(strDefaultName),
                     wxString::FromUTF8("xlsx 파일(*.xlsx)|*.xlsx"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dlg.ShowModal() != wxID_OK)
        return {};
    std::string path = dlg.GetPath().utf8_string();
    if (path.size() < 5 || path.compare(path.size() - 5, 5, ".xlsx") != 0)
        path += ".xlsx";
    return path;
}

#include "FileDialogs.h"

#include "documents_folder.h"

#include <wx/filedlg.h>

#include <filesystem>
#include <system_error>

wxString FileDialogTitle(const std::string &title, long style)
{
    if (!title.empty())
        return wxString::FromUTF8(title);
    return wxString::FromUTF8((style & wxFD_SAVE) ? "다른 이름으로 저장" : "열기");
}

wxString FileDialogFolder(const std::string &preferred)
{
    std::error_code ec;
    if (!preferred.empty() && std::filesystem::is_directory(preferred, ec))
        return wxString::FromUTF8(preferred);
    return wxString::FromUTF8(UserDocumentsFolder());
}

/*
 * Gives file windows a title and a start folder, and runs the save window for an MP3, which takes
 * both from those two helpers and hands back a UTF-8 path.
 */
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
    // With an error_code, is_directory does not throw: a folder that cannot be examined counts as
    // missing, and the documents folder is used.
    std::error_code ec;
    if (!preferred.empty() && std::filesystem::is_directory(preferred, ec))
        return wxString::FromUTF8(preferred);
    return wxString::FromUTF8(UserDocumentsFolder());
}

std::string ChooseRecordFile(wxWindow *parent, const std::string &name)
{
    const long style = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    wxFileDialog dlg(parent, FileDialogTitle({}, style), FileDialogFolder(), wxString::FromUTF8(name),
                     wxString::FromUTF8("MP3 파일(*.mp3)|*.mp3"), style);
    if (dlg.ShowModal() != wxID_OK)
        return {};
    std::string path = dlg.GetPath().utf8_string();
    if (!path.ends_with(".mp3"))
        path += ".mp3";
    return path;
}

#include "local_picture_save.h"

#include "FileDialogs.h"
#include "PrivateFiles.h"
#include "web_pictures.h"

#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <filesystem>

namespace fs = std::filesystem;

std::string ChoosePictureFile(wxWindow *parent, const std::string &defaultName)
{
    const long style = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    wxFileDialog dlg(parent, FileDialogTitle({}, style), FileDialogFolder(), wxString::FromUTF8(defaultName),
                     wxString::FromUTF8("이미지 파일(*.jpg;*.jpeg;*.png;*.gif;*.bmp)|*.jpg;*.jpeg;*.png;*.gif;*.bmp"),
                     style);
    return dlg.ShowModal() == wxID_OK ? dlg.GetPath().utf8_string() : std::string();
}

LocalPictureSave SaveLocalPictureAs(const std::string &pagePath, const PictureFileChooser &choose)
{
    if (!IsLocalPictureGranted(pagePath))
        return LocalPictureSave::Refused;
    // The toolkit would put its own box up for an unreadable file.
    wxLogNull quiet;
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(pagePath)) || !image.IsOk())
        return LocalPictureSave::Failed;
    const std::string target = choose ? choose(fs::path(pagePath).filename().string()) : std::string();
    if (target.empty())
        return LocalPictureSave::Cancelled;
    // JPEG has no transparency: what was see-through becomes white, as on
    // the page's canvas drawn over white.
    if (image.HasAlpha() || image.HasMask()) {
        wxImage flat(image.GetWidth(), image.GetHeight());
        flat.SetRGB(wxRect(0, 0, image.GetWidth(), image.GetHeight()), 255, 255, 255);
        flat.Paste(image, 0, 0, wxIMAGE_ALPHA_BLEND_COMPOSE);
        image = flat;
    }
    // Encoded first, then written whole under the chosen name: a failure, or
    // a program ended meanwhile, leaves the folder as it was.
    wxMemoryOutputStream encoded;
    if (!image.SaveFile(encoded, wxBITMAP_TYPE_JPEG))
        return LocalPictureSave::Failed;
    std::string bytes(encoded.GetLength(), '\0');
    if (!bytes.empty())
        encoded.CopyTo(bytes.data(), bytes.size());
    return fileutil::ReplaceFileInFolder(target, bytes) ? LocalPictureSave::Saved : LocalPictureSave::Failed;
}

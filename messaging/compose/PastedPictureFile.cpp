#include "PastedPictureFile.h"

#include "PrivateFiles.h"

#include <wx/log.h>
#include <wx/mstream.h>

bool SavePictureAsJpeg(const wxImage &image, const std::string &path)
{
    if (!image.IsOk())
        return false;
    wxLogNull quiet;
    // Encoded first, then written whole: the file never shows half a picture,
    // even to a program ended meanwhile.
    wxMemoryOutputStream encoded;
    if (!image.SaveFile(encoded, wxBITMAP_TYPE_JPEG))
        return false;
    std::string bytes(encoded.GetLength(), '\0');
    if (!bytes.empty())
        encoded.CopyTo(bytes.data(), bytes.size());
    return fileutil::ReplaceFileInFolder(path, bytes);
}

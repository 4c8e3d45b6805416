#include "PastedPictureFile.h"

#include <wx/log.h>

bool SavePictureAsJpeg(const wxImage &image, const std::string &path)
{
    if (!image.IsOk())
        return false;
    wxLogNull quiet;
    return image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_JPEG);
}

// A picture pasted from the clipboard, kept as a JPEG file that then serves
// as the source of its attachment.
#pragma once

#include <wx/image.h>

#include <string>

// Saves the picture as JPEG at the encoder's default quality.
bool SavePictureAsJpeg(const wxImage &image, const std::string &path);

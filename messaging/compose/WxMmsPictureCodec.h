// The picture preparation's codec over wxImage. The image handlers must be
// installed (wxInitAllImageHandlers) before use.
#pragma once

#include "mms_picture.h"

#include <wx/image.h>

class WxMmsPictureCodec : public IMmsPictureCodec {
public:
    bool Load(const std::string& path, const PictureLayout& layout) override;
    PictureSize Size() const override;
    void Scale(PictureSize size) override;
    std::optional<std::string> EncodeJpeg(int quality) override;

private:
    wxImage m_image;
};

// Saves a picture (a pasted bitmap) as JPEG at the encoder's default quality.
bool SavePictureAsJpeg(const wxImage& image, const std::string& path);

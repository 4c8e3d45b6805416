#include "WxMmsPictureCodec.h"

#include <wx/log.h>
#include <wx/mstream.h>

bool WxMmsPictureCodec::Load(const std::string& path)
{
    // A broken file is a refusal shown in the panel's own box, not a log window.
    wxLogNull quiet;
    m_image = wxImage();
    return m_image.LoadFile(wxString::FromUTF8(path)) && m_image.IsOk();
}

PictureSize WxMmsPictureCodec::Size() const
{
    if (!m_image.IsOk()) return {};
    return {m_image.GetWidth(), m_image.GetHeight()};
}

void WxMmsPictureCodec::Scale(PictureSize size)
{
    if (m_image.IsOk()) m_image.Rescale(size.width, size.height, wxIMAGE_QUALITY_HIGH);
}

std::optional<std::string> WxMmsPictureCodec::EncodeJpeg(int quality)
{
    if (!m_image.IsOk()) return std::nullopt;
    wxLogNull quiet;
    wxImage image = m_image;
    // JPEG holds no transparency; transparent parts become white, not black.
    if (image.HasAlpha() || image.HasMask()) {
        wxImage flat(image.GetWidth(), image.GetHeight());
        flat.SetRGB(wxRect(0, 0, image.GetWidth(), image.GetHeight()), 255, 255, 255);
        flat.Paste(image, 0, 0, wxIMAGE_ALPHA_BLEND_COMPOSE);
        image = flat;
    }
    image.SetOption(wxIMAGE_OPTION_QUALITY, quality);
    wxMemoryOutputStream out;
    if (!image.SaveFile(out, wxBITMAP_TYPE_JPEG)) return std::nullopt;
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

bool SavePictureAsJpeg(const wxImage& image, const std::string& path)
{
    if (!image.IsOk()) return false;
    wxLogNull quiet;
    return image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_JPEG);
}

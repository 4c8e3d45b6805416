#include "WxMmsPictureCodec.h"

#include "PictureLayoutStream.h"

#include <wx/log.h>
#include <wx/mstream.h>

namespace {

wxBitmapType TypeOf(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Jpeg: return wxBITMAP_TYPE_JPEG;
    case PictureFormat::Png: return wxBITMAP_TYPE_PNG;
    case PictureFormat::Gif: return wxBITMAP_TYPE_GIF;
    case PictureFormat::Bmp: return wxBITMAP_TYPE_BMP;
    case PictureFormat::Tiff: return wxBITMAP_TYPE_TIFF;
    }
    return wxBITMAP_TYPE_ANY;
}

}  // namespace

bool WxMmsPictureCodec::Load(const std::string& path, const PictureLayout& layout)
{
    // A broken file is a refusal shown in the panel's own box, not a log window.
    wxLogNull quiet;
    m_image = wxImage();
    // Only the parts the scan kept reach the decoder, as the format the
    // file's header named.
    PictureLayoutStream stream(path, layout);
    return stream.IsOk() && m_image.LoadFile(stream, TypeOf(layout.format)) && m_image.IsOk();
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

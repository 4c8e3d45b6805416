#include "skin_bitmap.h"

#include "png_header.h"
#include "skin_bitmap_cache.h"
#include "skin_fonts.h"
#include "skin_names.h"
#include "skin_path.h"

#include <wx/image.h>
#include <wx/log.h>

#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

// Pictures no window holds that the cache keeps: enough for the largest
// caller popup's pictures, so a popup that comes again is not decoded again.
constexpr std::size_t kUnusedSkinBytes = 2 * 1024 * 1024;

// The skins never change while the program runs; windows that come and go
// often (the caller popups) would otherwise decode the same files every
// time.
CSkinBitmapCache &SkinCache()
{
    static CSkinBitmapCache cache(kUnusedSkinBytes);
    return cache;
}

void EnsurePngHandler()
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
}

} // namespace

wxBitmap LoadSkinBitmap(std::string_view name)
{
    const std::string path = SkinPath(name);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        std::cerr << "skin bitmap missing: " << (path.empty() ? std::string(name) : path) << '\n';
        return {};
    }
    if (wxBitmap kept = SkinCache().Find(path); kept.IsOk())
        return kept;
    EnsurePngHandler();
    wxImage image;
    {
        wxLogNull quiet; // a broken file must not raise a log window
        if (!image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG) || !image.IsOk()) {
            std::cerr << "skin bitmap unreadable: " << path << '\n';
            return {};
        }
    }
    if (!image.HasAlpha())
        image.SetMaskColour(255, 0, 255);
    const wxBitmap bitmap(image);
    SkinCache().Add(path, bitmap);
    return bitmap;
}

void ReleaseUnusedSkinBitmaps()
{
    SkinCache().ReleaseUnused(0);
}

wxSize SkinBitmapSize(std::string_view name)
{
    const std::string path = SkinPath(name);
    if (path.empty())
        return {0, 0};
    const std::optional<PngSize> size = PngFileSize(path);
    return size ? wxSize(size->width, size->height) : wxSize(0, 0);
}

wxBitmap LoadSkinBitmap(unsigned id)
{
    const SkinInfo *skin = FindSkin(id);
    if (skin == nullptr) {
        std::cerr << "skin bitmap " << id << " is not drawn by make_skins.sh\n";
        return {};
    }
    return LoadSkinBitmap(skin->name);
}

wxIcon LoadSkinIcon(unsigned id)
{
    wxIcon icon;
    const wxBitmap bitmap = LoadSkinBitmap(id);
    if (bitmap.IsOk())
        icon.CopyFromBitmap(bitmap);
    return icon;
}

wxFont SkinFont(const std::string &face, int height, bool bold)
{
    wxFontInfo info(SkinFontPointSize(height));
    info.FaceName(wxString::FromUTF8(face.empty() ? kSkinDefaultFace : face));
    if (bold)
        info.Bold();
    return wxFont(info);
}

#include "ScreenCapture.h"

#include <wx/imagpng.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

wxImage CaptureScreen(const wxRect &rect)
{
    const std::string file =
        (std::filesystem::temp_directory_path() / ("hv_capture_" + std::to_string(::getpid()) + ".png")).string();
    const std::string command = "import -silent -window root -crop " + std::to_string(rect.width) + "x" +
                                std::to_string(rect.height) + "+" + std::to_string(rect.x) + "+" +
                                std::to_string(rect.y) + " +repage '" + file + "'";
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    if (std::system(command.c_str()) == 0) {
        wxLogNull quiet;
        image.LoadFile(wxString::FromUTF8(file), wxBITMAP_TYPE_PNG);
    }
    std::remove(file.c_str());
    return image;
}

bool SaveWindowScreenshot(const wxRect &screenRect, const std::string &path)
{
    const wxImage image = CaptureScreen(screenRect);
    return image.IsOk() && image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}

wxColour ImagePixel(const wxImage &image, int x, int y)
{
    if (!image.IsOk() || x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
        return wxColour();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

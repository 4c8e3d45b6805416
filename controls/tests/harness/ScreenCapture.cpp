#include "ScreenCapture.h"
#include "gtk_symbols.h"

#include <wx/dcclient.h>
#include <wx/imagpng.h>
#include <wx/toplevel.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>

namespace {

// The toolkit's own connection to the display. A read through it comes after
// everything the toolkit has sent before (a paint, a raise), in order.
Display *ToolkitDisplay(void **gdkDisplay)
{
    using DefaultDisplayFn = void *(*)();
    using XDisplayFn = Display *(*)(void *display);
    static const auto defaultDisplay = gtk_symbols::Lookup<DefaultDisplayFn>("gdk_display_get_default");
    static const auto xdisplay = gtk_symbols::Lookup<XDisplayFn>("gdk_x11_display_get_xdisplay");
    *gdkDisplay = defaultDisplay ? defaultDisplay() : nullptr;
    return *gdkDisplay && xdisplay ? xdisplay(*gdkDisplay) : nullptr;
}

// An error of the read (the screen changed its size meanwhile) is the
// toolkit's to ignore, not a reason to end the process as it does with
// errors nobody expected.
class CTrappedErrors {
public:
    explicit CTrappedErrors(void *gdkDisplay) : m_display(gdkDisplay)
    {
        if (s_push && s_pop)
            s_push(m_display);
    }
    ~CTrappedErrors()
    {
        if (s_push && s_pop)
            s_pop(m_display);
    }
    CTrappedErrors(const CTrappedErrors &) = delete;
    CTrappedErrors &operator=(const CTrappedErrors &) = delete;

private:
    using PushFn = void (*)(void *display);
    using PopFn = int (*)(void *display);
    static inline const PushFn s_push = gtk_symbols::Lookup<PushFn>("gdk_x11_display_error_trap_push");
    static inline const PopFn s_pop = gtk_symbols::Lookup<PopFn>("gdk_x11_display_error_trap_pop");
    void *m_display;
};

struct ImageDeleter {
    void operator()(XImage *image) const { XDestroyImage(image); }
};

// One colour channel of a pixel, scaled to eight bits.
class CChannel {
public:
    explicit CChannel(unsigned long mask) : m_mask(mask)
    {
        while (mask != 0 && (mask & 1) == 0) {
            mask >>= 1;
            ++m_shift;
        }
        m_max = mask;
    }
    unsigned char Of(unsigned long pixel) const
    {
        if (m_max == 0)
            return 0;
        return static_cast<unsigned char>(((pixel & m_mask) >> m_shift) * 255 / m_max);
    }

private:
    unsigned long m_mask;
    int m_shift = 0;
    unsigned long m_max = 0;
};

// Only what lies on the screen, as a crop of the whole screen gives it.
wxRect OnScreen(Display *display, const wxRect &rect)
{
    const int screen = DefaultScreen(display);
    return rect.Intersect(wxRect(0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)));
}

std::unique_ptr<XImage, ImageDeleter> ReadRoot(Display *display, const wxRect &shown)
{
    return std::unique_ptr<XImage, ImageDeleter>(XGetImage(display, DefaultRootWindow(display), shown.x, shown.y,
                                                           static_cast<unsigned>(shown.width),
                                                           static_cast<unsigned>(shown.height), AllPlanes, ZPixmap));
}

wxImage ImageOf(const std::unique_ptr<XImage, ImageDeleter> &pixels, const wxRect &shown)
{
    if (!pixels)
        return wxImage();
    const CChannel red(pixels->red_mask), green(pixels->green_mask), blue(pixels->blue_mask);
    wxImage image(shown.width, shown.height, false);
    unsigned char *out = image.GetData();
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            const unsigned long pixel = XGetPixel(pixels.get(), x, y);
            *out++ = red.Of(pixel);
            *out++ = green.Of(pixel);
            *out++ = blue.Of(pixel);
        }
    }
    return image;
}

struct DisplayCloser {
    void operator()(Display *display) const { XCloseDisplay(display); }
};

} // namespace

wxImage CaptureScreen(const wxRect &rect)
{
    void *gdkDisplay = nullptr;
    Display *display = ToolkitDisplay(&gdkDisplay);
    if (display == nullptr)
        return wxImage();
    const wxRect shown = OnScreen(display, rect);
    if (shown.IsEmpty())
        return wxImage();
    std::unique_ptr<XImage, ImageDeleter> pixels;
    {
        const CTrappedErrors trap(gdkDisplay);
        pixels = ReadRoot(display, shown);
    }
    return ImageOf(pixels, shown);
}

namespace {

// Draws the display's pointer into a picture of the screen inside shown:
// its picture is premultiplied ARGB, one pixel a long.
void DrawPointer(Display *display, wxImage &image, const wxRect &shown)
{
    int nEvent = 0, nError = 0;
    if (!image.IsOk() || !XFixesQueryExtension(display, &nEvent, &nError))
        return;
    XFixesCursorImage *pointer = XFixesGetCursorImage(display);
    if (!pointer)
        return;
    const int left = pointer->x - pointer->xhot - shown.x;
    const int top = pointer->y - pointer->yhot - shown.y;
    for (int y = 0; y < pointer->height; ++y) {
        for (int x = 0; x < pointer->width; ++x) {
            const int ix = left + x, iy = top + y;
            if (ix < 0 || iy < 0 || ix >= image.GetWidth() || iy >= image.GetHeight())
                continue;
            const auto argb = static_cast<uint32_t>(pointer->pixels[y * pointer->width + x]);
            const unsigned alpha = argb >> 24;
            unsigned char *out = image.GetData() + (iy * image.GetWidth() + ix) * 3;
            const unsigned channels[3] = {(argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff};
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<unsigned char>(std::min(255u, channels[c] + out[c] * (255 - alpha) / 255));
        }
    }
    XFree(pointer);
}

wxImage CaptureThroughOwnConnection(const wxRect &rect, bool bWithPointer)
{
    // A rectangle inside the screen is all a read of the root needs to be
    // free of errors, which on this connection would end the process.
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display)
        return wxImage();
    const wxRect shown = OnScreen(display.get(), rect);
    if (shown.IsEmpty())
        return wxImage();
    wxImage image = ImageOf(ReadRoot(display.get(), shown), shown);
    if (bWithPointer)
        DrawPointer(display.get(), image, shown);
    return image;
}

} // namespace

wxImage CaptureScreenFromAnyThread(const wxRect &rect)
{
    return CaptureThroughOwnConnection(rect, false);
}

wxImage CaptureScreenWithPointerFromAnyThread(const wxRect &rect)
{
    return CaptureThroughOwnConnection(rect, true);
}

wxImage SettledCapture(const wxRect &rect, const ScreenPump &pump, const SamePictures &same)
{
    // GTK paints on its frame clock, a frame or more after a change: the
    // picture counts as settled once the screen has shown it unchanged for
    // several frames, with the event loop run between the reads.
    constexpr auto kRest = std::chrono::milliseconds(250);
    wxImage last;
    auto since = std::chrono::steady_clock::now();
    const bool settled = pump([&] {
        wxImage next = CaptureScreen(rect);
        const auto now = std::chrono::steady_clock::now();
        const bool agree = last.IsOk() && next.IsOk() && next.GetSize() == last.GetSize() &&
                           (same ? same(last, next)
                                 : std::equal(next.GetData(), next.GetData() + next.GetWidth() * next.GetHeight() * 3,
                                              last.GetData()));
        if (!agree) {
            last = next;
            since = now;
            return false;
        }
        return now - since >= kRest;
    });
    return settled ? last : wxImage();
}

wxImage PaintedCapture(wxWindow &window, const ScreenPump &pump)
{
    // The top-level window paints with its children (a native control
    // sends no paint event of its own).
    wxWindow &top = *wxGetTopLevelParent(&window);
    bool painted = false;
    const auto onPaint = [&painted](wxPaintEvent &event) {
        painted = true;
        event.Skip();
    };
    top.Bind(wxEVT_PAINT, onPaint);
    top.Refresh();
    const bool bPainted = pump([&] { return painted; });
    top.Unbind(wxEVT_PAINT, onPaint);
    return bPainted ? SettledCapture(window.GetScreenRect(), pump) : wxImage();
}

bool SavePicture(const wxImage &image, const std::string &path)
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    return image.IsOk() && image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}

bool SaveWindowScreenshot(const wxRect &screenRect, const std::string &path)
{
    return SavePicture(CaptureScreen(screenRect), path);
}

wxColour ImagePixel(const wxImage &image, int x, int y)
{
    if (!image.IsOk() || x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
        return wxColour();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

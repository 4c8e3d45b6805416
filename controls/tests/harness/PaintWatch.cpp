/*
 * Times how soon the program's windows repaint after a cover window is taken off them. Start clips
 * the patch to the screen and launches the thread; Run then loops through cover, uncover, wait and
 * pause until Stop raises the flag. The display connection stays local to Run, and the patch and
 * pause are fixed before the thread begins, so only the results need the mutex that the reading
 * methods also take.
 */
#include "PaintWatch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <memory>

namespace {

using Clock = CPaintWatch::Clock;

// No window of the program paints this colour.
constexpr unsigned short kCoverRed = 0x1300, kCoverGreen = 0xf700, kCoverBlue = 0xa900;
constexpr auto kLook = std::chrono::milliseconds(3);
constexpr auto kRoundBound = std::chrono::seconds(60);

struct DisplayCloser {
    void operator()(Display *display) const { XCloseDisplay(display); }
};
struct ImageDestroyer {
    void operator()(XImage *image) const { XDestroyImage(image); }
};

// How many pixels of the patch show the colour.
int PixelsOf(Display *display, const wxRect &patch, unsigned long pixel)
{
    // The root window is read, not the cover, so the pixels are what the screen shows there,
    // whichever window drew them.
    const std::unique_ptr<XImage, ImageDestroyer> image(XGetImage(display, DefaultRootWindow(display), patch.x,
                                                                   patch.y, patch.width, patch.height, AllPlanes,
                                                                   ZPixmap));
    // The -1 equals neither count WaitForPatch looks for, so a failed read is simply tried again.
    if (!image)
        return -1;
    int n = 0;
    for (int y = 0; y < patch.height; ++y)
        for (int x = 0; x < patch.width; ++x)
            n += XGetPixel(image.get(), x, y) == pixel ? 1 : 0;
    return n;
}

// Waits until the patch shows the colour on every pixel (shown) or on none
// (gone); false when the bound passed or stop came first.
bool WaitForPatch(Display *display, const wxRect &patch, unsigned long pixel, bool shown,
                  const std::atomic<bool> &stop)
{
    const int all = patch.width * patch.height;
    const Clock::time_point bound = Clock::now() + kRoundBound;
    while (Clock::now() < bound) {
        if (stop.load())
            return false;
        // For a 20 by 10 patch, shown needs all 200 pixels and gone needs 0; a half painted patch
        // with 90 left satisfies neither and is read again.
        const int n = PixelsOf(display, patch, pixel);
        if (n >= 0 && (shown ? n == all : n == 0))
            return true;
        std::this_thread::sleep_for(kLook);
    }
    return false;
}

} // namespace

CPaintWatch::CPaintWatch(const wxRect &patch, std::chrono::milliseconds pause) : m_patch(patch), m_pause(pause) {}

CPaintWatch::~CPaintWatch()
{
    // A joinable std::thread must not be destroyed, and Run uses the members until it is joined.
    Stop();
}

bool CPaintWatch::Start()
{
    {
        const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
        if (!display)
            return false;
        // A patch inside the screen: a read outside it would be an error,
        // which on this connection ends the process.
        const wxRect screen(0, 0, DisplayWidth(display.get(), DefaultScreen(display.get())),
                            DisplayHeight(display.get(), DefaultScreen(display.get())));
        // On a screen 1280 wide, a patch at x 1200 with width 200 is cut to width 80.
        m_patch = m_patch.Intersect(screen);
        if (m_patch.IsEmpty())
            return false;
    }
    m_bStop = false;
    // Assigning to a thread that is still joinable ends the process, so call Stop before starting
    // again.
    m_thread = std::thread([this] { Run(); });
    return true;
}

void CPaintWatch::Stop()
{
    m_bStop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void CPaintWatch::Run()
{
    // If this or the colour fails, the thread ends and Rounds() stays 0, although Start returned
    // true.
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display)
        return;
    Display *d = display.get();
    XColor colour{};
    colour.red = kCoverRed;
    colour.green = kCoverGreen;
    colour.blue = kCoverBlue;
    colour.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(d, DefaultColormap(d, DefaultScreen(d)), &colour))
        return;
    XSetWindowAttributes attributes{};
    // The window manager leaves such a window alone, so it is mapped at exactly the patch's place,
    // without a frame.
    attributes.override_redirect = True;
    // The server fills the cover with this pixel itself, so the thread need not handle expose
    // events.
    attributes.background_pixel = colour.pixel;
    const Window cover = XCreateWindow(d, DefaultRootWindow(d), m_patch.x, m_patch.y, m_patch.width,
                                       m_patch.height, 0, CopyFromParent, InputOutput, CopyFromParent,
                                       CWOverrideRedirect | CWBackPixel, &attributes);
    while (!m_bStop.load()) {
        XMapRaised(d, cover);
        XSync(d, False);
        // Once the whole patch has shown the colour, its absence after the unmapping means that
        // something was painted there.
        if (!WaitForPatch(d, m_patch, colour.pixel, true, m_bStop))
            break;
        XUnmapWindow(d, cover);
        // The clock is read after the server has handled the unmapping, so the request's own delay
        // is not counted as waiting.
        XSync(d, False);
        const Clock::time_point uncovered = Clock::now();
        {
            const std::lock_guard lock(m_mutex);
            // Counted before the answer comes: if the third uncovering is cut short by Stop,
            // Rounds() gives 3 and Repaints() holds 2 times.
            ++m_nRounds;
        }
        if (!WaitForPatch(d, m_patch, colour.pixel, false, m_bStop))
            break;
        const Clock::time_point painted = Clock::now();
        {
            const std::lock_guard lock(m_mutex);
            m_repaints.push_back(painted);
            // The cast drops fractions, so 7.9 ms counts as 7.
            m_longest = std::max(m_longest, std::chrono::duration_cast<std::chrono::milliseconds>(painted - uncovered));
        }
        // The pause is slept in short slices so that Stop need not wait for all of it.
        const Clock::time_point next = Clock::now() + m_pause;
        while (!m_bStop.load() && Clock::now() < next)
            std::this_thread::sleep_for(kLook);
    }
    // A round cut short may leave the cover mapped; destroying it also takes it off the screen.
    XDestroyWindow(d, cover);
    XSync(d, False);
}

std::vector<Clock::time_point> CPaintWatch::Repaints() const
{
    const std::lock_guard lock(m_mutex);
    return m_repaints;
}

int CPaintWatch::RepaintsBefore(Clock::time_point until) const
{
    const std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count_if(m_repaints.begin(), m_repaints.end(),
                                          [&](Clock::time_point at) { return at < until; }));
}

std::chrono::milliseconds CPaintWatch::LongestUnpainted() const
{
    const std::lock_guard lock(m_mutex);
    return m_longest;
}

int CPaintWatch::Rounds() const
{
    const std::lock_guard lock(m_mutex);
    return m_nRounds;
}

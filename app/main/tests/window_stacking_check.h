// Where the display stacks two of the program's top-level windows, as a
// window test reads it from the X server (the program's own windows, not
// what the toolkit believes).
#pragma once

#include <wx/window.h>

#include <X11/Xlib.h>
#include <dlfcn.h>

namespace main_window_test {

// The X window of a shown top-level window.
inline Window XWindowOf(wxWindow &window)
{
    using GetWindowFn = void *(*)(void *);
    using GetXidFn = unsigned long (*)(void *);
    static const auto getWindow = reinterpret_cast<GetWindowFn>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto getXid = reinterpret_cast<GetXidFn>(::dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    void *gdkWindow = getWindow && getXid ? getWindow(window.GetHandle()) : nullptr;
    return gdkWindow ? static_cast<Window>(getXid(gdkWindow)) : 0;
}

// Whether the display stacks `upper` above `lower` (two top-level windows:
// children of the root, or of a window manager's frames).
inline bool StackedAbove(wxWindow &upper, wxWindow &lower)
{
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    // The child of the root that holds a window: the window itself, or the
    // frame a window manager put around it.
    const auto topOf = [&](Window w) {
        for (;;) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(display, w, &root, &parent, &children, &count))
                return Window(0);
            if (children)
                XFree(children);
            if (parent == root || parent == 0)
                return w;
            w = parent;
        }
    };
    const Window up = topOf(XWindowOf(upper)), low = topOf(XWindowOf(lower));
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    int upAt = -1, lowAt = -1;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) { // bottom first
            if (children[i] == up)
                upAt = static_cast<int>(i);
            if (children[i] == low)
                lowAt = static_cast<int>(i);
        }
        XFree(children);
    }
    XCloseDisplay(display);
    return up != 0 && low != 0 && upAt > lowAt && lowAt >= 0;
}

} // namespace main_window_test

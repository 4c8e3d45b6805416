/*
 * Controls and inspects window stacking beyond what wx offers, by calling GTK, GDK and Xlib
 * functions looked up by name at run time. Each function pointer is looked up once, on first use,
 * and checked for null before it is called. StackedOnTop walks the X server's window list from the
 * top and answers nullopt when the order cannot be known, which differs from an empty list. Builds
 * without wxGTK get simple substitutes.
 */
#include "WindowStacking.h"

#include <wx/toplevel.h>

#ifdef __WXGTK__
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstddef>
#include <map>

namespace {

// The toolkit's own functions, found in the GTK that wx has loaded (the
// program builds without GTK's headers). A missing one does nothing.
template <typename Fn>
Fn Lookup(const char *name)
{
    // Searches the libraries already loaded and gives null for an unknown name. The cast is
    // unchecked, so Fn must match the function's real signature.
    return reinterpret_cast<Fn>(::dlsym(RTLD_DEFAULT, name));
}

using SetBoolFn = void (*)(void *, int);
using GetWindowFn = void *(*)(void *);
using RaiseFn = void (*)(void *);
using GetDefaultFn = void *(*)();
using GetXDisplayFn = Display *(*)(void *);
using GetXidFn = Window (*)(void *);
using RootFn = Window (*)(Display *);
using QueryTreeFn = Status (*)(Display *, Window, Window *, Window *, Window **, unsigned *);
using AttributesFn = Status (*)(Display *, Window, XWindowAttributes *);
using FreeFn = int (*)(void *);
using GetTypeFn = std::size_t (*)();
using IsAFn = int (*)(void *, std::size_t);

} // namespace

void SetNeverActivated(wxTopLevelWindow &window)
{
    static const auto acceptFocus = Lookup<SetBoolFn>("gtk_window_set_accept_focus");
    static const auto focusOnMap = Lookup<SetBoolFn>("gtk_window_set_focus_on_map");
    // Two separate hints: this one concerns taking the keyboard focus at all, the next one taking
    // it when the window is first shown.
    if (acceptFocus)
        acceptFocus(window.GetHandle(), 0);
    if (focusOnMap)
        focusOnMap(window.GetHandle(), 0);
}

void RaiseWithoutActivating(wxTopLevelWindow &window)
{
    static const auto getWindow = Lookup<GetWindowFn>("gtk_widget_get_window");
    static const auto raise = Lookup<RaiseFn>("gdk_window_raise");
    if (!getWindow || !raise)
        return;
    // A widget that is not yet realized has no GDK window, and there is nothing to raise.
    if (void *gdkWindow = getWindow(window.GetHandle()))
        raise(gdkWindow);
}

std::optional<std::vector<wxTopLevelWindow *>> StackedOnTop(const std::vector<wxTopLevelWindow *> &windows)
{
    // Xlib's own functions, found in the libX11 GDK has loaded.
    static const auto getWindow = Lookup<GetWindowFn>("gtk_widget_get_window");
    static const auto getXid = Lookup<GetXidFn>("gdk_x11_window_get_xid");
    static const auto getDefault = Lookup<GetDefaultFn>("gdk_display_get_default");
    static const auto getXDisplay = Lookup<GetXDisplayFn>("gdk_x11_display_get_xdisplay");
    static const auto root = Lookup<RootFn>("XDefaultRootWindow");
    static const auto queryTree = Lookup<QueryTreeFn>("XQueryTree");
    static const auto attributes = Lookup<AttributesFn>("XGetWindowAttributes");
    static const auto xfree = Lookup<FreeFn>("XFree");
    if (!getWindow || !getXid || !getDefault || !getXDisplay || !root || !queryTree || !attributes || !xfree)
        return std::nullopt;
    void *gdkDisplay = getDefault();
    // Another display server's GDK has no X display behind it.
    static const auto x11Type = Lookup<GetTypeFn>("gdk_x11_display_get_type");
    static const auto isA = Lookup<IsAFn>("g_type_check_instance_is_a");
    const bool x11 = gdkDisplay && x11Type && isA && isA(gdkDisplay, x11Type());
    Display *display = x11 ? getXDisplay(gdkDisplay) : nullptr;
    if (display == nullptr)
        return std::nullopt;
    // Keyed by X window id, because the server's list holds only ids. Windows not yet realized are
    // left out.
    std::map<Window, wxTopLevelWindow *> ours;
    for (wxTopLevelWindow *window : windows)
        if (void *gdkWindow = getWindow(window->GetHandle()))
            ours[getXid(gdkWindow)] = window;
    Window rootWindow = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    // XQueryTree lists the root's children from bottom to top and allocates the array, which has
    // to be freed with XFree.
    if (!queryTree(display, root(display), &rootWindow, &parent, &children, &count))
        return std::nullopt;
    std::vector<wxTopLevelWindow *> onTop;
    // After covered is set the walk goes on only to learn whether any of ours is a direct child of
    // the root.
    bool found = false, covered = false;
    // From the top down: ours until the first other window that is shown.
    for (unsigned i = count; i-- > 0;) {
        const auto it = ours.find(children[i]);
        if (it != ours.end()) {
            found = true;
            // Inserting at the front keeps the bottom-to-top order. With children A, X, B, C,
            // where X is another program's visible window, C and then B give {B, C}; A lies under
            // X and is left out.
            if (!covered)
                onTop.insert(onTop.begin(), it->second);
            continue;
        }
        XWindowAttributes attr;
        // An unmapped window hides nothing and is passed over. Once covered is set, the server is
        // not asked again.
        if (!covered && attributes(display, children[i], &attr) && attr.map_state == IsViewable)
            covered = true;
    }
    if (children)
        xfree(children);
    // Framed by a window manager: the root's children are its frames.
    if (!found && !ours.empty())
        return std::nullopt;
    // Empty when another window lies above all of ours, or when none of the given windows was
    // realized.
    return onTop;
}

#else

std::optional<std::vector<wxTopLevelWindow *>> StackedOnTop(const std::vector<wxTopLevelWindow *> &)
{
    // No stacking order is read here, so callers must cope with having no answer.
    return std::nullopt;
}

void SetNeverActivated(wxTopLevelWindow &) {}

void RaiseWithoutActivating(wxTopLevelWindow &window)
{
    window.Raise();
}

#endif

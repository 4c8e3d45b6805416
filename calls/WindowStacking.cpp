#include "WindowStacking.h"

#include <wx/toplevel.h>

#ifdef __WXGTK__
#include <dlfcn.h>

namespace {

// The toolkit's own functions, found in the GTK that wx has loaded (the
// program builds without GTK's headers). A missing one does nothing.
template <typename Fn>
Fn Lookup(const char *name)
{
    return reinterpret_cast<Fn>(::dlsym(RTLD_DEFAULT, name));
}

using SetBoolFn = void (*)(void *, int);
using GetWindowFn = void *(*)(void *);
using RaiseFn = void (*)(void *);

} // namespace

void SetNeverActivated(wxTopLevelWindow &window)
{
    static const auto acceptFocus = Lookup<SetBoolFn>("gtk_window_set_accept_focus");
    static const auto focusOnMap = Lookup<SetBoolFn>("gtk_window_set_focus_on_map");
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
    if (void *gdkWindow = getWindow(window.GetHandle()))
        raise(gdkWindow);
}

#else

void SetNeverActivated(wxTopLevelWindow &) {}

void RaiseWithoutActivating(wxTopLevelWindow &window)
{
    window.Raise();
}

#endif

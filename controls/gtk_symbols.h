// GTK's own functions, found in the GTK that wx has loaded (the build has no
// GTK headers of its own). For the controls that set GTK's style directly.
#pragma once

#ifdef __WXGTK__

#include <dlfcn.h>

#include <cstring>

namespace gtk_symbols {

template <typename Fn>
Fn Lookup(const char *name)
{
    return reinterpret_cast<Fn>(::dlsym(RTLD_DEFAULT, name));
}

// GLib's signal connection (g_signal_connect_data, g_signal_handler_disconnect).
using SignalCallback = void (*)();
using SignalConnectFn = unsigned long (*)(void *instance, const char *signal, SignalCallback handler, void *data,
                                          void (*destroy)(void *, void *), int flags);
using SignalDisconnectFn = void (*)(void *instance, unsigned long id);

using NewProviderFn = void *(*)();
using LoadFn = int (*)(void *provider, const char *data, long length, void **error);
using UnrefFn = void (*)(void *object);
using FreeErrorFn = void (*)(void *error);
using FreeFn = void (*)(void *memory);
using SettingsFn = void *(*)();
using ObjectSetFn = void (*)(void *object, const char *name, ...);
using ObjectGetFn = void (*)(void *object, const char *name, ...);

using StyleContextFn = void *(*)(void *widget);
using AddProviderFn = void (*)(void *context, void *provider, unsigned priority);

// Gives one widget a style sheet of its own above the program's (priority
// above 600, the program's); false where the toolkit has no such style or
// refuses the sheet.
inline bool AddWidgetStyle(void *widget, const char *sheet, unsigned priority)
{
    static const auto newProvider = Lookup<NewProviderFn>("gtk_css_provider_new");
    static const auto load = Lookup<LoadFn>("gtk_css_provider_load_from_data");
    static const auto contextOf = Lookup<StyleContextFn>("gtk_widget_get_style_context");
    static const auto add = Lookup<AddProviderFn>("gtk_style_context_add_provider");
    static const auto unref = Lookup<UnrefFn>("g_object_unref");
    static const auto freeError = Lookup<FreeErrorFn>("g_error_free");
    if (!newProvider || !load || !contextOf || !add || !unref || !freeError)
        return false;
    void *context = widget ? contextOf(widget) : nullptr;
    if (context == nullptr)
        return false;
    void *provider = newProvider();
    if (provider == nullptr)
        return false;
    void *error = nullptr;
    const bool loaded = load(provider, sheet, static_cast<long>(std::strlen(sheet)), &error) != 0;
    if (error)
        freeError(error);
    if (loaded)
        add(context, provider, priority); // the context holds its own reference
    unref(provider);
    return loaded;
}

} // namespace gtk_symbols

#endif

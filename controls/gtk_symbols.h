// GTK's own functions, found in the GTK that wx has loaded (the build has no
// GTK headers of its own). For the controls that set GTK's style directly.
#pragma once

#ifdef __WXGTK__

#include <dlfcn.h>

namespace gtk_symbols {

template <typename Fn>
Fn Lookup(const char *name)
{
    return reinterpret_cast<Fn>(::dlsym(RTLD_DEFAULT, name));
}

using NewProviderFn = void *(*)();
using LoadFn = int (*)(void *provider, const char *data, long length, void **error);
using UnrefFn = void (*)(void *object);
using FreeErrorFn = void (*)(void *error);

} // namespace gtk_symbols

#endif

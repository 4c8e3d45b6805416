#include "CInputMethodHold.h"

#include "InputMethodHold.h"

#include <cstdlib>

#ifdef __WXGTK__
#include "gtk_symbols.h"
#endif

#ifdef __WXGTK__

namespace {

using namespace gtk_symbols;

using ResetPropertyFn = void (*)(void *settings, const char *name);

constexpr const char kModuleProperty[] = "gtk-im-module";
constexpr const char kModuleVariable[] = "GTK_IM_MODULE";

void *DefaultSettings()
{
    const auto settings = Lookup<SettingsFn>("gtk_settings_get_default");
    return settings ? settings() : nullptr;
}

} // namespace

CInputMethodHold::CInputMethodHold()
{
    void *settings = DefaultSettings();
    const auto get = Lookup<ObjectGetFn>("g_object_get");
    const auto set = Lookup<ObjectSetFn>("g_object_set");
    const auto free = Lookup<FreeFn>("g_free");
    // Without a way to give the setting back, it is not taken.
    if (settings == nullptr || !get || !set || !free || !Lookup<ResetPropertyFn>("gtk_settings_reset_property"))
        return;
    char *current = nullptr;
    get(settings, kModuleProperty, &current, nullptr);
    const bool hold = HoldsInputMethodUntilShown(std::getenv(kModuleVariable), current);
    free(current);
    if (!hold)
        return;
    set(settings, kModuleProperty, kHeldBackInputMethod, nullptr);
    m_bHolding = true;
}

void CInputMethodHold::Release()
{
    if (!m_bHolding)
        return;
    m_bHolding = false;
    // Reset, not set back: a value the program sets would outrank the
    // desktop's settings for the rest of the run.
    if (void *settings = DefaultSettings())
        Lookup<ResetPropertyFn>("gtk_settings_reset_property")(settings, kModuleProperty);
}

#else

CInputMethodHold::CInputMethodHold() = default;

void CInputMethodHold::Release()
{
    m_bHolding = false;
}

#endif

CInputMethodHold::~CInputMethodHold()
{
    Release();
}

#include "CToolkitStyle.h"

#ifdef __WXGTK__
#include "gtk_symbols.h"

#include <cstring>
#endif

namespace {

// Above the theme and the user's settings file; below the colours wx gives
// one control (those go to the control's own context and win in any case).
constexpr unsigned kApplicationPriority = 600;

} // namespace

const char *CToolkitStyle::StyleSheet()
{
    // A text box keeps a one-pixel frame and a pixel of room above and
    // below its text, a combo box's face its frame (its list's row has room
    // of its own), as tall as a line of the windows' text when it shows none
    // yet (a combo box filled after it was made). A push button keeps its
    // frame and three pixels on either side. The mark of a check box or
    // radio button is 12 pixels, the smallest box the windows give one.
    return "entry { min-height: 16px; padding: 1px 2px; }\n"
           "button { min-height: 0; min-width: 0; padding: 0 3px; }\n"
           "combobox button.combo { min-height: 17px; padding: 0 2px; }\n"
           "combobox entry.combo { min-height: 16px; padding: 1px 2px; }\n"
           "combobox arrow { min-height: 12px; min-width: 12px; }\n"
           "checkbutton, radiobutton { min-height: 0; padding: 0; }\n"
           "check, radio { min-height: 12px; min-width: 12px; margin: 0 3px 0 0; }\n";
}

const char *CToolkitStyle::DefaultFont()
{
    // The windows' own text is "돋움" at a 12-pixel cell (as SkinFont draws
    // it): 8 points of the stand-in keep a line within the 14-pixel boxes
    // the windows give their labels.
    return "돋움 8";
}

#ifdef __WXGTK__

namespace {

using namespace gtk_symbols;

using DefaultScreenFn = void *(*)();
using AddForScreenFn = void (*)(void *screen, void *provider, unsigned priority);
using RemoveForScreenFn = void (*)(void *screen, void *provider);

constexpr const char kFontProperty[] = "gtk-font-name";
constexpr const char kSelectOnFocusProperty[] = "gtk-entry-select-on-focus";

} // namespace

CToolkitStyle::CToolkitStyle()
{
    const auto newProvider = Lookup<NewProviderFn>("gtk_css_provider_new");
    const auto load = Lookup<LoadFn>("gtk_css_provider_load_from_data");
    const auto defaultScreen = Lookup<DefaultScreenFn>("gdk_screen_get_default");
    const auto add = Lookup<AddForScreenFn>("gtk_style_context_add_provider_for_screen");
    const auto unref = Lookup<UnrefFn>("g_object_unref");
    const auto freeError = Lookup<FreeErrorFn>("g_error_free");
    if (!newProvider || !load || !defaultScreen || !add || !unref || !freeError)
        return;
    void *screen = defaultScreen();
    if (screen == nullptr)
        return;
    void *provider = newProvider();
    if (provider == nullptr)
        return;
    void *error = nullptr;
    const char *sheet = StyleSheet();
    if (!load(provider, sheet, static_cast<long>(std::strlen(sheet)), &error)) {
        if (error)
            freeError(error);
        unref(provider);
        return;
    }
    add(screen, provider, kApplicationPriority);
    m_provider = provider;
    m_screen = screen;

    // wx reads its default font from this setting, and follows it when it
    // changes; GTK draws the controls without a font of their own with it.
    const auto settings = Lookup<SettingsFn>("gtk_settings_get_default");
    const auto set = Lookup<ObjectSetFn>("g_object_set");
    const auto get = Lookup<ObjectGetFn>("g_object_get");
    if (settings && set && get && settings()) {
        get(settings(), kFontProperty, &m_savedFont, nullptr);
        set(settings(), kFontProperty, DefaultFont(), nullptr);
        // A text box that gets the focus back (its window active again after
        // a message box, or clicked) keeps its text as it was, as the
        // windows' edit boxes do; GTK would select the whole text.
        get(settings(), kSelectOnFocusProperty, &m_nSavedSelectOnFocus, nullptr);
        set(settings(), kSelectOnFocusProperty, 0, nullptr);
    }
}

CToolkitStyle::~CToolkitStyle()
{
    if (m_provider == nullptr)
        return;
    const auto settings = Lookup<SettingsFn>("gtk_settings_get_default");
    const auto set = Lookup<ObjectSetFn>("g_object_set");
    if (m_savedFont != nullptr && settings && set && settings()) {
        set(settings(), kFontProperty, m_savedFont, nullptr);
        set(settings(), kSelectOnFocusProperty, m_nSavedSelectOnFocus, nullptr);
    }
    if (const auto free = Lookup<FreeFn>("g_free"))
        free(m_savedFont);
    if (const auto remove = Lookup<RemoveForScreenFn>("gtk_style_context_remove_provider_for_screen"))
        remove(m_screen, m_provider);
    if (const auto unref = Lookup<UnrefFn>("g_object_unref"))
        unref(m_provider);
}

#else

CToolkitStyle::CToolkitStyle() = default;
CToolkitStyle::~CToolkitStyle() = default;

#endif

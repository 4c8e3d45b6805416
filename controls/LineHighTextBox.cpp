#include "LineHighTextBox.h"

#include <wx/textctrl.h>

#ifdef __WXGTK__
#include "gtk_symbols.h"

#include <cstring>
#endif

#ifdef __WXGTK__

namespace {

using namespace gtk_symbols;

using StyleContextFn = void *(*)(void *widget);
using AddProviderFn = void (*)(void *context, void *provider, unsigned priority);

// Above the program's style sheet, which gives every text box a minimum.
constexpr unsigned kBoxPriority = 700;
// The frame and the room left and right of the text stay.
constexpr char kSheet[] = "entry { min-height: 0; padding-top: 0; padding-bottom: 0; }";

} // namespace

bool MakeTextBoxLineHigh(wxTextCtrl &box)
{
    static const auto newProvider = Lookup<NewProviderFn>("gtk_css_provider_new");
    static const auto load = Lookup<LoadFn>("gtk_css_provider_load_from_data");
    static const auto contextOf = Lookup<StyleContextFn>("gtk_widget_get_style_context");
    static const auto add = Lookup<AddProviderFn>("gtk_style_context_add_provider");
    static const auto unref = Lookup<UnrefFn>("g_object_unref");
    static const auto freeError = Lookup<FreeErrorFn>("g_error_free");
    if (!newProvider || !load || !contextOf || !add || !unref || !freeError || box.IsMultiLine())
        return false;
    void *widget = box.GetHandle();
    void *context = widget ? contextOf(widget) : nullptr;
    if (context == nullptr)
        return false;
    void *provider = newProvider();
    if (provider == nullptr)
        return false;
    void *error = nullptr;
    const bool loaded = load(provider, kSheet, static_cast<long>(std::strlen(kSheet)), &error) != 0;
    if (error)
        freeError(error);
    if (loaded)
        add(context, provider, kBoxPriority); // the context holds its own reference
    unref(provider);
    if (loaded)
        box.InvalidateBestSize();
    return loaded;
}

#else

bool MakeTextBoxLineHigh(wxTextCtrl &) { return false; }

#endif

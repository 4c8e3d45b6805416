#include "CFontWarmUp.h"

#include "gtk_symbols.h"

#include <utility>

namespace {

using gtk_symbols::Lookup;

// What the thread calls of fontconfig, Pango and cairo: the libraries the
// toolkit has loaded (the program links none of them itself).
struct PangoCalls {
    int (*fcInit)() = Lookup<int (*)()>("FcInit");
    void *(*newFontMap)() = Lookup<void *(*)()>("pango_cairo_font_map_new");
    void *(*newContext)(void *) = Lookup<void *(*)(void *)>("pango_font_map_create_context");
    void (*setResolution)(void *, double) = Lookup<void (*)(void *, double)>("pango_cairo_context_set_resolution");
    void (*setOptions)(void *, const void *) =
        Lookup<void (*)(void *, const void *)>("pango_cairo_context_set_font_options");
    void *(*parseFont)(const char *) = Lookup<void *(*)(const char *)>("pango_font_description_from_string");
    void (*freeFont)(void *) = Lookup<void (*)(void *)>("pango_font_description_free");
    void *(*metrics)(void *, const void *, const void *) =
        Lookup<void *(*)(void *, const void *, const void *)>("pango_context_get_metrics");
    void (*unrefMetrics)(void *) = Lookup<void (*)(void *)>("pango_font_metrics_unref");
    void *(*newLayout)(void *) = Lookup<void *(*)(void *)>("pango_layout_new");
    void (*setLayoutFont)(void *, const void *) =
        Lookup<void (*)(void *, const void *)>("pango_layout_set_font_description");
    void (*setText)(void *, const char *, int) = Lookup<void (*)(void *, const char *, int)>("pango_layout_set_text");
    void (*pixelSize)(void *, int *, int *) = Lookup<void (*)(void *, int *, int *)>("pango_layout_get_pixel_size");
    void (*unref)(void *) = Lookup<void (*)(void *)>("g_object_unref");
    void *(*loadFont)(void *, const void *) = Lookup<void *(*)(void *, const void *)>("pango_context_load_font");
    void *(*shaperOf)(void *) = Lookup<void *(*)(void *)>("pango_font_get_hb_font");

    bool HasPango() const
    {
        return newFontMap && newContext && setResolution && setOptions && parseFont && freeFont && metrics &&
               unrefMetrics && newLayout && setLayoutFont && setText && pixelSize && unref && loadFont && shaperOf;
    }
};

// font found and opened with the default font options: fontconfig's match,
// the font's file and its shaping face, which every later use shares. No
// glyph is drawn or measured: those depend on the options, and would only
// bring more of the font file into memory.
void OpenFont(const PangoCalls &calls, void *fontMap, const std::string &font)
{
    void *context = calls.newContext(fontMap);
    if (context == nullptr)
        return;
    if (void *description = calls.parseFont(font.c_str())) {
        if (void *loaded = calls.loadFont(context, description)) {
            calls.shaperOf(loaded); // owned by the font
            calls.unref(loaded);
        }
        calls.freeFont(description);
    }
    calls.unref(context);
}

// Each font used as the window will use it, with the screen's options and
// resolution: its metrics measured (as a text box asks for them) and its line
// laid out and measured.
void UseFonts(const PangoCalls &calls, void *fontMap, const void *options, double resolution,
              const std::vector<ToolkitFontUse> &fonts)
{
    void *context = calls.newContext(fontMap);
    if (context == nullptr)
        return;
    calls.setResolution(context, resolution);
    if (options != nullptr)
        calls.setOptions(context, options);
    for (const ToolkitFontUse &font : fonts) {
        void *description = calls.parseFont(font.description.c_str());
        if (description == nullptr)
            continue;
        if (font.bMetrics) {
            if (void *metrics = calls.metrics(context, description, nullptr))
                calls.unrefMetrics(metrics);
        }
        if (!font.text.empty()) {
            if (void *layout = calls.newLayout(context)) {
                calls.setLayoutFont(layout, description);
                calls.setText(layout, font.text.c_str(), -1);
                int width = 0;
                int height = 0;
                calls.pixelSize(layout, &width, &height);
                calls.unref(layout);
            }
        }
        calls.freeFont(description);
    }
    calls.unref(context);
}

} // namespace

CFontWarmUp::CFontWarmUp(std::vector<ToolkitFontUse> fonts)
{
    if (Lookup<int (*)()>("FcInit") == nullptr)
        return;
    m_thread = std::thread(&CFontWarmUp::Run, this, std::move(fonts));
}

CFontWarmUp::~CFontWarmUp()
{
    Release(nullptr, -1, false);
    if (m_thread.joinable())
        m_thread.join();
    if (m_pFontMap != nullptr)
        Lookup<void (*)(void *)>("g_object_unref")(m_pFontMap);
    // Never handed over (the thread ran its course before the release).
    if (m_pOptions != nullptr)
        Lookup<void (*)(void *)>("cairo_font_options_destroy")(m_pOptions);
}

void CFontWarmUp::Run(std::vector<ToolkitFontUse> fonts)
{
    const PangoCalls calls;
    calls.fcInit();
    if (!calls.HasPango())
        return;
    void *fontMap = calls.newFontMap();
    if (fontMap == nullptr)
        return;
    for (const ToolkitFontUse &font : fonts)
        OpenFont(calls, fontMap, font.description);

    void *options = nullptr;
    double resolution = -1;
    bool screen = false;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_released.wait(lock, [this] { return m_bReleased; });
        std::swap(options, m_pOptions);
        resolution = m_dResolution;
        screen = m_bScreen;
    }
    // A negative resolution is Pango's default, as on a screen that names
    // none.
    if (screen)
        UseFonts(calls, fontMap, options, resolution, fonts);
    if (options != nullptr)
        Lookup<void (*)(void *)>("cairo_font_options_destroy")(options);
    m_pFontMap = fontMap;
}

void CFontWarmUp::Release(void *options, double resolution, bool screen)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bReleased) {
            if (options != nullptr)
                Lookup<void (*)(void *)>("cairo_font_options_destroy")(options);
            return;
        }
        m_bReleased = true;
        m_bScreen = screen;
        m_pOptions = options;
        m_dResolution = resolution;
    }
    m_released.notify_one();
}

void CFontWarmUp::UseScreenFontOptions()
{
    const auto defaultScreen = Lookup<void *(*)()>("gdk_screen_get_default");
    const auto optionsOf = Lookup<const void *(*)(void *)>("gdk_screen_get_font_options");
    const auto resolutionOf = Lookup<double (*)(void *)>("gdk_screen_get_resolution");
    const auto copy = Lookup<void *(*)(const void *)>("cairo_font_options_copy");
    void *screen = defaultScreen ? defaultScreen() : nullptr;
    if (screen == nullptr || !optionsOf || !resolutionOf || !copy) {
        Release(nullptr, -1, false);
        return;
    }
    const void *options = optionsOf(screen);
    Release(options ? copy(options) : nullptr, resolutionOf(screen), true);
}

void CFontWarmUp::TakeFontMap()
{
    if (!m_thread.joinable())
        return;
    // Without the screen's options (none given yet) the map is taken as the
    // first pass left it.
    Release(nullptr, -1, false);
    m_thread.join();
    if (m_pFontMap == nullptr)
        return;
    if (const auto setDefault = Lookup<void (*)(void *)>("pango_cairo_font_map_set_default"))
        setDefault(m_pFontMap); // takes a reference of its own
    Lookup<void (*)(void *)>("g_object_unref")(m_pFontMap);
    m_pFontMap = nullptr;
}

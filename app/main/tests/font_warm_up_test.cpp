// The windows' font prepared on a thread: the main thread takes the thread's
// font map as its default and draws with it, and the warm-up ends at once
// however far the start got.
#include "CFontWarmUp.h"
#include "gtk_symbols.h"

#include <gtest/gtest.h>

namespace {

using gtk_symbols::Lookup;

void *DefaultFontMap()
{
    return Lookup<void *(*)()>("pango_cairo_font_map_get_default")();
}

// The width in pixels of text in font, laid out with the main thread's
// default font map.
int TextWidth(const char *text, const char *font)
{
    void *context = Lookup<void *(*)(void *)>("pango_font_map_create_context")(DefaultFontMap());
    void *layout = Lookup<void *(*)(void *)>("pango_layout_new")(context);
    void *description = Lookup<void *(*)(const char *)>("pango_font_description_from_string")(font);
    Lookup<void (*)(void *, const void *)>("pango_layout_set_font_description")(layout, description);
    Lookup<void (*)(void *, const char *, int)>("pango_layout_set_text")(layout, text, -1);
    int width = 0;
    int height = 0;
    Lookup<void (*)(void *, int *, int *)>("pango_layout_get_pixel_size")(layout, &width, &height);
    Lookup<void (*)(void *)>("pango_font_description_free")(description);
    Lookup<void (*)(void *)>("g_object_unref")(layout);
    Lookup<void (*)(void *)>("g_object_unref")(context);
    return width;
}

// The controls' font measured and laid out, then fonts only measured or only
// laid out, as the login window's are.
std::vector<ToolkitFontUse> ControlsFont()
{
    return {{"돋움 8", true, "아이디 Login 0123"}, {"돋움, 6", true, {}}, {"돋움, Bold 8", false, "V0123456789."}};
}

} // namespace

TEST(FontWarmUp, TheMainThreadTakesTheThreadsFontMapAndDrawsWithIt)
{
    void *before = DefaultFontMap();
    void *taken = nullptr;
    {
        CFontWarmUp warmUp(ControlsFont());
        ASSERT_TRUE(warmUp.IsStarted());
        warmUp.UseScreenFontOptions();
        warmUp.TakeFontMap();
        taken = DefaultFontMap();
        EXPECT_NE(taken, before);
        // Once only: a second call leaves the default as it is.
        warmUp.UseScreenFontOptions();
        warmUp.TakeFontMap();
        EXPECT_EQ(DefaultFontMap(), taken);
    }
    // The default holds the map after the warm-up has gone.
    EXPECT_EQ(DefaultFontMap(), taken);
    for (const ToolkitFontUse &font : ControlsFont())
        EXPECT_GT(TextWidth("아이디 Login", font.description.c_str()), 0) << font.description;
}

TEST(FontWarmUp, EndsWhereverTheStartStopped)
{
    // A start that ends before the theme (a second instance): the thread
    // waits for the screen's options and must not hold the end.
    void *before = DefaultFontMap();
    { CFontWarmUp warmUp(ControlsFont()); }
    EXPECT_EQ(DefaultFontMap(), before);

    // Options handed over, the map never taken (no login window).
    {
        CFontWarmUp warmUp(ControlsFont());
        warmUp.UseScreenFontOptions();
    }
    EXPECT_EQ(DefaultFontMap(), before);

    // Taken without the screen's options: the map as the first pass left it.
    {
        CFontWarmUp warmUp(ControlsFont());
        warmUp.TakeFontMap();
    }
    EXPECT_NE(DefaultFontMap(), before);
    EXPECT_GT(TextWidth("비밀번호 0123", "돋움 11"), 0);
}

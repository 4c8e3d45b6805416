// Prepares the fonts of the first window on a thread of its own while the
// toolkit loads its theme. The login window is the first to draw text, and
// its first text box would otherwise wait for fontconfig to read some sixty
// configuration files and its caches, then for Pango to find each font, open
// its files and measure its glyphs: milliseconds for every font before the
// window can show.
//
// The thread reads the font configuration, then makes a font map of its own
// and opens the fonts in it (fontconfig's match, the font's file and shaping
// face); once the theme has loaded, it measures each font and lays out the
// window's lines in it with the screen's options and resolution, those the
// toolkit's text uses (known only once its settings exist), so that the very
// fonts the window asks for wait in the map's caches. Before the first window
// with text the main thread takes the map as its default (Pango keeps a
// default map per thread), and the toolkit finds the fonts ready: the same
// files and the same fonts, only loaded earlier and beside the theme.
//
// Started once the process's environment is final (the font alias and the
// locale's variables are set: the configuration reads them, and changing the
// environment while another thread reads it is unsafe). Every member is
// called on the main thread.
#pragma once

#include "skin_fonts.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class CFontWarmUp {
public:
    // fonts: as the first window asks the toolkit for them, the most needed
    // first (the controls' own font).
    explicit CFontWarmUp(std::vector<ToolkitFontUse> fonts);
    // Ends the thread; a font map never taken is released.
    ~CFontWarmUp();
    CFontWarmUp(const CFontWarmUp &) = delete;
    CFontWarmUp &operator=(const CFontWarmUp &) = delete;

    // False when no fontconfig is loaded in the process (nothing to read).
    bool IsStarted() const { return m_thread.joinable(); }

    // Once the toolkit's settings exist (its theme loaded): hands the
    // screen's font options and resolution to the thread.
    void UseScreenFontOptions();

    // Before the first window with text: waits for the thread and makes its
    // font map the main thread's default. The first call does it; a later
    // one, or one without a map, leaves the default as it is.
    void TakeFontMap();

private:
    void Run(std::vector<ToolkitFontUse> fonts);
    // Tells the thread what to use the fonts with next (nothing more
    // when options is null and no screen was given).
    void Release(void *options, double resolution, bool screen);

    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_bReleased = false;    // guarded by m_mutex
    bool m_bScreen = false;      // guarded by m_mutex: options/resolution are the screen's
    void *m_pOptions = nullptr;  // guarded by m_mutex: a cairo_font_options_t copy, owned
    double m_dResolution = -1;   // guarded by m_mutex
    void *m_pFontMap = nullptr;  // the thread's map; read after the join
    std::thread m_thread;
};

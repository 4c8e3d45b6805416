// Lets a window's tooltip show only while the window takes input. GTK shows
// the tooltip of a window that a modal box has disabled as soon as the
// pointer moves over it, and the tooltip then stands above the box; as
// designed, a window under a box shows none. The gate answers the toolkit's
// question whether the tooltip may show, and takes down one already shown
// when asked (a box has opened under a resting pointer). It holds its
// connection to the window's toolkit widget and lets go of it when it goes.
#pragma once

#include <functional>

class wxWindow;

class CTooltipGate {
public:
    // mayShow: whether the tooltip may show now; asked each time the toolkit
    // would show it.
    CTooltipGate(wxWindow &window, std::function<bool()> mayShow);
    ~CTooltipGate();
    CTooltipGate(const CTooltipGate &) = delete;
    CTooltipGate &operator=(const CTooltipGate &) = delete;

    // Asks the toolkit to look again at the tooltip under the pointer: a
    // shown one that may no longer show goes at once.
    void Recheck();

private:
    static int OnQueryTooltip(void *widget, int x, int y, int keyboard, void *tooltip, void *self);

    void *m_pWidget = nullptr;
    unsigned long m_nHandler = 0;
    std::function<bool()> m_mayShow;
};

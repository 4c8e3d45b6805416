// The toolkit's tooltips as the display has them, for the window tests that
// check when a tooltip shows and when it goes.
#pragma once

#include <functional>

// How many of the toolkit's tooltip windows are mapped now; -1 when the
// toolkit cannot be asked.
int ShownTooltips();

// Counts the toolkit's questions whether the window's tooltip may show: it
// asks as the pointer moves over the window and again before it shows one,
// so a count that has grown past a move tells that the toolkit has made up
// its mind about it. Lets go of the window when it goes; the window must
// outlive it.
class CTooltipQueryCounter {
public:
    explicit CTooltipQueryCounter(void *widget);
    ~CTooltipQueryCounter();
    CTooltipQueryCounter(const CTooltipQueryCounter &) = delete;
    CTooltipQueryCounter &operator=(const CTooltipQueryCounter &) = delete;

    int Count() const { return m_nCount; }

private:
    static int OnQuery(void *widget, int x, int y, int keyboard, void *tooltip, void *self);

    void *m_pWidget = nullptr;
    unsigned long m_nHandler = 0;
    int m_nCount = 0;
};

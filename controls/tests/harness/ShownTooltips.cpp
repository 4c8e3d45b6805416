/*
 * Asks the toolkit about its tooltips through functions looked up by name: one part counts mapped
 * tooltip windows, the other counts a widget's query-tooltip signals for as long as the counter
 * lives.
 */
#include "ShownTooltips.h"

#include "ToolkitTooltipWindows.h"
#include "gtk_symbols.h"

namespace {

using gtk_symbols::Lookup;

using Callback = void (*)();

} // namespace

int ShownTooltips()
{
    static const auto mapped = Lookup<int (*)(void *)>("gtk_widget_get_mapped");
    int n = 0;
    // If the walk over the windows fails, the count so far is dropped for -1.
    if (!mapped || !ForEachToolkitTooltipWindow([&n](void *window) { n += mapped(window) ? 1 : 0; }))
        return -1;
    return n;
}

CTooltipQueryCounter::CTooltipQueryCounter(void *widget)
{
    using ConnectFn = unsigned long (*)(void *, const char *, Callback, void *, void (*)(void *, void *), int);
    static const auto connect = Lookup<ConnectFn>("g_signal_connect_data");
    if (connect == nullptr || widget == nullptr)
        return;
    // Ahead of every handler connected later; it answers nothing.
    m_nHandler = connect(widget, "query-tooltip", reinterpret_cast<Callback>(&CTooltipQueryCounter::OnQuery), this,
                         nullptr, 0);
    // Set only after a successful connection, so the destructor disconnects nothing that was never
    // connected.
    if (m_nHandler != 0)
        m_pWidget = widget;
}

CTooltipQueryCounter::~CTooltipQueryCounter()
{
    static const auto disconnect = Lookup<void (*)(void *, unsigned long)>("g_signal_handler_disconnect");
    if (m_pWidget != nullptr && disconnect != nullptr)
        disconnect(m_pWidget, m_nHandler);
}

int CTooltipQueryCounter::OnQuery(void *, int, int, int, void *, void *self)
{
    // The signal's user data is the counter itself. Returning 0 lets the signal go on to the
    // widget's other handlers.
    ++static_cast<CTooltipQueryCounter *>(self)->m_nCount;
    return 0;
}

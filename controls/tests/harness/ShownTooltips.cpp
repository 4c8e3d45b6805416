#include "ShownTooltips.h"

#include "gtk_symbols.h"

#include <cstring>

namespace {

using gtk_symbols::Lookup;

struct GList {
    void *data;
    GList *next;
    GList *prev;
};

using Callback = void (*)();

} // namespace

int ShownTooltips()
{
    static const auto list = Lookup<GList *(*)()>("gtk_window_list_toplevels");
    static const auto typeName = Lookup<const char *(*)(void *)>("g_type_name_from_instance");
    static const auto mapped = Lookup<int (*)(void *)>("gtk_widget_get_mapped");
    static const auto freeList = Lookup<void (*)(GList *)>("g_list_free");
    if (!list || !typeName || !mapped || !freeList)
        return -1;
    int n = 0;
    GList *all = list();
    for (GList *l = all; l != nullptr; l = l->next)
        n += std::strcmp(typeName(l->data), "GtkTooltipWindow") == 0 && mapped(l->data) ? 1 : 0;
    freeList(all);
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
    ++static_cast<CTooltipQueryCounter *>(self)->m_nCount;
    return 0;
}

/*
 * Walks GTK's list of top-level windows through functions looked up at run time, picks tooltips by
 * type name and hides the visible ones. When a needed function is not found, nothing is touched.
 */
#include "ToolkitTooltipWindows.h"

#ifdef __WXGTK__

#include "gtk_symbols.h"

#include <cstring>

namespace {

using gtk_symbols::Lookup;

// Must match GLib's own node layout, since the walk reads nodes GLib allocated.
struct GList {
    void *data;
    GList *next;
    GList *prev;
};

} // namespace

bool ForEachToolkitTooltipWindow(const std::function<void(void *window)> &visit)
{
    static const auto toplevels = Lookup<GList *(*)()>("gtk_window_list_toplevels");
    static const auto typeName = Lookup<const char *(*)(void *)>("g_type_name_from_instance");
    static const auto freeList = Lookup<void (*)(GList *)>("g_list_free");
    if (!toplevels || !typeName || !freeList)
        return false;
    GList *all = toplevels();
    for (GList *l = all; l != nullptr; l = l->next) {
        if (std::strcmp(typeName(l->data), "GtkTooltipWindow") == 0)
            visit(l->data);
    }
    // The caller owns the nodes but not the widgets in them, so the list alone is freed, after the
    // last read of next.
    freeList(all);
    return true;
}

void TakeDownShownTooltip()
{
    static const auto visible = Lookup<int (*)(void *)>("gtk_widget_get_visible");
    static const auto hide = Lookup<void (*)(void *)>("gtk_widget_hide");
    if (!visible || !hide)
        return;
    ForEachToolkitTooltipWindow([](void *window) {
        if (visible(window))
            hide(window);
    });
}

#else

bool ForEachToolkitTooltipWindow(const std::function<void(void *window)> &)
{
    return false;
}

void TakeDownShownTooltip() {}

#endif

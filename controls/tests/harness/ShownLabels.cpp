/*
 * Both functions hand a native widget to one search, which goes down through single-child
 * containers to the first label, using toolkit functions looked up by name at run time.
 */
#include "ShownLabels.h"

#include "gtk_symbols.h"

#include <wx/menuitem.h>
#include <wx/window.h>

namespace {

using gtk_symbols::Lookup;

// The label widget itself, or the one a button or a menu entry holds.
std::string TextOfLabelIn(void *widget)
{
    static const auto labelType = Lookup<unsigned long (*)()>("gtk_label_get_type");
    static const auto binType = Lookup<unsigned long (*)()>("gtk_bin_get_type");
    static const auto isA = Lookup<int (*)(void *, unsigned long)>("g_type_check_instance_is_a");
    static const auto childOf = Lookup<void *(*)(void *)>("gtk_bin_get_child");
    static const auto textOf = Lookup<const char *(*)(void *)>("gtk_label_get_text");
    if (!labelType || !binType || !isA || !childOf || !textOf)
        return "(no toolkit)";
    // Looks at the widget and at most three levels below it: a button directly holding a label
    // succeeds on the second pass. A null widget or a container that is no GtkBin ends the search.
    for (int nDepth = 0; widget != nullptr && nDepth < 4; ++nDepth) {
        if (isA(widget, labelType()))
            return textOf(widget);
        widget = isA(widget, binType()) ? childOf(widget) : nullptr;
    }
    return "(no label)";
}

} // namespace

std::string ShownLabelText(wxWindow &window)
{
    return TextOfLabelIn(window.GetHandle());
}

std::string ShownMenuEntryText(wxMenuItem &item)
{
    return TextOfLabelIn(item.GetMenuItem());
}

#include "MarkOnlyRadio.h"

#include <wx/radiobut.h>

#ifdef __WXGTK__
#include "gtk_symbols.h"

namespace {

using namespace gtk_symbols;

using BinChildFn = void *(*)(void *bin);
using HideFn = void (*)(void *widget);

// Above the program's style sheet, which keeps room after a mark for its
// text.
constexpr unsigned kRadioPriority = 700;
constexpr char kSheet[] = "radio { margin: 0; }";

} // namespace

void MakeRadioMarkOnly(wxRadioButton &radio)
{
    static const auto childOf = Lookup<BinChildFn>("gtk_bin_get_child");
    static const auto hide = Lookup<HideFn>("gtk_widget_hide");
    if (!childOf || !hide || !radio.GetLabel().empty())
        return;
    void *widget = radio.GetHandle();
    if (void *label = widget ? childOf(widget) : nullptr) {
        hide(label);
        AddWidgetStyle(widget, kSheet, kRadioPriority);
        // Asked now, GTK takes the mark alone as the radio's request; left
        // to the first layout, that layout still weighs the request of the
        // radio with its text and finds the small box too small for it.
        // What it answers before the new sheet counts is not kept.
        radio.InvalidateBestSize();
        radio.GetBestSize();
        radio.InvalidateBestSize();
    }
}

#else

void MakeRadioMarkOnly(wxRadioButton &) {}

#endif

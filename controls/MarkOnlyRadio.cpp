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
        radio.InvalidateBestSize();
    }
}

#else

void MakeRadioMarkOnly(wxRadioButton &) {}

#endif

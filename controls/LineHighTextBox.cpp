#include "LineHighTextBox.h"

#include <wx/textctrl.h>

#ifdef __WXGTK__
#include "gtk_symbols.h"

namespace {

using namespace gtk_symbols;

// Above the program's style sheet, which gives every text box a minimum.
constexpr unsigned kBoxPriority = 700;
// The frame and the room left and right of the text stay.
constexpr char kSheet[] = "entry { min-height: 0; padding-top: 0; padding-bottom: 0; }";

} // namespace

bool MakeTextBoxLineHigh(wxTextCtrl &box)
{
    if (box.IsMultiLine() || !AddWidgetStyle(box.GetHandle(), kSheet, kBoxPriority))
        return false;
    box.InvalidateBestSize();
    return true;
}

#else

bool MakeTextBoxLineHigh(wxTextCtrl &) { return false; }

#endif

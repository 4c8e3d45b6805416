// The right-click menu of a call or message row on the screen: the entries
// the row's menu rules keep, shown at the pointer, and the command picked.
#pragma once

#include "row_menu.h"

#include <vector>

class wxPoint;
class wxWindow;

// Shows the menu over owner at a screen point and waits for the user; the
// command picked, or 0 when the menu was closed without one.
int PopupRowMenu(wxWindow &owner, const std::vector<RowMenuItem> &items, const wxPoint &screenPt);

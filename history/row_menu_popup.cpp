/*
 * Turns the menu data into a wx menu, shows it and gives back the picked command, undoing the id
 * shift: 32810 travels as 2810.
 */
#include "row_menu_popup.h"

#include <wx/control.h>
#include <wx/menu.h>
#include <wx/window.h>

namespace {

// The row commands' numbers lie above what wx takes as menu ids; the menu
// carries them shifted down by this much.
constexpr int kMenuIdShift = 30000;

void AppendMenuItems(wxMenu &menu, const std::vector<RowMenuItem> &items)
{
    for (const RowMenuItem &item : items) {
        // Tested before the command number, because a submenu's title item also carries command 0.
        if (!item.submenu.empty()) {
            // The parent menu owns the submenu once it is appended, so it is not deleted here.
            auto *sub = new wxMenu;
            AppendMenuItems(*sub, item.submenu);
            menu.AppendSubMenu(sub, wxControl::EscapeMnemonics(wxString::FromUTF8(item.strText)));
        } else if (item.nCommand == 0) {
            menu.AppendSeparator();
        } else {
            const int id = item.nCommand - kMenuIdShift;
            const wxString text = wxControl::EscapeMnemonics(wxString::FromUTF8(item.strText));
            wxMenuItem *added = item.bChecked ? menu.AppendCheckItem(id, text) : menu.Append(id, text);
            if (item.bChecked)
                added->Check(true);
            added->Enable(item.bEnabled);
        }
    }
}

} // namespace

int PopupRowMenu(wxWindow &owner, const std::vector<RowMenuItem> &items, const wxPoint &screenPt)
{
    wxMenu menu;
    AppendMenuItems(menu, items);
    const int id = owner.GetPopupMenuSelectionFromUser(menu, owner.ScreenToClient(screenPt));
    // The no-choice value is tested before the shift, which would otherwise turn it into a nonzero
    // command.
    return id == wxID_NONE ? 0 : id + kMenuIdShift;
}

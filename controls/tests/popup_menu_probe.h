// Popup menus as a window test meets them: where an open menu's entry lies on
// the screen, whether the toolkit shows it selected, what the menu lists, and
// a right click whose menu is read and one of its entries clicked by the
// pointer, as the user does.
#pragma once

#include "EventPump.h"
#include "ModalWindows.h"

#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <dlfcn.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace popup_menu_probe {

using namespace std::chrono_literals;

// The screen rectangle of an entry of an open popup menu, from the toolkit's
// own widget (the build has no GTK headers: its functions are looked up);
// empty while the entry is not laid out on the screen.
inline wxRect MenuEntryOnScreen(wxMenuItem &item)
{
    struct Allocation {
        int x, y, width, height;
    };
    using WindowOfFn = void *(*)(void *widget);
    using AllocationFn = void (*)(void *widget, Allocation *allocation);
    using OriginFn = int (*)(void *window, int *x, int *y);
    using ViewableFn = int (*)(void *window);
    static const auto windowOf = reinterpret_cast<WindowOfFn>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto allocationOf =
        reinterpret_cast<AllocationFn>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_allocation"));
    static const auto originOf = reinterpret_cast<OriginFn>(::dlsym(RTLD_DEFAULT, "gdk_window_get_origin"));
    static const auto viewable = reinterpret_cast<ViewableFn>(::dlsym(RTLD_DEFAULT, "gdk_window_is_viewable"));
    void *widget = item.GetMenuItem();
    if (!widget || !windowOf || !allocationOf || !originOf || !viewable)
        return {};
    void *window = windowOf(widget);
    Allocation a{};
    allocationOf(widget, &a);
    int x = 0, y = 0;
    if (!window || !viewable(window) || a.width <= 1 || a.height <= 1)
        return {};
    originOf(window, &x, &y);
    return {x + a.x, y + a.y, a.width, a.height};
}

// Whether the toolkit shows an entry of an open popup menu selected (the
// pointer rests on it).
inline bool IsMenuEntrySelected(wxMenuItem &item)
{
    using StateFn = int (*)(void *widget);
    static const auto stateOf = reinterpret_cast<StateFn>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_state_flags"));
    constexpr int kPrelight = 1 << 1; // GTK_STATE_FLAG_PRELIGHT
    void *widget = item.GetMenuItem();
    return widget && stateOf && (stateOf(widget) & kPrelight) != 0;
}

// What a menu lists, one text an entry: its label, " [off]" when grayed,
// " [v]" when checked; "-" for a separator; a submenu's entries follow it,
// each after its title and " > ".
inline void AppendMenuEntries(const wxMenu &menu, const std::string &prefix, std::vector<std::string> &out)
{
    for (const wxMenuItem *item : menu.GetMenuItems()) {
        if (item->IsSeparator()) {
            out.push_back(prefix + "-");
            continue;
        }
        const std::string label = prefix + item->GetItemLabelText().utf8_string();
        std::string text = label;
        if (!item->IsEnabled())
            text += " [off]";
        if (item->IsCheckable() && item->IsChecked())
            text += " [v]";
        out.push_back(text);
        if (const wxMenu *sub = item->GetSubMenu())
            AppendMenuEntries(*sub, label + " > ", out);
    }
}

inline std::vector<std::string> MenuEntries(const wxMenu &menu)
{
    std::vector<std::string> out;
    AppendMenuEntries(menu, "", out);
    return out;
}

struct MenuChoice {
    std::vector<std::string> entries; // what the menu listed when it opened
    bool bChosen = false;             // the entry was clicked (or, for none, the menu closed)
    std::string stage;                // how far it came, for a failure's message
};

// Finds the entry to click in an open menu; null for none.
using EntryFinder = std::function<wxMenuItem *(wxMenu &)>;

inline EntryFinder EntryLabelled(const std::string &label)
{
    return [label](wxMenu &menu) {
        const int id = menu.FindItem(wxString::FromUTF8(label));
        return id == wxNOT_FOUND ? nullptr : menu.FindItem(id);
    };
}

inline EntryFinder EntryWithId(int id)
{
    return [id](wxMenu &menu) { return menu.FindItem(id); };
}

// Right-clicks at a point of the screen. Once the popup menu it opens is laid
// out, its entries are listed, onOpen is called (a picture, say) and the
// entry `pick` finds is clicked through the display server: the pointer goes
// onto it, a pixel to and fro, until the toolkit shows it selected. Without
// `pick` the menu is closed unchosen. A menu whose entry never shows selected
// (a busy display may take no pointer move into the first menu after the
// login) is closed and opened again, three times at most. Returns once the
// menu and whatever its command ran inside it (boxes the test answers) have
// ended; what stays stuck for 40 seconds is closed, so that the test fails
// instead of hanging.
inline MenuChoice RightClickMenu(const wxPoint &at, const EntryFinder &pick,
                                 const std::function<void(wxMenu &)> &onOpen = {})
{
    MenuChoice choice;
    choice.stage = "right click";
    bool bMenuGiven = false;
    bool bNoEntry = false;
    int nMoves = 0;
    std::optional<std::chrono::steady_clock::time_point> menuSeen;
    const auto started = std::chrono::steady_clock::now();
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        const auto now = std::chrono::steady_clock::now();
        if (now - started > 40s) {
            poll.Stop();
            choice.stage += " (given up)";
            DismissPopupMenus();
            if (wxDialog *box = InnermostModalWindow())
                box->EndModal(wxID_CANCEL);
            return;
        }
        wxMenu *menu = OpenPopupMenu();
        if (menu == nullptr || choice.bChosen || bMenuGiven || menu->GetMenuItemCount() == 0)
            return;
        wxMenuItem *item = pick ? pick(*menu) : nullptr;
        const wxRect entry = MenuEntryOnScreen(item ? *item : *menu->FindItemByPosition(0));
        if (entry.IsEmpty())
            return;
        if (!menuSeen) {
            menuSeen = now;
            choice.entries = MenuEntries(*menu);
            choice.stage = "menu open";
            if (onOpen)
                onOpen(*menu);
        }
        if (item == nullptr) {
            bNoEntry = static_cast<bool>(pick);
            choice.stage = bNoEntry ? "the menu has no such entry" : "menu closed";
            choice.bChosen = !bNoEntry;
            bMenuGiven = bNoEntry;
            DismissPopupMenus();
            return;
        }
        wxUIActionSimulator sim;
        if (!IsMenuEntrySelected(*item)) {
            choice.stage = "pointer going onto the entry";
            if (now - *menuSeen > 3s) {
                choice.stage = "menu closed, the entry never selected";
                bMenuGiven = true;
                DismissPopupMenus();
                return;
            }
            sim.MouseMove(entry.x + entry.width / 2 + (++nMoves % 2), entry.y + entry.height / 2);
            return;
        }
        choice.bChosen = true;
        choice.stage = "entry clicked";
        sim.MouseClick();
    });
    poll.Start(50);
    for (int nOpen = 0; nOpen < 3 && !choice.bChosen && !bNoEntry; ++nOpen) {
        bMenuGiven = false;
        menuSeen.reset();
        wxUIActionSimulator sim;
        sim.MouseMove(at);
        PumpUntil([&] { return wxGetMousePosition() == at; }, 10s);
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        // A click the display server dropped opens no menu: it is made again.
        if (!PumpUntil([&] { return menuSeen.has_value() || choice.bChosen; }, 10s))
            continue;
        PumpUntil([&] { return choice.bChosen || (bMenuGiven && !InsideNestedLoop()); }, 20s);
    }
    PumpUntil([&] { return !InsideNestedLoop(); }, 30s);
    poll.Stop();
    return choice;
}

} // namespace popup_menu_probe

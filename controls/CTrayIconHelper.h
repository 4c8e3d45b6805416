// The program's icon in the notification area, over wxTaskBarIcon. Where no
// notification area exists (a bare X server, a desktop without a tray) the
// helper adds nothing and says so: IsAvailable() is false and AddIcon
// returns false, and the owner must then never hide its only window.
//
// A double click on the icon runs the double-click handler; a right click
// shows the menu the menu factory builds, and the menu's commands reach the
// owner window as wxEVT_MENU with their ids.
#pragma once

#include <wx/icon.h>
#include <wx/menu.h>

#include <functional>
#include <memory>
#include <string>

class CTrayIconHelper {
public:
    explicit CTrayIconHelper(wxWindow *owner);
    ~CTrayIconHelper(); // removes the icon
    CTrayIconHelper(const CTrayIconHelper &) = delete;
    CTrayIconHelper &operator=(const CTrayIconHelper &) = delete;

    // True when the desktop has a notification area.
    static bool IsAvailable();

    // Shows the icon with its tip (cut to 64 bytes of code page 949;
    // "Application" when tip is null) and keeps iconId. False when there is
    // no notification area or the icon could not be set.
    bool AddIcon(const std::string *tip, const wxIcon &icon, unsigned iconId);
    bool AddIcon(const std::string &tip, const wxIcon &icon, unsigned iconId) { return AddIcon(&tip, icon, iconId); }
    // Takes the icon out of the notification area; false when none was there.
    // While the icon's menu is open it goes once the menu has closed, unless
    // it is added again meanwhile (it then shows the new icon and tip).
    bool DeleteIcon();
    // As DeleteIcon, but only when an icon was added.
    void RemoveIcon();

    // Successful adds minus successful deletes: 1 while the icon shows.
    int GetAddCount() const { return m_addCount; }
    unsigned GetIconId() const { return m_iconId; }
    const std::string &GetTip() const { return m_tip; }

    // The menu of a right click, built afresh each time (the helper deletes
    // it after use); null shows none.
    void SetMenuFactory(std::function<wxMenu *()> factory);
    void SetDoubleClickHandler(std::function<void()> handler);

    // Shows a menu at the pointer now (the helper deletes it after use).
    // False without an icon.
    bool ShowPopupMenu(wxMenu *menu);
    // Shows the right click's menu now, as a right click on the icon does.
    // False without an icon.
    bool PopupMenuNow();

private:
    class Icon;
    struct IconDeleter {
        void operator()(Icon *icon) const;
    };

    wxWindow *m_owner;
    std::unique_ptr<Icon, IconDeleter> m_icon;
    std::function<wxMenu *()> m_menuFactory;
    std::function<void()> m_doubleClick;
    unsigned m_iconId = 0;
    int m_addCount = 0;
    std::string m_tip;
};

#include "CTrayIconHelper.h"

#include "tray_tip.h"

#include <wx/taskbar.h>
#include <wx/window.h>

// The wx icon; it asks the helper for the menu and hands commands and double
// clicks over. Lives only while the helper does.
class CTrayIconHelper::Icon : public wxTaskBarIcon {
public:
    explicit Icon(CTrayIconHelper &helper) : m_helper(&helper)
    {
        Bind(wxEVT_TASKBAR_LEFT_DCLICK, [this](wxTaskBarIconEvent &) {
            if (m_helper != nullptr && m_helper->m_doubleClick)
                m_helper->m_doubleClick();
        });
        Bind(wxEVT_MENU, [this](wxCommandEvent &event) {
            // The owner's own handlers run the tray menu's commands.
            if (m_helper == nullptr || m_helper->m_owner == nullptr ||
                !m_helper->m_owner->GetEventHandler()->ProcessEvent(event))
                event.Skip();
        });
    }

    // The helper is going: events still queued for the icon find no one.
    void Detach() { m_helper = nullptr; }

    // True while the icon shows and is not waiting to go.
    bool Shows() const { return IsIconInstalled() && !m_bRemoveAfterMenu; }
    bool Show(const wxIcon &icon, const wxString &tip)
    {
        // Shown again before its menu closed: it simply stays.
        m_bRemoveAfterMenu = false;
        return SetIcon(wxBitmapBundle(icon), tip);
    }
    // Removing the icon destroys the window its menu was opened on: a menu
    // still open would no longer end its loop when it closes (the program
    // would stay in it for good) nor hand its commands over. While the menu
    // is open, the icon goes once it has closed.
    bool Hide()
    {
        if (m_nMenusOpen == 0)
            return RemoveIcon();
        m_bRemoveAfterMenu = true;
        return true;
    }
    // Called by the owner's deleter: the icon goes once no menu of its is
    // open any more.
    void HideAndDestroy()
    {
        Hide();
        if (m_nMenusOpen == 0)
            Destroy(); // deleted once its pending events are gone
        else
            m_bDestroyAfterMenu = true;
    }

    bool PopupMenu(wxMenu *menu) override
    {
        ++m_nMenusOpen;
        const bool bShown = wxTaskBarIcon::PopupMenu(menu);
        if (--m_nMenusOpen == 0) {
            if (m_bRemoveAfterMenu) {
                m_bRemoveAfterMenu = false;
                RemoveIcon();
            }
            if (m_bDestroyAfterMenu)
                Destroy();
        }
        return bShown;
    }

protected:
    wxMenu *CreatePopupMenu() override
    {
        return m_helper != nullptr && m_helper->m_menuFactory ? m_helper->m_menuFactory() : nullptr;
    }

private:
    CTrayIconHelper *m_helper;
    int m_nMenusOpen = 0;
    bool m_bRemoveAfterMenu = false;
    bool m_bDestroyAfterMenu = false;
};

void CTrayIconHelper::IconDeleter::operator()(Icon *icon) const
{
    icon->Detach();
    icon->HideAndDestroy();
}

CTrayIconHelper::CTrayIconHelper(wxWindow *owner) : m_owner(owner)
{
}

CTrayIconHelper::~CTrayIconHelper()
{
    RemoveIcon();
}

bool CTrayIconHelper::IsAvailable()
{
    return wxTaskBarIcon::IsAvailable();
}

bool CTrayIconHelper::AddIcon(const std::string *tip, const wxIcon &icon, unsigned iconId)
{
    m_tip = TrayTipText(tip);
    m_iconId = iconId;
    if (!IsAvailable() || !icon.IsOk())
        return false;
    if (!m_icon)
        m_icon.reset(new Icon(*this));
    const bool wasInstalled = m_icon->Shows();
    if (!m_icon->Show(icon, wxString::FromUTF8(m_tip)))
        return false;
    // Setting an icon that shows already replaces it: still one icon.
    if (!wasInstalled)
        ++m_addCount;
    return true;
}

bool CTrayIconHelper::DeleteIcon()
{
    if (!m_icon || !m_icon->Shows())
        return false;
    if (!m_icon->Hide())
        return false;
    --m_addCount;
    return true;
}

void CTrayIconHelper::RemoveIcon()
{
    if (m_addCount != 0)
        DeleteIcon();
}

void CTrayIconHelper::SetMenuFactory(std::function<wxMenu *()> factory)
{
    m_menuFactory = std::move(factory);
}

void CTrayIconHelper::SetDoubleClickHandler(std::function<void()> handler)
{
    m_doubleClick = std::move(handler);
}

bool CTrayIconHelper::PopupMenuNow()
{
    if (!m_icon || !m_icon->Shows())
        return false;
    // The toolkit reports a right click on the icon so; wx then builds the
    // menu (CreatePopupMenu) and shows it.
    wxTaskBarIconEvent click(wxEVT_TASKBAR_CLICK, m_icon.get());
    m_icon->SafelyProcessEvent(click);
    return true;
}

bool CTrayIconHelper::ShowPopupMenu(wxMenu *menu)
{
    std::unique_ptr<wxMenu> owned(menu);
    if (!m_icon || !m_icon->Shows() || !owned)
        return false;
    return m_icon->PopupMenu(owned.get());
}

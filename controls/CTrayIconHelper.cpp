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

protected:
    wxMenu *CreatePopupMenu() override
    {
        return m_helper != nullptr && m_helper->m_menuFactory ? m_helper->m_menuFactory() : nullptr;
    }

private:
    CTrayIconHelper *m_helper;
};

void CTrayIconHelper::IconDeleter::operator()(Icon *icon) const
{
    icon->Detach();
    icon->RemoveIcon();
    icon->Destroy(); // deleted once its pending events are gone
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
    const bool wasInstalled = m_icon->IsIconInstalled();
    if (!m_icon->SetIcon(wxBitmapBundle(icon), wxString::FromUTF8(m_tip)))
        return false;
    // Setting an icon that shows already replaces it: still one icon.
    if (!wasInstalled)
        ++m_addCount;
    return true;
}

bool CTrayIconHelper::DeleteIcon()
{
    if (!m_icon || !m_icon->IsIconInstalled())
        return false;
    if (!m_icon->RemoveIcon())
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
    if (!m_icon || !m_icon->IsIconInstalled())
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
    if (!m_icon || !m_icon->IsIconInstalled() || !owned)
        return false;
    return m_icon->PopupMenu(owned.get());
}

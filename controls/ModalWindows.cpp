#include "ModalWindows.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <algorithm>
#include <vector>

#include <dlfcn.h>

namespace {

// wx tells every modal window's start and end here, boxes included, and
// every menu's opening and closing passes the event filter.
class CModalWindowStack final : public wxModalDialogHook, public wxEventFilter {
public:
    // The base class unregisters the hook when it goes.
    CModalWindowStack()
    {
        Register();
        wxEvtHandler::AddFilter(this);
    }
    ~CModalWindowStack() override { wxEvtHandler::RemoveFilter(this); }
    CModalWindowStack(const CModalWindowStack &) = delete;
    CModalWindowStack &operator=(const CModalWindowStack &) = delete;

    const std::vector<wxDialog *> &Running() const { return m_running; }
    // The open popup menus, oldest first.
    std::vector<wxMenu *> OpenMenus() const
    {
        std::vector<wxMenu *> open;
        for (const wxWeakRef<wxMenu> &menu : m_openMenus)
            if (menu)
                open.push_back(menu.get());
        return open;
    }
    int &OpenLoopScopes() { return m_nOpenLoopScopes; }
    // A menu whose closing will never be told (see PopDown).
    void Forget(wxMenu *menu)
    {
        std::erase_if(m_openMenus, [menu](const wxWeakRef<wxMenu> &open) { return !open || open.get() == menu; });
    }

    int FilterEvent(wxEvent &event) override
    {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_MENU_OPEN && type != wxEVT_MENU_CLOSE)
            return Event_Skip;
        wxMenu *menu = static_cast<wxMenuEvent &>(event).GetMenu();
        // A menu's events also travel up through its window: seen once.
        // Menus deleted meanwhile went from the list by themselves.
        std::erase_if(m_openMenus, [menu](const wxWeakRef<wxMenu> &open) { return !open || open.get() == menu; });
        if (type == wxEVT_MENU_OPEN && menu != nullptr && static_cast<wxMenuEvent &>(event).IsPopup())
            m_openMenus.emplace_back(menu);
        return Event_Skip;
    }

protected:
    int Enter(wxDialog *dialog) override
    {
        m_running.push_back(dialog);
        return wxID_NONE; // the window runs as usual
    }
    void Exit(wxDialog *dialog) override
    {
        const auto it = std::find(m_running.rbegin(), m_running.rend(), dialog);
        if (it != m_running.rend())
            m_running.erase(std::next(it).base());
    }

private:
    std::vector<wxDialog *> m_running;
    // Popup menus only; the submenus of one close with it. A menu deleted
    // without telling its closing leaves a null reference, never a
    // dangling one.
    std::vector<wxWeakRef<wxMenu>> m_openMenus;
    int m_nOpenLoopScopes = 0;
};

CModalWindowStack &Stack()
{
    static CModalWindowStack stack;
    return stack;
}

// Takes a popup menu off the screen as Escape does. wx offers no call for
// it; the toolkit under it does, and it is loaded in this process with wx.
void PopDown(wxMenu *menu)
{
#ifdef __WXGTK__
    using PopdownFn = void (*)(void *);
    static const auto popdown = reinterpret_cast<PopdownFn>(::dlsym(RTLD_DEFAULT, "gtk_menu_popdown"));
    if (popdown != nullptr && menu->m_menu != nullptr)
        popdown(menu->m_menu);
    // wx ends its wait for the menu, and tells its closing, only while the
    // window it was opened on lives: a menu whose window went meanwhile
    // would keep its caller waiting for good, and the end with it.
    if (menu->GetWindow() == nullptr) {
        menu->m_popupShown = false;
        Stack().Forget(menu);
    }
#else
    (void)menu;
#endif
}

// Raises a window that takes no keyboard (a caller popup, a notice) without
// presenting it: presenting gives it the keyboard where no window manager
// decides. Others are raised as wx raises them.
void RaiseKeepingItsFocus(wxWindow *window)
{
#ifdef __WXGTK__
    using GetBoolFn = int (*)(void *);
    using GetWindowFn = void *(*)(void *);
    using RaiseFn = void (*)(void *);
    static const auto acceptsFocus = reinterpret_cast<GetBoolFn>(::dlsym(RTLD_DEFAULT, "gtk_window_get_accept_focus"));
    static const auto getWindow = reinterpret_cast<GetWindowFn>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto raise = reinterpret_cast<RaiseFn>(::dlsym(RTLD_DEFAULT, "gdk_window_raise"));
    if (acceptsFocus && getWindow && raise && window->GetHandle() && !acceptsFocus(window->GetHandle())) {
        if (void *gdkWindow = getWindow(window->GetHandle())) {
            raise(gdkWindow);
            return;
        }
    }
#endif
    window->Raise();
}

} // namespace

void WatchModalWindows()
{
    Stack();
}

wxDialog *InnermostModalWindow()
{
    const std::vector<wxDialog *> &running = Stack().Running();
    return running.empty() ? nullptr : running.back();
}

bool IsUnderModalWindow(const wxWindow &window)
{
    const wxDialog *modal = InnermostModalWindow();
    if (modal == nullptr)
        return false;
    for (const wxWindow *w = &window; w != nullptr; w = w->GetParent())
        if (w == modal)
            return false;
    return true;
}

wxMenu *OpenPopupMenu()
{
    const std::vector<wxMenu *> open = Stack().OpenMenus();
    return open.empty() ? nullptr : open.back();
}

void DismissPopupMenus()
{
    // Closing one tells the filter, which takes it off the list.
    for (std::vector<wxMenu *> open = Stack().OpenMenus(); !open.empty(); open.pop_back())
        PopDown(open.back());
}

bool InsideNestedLoop()
{
    if (InnermostModalWindow() != nullptr || OpenPopupMenu() != nullptr || Stack().OpenLoopScopes() > 0)
        return true;
    // Before the main loop runs (start-up, tests without one) only the modal
    // windows count.
    const wxEventLoopBase *main = wxTheApp ? wxTheApp->GetMainLoop() : nullptr;
    return main != nullptr && wxEventLoopBase::GetActive() != main;
}

int OpenLoopScopes()
{
    return Stack().OpenLoopScopes();
}

CNestedLoopScope::CNestedLoopScope()
{
    ++Stack().OpenLoopScopes();
}

CNestedLoopScope::~CNestedLoopScope()
{
    --Stack().OpenLoopScopes();
}

void RaiseModalWindows()
{
    for (wxDialog *dialog : Stack().Running())
        dialog->Raise();
}

namespace {

// The shown top-level windows and popups made with a window of this one's
// tree as their parent, each followed by its own, in the order they were
// made.
void RaiseOwnedWindows(wxWindow *window)
{
    for (wxWindow *child : window->GetChildren()) {
        if (child->IsTopLevel() && (!child->IsShown() || child->IsBeingDeleted()))
            continue;
        if (child->IsTopLevel())
            RaiseKeepingItsFocus(child);
        RaiseOwnedWindows(child);
    }
}

} // namespace

void RaiseWindowsKeptAbove(wxWindow *window)
{
    // What a window manager, and Windows for a window's owned windows,
    // would keep above it: the windows it owns, the windows that ask to
    // stay on top (the operator control's own boxes and windows among
    // them), then the running modal windows.
    RaiseOwnedWindows(window);
    for (wxWindow *other : wxTopLevelWindows)
        if (other != window && other->IsShown() && other->HasFlag(wxSTAY_ON_TOP))
            RaiseKeepingItsFocus(other);
    RaiseModalWindows();
}

void ShowAndRaise(wxTopLevelWindow *window)
{
    window->Show();
    RaiseAndKeepAbove(window);
}

void RaiseAndKeepAbove(wxTopLevelWindow *window)
{
    window->Raise();
    RaiseWindowsKeptAbove(window);
}

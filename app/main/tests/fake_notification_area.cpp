/*
 * Claims the tray selection over an X connection of its own, held for the object's lifetime;
 * without a display both ends do nothing.
 */
#include "fake_notification_area.h"

#include <X11/Xlib.h>

#include <string>

CFakeNotificationArea::CFakeNotificationArea() : m_display(XOpenDisplay(nullptr))
{
    if (m_display == nullptr)
        return;
    const int screen = DefaultScreen(m_display);
    m_window = XCreateSimpleWindow(m_display, RootWindow(m_display, screen), 0, 0, 1, 1, 0, 0, 0);
    // One selection per screen: screen 0 gives _NET_SYSTEM_TRAY_S0.
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    const Atom selection = XInternAtom(m_display, name.c_str(), False);
    XSetSelectionOwner(m_display, selection, m_window, CurrentTime);
    XSync(m_display, False);
    // XSetSelectionOwner reports no refusal, so the owner is read back.
    m_bOwned = XGetSelectionOwner(m_display, selection) == m_window;
}

CFakeNotificationArea::~CFakeNotificationArea()
{
    if (m_display == nullptr)
        return;
    // Destroying the owner window also releases the selection.
    XDestroyWindow(m_display, m_window);
    XCloseDisplay(m_display);
}

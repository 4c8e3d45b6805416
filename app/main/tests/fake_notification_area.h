// A notification area for the window tests' bare X server: it owns the
// selection by which a desktop's tray announces itself, so the toolkit sees a
// tray and the program adds its icon. Nothing is ever shown in it: the icon
// is never embedded, and its menu is opened by the program's own road.
#pragma once

struct _XDisplay;

class CFakeNotificationArea {
public:
    CFakeNotificationArea();
    ~CFakeNotificationArea();
    CFakeNotificationArea(const CFakeNotificationArea &) = delete;
    CFakeNotificationArea &operator=(const CFakeNotificationArea &) = delete;

    // True when the selection is held.
    bool IsReady() const { return m_bOwned; }

private:
    _XDisplay *m_display = nullptr;
    unsigned long m_window = 0;
    bool m_bOwned = false;
};

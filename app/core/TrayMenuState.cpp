/*
 * Ties three menu items to the login; other ids stay enabled.
 */
#include "TrayMenuState.h"

bool IsTrayMenuItemEnabled(int id, bool bLoggedIn)
{
    switch (id) {
    case ID_TRAY_NORMAL_MODE:
    case ID_TRAY_MINI_MODE:
    case ID_TRAY_LOGOUT:
        return bLoggedIn;
    default:
        return true;
    }
}

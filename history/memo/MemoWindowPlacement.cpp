/*
 * Centres a window's rectangle over another and passes the result through OnScreenPosition to get
 * the final position.
 */
#include "MemoWindowPlacement.h"

#include "ScreenPlacement.h"

#include <wx/display.h>

wxRect WorkArea() { return wxDisplay(0u).GetClientArea(); }

wxPoint CenteredOnScreen(const wxRect &over, const wxSize &size)
{
    const ScreenBox centred = CentredOver({over.x, over.y, over.width, over.height}, size.x, size.y);
    return OnScreenPosition({centred.x, centred.y}, size);
}

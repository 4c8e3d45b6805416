/*
 * From the initial state, Apply(2) shows panel 2, Apply(1) switches panels and returns false, and
 * a second Apply(1) hides the area.
 */
#include "DeviceAreaState.h"

bool DeviceAreaState::Apply(int nPanel)
{
    if (nPanel != m_nMode) {
        m_nMode = nPanel;
        if (m_bShown)
            return false;
    }
    m_bShown = !m_bShown;
    return true;
}

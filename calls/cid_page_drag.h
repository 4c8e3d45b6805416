// Moving a caption-less popup with the pointer: the page reports a press
// on its drag area, and from then on the window keeps the offset at which
// it was taken until the left button comes up.
#pragma once

#include "cid_types.h"

#include <optional>

class CidPageDrag {
public:
    // The page's report arrives after the press; when the button is up
    // already (a short click) nothing is dragged. False then.
    bool Begin(CidPoint pointer, CidPoint window, bool leftDown);
    // Where the window goes for this pointer; nullopt when no drag runs or
    // the button has come up, which ends the drag.
    std::optional<CidPoint> Follow(CidPoint pointer, bool leftDown);
    void End() { m_bActive = false; }
    bool Active() const { return m_bActive; }

private:
    bool m_bActive = false;
    CidPoint m_offset;
};

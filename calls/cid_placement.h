// Where the popups go: a cursor that stacks them from a corner of the work
// area, column by column, and falls back to the corner when the next column
// would leave the screen.
#pragma once

#include "cid_types.h"

// Outer size of one popup for the class (CidType) and size option (CidSize);
// nullopt-like {0, 0} for a size value outside 1 to 3.
CidSize CidPopupSize(int nCidType, int nCidSize);

class CidPlacement {
public:
    // Start corners: 1 bottom right, 2 top right, 3 bottom left, 4 top left.
    // A run restarts here: the start corner from the work area (another
    // corner value keeps the previous start), and the next position = start.
    void Restart(const CidRect &workArea, int nStartPos, CidSize size);
    // The next position after the last placed one.
    void Step(int nStartPos, CidSize size);
    // The position computed, which the popup being placed takes.
    CidPoint Next() const { return m_ptNext; }
    void MarkPlaced() { m_ptLast = m_ptNext; }

    CidPoint Start() const { return m_ptStart; }
    CidPoint Last() const { return m_ptLast; }
    int WorkAreaWidth() const { return m_nWorkAreaWidth; }
    int WorkAreaHeight() const { return m_nWorkAreaHeight; }

private:
    int m_nWorkAreaWidth = 0;
    int m_nWorkAreaHeight = 0;
    CidPoint m_ptStart;
    CidPoint m_ptLast;
    CidPoint m_ptNext;
};

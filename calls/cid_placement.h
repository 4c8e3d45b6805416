// Where the popups go: a cursor that stacks them from a corner of the work
// area, column by column, and falls back to the corner when the next column
// would leave the screen.
#pragma once

#include "cid_types.h"

// Where a new column of a bottom corner starts. The native popups go back
// to the start corner's y; the HTML popups take the work area's height
// minus a popup, and that y becomes the start y from then on, so a fall-back
// to the start corner lands there too.
enum class CidColumnStart { StartCornerY, WorkAreaBottom };

// Outer size of one popup for the class (CidType) and size option (CidSize);
// nullopt-like {0, 0} for a size value outside 1 to 3.
CidSize CidPopupSize(int nCidType, int nCidSize);

class CidPlacement {
public:
    explicit CidPlacement(CidColumnStart columnStart = CidColumnStart::StartCornerY) : m_columnStart(columnStart) {}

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
    CidColumnStart m_columnStart;
    int m_nWorkAreaWidth = 0;
    int m_nWorkAreaHeight = 0;
    CidPoint m_ptStart;
    CidPoint m_ptLast;
    CidPoint m_ptNext;
};

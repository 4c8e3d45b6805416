// The numbers of the progress window: position, total, the bar position on
// its 1..1000 scale and the count text. Kept apart from the window so that
// they are tested without a display.
#pragma once

#include <string>

class CProgressState {
public:
    static constexpr int kBarRange = 1000;

    // Total below 1 means "no total": positions are then ignored.
    void SetTotal(int total);
    // Clamp lowers a position beyond the total to the total.
    void SetPos(int position, bool clamp);
    void StepIt();
    void Reset();

    int Pos() const { return m_nPos; }
    int Total() const { return m_nTotal; }
    bool HasTotal() const { return m_nTotal >= 1; }
    // pos * 1000 / total, integer division; may pass 1000 without clamp.
    int BarPos() const;
    // "%d / %d (%.1f%%)"; "" without a total.
    std::string CountText() const;

private:
    int m_nPos = 0;
    int m_nTotal = 0;
};

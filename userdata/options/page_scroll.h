// The vertical scrolling of the option pages: 16 pixels a line, 300 a
// page, the position always within 0 .. maximum.
#pragma once

enum class ScrollStep { LineUp, LineDown, PageUp, PageDown, Top, Bottom, Thumb };

class PageScroll {
public:
    static constexpr int kLine = 16;
    static constexpr int kPage = 300;

    explicit PageScroll(int maximum = 0) { SetMaximum(maximum); }

    int Position() const { return m_nPos; }
    int Maximum() const { return m_nMax; }
    // A lower maximum pulls the position down with it; returns the change
    // of position.
    int SetMaximum(int maximum);
    // Returns how far the position moved (new minus old); children move by
    // the opposite.
    int Apply(ScrollStep step, int thumb = 0);
    // A wheel turn away from the user (positive) scrolls a line up.
    int Wheel(int rotation) { return Apply(rotation > 0 ? ScrollStep::LineUp : ScrollStep::LineDown); }

private:
    int m_nPos = 0;
    int m_nMax = 0;
};

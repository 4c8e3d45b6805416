// The sliding caller line: a text wider than its box slides left without
// end, a second copy following the first at a fixed gap; a text that fits
// is centred and still.
#pragma once

struct CidMarquee {
    static constexpr int kGap = 60;
    static constexpr int kStartDelayMs = 2000;

    // Text and box widths in pixels.
    void SetText(int textWidth, int boxWidth)
    {
        m_textWidth = textWidth;
        m_boxWidth = boxWidth;
        m_offset = 0;
    }
    bool Slides() const { return m_textWidth > m_boxWidth; }
    // One step of the given pixels; the picture repeats every width + gap.
    void Step(int pixels) { m_offset = (m_offset + pixels) % (m_textWidth + kGap); }
    // Left edges of the two copies relative to the box; a still text is
    // centred and has no second copy.
    int FirstX() const { return Slides() ? -m_offset : (m_boxWidth - m_textWidth) / 2; }
    int SecondX() const { return FirstX() + m_textWidth + kGap; }
    // Step period of the popup's sizes 0 to 2.
    static int StepPeriodMs(int sizeIndex) { return sizeIndex == 0 ? 14 : (sizeIndex == 1 ? 15 : 8); }

private:
    int m_textWidth = 0;
    int m_boxWidth = 0;
    int m_offset = 0;
};

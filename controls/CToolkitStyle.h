// The toolkit's controls drawn at the program's sizes. The windows place
// their text boxes, combo boxes, buttons, check boxes and radio buttons in
// boxes 16 to 26 pixels high, as the design lays them out; the stock GTK
// theme asks 30 to 40 pixels for them (wide inner padding and minimum
// heights) and, given less, draws the text cut at the bottom, the frame
// without its lower or right edge, or the arrow over the text. This style
// keeps the theme's look but takes away the padding and the minimum sizes
// the text does not need, so that every control shows its text whole in its
// designed box. The controls whose window names no font of its own take
// the windows' "돋움" (through the program's font alias) at the size the
// windows' boxes are drawn for, not the desktop's larger font. One per
// program, made once the toolkit has started and before the first window,
// kept for the whole run.
#pragma once

class CToolkitStyle {
public:
    CToolkitStyle();
    // Takes the style away again.
    ~CToolkitStyle();
    CToolkitStyle(const CToolkitStyle &) = delete;
    CToolkitStyle &operator=(const CToolkitStyle &) = delete;

    // Whether the style is in force (false without GTK, or when GTK refused
    // it: the controls then keep the theme's sizes).
    bool IsSet() const { return m_provider != nullptr; }

    // The style sheet, for the log and the tests.
    static const char *StyleSheet();
    // The toolkit's default font while the style is in force.
    static const char *DefaultFont();

private:
    void *m_provider = nullptr;
    void *m_screen = nullptr;
    // The default font found, put back at the end; null when not replaced.
    char *m_savedFont = nullptr;
    // Whether a text box selected its whole text on the focus before.
    int m_nSavedSelectOnFocus = 1;
};

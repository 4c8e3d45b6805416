// Holds the toolkit's input method back while the login window is made and
// first drawn (see InputMethodHold.h for why and when), and lets it go again.
// Let go, every text box takes the method GTK chooses for the locale at its
// next focus or key, as it does when the desktop switches methods: the first
// key typed already goes through it.
#pragma once

class CInputMethodHold {
public:
    // Holds the method back unless the user or the desktop named one.
    CInputMethodHold();
    // Lets go if still held.
    ~CInputMethodHold();
    CInputMethodHold(const CInputMethodHold &) = delete;
    CInputMethodHold &operator=(const CInputMethodHold &) = delete;

    bool IsHolding() const { return m_bHolding; }
    // Gives the toolkit's setting back to whatever sets it for the session
    // (GTK's default or the desktop's settings), as if never touched.
    void Release();

private:
    bool m_bHolding = false;
};

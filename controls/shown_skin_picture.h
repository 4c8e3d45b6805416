// A window's own skin picture, held only while the window shows: decoded at
// its first paint, let go when the window hides. For windows hidden for the
// whole session once their moment is over (the login and progress windows),
// whose pictures would otherwise stay decoded while nobody sees them.
#pragma once

#include <wx/bitmap.h>

class wxWindow;

class CShownSkinPicture {
public:
    explicit CShownSkinPicture(unsigned id) : m_id(id) {}

    // The picture, decoded now when it is not held; invalid when its file is
    // missing or unreadable (tried once, not at every paint).
    const wxBitmap &Get();
    void Release() { m_bitmap = wxBitmap(); }
    bool IsHeld() const { return m_bitmap.IsOk(); }

private:
    unsigned m_id;
    wxBitmap m_bitmap;
    bool m_bUnreadable = false;
};

// Lets go of the pictures of every hover button inside the window; each is
// decoded again at its button's next paint.
void ReleaseHoverButtonPictures(wxWindow &window);

/*
 * Decodes a window's picture on demand and drops the hover buttons' pictures through the whole
 * window tree.
 */
#include "shown_skin_picture.h"

#include "CHoverButton.h"
#include "skin_bitmap.h"

#include <wx/window.h>

const wxBitmap &CShownSkinPicture::Get()
{
    if (!m_bitmap.IsOk() && !m_bUnreadable) {
        m_bitmap = LoadSkinBitmap(m_id);
        // Release leaves this flag alone, so a failed file is not tried again.
        m_bUnreadable = !m_bitmap.IsOk();
    }
    return m_bitmap;
}

void ReleaseHoverButtonPictures(wxWindow &window)
{
    for (wxWindow *child : window.GetChildren()) {
        if (auto *button = dynamic_cast<CHoverButton *>(child))
            button->ReleasePictures();
        ReleaseHoverButtonPictures(*child);
    }
}

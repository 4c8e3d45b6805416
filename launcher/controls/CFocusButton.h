// The launcher's image button: four pictures (normal, pressed, focused,
// disabled), of which the focused one shows while the mouse rests on the
// button. Resting 10 ms takes the keyboard focus; leaving draws the button
// unfocused again. A click (mouse, or space while it has the focus) sends
// wxEVT_BUTTON with the button's id, as a wxButton does.
#pragma once

#include "CMouseCapture.h"
#include "focus_button_state.h"

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/timer.h>

#include <array>

class CFocusButton : public wxControl {
public:
    static constexpr int kHoverTimerId = 1;
    static constexpr int kHoverTimeMs = 10;

    CFocusButton(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size);
    ~CFocusButton() override;

    // The four pictures by skin resource number; a picture that cannot be
    // loaded falls back to the normal one. False when the normal one is
    // missing.
    bool LoadBitmaps(unsigned normalId, unsigned pressedId, unsigned focusedId, unsigned disabledId);

    FocusImage GetCurrentImage() const { return ChooseFocusImage(m_state, IsThisEnabled()); }
    const wxBitmap &ImageBitmap(FocusImage image) const { return m_images[static_cast<size_t>(image)]; }
    bool IsTracking() const { return m_state.tracking; }

    bool AcceptsFocusFromKeyboard() const override { return IsShown() && IsEnabled(); }

private:
    void Apply(FocusInput input);
    void ApplyPress(HoverInput input);

    void OnPaint(wxPaintEvent &event);
    void OnMotion(wxMouseEvent &event);
    void OnLeave(wxMouseEvent &event);
    void OnHoverTimer(wxTimerEvent &event);
    void OnLeftDown(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);
    void OnKeyDown(wxKeyEvent &event);
    void OnKeyUp(wxKeyEvent &event);

    FocusButtonState m_state;
    std::array<wxBitmap, 4> m_images; // indexed by FocusImage
    wxTimer m_hoverTimer;
    // Held from a press to its release.
    CMouseCapture m_capture{this, [this] { ApplyPress(HoverInput::LeftUpOutside); }};
};

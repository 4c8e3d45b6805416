/*
 * Draws a picture button and turns mouse, keyboard, focus and timer events into inputs for two
 * state machines. Apply feeds the hover and focus part and carries out the reaction it returns;
 * ApplyPress feeds the press part and sends wxEVT_BUTTON when that reports a click. Both work on
 * m_state, from which OnPaint picks the picture. The mouse is captured from press to release, so a
 * drag off the button is still followed.
 */
#include "CFocusButton.h"

#include "skin_bitmap.h"

#include <wx/dcclient.h>

CFocusButton::CFocusButton(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size)
    : m_hoverTimer(this, kHoverTimerId)
{
    // With this style the system does not erase the background, so OnPaint has to fill the whole
    // area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    wxControl::Create(parent, id, pos, size, wxBORDER_NONE, wxDefaultValidator, "CFocusButton");
    Bind(wxEVT_PAINT, &CFocusButton::OnPaint, this);
    Bind(wxEVT_MOTION, &CFocusButton::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &CFocusButton::OnLeave, this);
    Bind(wxEVT_TIMER, &CFocusButton::OnHoverTimer, this, kHoverTimerId);
    Bind(wxEVT_LEFT_DOWN, &CFocusButton::OnLeftDown, this);
    // The second press of a quick pair arrives as a double click instead of a button down. Without
    // this binding, fast clicking would lose every other press.
    Bind(wxEVT_LEFT_DCLICK, &CFocusButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CFocusButton::OnLeftUp, this);
    Bind(wxEVT_KEY_DOWN, &CFocusButton::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &CFocusButton::OnKeyUp, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent &event) {
        Apply(FocusInput::FocusGained);
        event.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent &event) {
        Apply(FocusInput::FocusLost);
        event.Skip();
    });
}

CFocusButton::~CFocusButton()
{
    m_hoverTimer.Stop();
}

bool CFocusButton::LoadBitmaps(unsigned normalId, unsigned pressedId, unsigned focusedId, unsigned disabledId)
{
    const wxBitmap normal = LoadSkinBitmap(normalId);
    // Reuses the normal picture for one that fails to load, so a missing state picture never
    // leaves the button blank while the normal one exists.
    const auto orNormal = [&normal](unsigned id) {
        const wxBitmap bitmap = LoadSkinBitmap(id);
        return bitmap.IsOk() ? bitmap : normal;
    };
    m_images[static_cast<size_t>(FocusImage::Normal)] = normal;
    m_images[static_cast<size_t>(FocusImage::Pressed)] = orNormal(pressedId);
    m_images[static_cast<size_t>(FocusImage::Focused)] = orNormal(focusedId);
    m_images[static_cast<size_t>(FocusImage::Disabled)] = orNormal(disabledId);
    Refresh(false);
    return normal.IsOk();
}

void CFocusButton::Apply(FocusInput input)
{
    const FocusButtonState::Reaction reaction = m_state.Apply(input);
    // Stopping comes before starting, so a reaction that asks for both leaves the timer running
    // afresh.
    if (reaction.stopHoverTimer)
        m_hoverTimer.Stop();
    if (reaction.startHoverTimer)
        m_hoverTimer.StartOnce(kHoverTimeMs);
    if (reaction.takeFocus && IsEnabled()) {
        // A button that kept the focus since the mouse last left gets no
        // new focus event: it lights up all the same.
        if (HasFocus())
            Apply(FocusInput::FocusGained);
        else
            SetFocus();
    }
    if (reaction.repaint)
        Refresh(false);
}

void CFocusButton::ApplyPress(HoverInput input)
{
    // Compared afterwards so that only a visible change of the pressed look repaints.
    const HoverButtonState before = m_state.press;
    const bool click = ApplyHoverInput(m_state.press, input);
    if (before.pressed != m_state.press.pressed)
        Refresh(false);
    // The click goes out last, when the press state is already updated, because its handler may
    // run for long or open a window.
    if (click) {
        wxCommandEvent event(wxEVT_BUTTON, GetId());
        event.SetEventObject(this);
        HandleWindowEvent(event);
    }
}

void CFocusButton::OnPaint(wxPaintEvent &)
{
    // The paint DC must be created even when there is no picture to draw; otherwise the area stays
    // invalid and paint events keep coming.
    wxPaintDC dc(this);
    const wxBitmap &image = m_images[static_cast<size_t>(GetCurrentImage())];
    if (!image.IsOk())
        return;
    // The parent's colour shows through the picture's masked corners and
    // around a picture smaller than the button.
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    dc.DrawBitmap(image, 0, 0, true);
}

void CFocusButton::OnMotion(wxMouseEvent &event)
{
    // While the mouse is captured, motion outside the button arrives here too, so the position has
    // to be tested.
    const bool inside = GetClientRect().Contains(event.GetPosition());
    if (inside) {
        Apply(FocusInput::Motion);
        if (m_capture.IsHeld() && !m_state.press.pressed && m_state.press.armed)
            ApplyPress(HoverInput::LeftDown); // back over the button while held
    } else if (m_capture.IsHeld() && m_state.press.pressed) {
        // Dragging out during a press draws the button released; the branch above presses it again
        // if the mouse returns while the press is still armed.
        ApplyPress(HoverInput::Leave);
    }
    event.Skip();
}

void CFocusButton::OnLeave(wxMouseEvent &event)
{
    Apply(FocusInput::Leave);
    event.Skip();
}

void CFocusButton::OnHoverTimer(wxTimerEvent &)
{
    Apply(FocusInput::HoverElapsed);
}

void CFocusButton::OnLeftDown(wxMouseEvent &)
{
    if (!HasFocus() && AcceptsFocus())
        SetFocus();
    m_capture.Capture();
    ApplyPress(HoverInput::LeftDown);
}

void CFocusButton::OnLeftUp(wxMouseEvent &event)
{
    // The capture ends before the click is sent, so a window opened by the handler does not find
    // the mouse still held.
    m_capture.Release();
    const bool inside = GetClientRect().Contains(event.GetPosition());
    ApplyPress(inside ? HoverInput::LeftUpInside : HoverInput::LeftUpOutside);
}

void CFocusButton::OnKeyDown(wxKeyEvent &event)
{
    if (event.GetKeyCode() == WXK_SPACE && !event.HasAnyModifiers()) {
        // A held space bar repeats its key down; only the first one starts a press.
        if (!m_state.press.armed)
            ApplyPress(HoverInput::SpaceDown);
        return;
    }
    event.Skip();
}

void CFocusButton::OnKeyUp(wxKeyEvent &event)
{
    // Modifiers are not tested here, unlike on key down, so a press begun with plain space still
    // ends if Shift is held by the time it is released.
    if (event.GetKeyCode() == WXK_SPACE) {
        ApplyPress(HoverInput::SpaceUp);
        return;
    }
    event.Skip();
}

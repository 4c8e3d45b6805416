#include "focus_button_state.h"

FocusButtonState::Reaction FocusButtonState::Apply(FocusInput input)
{
    Reaction reaction;
    switch (input) {
    case FocusInput::Motion:
        // Ask for the notices once per visit.
        if (!tracking) {
            tracking = true;
            reaction.startHoverTimer = true;
        }
        break;
    case FocusInput::HoverElapsed:
        if (tracking) {
            reaction.takeFocus = true;
            reaction.repaint = true;
        }
        break;
    case FocusInput::Leave:
        // The button keeps the keyboard focus but draws itself unfocused,
        // so it lights up only while the mouse is on it.
        tracking = false;
        focusShown = false;
        reaction.stopHoverTimer = true;
        reaction.repaint = true;
        break;
    case FocusInput::FocusGained:
        focusShown = true;
        reaction.repaint = true;
        break;
    case FocusInput::FocusLost:
        focusShown = false;
        reaction.repaint = true;
        break;
    }
    return reaction;
}

FocusImage ChooseFocusImage(const FocusButtonState &state, bool enabled)
{
    if (state.press.pressed)
        return FocusImage::Pressed;
    if (state.focusShown)
        return FocusImage::Focused;
    if (!enabled)
        return FocusImage::Disabled;
    return FocusImage::Normal;
}

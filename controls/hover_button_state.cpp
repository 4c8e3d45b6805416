/*
 * Turns pointer and key inputs into button state, clicks and the cell to draw, and counts down the
 * blink. Callers own both state structs and pass them in with each call. The pressed face and the
 * armed press are separate flags, so the look can change without losing the click.
 */
#include "hover_button_state.h"

bool ApplyHoverInput(HoverButtonState &state, HoverInput input)
{
    switch (input) {
    case HoverInput::Enter:
        state.hover = true;
        return false;
    case HoverInput::Leave:
        state.hover = false;
        state.pressed = false;
        return false;
    case HoverInput::LeftDown:
    case HoverInput::SpaceDown:
        state.pressed = true;
        state.armed = true;
        return false;
    case HoverInput::LeftUpInside:
    case HoverInput::SpaceUp: {
        // Read before it is cleared: a release with no press before it reports no click.
        const bool click = state.armed;
        state.pressed = false;
        state.armed = false;
        return click;
    }
    case HoverInput::LeftUpOutside:
        state.pressed = false;
        state.armed = false;
        return false;
    case HoverInput::Disabled:
        state.hover = false;
        state.pressed = false;
        state.armed = false;
        return false;
    }
    return false;
}

HoverCell ChooseHoverCell(const HoverButtonState &state, bool enabled)
{
    if (state.checked)
        return HoverCell::Pressed;
    if (!enabled)
        return HoverCell::Disabled;
    if (state.pressed)
        return HoverCell::Pressed;
    if (state.hover)
        return HoverCell::Hover;
    return HoverCell::Normal;
}

int HoverCellWidth(int stripWidth)
{
    return stripWidth > 0 ? stripWidth / 4 : 0;
}

void StartBlinkState(BlinkState &blink, int count)
{
    blink.counter = count > 0 ? count * 2 : 0;
}

BlinkTick TickBlink(BlinkState &blink)
{
    if (blink.counter < 1)
        return {false, false};
    // Even counts show the alternate bitmap. A count of 1 starts at 2, so the ticks give alternate
    // and go on, then normal and stop.
    const bool alternate = blink.counter % 2 == 0;
    --blink.counter;
    return {alternate, blink.counter >= 1};
}

// The state machine of the skinned push button, kept apart from wx so that a
// table test reaches it without a display: which of the strip's four cells
// shows, and which pointer and key inputs complete a click.
#pragma once

// Cells of a button strip, left to right.
enum class HoverCell { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

enum class HoverInput {
    Enter,         // the pointer came over the button
    Leave,         // the pointer left it (or the capture was lost)
    LeftDown,      // left button pressed over it
    LeftUpInside,  // left button released over it
    LeftUpOutside, // left button released elsewhere
    SpaceDown,     // space pressed while the button has the focus
    SpaceUp,       // space released
    Disabled,      // the button was disabled
};

struct HoverButtonState {
    bool hover = false;   // between entering and leaving
    bool pressed = false; // shows the pressed face: from a press until release or leave
    bool armed = false;   // a press began here, so a release over the button clicks
    bool checked = false; // holds the pressed face (tabs, toggles)
};

// Applies one input; returns true when it completes a click. Leaving clears
// the pressed face, but a press that began here still clicks when released
// back over the button, as a native push button does.
bool ApplyHoverInput(HoverButtonState &state, HoverInput input);

// The cell to draw. A checked button shows the pressed face even when
// disabled.
HoverCell ChooseHoverCell(const HoverButtonState &state, bool enabled);

// Cell width of a strip: a quarter of its width in integer arithmetic (a
// strip 203 wide gives cells of 50; its last three columns never show).
int HoverCellWidth(int stripWidth);

// The blink: 2 x count ticks alternating between the alternate and the
// normal bitmap, ending on the normal one.
struct BlinkState {
    int counter = 0;
};
void StartBlinkState(BlinkState &blink, int count);
struct BlinkTick {
    bool showAlternate; // this tick shows the alternate bitmap
    bool keepRunning;   // the timer goes on after this tick
};
BlinkTick TickBlink(BlinkState &blink);

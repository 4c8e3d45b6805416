// The state of the launcher's image button without wx: a press and click as
// any push button, plus the focus it takes while the mouse rests on it and
// gives up when the mouse leaves. Which of its four images shows follows
// from this state.
#pragma once

#include "hover_button_state.h"

enum class FocusImage { Normal, Pressed, Focused, Disabled };

enum class FocusInput {
    Motion,       // the mouse moved over the button
    HoverElapsed, // the mouse rested on it for the hover time
    Leave,        // the mouse left it
    FocusGained,  // the button got the keyboard focus
    FocusLost,    // it lost the keyboard focus
};

struct FocusButtonState {
    HoverButtonState press; // press, release and click, as the skinned buttons have them
    bool tracking = false;  // hover and leave notices were asked for
    bool focusShown = false;

    // What the window must do after an input.
    struct Reaction {
        bool startHoverTimer = false;
        bool stopHoverTimer = false;
        bool takeFocus = false;
        bool repaint = false;
    };
    Reaction Apply(FocusInput input);
};

// Pressed wins, then the focus, then disabled, else the normal image.
FocusImage ChooseFocusImage(const FocusButtonState &state, bool enabled);

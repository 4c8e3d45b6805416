// Whether every text a window shows fits the control that shows it: a walk
// over a window's tree that compares, for each text-bearing control, the
// text's extent in the control's own font with the room the control gives
// it. The toolkit's own room around a text (a button's or a combo box's
// padding and arrow, a check box's mark) is measured once from controls of
// known text, so the walk follows whatever theme the display has.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/window.h>

#include <string>
#include <vector>

// A text that does not fit: where, what, how large and how much room.
struct TextClip {
    std::string window;  // the window's name as the test opened it
    std::string control; // class, id and label of the control
    std::string text;
    wxSize extent; // the text's extent plus the toolkit's room around it
    wxSize area;   // the control's size
    std::string Describe() const;
};

// The toolkit's room around a control's text, per kind of control: the
// size the toolkit gives a control made around a known text, less the
// text's extent (the frame, the inner padding, a combo box's arrow, a
// check box's mark).
struct ControlPadding {
    wxSize button, check, radio, choice, combo, entry;
    int listHeader = 0;

    // Measured from controls of known text made (and destroyed) under parent.
    static ControlPadding Measure(wxWindow &parent);
};

// The extent of text in window's font, lines apart.
wxSize TextExtentIn(const wxWindow &window, const wxString &text);

// Every text-bearing control shown under top (top itself included) whose
// text does not fit: static texts, buttons (those with a picture of their
// own are left out: their picture is their face), check boxes, radios, the
// shown text of choices and combo boxes, single-line text boxes' values,
// list headers (the toolkit's and the skinned one) and the skinned button's
// caption; and a static text that touches a picture beside it. A window
// whose content is taller than its area and whose vertical bar is not in
// sight (drawn over the content only while the mouse is on it, or not
// shown) is listed too.
std::vector<TextClip> FindClippedTexts(wxWindow &top, const std::string &windowName, const ControlPadding &padding);

// The first check box and the first radio button shown whole under top (not
// scrolled out of the window they sit in), for the test that a mark's two
// states differ on the screen; null when none.
wxWindow *FirstShownCheckBox(wxWindow &top);
wxWindow *FirstShownRadio(wxWindow &top);

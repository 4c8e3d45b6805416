// The control's windows size their texts from the texts' own extents. GTK
// measures a control on a notebook page that is not in view with the
// style it had before its font was set: a label or a text box on a tab the
// user clicks later would be laid out smaller than what it then draws, its
// text cut at its end and bottom.
#pragma once

class wxWindow;

// Gives every static text under window (wrapped or not) at least the room
// of its text in its font (a text of fixed size its height); call once the texts and fonts are set, before
// the window is fitted to its sizer.
void FitLabelsToTheirTexts(wxWindow &window);

// Lays page out again from what GTK measures now that it is in view, and
// lets top grow when the page needs more room than it was given; call when
// a notebook has just brought page forward.
void RemeasureShownPage(wxWindow &top, wxWindow &page);

// Gives every one-line text box under top at least the height a one-line
// box of drawn (a page that has been drawn) asks for; does nothing when
// drawn holds none.
void GiveOneLineBoxesTheirDrawnHeight(wxWindow &drawn, wxWindow &top);

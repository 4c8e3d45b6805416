// A one-line text box as low as its line of text and its frame, as the
// windows' edit boxes are: the toolkit's theme asks for room above and below
// the text (padding and a minimum height) that a 16-pixel box does not have,
// and, given less, cuts the text. The box's own style takes that room away
// and keeps the theme's frame, whatever style the program has set.
#pragma once

class wxTextCtrl;

// Returns false where the toolkit has no such style (the box then keeps the
// theme's sizes).
bool MakeTextBoxLineHigh(wxTextCtrl &box);

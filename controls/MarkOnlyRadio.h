// A radio without a text, as the windows' picture choices are: the toolkit
// keeps room for an empty text beside the mark and, in the small boxes the
// windows give such radios, has less than none left for it (a warning at
// every layout). Laid out as its mark alone, the radio draws as before.
#pragma once

class wxRadioButton;

// Does nothing for a radio with a text, or where the toolkit has no such
// part.
void MakeRadioMarkOnly(wxRadioButton &radio);

// The program's message boxes: modal, owned by the window that raises them
// and above it, with Korean button labels (CMessageBox), the product title
// as caption unless told otherwise.
#pragma once

#include <string>

class wxWindow;

// style: wx message-box flags (wxOK, wxYES_NO | wxNO_DEFAULT, icons). Returns
// wxID_OK, wxID_YES or wxID_NO, or wxID_CANCEL when the box was cancelled
// (the program is ending). owner: the window that raises the box; null only
// before the program has a window (the box is then centred on the screen).
//
// When the environment names HALVICK_ECHO_MESSAGE_BOXES, the caption and text
// are also written to stderr before the box is shown: the program's
// end-to-end test reads them there.
int ShowMessageBox(wxWindow *owner, const std::string &text, const std::string &caption, long style);

// The program's message boxes: modal, above every other window, with the
// product title as caption unless told otherwise.
#pragma once

#include <string>

class wxWindow;

// style: wx message-box flags (wxOK, wxYES_NO | wxNO_DEFAULT, icons). Returns
// wxID_OK, wxID_YES or wxID_NO. parent may be null (then the box is centred
// on the screen).
//
// When the environment names HALVICK_ECHO_MESSAGE_BOXES, the caption and text
// are also written to stderr before the box is shown: the program's
// end-to-end test reads them there.
int ShowMessageBox(wxWindow *parent, const std::string &text, const std::string &caption, long style);

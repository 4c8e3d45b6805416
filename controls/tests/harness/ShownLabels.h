// The texts the toolkit shows in labels, read from its own widgets: what the
// user reads, after the toolkit has taken its marks of the keys out of them
// (wx hands a label's "&" on as such a mark, GTK's "_").
#pragma once

#include <string>

class wxMenuItem;
class wxWindow;

// The text of a static text, a button, a check box or a radio button as it
// shows; "(no label)" when the window shows none.
std::string ShownLabelText(wxWindow &window);
// The same for an entry of a menu.
std::string ShownMenuEntryText(wxMenuItem &item);

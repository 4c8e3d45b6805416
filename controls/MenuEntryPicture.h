// A menu entry with a picture before its text, as the windows' menus show
// them: the picture is given before the entry joins the menu (the toolkit
// makes an entry with a picture only then), and the entry shows it whatever
// the desktop's setting (GTK hides menu pictures by default).
#pragma once

#include <wx/bitmap.h>
#include <wx/menu.h>

// Appends the entry; an invalid picture leaves a plain text entry.
wxMenuItem *AppendPictureEntry(wxMenu &menu, int id, const wxString &text, const wxBitmap &picture);

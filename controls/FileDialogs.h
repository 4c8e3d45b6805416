// The toolkit's file and folder windows as the program opens them: a Korean
// title when the caller gives none (GTK shows the text it is handed, and
// wx's default for it is English), and a start folder the user knows.
#pragma once

#include <wx/string.h>

#include <string>

class wxWindow;

// title as it is, or for "" the title these windows carry on a Korean
// desktop: "다른 이름으로 저장" for a save window (style with wxFD_SAVE),
// "열기" for an open window.
wxString FileDialogTitle(const std::string &title, long style);

// Where a file window opens: preferred when it names an existing folder,
// else the user's documents folder. Never empty: an empty folder makes GTK
// open the folder the program was started in.
wxString FileDialogFolder(const std::string &preferred = {});

// The save window of one recording: "MP3 파일(*.mp3)", opening on the
// documents folder with name offered, asking before it replaces a file. The
// chosen path, ".mp3" added when the user left it out; "" when cancelled.
std::string ChooseRecordFile(wxWindow *parent, const std::string &name);

// The save dialog of the lists' "내보내기": an .xlsx file, the extension
// added when the user left it out.
#pragma once

#include <string>

class wxWindow;

// "" when the user cancelled.
std::string ChooseExportFile(wxWindow *parent, const std::string &strDefaultName);

// Opening a file with the desktop's default application for its type.
#pragma once

#include <string>

// Starts "xdg-open" with the path as its one argument (an argument list,
// never a shell command line); false when it could not be started.
bool OpenWithDesktop(const std::string &path);

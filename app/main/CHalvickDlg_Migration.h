// Shared by the main window's two runs of the migration window.
#pragma once

#include <string>

class CDailyLog;

// Without libCorvelle.so in the program folder the window would end at once
// with Cancel: the caller skips it and says so in the log.
bool MigrationLibraryPresent(const std::string &programFolder, CDailyLog &log);

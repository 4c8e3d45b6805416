// The start-up check of the operator control's data files: the program loads
// the operator's helper library from "<program folder>Velmora/" by name and
// lets it verify "Pelta_A.dat" and "Pelta_D.dat". The library's answers do not
// stop the program; a missing library or export skips the check.
#pragma once

#include <string>

struct QuillsetCheckResult {
    enum class Outcome { Verified, NoLibrary, NoExport };
    Outcome outcome = Outcome::NoLibrary;
    // DBVerify's results for the two files when it ran.
    int nResultA = -1;
    int nResultD = -1;
    // dlerror()'s text when the library or export was not found.
    std::string strLoadError;
};

// programFolder ends with "/".
QuillsetCheckResult RunQuillsetDataFileCheck(const std::string &programFolder);

// The call into the import wizard Sorrel, kept in a file of its own: the
// wizard's library has record types named like the main program's, so its
// headers never meet address_records.h in one file.
#pragma once

#include <string>
#include <vector>

class wxWindow;

// Sorrelbook's result: nonzero when the work database is ready.
int CallSorrelbook(wxWindow *parent, const std::string &strUserID, const std::vector<std::vector<std::string>> &rows,
                   const std::string &strMainDb, const std::string &strWorkDb, int nLogEnable);

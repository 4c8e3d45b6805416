// The entry point of Sorrel, the address-book import wizard. The main
// program's address-book page calls Sorrelbook with the rows read from a
// file; afterwards it reads the work database and applies it. Sorrel itself
// never writes the main database.
#pragma once

#include "import_session.h"

#include <string>

class wxWindow;

class CImportAddrbook {
public:
    // 1 when the user finished Step 4, 0 when a step was cancelled, a
    // database could not be opened or the preparation failed. The file
    // names are opened in the program folder (a name starting with "/" is
    // taken as it is).
    int Sorrelbook(wxWindow *pParentWnd, const std::string &strUserID, const ImportRows &listAddrData,
                   const std::string &strMainDBFile, const std::string &strImportDBFile, int nLogEnable);

private:
    std::string m_strUnused;
};

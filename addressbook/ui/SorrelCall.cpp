/*
 * Forwards its arguments unchanged to the wizard's entry function, or returns 0, the result for no
 * ready work database, without one.
 */
#include "SorrelCall.h"

#include "SorrelLibrary.h"

int CallSorrelbook(wxWindow *parent, const std::string &strUserID, const std::vector<std::vector<std::string>> &rows,
                   const std::string &strMainDb, const std::string &strWorkDb, int nLogEnable)
{
    const SorrelImportAddrbookFn entry = SorrelLibraryEntry();
    if (entry == nullptr)
        return 0;
    return entry(parent, strUserID, rows, strMainDb, strWorkDb, nLogEnable);
}

#include "SorrelCall.h"

#include "CImportAddrbook.h"

int CallSorrelbook(wxWindow *parent, const std::string &strUserID, const std::vector<std::vector<std::string>> &rows,
                   const std::string &strMainDb, const std::string &strWorkDb, int nLogEnable)
{
    CImportAddrbook importer;
    return importer.Sorrelbook(parent, strUserID, rows, strMainDb, strWorkDb, nLogEnable);
}

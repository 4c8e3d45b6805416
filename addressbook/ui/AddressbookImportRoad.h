// The page's road from a file the user picks to new address-book data: the
// file is read (a hostile or oversized file is refused before it is
// parsed), the import wizard Sorrel maps and settles it into its work
// database, and the result goes to the facade's Import_Addressbook.
#pragma once

#include <functional>
#include <string>

class IAddressbookPageHost;
class wxWindow;

// Asks for a file, then imports it.
void RunAddressbookImport(wxWindow *page, IAddressbookPageHost &host, std::function<void()> reloadTree);
// The import button without the backup menu: the source chooser first, then
// the data server's copy of the personal book or a file of the PC.
void RunAddressbookImportFromChoice(wxWindow *page, IAddressbookPageHost &host, std::function<void()> reloadTree);
// The work database as a restore of the personal book left it, handed to
// the facade without the wizard and without questions: 0; -201 when it
// could not be read back; -202 when the import stopped before every group
// and entry was made.
int ImportWorkDatabaseQuietly(IAddressbookPageHost &host);
// The whole road for one file; bTempFile: a download to remove after reading
// (kept when the host keeps the data server's files).
void Addressbook_Import(wxWindow *page, IAddressbookPageHost &host, const std::string &strFilePath, bool bTempFile,
                        const std::function<void()> &reloadTree);

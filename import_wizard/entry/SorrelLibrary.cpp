/*
 * Resolves the wizard's entry by name.
 */
#include "SorrelLibrary.h"

#include "module_entry.h"

SorrelImportAddrbookFn SorrelLibraryEntry()
{
    // The cast checks nothing; both signatures must match.
    return reinterpret_cast<SorrelImportAddrbookFn>(
        FindModuleEntry(kSorrelEntryName, kSorrelLibraryFileName, "import wizard library"));
}

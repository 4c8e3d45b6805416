// Opens the import wizard's library the first time the program calls it,
// not at start: the library's own copy of the common and window code and the
// wizard's windows are megabytes the loader would otherwise map and relocate
// at every start.
#pragma once

#include "SorrelEntry.h"

// The wizard's entry: from the library already in the process (a test that
// links it), else from the one beside the program, opened now and kept open.
// Null (and the reason on stderr) when neither can be had; a later call
// tries again.
SorrelImportAddrbookFn SorrelLibraryEntry();

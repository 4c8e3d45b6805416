// Finds a module's one exported entry: in the process already (a test or a
// program that links the module), else in the module beside the program,
// opened now and never closed (what the entry hands out stays in use).
#pragma once

// Null, with the reason on stderr under `what`'s name, when neither has it;
// a later call tries again.
void *FindModuleEntry(const char *entryName, const char *moduleFileName, const char *what);

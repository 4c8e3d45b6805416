// The per-install key under which the saved login password is kept. It is
// random, lives in a file only the user can read, and is never replaced once
// made: replacing it would make every saved password unreadable.
#pragma once

#include "SeedKey.h"

#include <string>

// Reads the key from path, or, when no file is there, makes one with the
// system's RNG (the parent folder is made 0700 when missing, the file 0600,
// written under a temporary name and renamed into place). A file of another
// size is an error and is left as it is. Returns a CalderResult code.
int LoadOrCreateInstallKey(const std::string &path, SeedKey &out);

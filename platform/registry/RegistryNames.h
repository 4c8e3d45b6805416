// Key paths and value names: what is accepted, and how two names compare.
// Windows compares both case-insensitively; so do we, folding ASCII only (the
// program's key paths and value names are ASCII; other bytes must match).
#pragma once

#include <string>
#include <string_view>

bool EqualsNoCase(std::string_view a, std::string_view b);

// A key path with backslashes between its parts ("SOFTWARE\HV Halvick");
// backslashes at either end are dropped. Returns false (and leaves out alone)
// for an empty path, an empty part ("A\\B") or a control character.
bool NormalizeKeyPath(std::string_view keyPath, std::string &out);

// True when key is parent or lies somewhere below it.
bool IsKeyOrSubkeyOf(std::string_view key, std::string_view parent);

// A value name must fit on the left of "name=value": no '=', no control
// character, and no '[', ';' or '#' first, which would read as a section or
// a comment. The empty name is the key's default value.
bool IsValidValueName(std::string_view name);

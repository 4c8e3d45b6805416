// Boxes of the import that name an entry of the file. The name comes from
// the file: it is isolated, so an override left open in it cannot turn the
// sentence around it.
#pragma once

#include <string>

// The box about a row with a too long field, naming the row and the entry's
// name.
std::string ImportLengthMessage(int row, const std::string &name);

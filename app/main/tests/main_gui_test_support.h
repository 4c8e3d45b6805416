// Helpers of the main program's window tests.
#pragma once

#include "EventPump.h"

#include <string>

// Where the tests leave their screenshots (the build folder).
std::string TestOutputFolder();

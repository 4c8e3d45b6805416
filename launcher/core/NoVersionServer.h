// The marker file "NO_VERSION_SERVER" next to the launcher turns the version
// check off (its content does not matter; it must open for reading). The
// main program then gets "[NO_VER_SRV]" (MainProgramCommandLine.h).
#pragma once

#include <string>

// programFolder ends with "/".
bool IsNoVersionServer(const std::string &programFolder);

// Upgrades the program's database in a folder as the program does at its
// start, for a benchmark whose own code cannot include the data layer (the
// import wizard has record types of the same names).
#pragma once

#include <string>

void UpgradeAsAtStart(const std::string &folder);

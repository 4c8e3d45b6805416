// The program folder: the folder of the running executable, ending in "/".
#pragma once

#include <string>

std::string GetModuleFolder();

// The test process's peak resident memory, for tests that show a reader's
// memory stays bounded whatever its input: reset the peak, read, and compare.
#pragma once

#include <fstream>
#include <string>

// VmHWM in kB since the last reset; -1 when the kernel does not tell.
inline long PeakMemoryKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// Lets the peak start again from what the process holds now.
inline bool ResetPeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

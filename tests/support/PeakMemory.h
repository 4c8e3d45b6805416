// The test process's peak resident memory, for tests that show a reader's
// memory stays bounded whatever its input: reset the peak, read, and compare.
#pragma once

#include <fstream>
#include <string>

// One "Vm…:" figure of /proc/self/status in kB; -1 when the kernel does not tell.
inline long StatusMemoryKb(const std::string &key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    }
    return -1;
}

// VmHWM in kB since the last reset.
inline long PeakMemoryKb() { return StatusMemoryKb("VmHWM:"); }

// What the process holds now (VmRSS) in kB.
inline long ResidentMemoryKb() { return StatusMemoryKb("VmRSS:"); }

// Lets the peak start again from what the process holds now.
inline bool ResetPeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

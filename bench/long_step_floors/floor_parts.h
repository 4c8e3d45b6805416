// What a floor's work cost, part by part: each part's name (letters and
// underscores, as the benchmark names its counter after it) and seconds.
// The floor is the sum of its counted parts.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace long_step_floors {

struct FloorPart {
    std::string name;
    double seconds = 0;
    // False for work the program does beside the step once it has ended
    // (a text index built again): shown, not counted in the floor.
    bool bCounted = true;
};
using FloorParts = std::vector<FloorPart>;

inline double FloorSeconds(const FloorParts &parts)
{
    double seconds = 0;
    for (const FloorPart &part : parts)
        seconds += part.bCounted ? part.seconds : 0;
    return seconds;
}

// Seconds between the laps of the floor's parts.
class CLapClock {
public:
    double Lap()
    {
        const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - m_last).count();
        m_last = now;
        return seconds;
    }

private:
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
};

} // namespace long_step_floors

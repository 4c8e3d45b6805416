/*
 * Turns a download's byte counts into a bar position and two size texts.
 */
#include "LauncherTexts.h"

#include "VersionCheck.h"

#include <algorithm>

int DownloadPercent(std::uint64_t total, std::uint64_t done)
{
    if (total == 0)
        return 0;
    const double percent = static_cast<double>(done) / static_cast<double>(total) * 100.0;
    // A done size beyond the total, such as 150 of 100, computes to 150 and is held at 100.
    return std::clamp(static_cast<int>(percent), 0, 100);
}

std::string DoneKText(std::uint64_t done)
{
    return FormatThousands(done / 1024) + " K";
}

std::string TotalKText(std::uint64_t total)
{
    return " / " + FormatThousands(total / 1024) + " K";
}

// The download texts of the launcher window; no wx here so that they are
// tested without a display.
#pragma once

#include <cstdint>
#include <string>

// The progress bar's position: done / total * 100 truncated, held to 0..100;
// 0 while the total is unknown.
int DownloadPercent(std::uint64_t total, std::uint64_t done);

// The two size texts in whole KiB: "1,234 K" of done and " / 1,234 K" of total.
std::string DoneKText(std::uint64_t done);
std::string TotalKText(std::uint64_t total);

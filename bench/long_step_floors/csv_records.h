// The records of a comma-separated text, its fields split at commas, a
// quoted field keeping its commas, doubled quotes and line breaks; a
// record's carriage return before its line end dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace long_step_floors {

std::vector<std::vector<std::string>> SplitCsv(std::string_view text);

} // namespace long_step_floors

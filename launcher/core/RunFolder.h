// The folder that holds one launcher run's patch: made fresh in the
// temporary folder (0700, unpredictable name) so that the patch that may run
// is never written where someone else could have placed a file or a link
// first. The folders of earlier runs go when a new one is made, as the
// earlier patch went at the start of each run.
#pragma once

#include <filesystem>

// The name of a run folder: this prefix and six characters.
inline constexpr const char kRunFolderPrefix[] = "ostrand-";

// Removes the earlier run folders in base: directories (not links, not
// files) named as above and owned by this user. Their contents go with them;
// links inside are removed, never followed. Returns how many went.
int SweepEarlierRunFolders(const std::filesystem::path &base);

// Sweeps base, then makes a new run folder in it (base is created when
// missing). Empty when none could be made.
std::filesystem::path MakeRunFolder(const std::filesystem::path &base);

// The most syncs a step that stores rows one by one may take when it waits
// for the disk at most once a quarter second (the program's pace, which the
// step cannot be told to change): two for each flush (the log, then the
// file), one flush for each quarter second the step ran and one at its end,
// and a handful for the step's own records (the note that it runs, written
// and removed). A step that waits for the disk at each row takes one sync
// a row or more.
#pragma once

#include <chrono>

namespace test_support {

inline int MostPacedSyncs(std::chrono::steady_clock::duration ran)
{
    const auto quarters = std::chrono::duration_cast<std::chrono::milliseconds>(ran).count() / 250;
    return 6 + 2 * static_cast<int>(quarters + 1);
}

} // namespace test_support

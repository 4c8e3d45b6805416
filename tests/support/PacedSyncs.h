// The most syncs a step that stores rows one by one may take when it waits
// for the disk at most once a quarter second (the program's pace, which the
// step cannot be told to change): two for each quarter second the step ran,
// and a handful besides (the note that it runs written and removed, the
// log's pages copied into the file at its end and a few times on the way).
// A step that waits for the disk at each row takes one sync a row or more.
#pragma once

#include <chrono>

namespace test_support {

inline int MostPacedSyncs(std::chrono::steady_clock::duration ran)
{
    const auto quarters = std::chrono::duration_cast<std::chrono::milliseconds>(ran).count() / 250;
    return 16 + 2 * static_cast<int>(quarters);
}

} // namespace test_support

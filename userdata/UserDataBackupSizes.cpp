/*
 * Sets the bounds for reading a backup back, with both byte limits equal to the largest download.
 */
#include "UserDataBackupSizes.h"

SpreadsheetLimits UserDataBackupReadLimits()
{
    constexpr std::size_t kMaxRows = 250000;
    constexpr std::size_t kWidestRow = 20; // the personal book's fields
    static_assert(kMaxRows > kBackupMaxCallMemoRows + 1);
    SpreadsheetLimits limits;
    limits.nMaxFileBytes = kUserDataMaxFileBytes;
    limits.nMaxTextBytes = kUserDataMaxFileBytes;
    limits.nMaxRows = kMaxRows;
    // 250000 rows times 20 fields is 5000000 cells.
    limits.nMaxCells = kMaxRows * kWidestRow;
    return limits;
}

// The compound file around an ".xls" workbook, checked before freexl reads
// it. freexl converts each directory entry's name by the length the entry
// states, not by the 64 bytes the entry has room for, so a stated length of
// up to 65535 reads that far past its buffer. The directory is found the way
// the format lays it out (header, sector allocation table and its
// extension, the directory's chain of sectors) and every entry's name length
// is checked; a file whose structure cannot be followed is refused too, so
// that no directory sector goes unchecked.
#pragma once

#include <filesystem>
#include <string>

// Empty when freexl may read the file; otherwise why not.
std::string CheckXlsCompoundFile(const std::filesystem::path &file);

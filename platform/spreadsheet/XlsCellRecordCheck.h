// The records of an ".xls" workbook, checked before freexl loads its cells.
// freexl lays out the cells of every sheet of the workbook, not only the one
// read, and trusts the records it meets:
// - a text cell's stated length is read as it is, up to 64 Ki characters
//   past a record of a few bytes;
// - a cell given by a second record loses the text freexl made for the first
//   (a text, or a date's text) without freeing it, and so does a text cell
//   outside its sheet's declared size or outside any sheet, and a sheet that
//   declares its size twice loses its first layout;
// - every sheet costs a cell's room for each place its size covers.
// Such a workbook is refused from its records, which are read one at a time
// and never held whole.
#pragma once

#include "SpreadsheetReader.h"

#include <filesystem>
#include <string>

// Empty when freexl may load the workbook; otherwise why not. A file that is
// no compound file is left to the compound-file check (XlsCompoundFile.h).
std::string CheckXlsCellRecords(const std::filesystem::path &file, const SpreadsheetLimits &limits);

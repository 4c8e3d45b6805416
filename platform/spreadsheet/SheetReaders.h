// One reader per file kind behind ReadSpreadsheet, which has checked the
// file's size already. Each returns its rows through a SheetGrid, or no rows and a reason.
#pragma once

#include "SpreadsheetReader.h"

SpreadsheetRows ReadCsvSheet(const std::filesystem::path &file, const SpreadsheetLimits &limits);
SpreadsheetRows ReadXlsSheet(const std::filesystem::path &file, const SpreadsheetLimits &limits);
SpreadsheetRows ReadXlsxSheet(const std::filesystem::path &file, const SpreadsheetLimits &limits);

// A comma-separated file the user picks for an import (platform/spreadsheet,
// CP949 or UTF-8, read a block at a time through the bounded record reader),
// read as a sheet and as the memo imports read it, with the program's limits
// and with limits small enough for any input to reach their breaches.
#include "FuzzScratch.h"
#include "SheetChecks.h"
#include "SpreadsheetReader.h"
#include "memo_backup_files.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SpreadsheetLimits small;
    small.nMaxRows = 4;
    small.nMaxColumns = 4;
    small.nMaxCells = 12;
    small.nMaxCellBytes = 8;
    small.nMaxTextBytes = 64;
    small.nMinCsvFields = 3;
    const std::string path = fuzz::Scratch().WriteFile("sheet.csv", data, size);
    for (const SpreadsheetLimits &limits : {SpreadsheetLimits{}, small}) {
        fuzz::CheckSheet(ReadSpreadsheet(path, limits), limits);
        ImportRows rows;
        std::string error;
        if (ReadImportFile(path, kCallMemoCsvFieldCount, rows, error, fuzz::Scratch().Log(), limits) == 0) {
            fuzz::Require(rows.size() <= limits.nMaxRows, "more import rows than the limit");
            for (const auto &row : rows) {
                fuzz::Require(row.size() <= limits.nMaxColumns, "an import row over the columns");
                for (const std::string &cell : row)
                    fuzz::Require(cell.size() <= limits.nMaxCellBytes, "an import cell over the limit");
            }
        }
    }
    return 0;
}

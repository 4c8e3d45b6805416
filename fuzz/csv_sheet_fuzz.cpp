// A comma-separated file the user picks for an import (platform/spreadsheet,
// CP949 through ReadCsvRecord), read as a sheet and as the memo imports read
// it.
#include "FuzzScratch.h"
#include "SheetChecks.h"
#include "SpreadsheetReader.h"
#include "memo_backup_files.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const SpreadsheetLimits limits;
    const std::string path = fuzz::Scratch().WriteFile("sheet.csv", data, size);
    fuzz::CheckSheet(ReadSpreadsheet(path, limits), limits);
    ImportRows rows;
    std::string error;
    (void)ReadImportFile(path, kCallMemoCsvFieldCount, rows, error, fuzz::Scratch().Log(), limits);
    return 0;
}

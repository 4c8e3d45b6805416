// An ".xlsx" workbook the user picks for an import (platform/spreadsheet, over
// minizip and pugixml), read as the import reads its first sheet.
#include "FuzzScratch.h"
#include "SheetChecks.h"
#include "SpreadsheetReader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const SpreadsheetLimits limits;
    const std::string path = fuzz::Scratch().WriteFile("sheet.xlsx", data, size);
    fuzz::CheckSheet(ReadSpreadsheet(path, limits), limits);
    return 0;
}

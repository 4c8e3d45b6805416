// What the workbook module (libHalvickXlsx.so) offers the program: the two
// ".xlsx" writers of SpreadsheetWriter.h, as a table the module hands out
// through its one entry. The workbook library and the cipher library it
// links are loaded with the module, by the first export to a workbook, not
// at every start. XlsxOnFirstUse.cpp is the program's side.
#pragma once

#include "SpreadsheetWriter.h"

inline constexpr char kXlsxModuleFileName[] = "libHalvickXlsx.so";
inline constexpr char kXlsxModuleEntryName[] = "HalvickXlsxFunctions";

struct XlsxModuleFunctions {
    bool (*writeXlsx)(const std::filesystem::path &file, const SheetTable &table, std::string *pstrError);
    bool (*writeXlsxRows)(const std::filesystem::path &file, const SheetTable &head, const SheetRowProducer &produce,
                          std::string *pstrError, const SheetCloseRunner &runClose);
};

using XlsxModuleEntryFn = const XlsxModuleFunctions *(*)();

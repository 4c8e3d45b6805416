// Writing an export table as a workbook (".xlsx") through the program's
// spreadsheet writer.
#pragma once

#include "call_log_export.h"

#include <filesystem>
#include <string>

// False, with the writer's reason in *pstrError, when the file could not be
// written; the user's file is then left as it was.
bool WriteExportTable(const std::filesystem::path &file, const ExportTableRows &table, std::string *pstrError);

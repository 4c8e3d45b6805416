// Writing an export table as a workbook (".xlsx") through the program's
// spreadsheet writer.
#pragma once

#include "call_log_export.h"

#include <filesystem>
#include <string>

// False, with the writer's reason in *pstrError, when the file could not be
// written; the user's file is then left as it was.
bool WriteExportTable(const std::filesystem::path &file, const ExportTableRows &table, std::string *pstrError);

// The same, each row written as the producer hands it over (one row in
// memory, whatever the table's length). False with *pstrError empty when
// the producer failed.
bool WriteExportRows(const std::filesystem::path &file, const ExportTableRows &head, const ExportRowProducer &produce,
                     std::string *pstrError);

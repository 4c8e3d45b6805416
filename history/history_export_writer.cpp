#include "history_export_writer.h"

#include "SpreadsheetWriter.h"

bool WriteExportTable(const std::filesystem::path &file, const ExportTableRows &table, std::string *pstrError)
{
    SheetTable sheet;
    sheet.strSheetName = table.strSheetName;
    sheet.headers = table.headers;
    sheet.rows = table.rows;
    sheet.columnWidths = table.columnWidths;
    return WriteXlsx(file, sheet, pstrError);
}

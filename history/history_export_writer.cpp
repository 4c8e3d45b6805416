/*
 * Copies an export table's fields into the spreadsheet writer's own table and writes it, either
 * with its rows already in memory or with rows streamed from a producer.
 */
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

bool WriteExportRows(const std::filesystem::path &file, const ExportTableRows &head, const ExportRowProducer &produce,
                     std::string *pstrError)
{
    // Rows held by head are not copied: the producer, called with the writer's sink, supplies
    // them.
    SheetTable sheet;
    sheet.strSheetName = head.strSheetName;
    sheet.headers = head.headers;
    sheet.columnWidths = head.columnWidths;
    return WriteXlsxRows(
        file, sheet, [&produce](const SheetRowSink &sink) { return produce(sink); }, pstrError, head.runClose);
}

/*
 * Reads a comma-separated file into a SheetGrid, cell by cell, with CsvFileRecords doing the
 * decoding and splitting. Whatever stops the reading, from a failed open to a breached limit, the
 * grid is still what gets returned through Take.
 */
#include "CsvFileRecords.h"
#include "SheetGrid.h"
#include "SheetReaders.h"

SpreadsheetRows ReadCsvSheet(const std::filesystem::path &file, const SpreadsheetLimits &limits)
{
    SheetGrid grid(limits);
    CsvFileRecords records(limits);
    switch (records.Open(file)) {
    case CsvFileRecords::Opened::CannotRead:
        grid.Fail("cannot read the file");
        return grid.Take();
    case CsvFileRecords::Opened::NotText:
        grid.Fail(kCsvEncodingUnreadableText);
        return grid.Take();
    case CsvFileRecords::Opened::Ok:
        break;
    }
    std::vector<std::string> fields;
    for (std::size_t row = 0; !records.AtEnd(); ++row) {
        switch (records.Next(limits.nMinCsvFields, fields)) {
        case CsvRecordRead::Record:
            break;
        case CsvRecordRead::FieldTooLong:
            grid.FailCellTooLong();
            return grid.Take();
        case CsvRecordRead::TooManyFields:
            grid.FailTooManyColumns();
            return grid.Take();
        case CsvRecordRead::NoRecord:
            grid.Fail(records.ReadFailed() ? "cannot read the file" : "a quoted field is not closed");
            return grid.Take();
        }
        for (std::size_t col = 0; col < fields.size(); ++col) {
            if (!grid.Put(row, col, std::move(fields[col])))
                return grid.Take();
        }
    }
    // AtEnd is also true once a block cannot be read or decoded, so the loop above ends the same
    // way for a broken file as for a finished one. ReadFailed tells them apart.
    if (records.ReadFailed())
        grid.Fail("cannot read the file");
    return grid.Take();
}

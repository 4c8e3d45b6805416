#include "PrivateFiles.h"
#include "SheetGrid.h"
#include "SheetReaders.h"
#include "csv_text_encoding.h"
#include "text_util.h"

#include <sstream>

SpreadsheetRows ReadCsvSheet(const std::filesystem::path &file, const SpreadsheetLimits &limits)
{
    SheetGrid grid(limits);
    std::string bytes;
    if (fileutil::ReadWholeFile(file.string(), bytes) != fileutil::ReadResult::Read) {
        grid.Fail("cannot read the file");
        return grid.Take();
    }
    // The file's encoding (CP949 or UTF-8) is decided for the whole text,
    // which then splits into records.
    const std::optional<CsvFileText> text = DecodeCsvFileText(bytes);
    if (!text) {
        grid.Fail(kCsvEncodingUnreadableText);
        return grid.Take();
    }
    std::istringstream records(text->strUtf8);
    for (std::size_t row = 0; records.peek() != std::istringstream::traits_type::eof(); ++row) {
        std::vector<std::string> fields = ReadCsvRecord(records, ',', limits.nMinCsvFields);
        if (fields.empty()) {
            grid.Fail("a quoted field is not closed");
            break;
        }
        for (std::size_t col = 0; col < fields.size(); ++col) {
            if (!grid.Put(row, col, std::move(fields[col])))
                return grid.Take();
        }
    }
    return grid.Take();
}

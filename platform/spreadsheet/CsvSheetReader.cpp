#include "PrivateFiles.h"
#include "SheetGrid.h"
#include "SheetReaders.h"
#include "cp949.h"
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
    // CP949's second bytes never fall on a comma, quote, CR or LF, so the
    // whole text converts first and splits into records afterwards.
    const std::optional<std::string> text = Cp949ToUtf8(bytes);
    if (!text) {
        grid.Fail("not CP949 text");
        return grid.Take();
    }
    std::istringstream records(*text);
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

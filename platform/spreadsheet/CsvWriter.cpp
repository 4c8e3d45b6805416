#include "SheetOutputFile.h"
#include "SpreadsheetWriter.h"
#include "cp949.h"

std::string CsvRecord(const SheetRow &fields, CsvLineBreaks lineBreaks)
{
    std::string record;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            record += ',';
        const std::string &field = fields[i];
        const bool bLast = i + 1 == fields.size();
        const char *quoted = lineBreaks == CsvLineBreaks::Bare && !bLast ? ",\"" : ",\"\r\n";
        if (field.find_first_of(quoted) == std::string::npos) {
            record += field;
            continue;
        }
        record += '"';
        for (char c : field) {
            if (c == '"')
                record += '"';
            record += c;
        }
        record += '"';
    }
    return record;
}

bool WriteCsvCp949(const std::filesystem::path &file, const SheetTable &table, std::string *pstrError,
                   CsvLineBreaks lineBreaks)
{
    std::string text;
    if (!table.headers.empty())
        text += CsvRecord(table.headers, lineBreaks) + "\r\n";
    for (const SheetRow &row : table.rows)
        text += CsvRecord(row, lineBreaks) + "\r\n";

    fileutil::PrivateTempFile temp(file.string(), Utf8ToCp949(text));
    if (!temp.Written()) {
        SetSheetFailure(pstrError,
                        temp.Made() ? WriteFailureOf(temp.Error(), file, SheetWriteFailure::CannotWrite)
                                    : WriteFailureOf(temp.Error(), file, SheetWriteFailure::CannotMakeFile),
                        file);
        return false;
    }
    return MoveSheetIntoPlace(temp, file, pstrError);
}

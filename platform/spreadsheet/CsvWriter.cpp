/*
 * Writes sheet rows as CP949 comma-separated text, from a table in memory or row by row from a
 * producer. Both ways fill a temporary file and call MoveSheetIntoPlace only after the writing has
 * succeeded.
 */
#include "SheetOutputFile.h"
#include "SpreadsheetWriter.h"
#include "cp949.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <unistd.h>

std::string CsvRecord(const SheetRow &fields, CsvLineBreaks lineBreaks)
{
    std::string record;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            record += ',';
        const std::string &field = fields[i];
        const bool bLast = i + 1 == fields.size();
        // With Bare, a line break alone does not get a field quoted, except in the last one, where
        // a reader counting fields would take it for the record's end: {"a\nb", "c\nd"} keeps its
        // first field bare and has its second quoted.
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

bool WriteCsvCp949Rows(const std::filesystem::path &file, const SheetRow &headers, const SheetRowProducer &produce,
                       std::string *pstrError, CsvLineBreaks lineBreaks)
{
    fileutil::PrivateTempFile temp(file.string(), "");
    if (!temp.Written()) {
        SetSheetFailure(pstrError, WriteFailureOf(temp.Error(), file, SheetWriteFailure::CannotMakeFile), file);
        return false;
    }
    struct Closer {
        void operator()(std::FILE *f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> out(std::fopen(temp.Path().c_str(), "wb"));
    // A failed open leaves its error here, which keeps put and the producer from running on a null
    // stream.
    int nError = out ? 0 : errno;
    // The first error sticks: later calls write nothing and return false, even if the producer
    // ignores the result.
    const SheetRowSink put = [&](const SheetRow &row) {
        if (nError != 0)
            return false;
        const std::string record = Utf8ToCp949(CsvRecord(row, lineBreaks) + "\r\n");
        if (std::fwrite(record.data(), 1, record.size(), out.get()) != record.size())
            nError = errno ? errno : EIO;
        return nError == 0;
    };
    if (!headers.empty())
        put(headers);
    const bool bProduced = nError == 0 && produce(put);
    // fflush has to come before fsync, which only sees what has already left the stdio buffer.
    if (bProduced && (std::fflush(out.get()) != 0 || ::fsync(fileno(out.get())) != 0))
        nError = errno ? errno : EIO;
    // release() gives up the pointer so that Closer cannot close it a second time. A close error
    // counts only when no earlier one is held.
    if (out && std::fclose(out.release()) != 0 && nError == 0)
        nError = errno ? errno : EIO;
    if (nError != 0) {
        SetSheetFailure(pstrError, WriteFailureOf(nError, file, SheetWriteFailure::CannotWrite), file);
        return false;
    }
    // The producer gave up without a write error, so no message is set here and the temporary file
    // is not moved.
    if (!bProduced)
        return false;
    return MoveSheetIntoPlace(temp, file, pstrError);
}

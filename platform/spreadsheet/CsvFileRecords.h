// A comma-separated file read a record at a time, as the sheet reader and the
// imports read it. The text's encoding is decided for the whole file first,
// by a pass that holds one block at a time (csv_text_encoding.h); the records
// then come from a buffer that decodes one block at a time, read in place
// (runs of plain bytes at once), each record bounded by the limits' cell
// length and column count. Memory stays at a few
// blocks and one record whatever the file holds, and a breach stops the
// reading where it is met.
#pragma once

#include "SpreadsheetReader.h"
#include "csv_text_encoding.h"

#include <cstddef>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

// How far one record may grow while it is read: the bytes of a field and the
// fields of the record.
struct CsvRecordBounds {
    std::size_t nMaxFieldBytes = std::numeric_limits<std::size_t>::max();
    std::size_t nMaxFields = std::numeric_limits<std::size_t>::max();
};

enum class CsvRecordRead {
    Record,        // fields holds the record
    NoRecord,      // the text ended inside a record, or no record is left
    FieldTooLong,  // a field passed nMaxFieldBytes
    TooManyFields, // the record passed nMaxFields
};

class CsvFileRecords {
public:
    explicit CsvFileRecords(const SpreadsheetLimits &limits);
    ~CsvFileRecords();
    CsvFileRecords(const CsvFileRecords &) = delete;
    CsvFileRecords &operator=(const CsvFileRecords &) = delete;

    enum class Opened {
        Ok,
        CannotRead, // no such file, or it could not be read through
        NotText,    // neither CP949 nor UTF-8 (kCsvEncodingUnreadableText)
    };
    Opened Open(const std::filesystem::path &file);
    CsvTextEncoding Encoding() const { return m_encoding; }

    // Whether no byte is left to read.
    bool AtEnd();
    // The next record, its fields separated by ','. Quoted sections may hold
    // commas, line breaks and doubled quotes. A field's text ends at a NUL:
    // what follows it up to the field's end is dropped. A line break (a CR
    // or an LF, with one LF right after it taken along) ends the record only
    // once it has at least minFields fields; before that it stays in the
    // current field, and a quote closed by the text's last byte ends the
    // record however few fields it has. FieldTooLong past the limits' cell
    // length, TooManyFields past their columns, NoRecord at an unfinished
    // last record (too few fields, or a quote still open), once the text has
    // ended, or when the file could not be read on (ReadFailed). fields is
    // left with the record, or empty.
    CsvRecordRead Next(int minFields, std::vector<std::string> &fields);
    // Whether the reading stopped because the file could not be read on or
    // no longer decoded (it changed under the reader).
    bool ReadFailed() const;

private:
    class DecodingBuffer;

    static constexpr int kEnd = -1;
    // The next byte (0 to 255), or kEnd; Get also takes it. Once either has
    // met the end, Next reads no further record.
    int Peek();
    int Get();

    const CsvRecordBounds m_bounds;
    CsvTextEncoding m_encoding = CsvTextEncoding::Ascii;
    std::unique_ptr<DecodingBuffer> m_buffer;
    bool m_bEndSeen = false;
};

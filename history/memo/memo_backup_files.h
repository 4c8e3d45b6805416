// The memo backup files the data backup uploads and the restore and the
// imports read, and the reading of any file the user picks for an import.
// Backups are CP949 CSV; a field holding a comma or a quote is quoted, so
// that it survives the round trip, and a memo's line feeds stand bare inside
// their field, which the reader keeps until the record has all its fields.
// Files that quote such a field (this program's earlier backups) read alike.
#pragma once

#include "SpreadsheetReader.h"
#include "todo_record.h"

#include <string>
#include <vector>

class CDailyLog;
class CQDBManager;

using ImportRows = std::vector<std::vector<std::string>>;

inline constexpr int kTodoCsvFieldCount = 7;
inline constexpr int kCallMemoCsvFieldCount = 9;

// 0, or -2 when the file was not written.
int SaveAsCsv_TodoMemo(const std::string &path, const CTodoMemoTbDataList &list, CDailyLog &log);
// 0, -1 when the memos cannot be read, -2 when the file was not written.
int SaveAsCsv_PriCallMemo(const std::string &path, CQDBManager &db, CDailyLog &log);

// The records of a CSV after its names line, as UTF-8: the backups this
// program writes (CP949) and the files of this platform's tools (UTF-8, with
// or without a byte-order mark), the encoding decided for the whole file
// (csv_text_encoding.h), read a block at a time and refused where it passes
// a limit (a cell, the columns, the rows, the cells or texts kept). A line
// break ends a record once it holds as many fields as the names line, or
// nRecordFields (a whole record of the file's kind: 20, 9 or 7) when that is
// fewer. So an unquoted line break in an
// earlier field (the memo of this program's backups) stays in that field, a
// narrower file (a user's own columns) reads row by row, and a call-memo
// backup whose names line was written unquoted (its comma in
// "종류(1 개인, 2 공유)" makes 10 names for 9 fields) reads as before.
// 0, or -1 when the file cannot be opened; -3 when it breaks a limit or is
// neither CP949 nor UTF-8 text, with the reason for the user in *pstrReason
// (nothing comes back).
int LoadFromCsv_Memo(const std::string &path, int nRecordFields, ImportRows &rows, CDailyLog &log,
                     const SpreadsheetLimits &limits = {}, std::string *pstrReason = nullptr);

// The reasons an import shows with -3.
inline constexpr char kCsvTooLargeText[] = "파일이 너무 크거나 형식이 올바르지 않습니다.";

// ".csv" (any case) or the path's extension from its last dot; "xls" when
// the only dot is the first character or there is none.
std::string ImportExtensionOf(const std::string &path);

// What an import reads: a CSV by the backup reader, anything else by the
// spreadsheet reader (every row, the first one included; none for a sheet
// of a single value, ReadImportSheet). 0, -1 (CSV not
// opened), -3 (CSV over a limit or of another encoding) or -109, with the
// reason for the user (Korean) in strError.
int ReadImportFile(const std::string &path, int nRecordFields, ImportRows &rows, std::string &strError,
                   CDailyLog &log, const SpreadsheetLimits &limits = {});

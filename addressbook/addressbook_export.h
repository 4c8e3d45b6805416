// The address book's two files: the spreadsheet the user exports from the
// page (one book, one sheet) and the personal address-book file the data
// backup uploads and the restore and the import road read back. Both carry
// the same 20 columns, one entry per row, in the order of the book's tree.
#pragma once

#include "SpreadsheetReader.h"
#include "SpreadsheetWriter.h"
#include "address_records.h"

#include <ctime>
#include <string>
#include <vector>

class CDailyLog;
class CQDBManager;

inline constexpr int kAddressbookCsvFieldCount = 20;

struct AddressbookExportColumn {
    const char *pszHeader;
    double dWidth;
};

const std::vector<AddressbookExportColumn> &AddressbookExportColumns();

// The sheet of one book's tree: the header row and one row per entry, the
// root's own entries first, then each group's entries before its sub-groups.
SheetTable AddressbookExportTable(const CAddressbookTreeInfo &root, CDailyLog &log);

// "HV 누리벨 Plus - 개인주소록(2026-12-13).xlsx"
std::string AddressbookExportFileName(const std::string &strBookName, const std::tm &now);
// Where a failed export leaves its reason: "<folder>ExcelLog/AddressbookExport_20261213- 9 5 7.txt"
// (hour, minute and second padded with blanks, as the export log names always were).
std::string AddressbookExportLogPath(const std::string &strProgramFolder, const std::tm &now);
std::string AddressbookExportDoneQuestion(const std::string &strBookName, const std::string &strPath);
std::string AddressbookExportFailedMessage(const std::string &strBookName, const std::string &strReason);

struct AddressbookExportResult {
    int nRet = 0; // 0 written, -1 book not read, -2 file not written
    std::string strError;
    bool Ok() const { return nRet == 0; }
};

// Writes book nAgType (1 personal, 2 shared) as a workbook at path. On a
// failed write the reason also goes to the log file at strFailLogPath (when
// not empty; the file and its folder are private to the user) and the
// user's file is left as it was.
AddressbookExportResult ExportAddressbook(CQDBManager &db, int nAgType, const std::string &path,
                                          const std::string &strFailLogPath, CDailyLog &log);

// The personal address-book file: CP949 CSV, CR LF, fields with a comma, a
// quote or a line break quoted. 0, -1 when the book cannot be read, -2 when
// the file was not written.
int SaveAsCsv_PriAddress(const std::string &path, CQDBManager &db, CDailyLog &log);

// The records of such a file (or of any CSV the user picks) after its header
// row, as UTF-8, a record ending at a line break once it is as wide as the
// header or has its 20 fields. 0, -1 when the
// file cannot be opened (rows untouched), -3 when it breaks a reading limit
// (a user's file the import's, a backup of the data server's its own).
int LoadFromCsv_Addressbook(const std::string &path, std::vector<std::vector<std::string>> &rows, CDailyLog &log,
                            const SpreadsheetLimits &limits = {});

// The rules of the address-book import road: which reader a file takes,
// the duration notice and the shared-book question by the numbers to
// import, and how the wizard's rows become records for the facade.
#pragma once

#include "address_records.h"

#include <string>
#include <vector>

class CDailyLog;

// ".csv" (any case) after the last dot (at a position over 0) is read as
// comma-separated; anything else, no extension included, as a spreadsheet.
bool IsCsvImportFile(const std::string &strPath);

// What the import holds per book (1 personal, 2 shared; other books count
// nowhere).
struct AddressImportCounts {
    int nPrivateGroups = 0, nPrivateAdds = 0, nPrivateOverwrites = 0;
    int nPublicGroups = 0, nPublicAdds = 0, nPublicOverwrites = 0;
    int PrivateTotal() const { return nPrivateGroups + nPrivateAdds + nPrivateOverwrites; }
    int PublicTotal() const { return nPublicGroups + nPublicAdds + nPublicOverwrites; }
};

// The notice before a large personal import; empty for none.
std::string ImportDurationNotice(int nPrivateTotal);
// The question before a large shared import; empty for none.
std::string SharedImportQuestion(int nPublicTotal);

// The wizard's entry as the facade takes it: the preferred phone from the
// first number present (before the numbers are cleaned), the name trimmed,
// the numbers digits only, the postal code too unless it is an overwrite.
void SettleImportedEntry(CAddressTbData &entry, bool bOverwrite);

void CountImportedGroup(const CAddressGroupTbData &group, AddressImportCounts &counts);
void CountImportedEntry(const CAddressTbData &entry, bool bOverwrite, AddressImportCounts &counts);

// The rows a file gives the wizard. A comma-separated file is read as the
// personal address-book file (LoadFromCsv_Addressbook): its first record is
// its header and is dropped, and a line break ends a record only once it has
// as many fields as the header (20 at most), so a memo's unquoted line break
// stays inside the memo of the program's own 20 columns and a user's file of
// 10 columns reads row by row. Any other file goes to the spreadsheet
// reader, which keeps the first row and gives none for a sheet of a single
// value (ReadImportSheet).
struct AddressImportRead {
    std::vector<std::vector<std::string>> rows;
    // 0, or the reader's result the failure box shows: -1 (the CSV cannot
    // be opened), -3 (it breaks a size limit) or -109 (the spreadsheet
    // cannot be read; strReason says why, for the log).
    int nResult = 0;
    std::string strReason;
};
AddressImportRead ReadAddressImportFile(const std::string &strPath, CDailyLog &log);
// Whether the rows hold anything to import (a first row with columns).
bool HasImportRows(const std::vector<std::vector<std::string>> &rows);

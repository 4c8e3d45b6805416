// The personal address book of a backup written into the work database
// "AddressbookImport.dat", as the address-book import reads it: every entry
// to add, under groups made from its path. Kept apart from the main
// database's records, whose types share names with the import's.
#pragma once

#include <string>
#include <vector>

class CDailyLog;
class QExDBManager;

// 0, or a kRestore* result of CUserData_GetImportList.h.
int WritePriAddressWorkDb(const std::string &strWorkDbPath, const std::string &strUserID,
                          const std::vector<std::vector<std::string>> &records, CDailyLog &log);
// The same into the work database open in work, for its user.
int WritePriAddressWorkDb(QExDBManager &work, const std::vector<std::vector<std::string>> &records, CDailyLog &log);

// Number -> address entry over all of the user's books, for naming the other
// party of many records with one read of the address book.
#pragma once

#include "address_records.h"

#include <map>
#include <string>

class CQDBManager;

// Each non-empty mobile, office, home and fax number of every entry. A number
// in several entries maps to the lowest book's (personal before shared before
// company) lowest-numbered entry.
std::map<std::string, CAddressTbData> MapAddressEntriesByNumber(CQDBManager &db);

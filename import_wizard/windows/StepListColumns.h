// The columns of the entry lists of Steps 2 to 4 and the cells of one entry.
#pragma once

#include "import_records.h"

#include <string>
#include <utility>
#include <vector>

class CDataListCtrl;

// "구분", "성명", "그룹", the phones ... "관심사": 21 columns of width 98.
std::vector<std::pair<std::string, int>> EntryListColumns();
// Fills the entry's cells from column `first` on; column 0 inserts the row,
// so with a later first column the caller has inserted it (book name, name, path,
// the other texts, the birthday type as a number).
void AppendEntryRow(CDataListCtrl *list, long row, int first, const std::string &bookName, const std::string &path,
                    const ImportEntry &entry);

// The columns of the entry lists of Steps 2 to 4 and the cells of one entry.
#pragma once

#include "import_records.h"

#include <string>
#include <utility>
#include <vector>

// "구분", "성명", "그룹", the phones ... "관심사": 21 columns of width 98.
std::vector<std::pair<std::string, int>> EntryListColumns();
// The text of column `column` of an entry's row: 0 the book's name, then
// the fields in their order (the group as `path`, the birthday type as a
// number); "" beyond them.
std::string EntryRowCell(const std::string &bookName, const std::string &path, const ImportEntry &entry, int column);

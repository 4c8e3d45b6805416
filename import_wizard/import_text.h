// Small texts every step shares: book names, group paths and the session
// that the steps hand on to each other.
#pragma once

#include "import_records.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

class QExDBManager;

// "개인주소록", "공유주소록", "사내주소록"; "" for any other book.
std::string GetAgTypeName(int nAgType);
// The book whose name is shown: 2 shared, 3 company, otherwise 1.
int AgTypeFromName(const std::string &name);

// The non-empty segments of a "/"-separated path, at most 100.
std::vector<std::string> SplitGroupPath(const std::string &path);
// The same segments as views into path, into out (emptied first): Step 1
// splits every row's group text and keeps one buffer for all of them.
void SplitGroupPathInto(std::string_view path, std::vector<std::string_view> &out);

// "/" for a book's root; otherwise "/" and the names from the top of the
// book down to the group. A missing parent ends the walk with the names found
// so far; a group that cannot be read gives "". Parent links that come back
// to a group already walked end the walk too.
std::string GetAgPath(QExDBManager &db, int nAgType, int64_t llAgNo);

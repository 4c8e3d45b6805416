// One import: who imports, the two database files and what Step 2's
// duplicate test matched, which Step 3 settles.
#pragma once

#include "import_records.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

using ImportRows = std::vector<std::vector<std::string>>;

struct ImportSession {
    // Called again and again during long work (every statement step of the
    // databases' connections): the wizard repaints its windows through it.
    std::function<void()> pace;
    std::string strUserID;
    std::string strMainDBPath;
    std::string strImportDBPath;
    // Work row -> the main-database entry it matched, both by book and number.
    std::map<EntryKey, EntryKey> duplicates;
    // The rows Step 1 has just written, each with its group's path, in
    // display order: Step 2's first listing, without reading them back.
    // Taken by that listing; dropped by every other write of the rows.
    std::optional<std::vector<ImportEntry>> step1Written;
    // The unmatched rows Step 2's duplicate test left to add, each with its
    // group's path, in display order: Step 3 settles only the matched rows,
    // so Step 4 reads only those back. Taken by Step 4's listing; dropped by
    // every other write of the rows.
    std::optional<std::vector<ImportEntry>> step2Unmatched;
    // The rows it matched, as it marked them, in display order: Step 3's
    // first listing, without reading them back. Dropped with the above.
    std::optional<std::vector<ImportEntry>> step2Matched;
};

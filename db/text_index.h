// The trigram indexes behind the text searches of the history pages and the
// address book: one FTS5 table per searched table, over its searched
// columns, kept in step by triggers. They are the only tables the program
// adds to the delivered layout; a file that lacks one (an older file, or one
// whose index could not be built) is searched by LIKE as before.
#pragma once

#include <optional>
#include <string>
#include <vector>

class CQDBManager;

enum class TextIndexTable { SmsLog, SmsBlockedLog, CallLog, CallMemo, Address };

struct TextIndexLayout {
    TextIndexTable table;
    std::string strTable;              // the indexed table, e.g. "SmsLog"
    std::string strIndex;              // its index table, e.g. "SmsLog_fts"
    std::vector<std::string> columns;  // the searched columns, in the index's order
};

const TextIndexLayout& TextIndexOf(TextIndexTable table);
const std::vector<TextIndexLayout>& TextIndexLayouts();

// The values a row's entry is made from, the row's columns under prefix
// ("new.", "old.", "" for the table's own), in the index's order, each
// marked at its end. Every statement that adds or removes an entry uses
// them: an entry is removed with exactly the values it was made from.
std::string TextIndexEntryValues(const TextIndexLayout& layout, const std::string& prefix);

// The statements that begin one index's build: the FTS5 table and the
// triggers that keep it in step with its table while it is filled, which
// touch only entries that exist.
std::vector<std::string> TextIndexBuildStatements(const TextIndexLayout& layout);
// The statements that end it once every stored row has its entry: the
// lasting triggers in place of the build's.
std::vector<std::string> TextIndexFinishStatements(const TextIndexLayout& layout);
// Every object an index may have, lasting or of its build.
std::vector<std::string> TextIndexObjectNames(const TextIndexLayout& layout);
// Drops each of them that exists; false at the first that would not go.
bool DropTextIndexObjects(CQDBManager& db, const TextIndexLayout& layout);

// Makes every missing index now, filled from the stored rows (see
// CTextIndexBuilder, which the program runs a few rows at a time instead).
// A failure is logged and leaves that table without an index (it is
// searched by LIKE, and the next start tries again).
void Create_TextIndexes(CQDBManager& db);

// Inside the open batch of a store that replaces a whole history: the
// table's index (its table and triggers) goes, so that the batch's rows skip
// the index's work row by row (each old row's text read again to remove its
// entry, each new one split). Searches then read the table by LIKE, as for
// a file that lacks the index, until it is built again beside from the
// stored rows once the batch is committed (CStartDatabase::
// CatchUpTextIndexes); a batch rolled back keeps the index as it was. False,
// with nothing changed, outside a batch or when the index could not go.
bool SetTextIndexAside(CQDBManager& db, TextIndexTable table);

// Whether the file holds the table's index, whole and as this version
// makes it (an index an earlier version made is built again).
bool HasTextIndex(CQDBManager& db, TextIndexTable table);
// The same, or nothing when the look itself failed (a statement given up
// or refused): a look that failed says nothing of the index.
std::optional<bool> LookForTextIndex(CQDBManager& db, TextIndexTable table);
// Whether this version's index of the table is being filled (begun by an
// earlier run).
bool IsTextIndexBeingBuilt(CQDBManager& db, TextIndexTable table);
// The same, or nothing when the look itself failed.
std::optional<bool> LookForTextIndexBuild(CQDBManager& db, TextIndexTable table);

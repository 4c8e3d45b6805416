// The trigram indexes behind the text searches of the history pages and the
// address book: one FTS5 table per searched table, over its searched
// columns, kept in step by triggers. They are the only tables the program
// adds to the delivered layout; a file that lacks one (an older file, or one
// whose index could not be built) is searched by LIKE as before.
#pragma once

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

// The statements that make one index: the FTS5 table, the triggers that
// keep it in step with its table, and the filling from the stored rows.
std::vector<std::string> TextIndexStatements(const TextIndexLayout& layout);

// Makes every missing index, each with its triggers and filled from the
// stored rows, in a transaction of its own: an index exists only whole. A
// failure is logged and leaves that table without an index (it is searched
// by LIKE, and the next start tries again).
void Create_TextIndexes(CQDBManager& db);

// Whether the file holds the table's index.
bool HasTextIndex(CQDBManager& db, TextIndexTable table);

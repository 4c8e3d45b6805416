#include "text_index.h"

#include "CQDBManager.h"
#include "text_index_builder.h"

namespace {

std::string Joined(const std::vector<std::string>& items, const std::string& prefix)
{
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : ", ") + prefix + item;
    return out;
}

std::string TriggerName(const TextIndexLayout& layout, const char* suffix) { return layout.strIndex + suffix; }

// The index's own entry of a row is removed with the values it was made
// from: the row as it was.
std::string DeleteEntry(const TextIndexLayout& layout, const std::string& row)
{
    return "INSERT INTO " + layout.strIndex + "(" + layout.strIndex + ", rowid, " + Joined(layout.columns, "") +
           ") VALUES('delete', " + row + ".rowid, " + Joined(layout.columns, row + ".") + ");";
}

std::string AddEntry(const TextIndexLayout& layout)
{
    return "INSERT INTO " + layout.strIndex + "(rowid, " + Joined(layout.columns, "") + ") VALUES(new.rowid, " +
           Joined(layout.columns, "new.") + ");";
}

// Removes a row's entry only where it has one: while the index is being
// filled, most rows have none yet.
std::string DeleteEntryIfAny(const TextIndexLayout& layout, const std::string& row)
{
    return "INSERT INTO " + layout.strIndex + "(" + layout.strIndex + ", rowid, " + Joined(layout.columns, "") +
           ") SELECT 'delete', " + row + ".rowid, " + Joined(layout.columns, row + ".") + " WHERE EXISTS (SELECT 1 FROM " +
           layout.strIndex + "_docsize WHERE id = " + row + ".rowid);";
}

// Most updates leave the searched texts as they were (a result, a memo
// link, a recording mark): those leave the index alone.
std::string TextsChanged(const TextIndexLayout& layout)
{
    std::string changed = "old.rowid IS NOT new.rowid";
    for (const std::string& column : layout.columns)
        changed += " OR old." + column + " IS NOT new." + column;
    return changed;
}

// Blocked messages are stored with INSERT OR REPLACE, and a row that
// REPLACE removes fires no delete trigger: its entry goes first.
std::string ReplacedEntryDelete(const TextIndexLayout& layout, bool bOnlyIfAny)
{
    return "INSERT INTO " + layout.strIndex + "(" + layout.strIndex + ", rowid, " + Joined(layout.columns, "") +
           ") SELECT 'delete', rowid, " + Joined(layout.columns, "") + " FROM " + layout.strTable +
           " WHERE szUserID = new.szUserID AND nSmsLogNo = new.nSmsLogNo" +
           (bOnlyIfAny ? " AND rowid IN (SELECT id FROM " + layout.strIndex + "_docsize)" : "") + ";";
}

std::vector<std::string> LastingTriggerNames(const TextIndexLayout& layout)
{
    std::vector<std::string> names = {TriggerName(layout, "_ai"), TriggerName(layout, "_ad"), TriggerName(layout, "_au")};
    if (layout.table == TextIndexTable::SmsBlockedLog)
        names.push_back(TriggerName(layout, "_bi"));
    return names;
}

// The build's own triggers; the insert trigger (_ai) serves both.
std::vector<std::string> BuildTriggerNames(const TextIndexLayout& layout)
{
    std::vector<std::string> names = {TriggerName(layout, "_fd"), TriggerName(layout, "_fu")};
    if (layout.table == TextIndexTable::SmsBlockedLog)
        names.push_back(TriggerName(layout, "_fb"));
    return names;
}

bool AllExist(CQDBManager& db, const std::vector<std::string>& names)
{
    DbParams params;
    std::string list;
    for (const std::string& name : names) {
        list += list.empty() ? "?" : ", ?";
        params.emplace_back(name);
    }
    int count = 0;
    return db.GetCount_ByQuery("SELECT COUNT(*) FROM sqlite_master WHERE name IN (" + list + ")", params, &count) ==
               DBRET_OK &&
           count == static_cast<int>(names.size());
}

}  // namespace

const std::vector<TextIndexLayout>& TextIndexLayouts()
{
    static const std::vector<TextIndexLayout> layouts = {
        {TextIndexTable::SmsLog, "SmsLog", "SmsLog_fts", {"szMessage", "szPeerName", "szCalleePhone", "szReplyPhone"}},
        {TextIndexTable::SmsBlockedLog,
         "SmsBlockedLog",
         "SmsBlockedLog_fts",
         {"szMessage", "szPeerName", "szCalleePhone", "szReplyPhone"}},
        {TextIndexTable::CallLog, "CallLog", "CallLog_fts", {"szPeerName", "szCalleePhone", "szCallerPhone"}},
        {TextIndexTable::CallMemo, "CallMemo", "CallMemo_fts", {"szMemoTitle", "szCallTitle", "szPeerPhone", "szMemo"}},
        {TextIndexTable::Address,
         "Address",
         "Address_fts",
         {"szArName", "szMobilePhone", "szOfficePhone", "szHomePhone", "szFaxPhone", "szCompany", "szTeam"}},
    };
    return layouts;
}

const TextIndexLayout& TextIndexOf(TextIndexTable table)
{
    for (const TextIndexLayout& layout : TextIndexLayouts()) {
        if (layout.table == table)
            return layout;
    }
    return TextIndexLayouts().front();
}

std::vector<std::string> TextIndexBuildStatements(const TextIndexLayout& layout)
{
    // The index keeps no copy of the texts (content=): its table holds them.
    // ASCII letters are folded as LIKE folds them; the searches check every
    // row the index finds against LIKE, so the index only has to find a
    // superset of what LIKE finds.
    std::vector<std::string> statements = {
        "CREATE VIRTUAL TABLE " + layout.strIndex + " USING fts5(" + Joined(layout.columns, "") + ", content='" +
            layout.strTable + "', content_rowid='rowid', tokenize='trigram case_sensitive 0')",
        "CREATE TRIGGER " + TriggerName(layout, "_ai") + " AFTER INSERT ON " + layout.strTable + " BEGIN " + AddEntry(layout) +
            " END",
        "CREATE TRIGGER " + TriggerName(layout, "_fd") + " AFTER DELETE ON " + layout.strTable + " BEGIN " +
            DeleteEntryIfAny(layout, "old") + " END",
        // A changed row gets its entry whether or not it had one: the
        // filling skips rows that have theirs.
        "CREATE TRIGGER " + TriggerName(layout, "_fu") + " AFTER UPDATE ON " + layout.strTable + " WHEN " +
            TextsChanged(layout) + " BEGIN " + DeleteEntryIfAny(layout, "old") + " " + AddEntry(layout) + " END",
    };
    if (layout.table == TextIndexTable::SmsBlockedLog)
        statements.push_back("CREATE TRIGGER " + TriggerName(layout, "_fb") + " BEFORE INSERT ON " + layout.strTable +
                             " BEGIN " + ReplacedEntryDelete(layout, true) + " END");
    return statements;
}

std::vector<std::string> TextIndexFinishStatements(const TextIndexLayout& layout)
{
    std::vector<std::string> statements;
    for (const std::string& name : BuildTriggerNames(layout))
        statements.push_back("DROP TRIGGER IF EXISTS " + name);
    // Every row has its entry now: the triggers need not look.
    statements.push_back("CREATE TRIGGER " + TriggerName(layout, "_ad") + " AFTER DELETE ON " + layout.strTable +
                         " BEGIN " + DeleteEntry(layout, "old") + " END");
    statements.push_back("CREATE TRIGGER " + TriggerName(layout, "_au") + " AFTER UPDATE ON " + layout.strTable +
                         " WHEN " + TextsChanged(layout) + " BEGIN " + DeleteEntry(layout, "old") + " " +
                         AddEntry(layout) + " END");
    if (layout.table == TextIndexTable::SmsBlockedLog)
        statements.push_back("CREATE TRIGGER " + TriggerName(layout, "_bi") + " BEFORE INSERT ON " + layout.strTable +
                             " BEGIN " + ReplacedEntryDelete(layout, false) + " END");
    return statements;
}

std::vector<std::string> TextIndexObjectNames(const TextIndexLayout& layout)
{
    std::vector<std::string> names = {layout.strIndex};
    for (const std::string& name : LastingTriggerNames(layout))
        names.push_back(name);
    for (const std::string& name : BuildTriggerNames(layout))
        names.push_back(name);
    return names;
}

bool HasTextIndex(CQDBManager& db, TextIndexTable table)
{
    const TextIndexLayout& layout = TextIndexOf(table);
    std::vector<std::string> names = LastingTriggerNames(layout);
    names.push_back(layout.strIndex);
    return AllExist(db, names);
}

bool IsTextIndexBeingBuilt(CQDBManager& db, TextIndexTable table)
{
    const TextIndexLayout& layout = TextIndexOf(table);
    std::vector<std::string> names = BuildTriggerNames(layout);
    names.push_back(layout.strIndex);
    names.push_back(TriggerName(layout, "_ai"));
    return AllExist(db, names);
}

void Create_TextIndexes(CQDBManager& db)
{
    CTextIndexBuilder builder(db, 100000);
    while (builder.Step()) {
    }
}

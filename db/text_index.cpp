#include "text_index.h"

#include "CQDBManager.h"
#include "text_index_builder.h"

#include <optional>

namespace {

// Each text enters its index with this character after it (a character no
// one types), so that every two characters of a text, its last two
// included, begin one of the index's trigrams: a two-character search is
// the trigrams that begin with it.
const char kTextIndexEndMark[] = "char(1)";

std::string Joined(const std::vector<std::string>& items, const std::string& prefix)
{
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : ", ") + prefix + item;
    return out;
}

std::string TriggerName(const TextIndexLayout& layout, const char* suffix) { return layout.strIndex + suffix; }

// A named object of an index and the statement that makes it.
struct IndexObject {
    std::string strName;
    std::string strSql;
};

// The index's own entry of a row is removed with the values it was made
// from: the row as it was.
std::string DeleteEntry(const TextIndexLayout& layout, const std::string& row)
{
    return "INSERT INTO " + layout.strIndex + "(" + layout.strIndex + ", rowid, " + Joined(layout.columns, "") +
           ") VALUES('delete', " + row + ".rowid, " + TextIndexEntryValues(layout, row + ".") + ");";
}

std::string AddEntry(const TextIndexLayout& layout)
{
    return "INSERT INTO " + layout.strIndex + "(rowid, " + Joined(layout.columns, "") + ") VALUES(new.rowid, " +
           TextIndexEntryValues(layout, "new.") + ");";
}

// Removes a row's entry only where it has one: while the index is being
// filled, most rows have none yet.
std::string DeleteEntryIfAny(const TextIndexLayout& layout, const std::string& row)
{
    return "INSERT INTO " + layout.strIndex + "(" + layout.strIndex + ", rowid, " + Joined(layout.columns, "") +
           ") SELECT 'delete', " + row + ".rowid, " + TextIndexEntryValues(layout, row + ".") +
           " WHERE EXISTS (SELECT 1 FROM " + layout.strIndex + "_docsize WHERE id = " + row + ".rowid);";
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
           ") SELECT 'delete', rowid, " + TextIndexEntryValues(layout, "") + " FROM " + layout.strTable +
           " WHERE szUserID = new.szUserID AND nSmsLogNo = new.nSmsLogNo" +
           (bOnlyIfAny ? " AND rowid IN (SELECT id FROM " + layout.strIndex + "_docsize)" : "") + ";";
}

IndexObject IndexTable(const TextIndexLayout& layout)
{
    // The index keeps no copy of the texts (content=''): its table holds
    // them, and its entries are not the texts as stored but padded ones, so
    // that nothing may ever rebuild it from the table. ASCII letters are
    // folded as LIKE folds them; the searches check every row the index
    // finds against LIKE, so the index only has to find a superset of what
    // LIKE finds.
    return {layout.strIndex, "CREATE VIRTUAL TABLE " + layout.strIndex + " USING fts5(" + Joined(layout.columns, "") +
                                 ", content='', tokenize='trigram case_sensitive 0')"};
}

IndexObject InsertTrigger(const TextIndexLayout& layout)
{
    const std::string name = TriggerName(layout, "_ai");
    return {name,
            "CREATE TRIGGER " + name + " AFTER INSERT ON " + layout.strTable + " BEGIN " + AddEntry(layout) + " END"};
}

// The build's own triggers, which touch only entries that exist; the
// insert trigger serves both.
std::vector<IndexObject> BuildTriggers(const TextIndexLayout& layout)
{
    const std::string fd = TriggerName(layout, "_fd"), fu = TriggerName(layout, "_fu"), fb = TriggerName(layout, "_fb");
    std::vector<IndexObject> triggers = {
        {fd, "CREATE TRIGGER " + fd + " AFTER DELETE ON " + layout.strTable + " BEGIN " +
                 DeleteEntryIfAny(layout, "old") + " END"},
        // A changed row gets its entry whether or not it had one: the
        // filling skips rows that have theirs.
        {fu, "CREATE TRIGGER " + fu + " AFTER UPDATE ON " + layout.strTable + " WHEN " + TextsChanged(layout) +
                 " BEGIN " + DeleteEntryIfAny(layout, "old") + " " + AddEntry(layout) + " END"},
    };
    if (layout.table == TextIndexTable::SmsBlockedLog)
        triggers.push_back({fb, "CREATE TRIGGER " + fb + " BEFORE INSERT ON " + layout.strTable + " BEGIN " +
                                    ReplacedEntryDelete(layout, true) + " END"});
    return triggers;
}

// Every row has its entry: the lasting triggers need not look.
std::vector<IndexObject> LastingTriggers(const TextIndexLayout& layout)
{
    const std::string ad = TriggerName(layout, "_ad"), au = TriggerName(layout, "_au"), bi = TriggerName(layout, "_bi");
    std::vector<IndexObject> triggers = {
        {ad, "CREATE TRIGGER " + ad + " AFTER DELETE ON " + layout.strTable + " BEGIN " + DeleteEntry(layout, "old") +
                 " END"},
        {au, "CREATE TRIGGER " + au + " AFTER UPDATE ON " + layout.strTable + " WHEN " + TextsChanged(layout) +
                 " BEGIN " + DeleteEntry(layout, "old") + " " + AddEntry(layout) + " END"},
    };
    if (layout.table == TextIndexTable::SmsBlockedLog)
        triggers.push_back({bi, "CREATE TRIGGER " + bi + " BEFORE INSERT ON " + layout.strTable + " BEGIN " +
                                    ReplacedEntryDelete(layout, false) + " END"});
    return triggers;
}

// Whether each object exists exactly as this version makes it: an index an
// earlier version made (other entries, other triggers) is not this one.
// Nothing when the look itself failed.
std::optional<bool> AllDefinedAs(CQDBManager& db, const std::vector<IndexObject>& objects)
{
    DbParams params;
    std::string where;
    for (const IndexObject& object : objects) {
        where += where.empty() ? "(name = ? AND sql = ?)" : " OR (name = ? AND sql = ?)";
        params.emplace_back(object.strName);
        params.emplace_back(object.strSql);
    }
    int count = 0;
    if (db.GetCount_ByQuery("SELECT COUNT(*) FROM sqlite_master WHERE " + where, params, &count) != DBRET_OK)
        return std::nullopt;
    return count == static_cast<int>(objects.size());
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

std::string TextIndexEntryValues(const TextIndexLayout& layout, const std::string& prefix)
{
    std::string values;
    for (const std::string& column : layout.columns)
        values += (values.empty() ? "" : ", ") + prefix + column + " || " + kTextIndexEndMark;
    return values;
}

std::vector<std::string> TextIndexBuildStatements(const TextIndexLayout& layout)
{
    std::vector<std::string> statements = {IndexTable(layout).strSql, InsertTrigger(layout).strSql};
    for (const IndexObject& trigger : BuildTriggers(layout))
        statements.push_back(trigger.strSql);
    return statements;
}

std::vector<std::string> TextIndexFinishStatements(const TextIndexLayout& layout)
{
    std::vector<std::string> statements;
    for (const IndexObject& trigger : BuildTriggers(layout))
        statements.push_back("DROP TRIGGER IF EXISTS " + trigger.strName);
    for (const IndexObject& trigger : LastingTriggers(layout))
        statements.push_back(trigger.strSql);
    return statements;
}

std::vector<std::string> TextIndexObjectNames(const TextIndexLayout& layout)
{
    std::vector<std::string> names = {layout.strIndex, TriggerName(layout, "_ai")};
    for (const IndexObject& trigger : LastingTriggers(layout))
        names.push_back(trigger.strName);
    for (const IndexObject& trigger : BuildTriggers(layout))
        names.push_back(trigger.strName);
    return names;
}

std::optional<bool> LookForTextIndex(CQDBManager& db, TextIndexTable table)
{
    const TextIndexLayout& layout = TextIndexOf(table);
    std::vector<IndexObject> objects = LastingTriggers(layout);
    objects.push_back(IndexTable(layout));
    objects.push_back(InsertTrigger(layout));
    return AllDefinedAs(db, objects);
}

bool HasTextIndex(CQDBManager& db, TextIndexTable table) { return LookForTextIndex(db, table).value_or(false); }

std::optional<bool> LookForTextIndexBuild(CQDBManager& db, TextIndexTable table)
{
    const TextIndexLayout& layout = TextIndexOf(table);
    std::vector<IndexObject> objects = BuildTriggers(layout);
    objects.push_back(IndexTable(layout));
    objects.push_back(InsertTrigger(layout));
    return AllDefinedAs(db, objects);
}

bool IsTextIndexBeingBuilt(CQDBManager& db, TextIndexTable table)
{
    return LookForTextIndexBuild(db, table).value_or(false);
}

bool DropTextIndexObjects(CQDBManager& db, const TextIndexLayout& layout)
{
    // The triggers first: a trigger's drop takes the file's write lock,
    // waiting for another connection's write as any write does, whereas the
    // index's own drop reads the index before it writes, and inside a
    // transaction a read that must then become a write cannot wait.
    for (const std::string& name : TextIndexObjectNames(layout)) {
        if (name != layout.strIndex && !db.ExecQuery("DROP TRIGGER IF EXISTS " + name))
            return false;
    }
    return db.ExecQuery("DROP TABLE IF EXISTS " + layout.strIndex);
}

bool SetTextIndexAside(CQDBManager& db, TextIndexTable table)
{
    if (!db.InTransaction())
        return false;
    // Should a drop fail half way, what is left is no whole index either:
    // the build begins it anew.
    return DropTextIndexObjects(db, TextIndexOf(table));
}

void Create_TextIndexes(CQDBManager& db)
{
    CTextIndexBuilder builder(db, 100000);
    while (builder.Step()) {
    }
}

#include "text_index.h"

#include "CQDBManager.h"

#include <chrono>

namespace {

const char kWhere[] = "CHalvickDlg::Fix_Halvick_Table()";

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

std::vector<std::string> IndexObjectNames(const TextIndexLayout& layout)
{
    std::vector<std::string> names = {layout.strIndex, TriggerName(layout, "_ai"), TriggerName(layout, "_ad"),
                                      TriggerName(layout, "_au")};
    if (layout.table == TextIndexTable::SmsBlockedLog)
        names.push_back(TriggerName(layout, "_bi"));
    return names;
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

std::vector<std::string> TextIndexStatements(const TextIndexLayout& layout)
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
        "CREATE TRIGGER " + TriggerName(layout, "_ad") + " AFTER DELETE ON " + layout.strTable + " BEGIN " +
            DeleteEntry(layout, "old") + " END",
    };
    // Most updates leave the searched texts as they were (a result, a memo
    // link, a recording mark): those leave the index alone.
    std::string changed = "old.rowid IS NOT new.rowid";
    for (const std::string& column : layout.columns)
        changed += " OR old." + column + " IS NOT new." + column;
    statements.push_back("CREATE TRIGGER " + TriggerName(layout, "_au") + " AFTER UPDATE ON " + layout.strTable +
                         " WHEN " + changed + " BEGIN " + DeleteEntry(layout, "old") + " " + AddEntry(layout) + " END");
    if (layout.table == TextIndexTable::SmsBlockedLog) {
        // Blocked messages are stored with INSERT OR REPLACE, and a row that
        // REPLACE removes fires no delete trigger: its entry goes first.
        statements.push_back("CREATE TRIGGER " + TriggerName(layout, "_bi") + " BEFORE INSERT ON " + layout.strTable +
                             " BEGIN INSERT INTO " + layout.strIndex + "(" + layout.strIndex + ", rowid, " +
                             Joined(layout.columns, "") + ") SELECT 'delete', rowid, " + Joined(layout.columns, "") +
                             " FROM " + layout.strTable +
                             " WHERE szUserID = new.szUserID AND nSmsLogNo = new.nSmsLogNo; END");
    }
    statements.push_back("INSERT INTO " + layout.strIndex + "(" + layout.strIndex + ") VALUES('rebuild')");
    return statements;
}

bool HasTextIndex(CQDBManager& db, TextIndexTable table)
{
    const TextIndexLayout& layout = TextIndexOf(table);
    const std::vector<std::string> names = IndexObjectNames(layout);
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

void Create_TextIndexes(CQDBManager& db)
{
    for (const TextIndexLayout& layout : TextIndexLayouts()) {
        if (HasTextIndex(db, layout.table))
            continue;
        const auto start = std::chrono::steady_clock::now();
        CDbTransaction tx(db, kWhere);
        // What an interrupted build of an earlier version may have left goes
        // first; the transaction makes the new one whole or absent.
        bool ok = true;
        for (const std::string& name : IndexObjectNames(layout)) {
            const std::string drop =
                (name == layout.strIndex ? "DROP TABLE IF EXISTS " : "DROP TRIGGER IF EXISTS ") + name;
            ok = ok && db.ExecQuery(drop);
        }
        for (const std::string& statement : TextIndexStatements(layout)) {
            if (!ok)
                break;
            ok = db.ExecQuery(statement);
        }
        if (!ok || !tx.Commit()) {
            tx.Rollback();
            db.WriteLog("%s ERROR. %s 검색 색인 생성 실패. 다음 시작 때 다시 시도함.", kWhere, layout.strTable.c_str());
            continue;
        }
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        db.WriteLog("%s %s 검색 색인 생성 완료. %lldms", kWhere, layout.strTable.c_str(), static_cast<long long>(ms));
    }
}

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

std::string TriggerName(const TextIndexSpec& spec, const char* suffix) { return spec.strIndex + suffix; }

// The index's own entry of a row is removed with the values it was made
// from: the row as it was.
std::string DeleteEntry(const TextIndexSpec& spec, const std::string& row)
{
    return "INSERT INTO " + spec.strIndex + "(" + spec.strIndex + ", rowid, " + Joined(spec.columns, "") +
           ") VALUES('delete', " + row + ".rowid, " + Joined(spec.columns, row + ".") + ");";
}

std::string AddEntry(const TextIndexSpec& spec)
{
    return "INSERT INTO " + spec.strIndex + "(rowid, " + Joined(spec.columns, "") + ") VALUES(new.rowid, " +
           Joined(spec.columns, "new.") + ");";
}

std::vector<std::string> IndexObjectNames(const TextIndexSpec& spec)
{
    std::vector<std::string> names = {spec.strIndex, TriggerName(spec, "_ai"), TriggerName(spec, "_ad"),
                                      TriggerName(spec, "_au")};
    if (spec.table == TextIndexTable::SmsBlockedLog)
        names.push_back(TriggerName(spec, "_bi"));
    return names;
}

}  // namespace

const std::vector<TextIndexSpec>& TextIndexSpecs()
{
    static const std::vector<TextIndexSpec> specs = {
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
    return specs;
}

const TextIndexSpec& TextIndexOf(TextIndexTable table)
{
    for (const TextIndexSpec& spec : TextIndexSpecs()) {
        if (spec.table == table)
            return spec;
    }
    return TextIndexSpecs().front();
}

std::vector<std::string> TextIndexStatements(const TextIndexSpec& spec)
{
    // The index keeps no copy of the texts (content=): its table holds them.
    // ASCII letters are folded as LIKE folds them; the searches check every
    // row the index finds against LIKE, so the index only has to find a
    // superset of what LIKE finds.
    std::vector<std::string> statements = {
        "CREATE VIRTUAL TABLE " + spec.strIndex + " USING fts5(" + Joined(spec.columns, "") + ", content='" +
            spec.strTable + "', content_rowid='rowid', tokenize='trigram case_sensitive 0')",
        "CREATE TRIGGER " + TriggerName(spec, "_ai") + " AFTER INSERT ON " + spec.strTable + " BEGIN " + AddEntry(spec) +
            " END",
        "CREATE TRIGGER " + TriggerName(spec, "_ad") + " AFTER DELETE ON " + spec.strTable + " BEGIN " +
            DeleteEntry(spec, "old") + " END",
    };
    // Most updates leave the searched texts as they were (a result, a memo
    // link, a recording mark): those leave the index alone.
    std::string changed = "old.rowid IS NOT new.rowid";
    for (const std::string& column : spec.columns)
        changed += " OR old." + column + " IS NOT new." + column;
    statements.push_back("CREATE TRIGGER " + TriggerName(spec, "_au") + " AFTER UPDATE ON " + spec.strTable +
                         " WHEN " + changed + " BEGIN " + DeleteEntry(spec, "old") + " " + AddEntry(spec) + " END");
    if (spec.table == TextIndexTable::SmsBlockedLog) {
        // Blocked messages are stored with INSERT OR REPLACE, and a row that
        // REPLACE removes fires no delete trigger: its entry goes first.
        statements.push_back("CREATE TRIGGER " + TriggerName(spec, "_bi") + " BEFORE INSERT ON " + spec.strTable +
                             " BEGIN INSERT INTO " + spec.strIndex + "(" + spec.strIndex + ", rowid, " +
                             Joined(spec.columns, "") + ") SELECT 'delete', rowid, " + Joined(spec.columns, "") +
                             " FROM " + spec.strTable +
                             " WHERE szUserID = new.szUserID AND nSmsLogNo = new.nSmsLogNo; END");
    }
    statements.push_back("INSERT INTO " + spec.strIndex + "(" + spec.strIndex + ") VALUES('rebuild')");
    return statements;
}

bool HasTextIndex(CQDBManager& db, TextIndexTable table)
{
    const TextIndexSpec& spec = TextIndexOf(table);
    const std::vector<std::string> names = IndexObjectNames(spec);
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
    for (const TextIndexSpec& spec : TextIndexSpecs()) {
        if (HasTextIndex(db, spec.table))
            continue;
        const auto start = std::chrono::steady_clock::now();
        CDbTransaction tx(db, kWhere);
        // What an interrupted build of an earlier version may have left goes
        // first; the transaction makes the new one whole or absent.
        bool ok = true;
        for (const std::string& name : IndexObjectNames(spec)) {
            const std::string drop =
                (name == spec.strIndex ? "DROP TABLE IF EXISTS " : "DROP TRIGGER IF EXISTS ") + name;
            ok = ok && db.ExecQuery(drop);
        }
        for (const std::string& statement : TextIndexStatements(spec)) {
            if (!ok)
                break;
            ok = db.ExecQuery(statement);
        }
        if (!ok || !tx.Commit()) {
            tx.Rollback();
            db.WriteLog("%s ERROR. %s 검색 색인 생성 실패. 다음 시작 때 다시 시도함.", kWhere, spec.strTable.c_str());
            continue;
        }
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        db.WriteLog("%s %s 검색 색인 생성 완료. %lldms", kWhere, spec.strTable.c_str(), static_cast<long long>(ms));
    }
}

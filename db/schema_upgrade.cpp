#include "schema_upgrade.h"

#include "CQDBManager.h"
#include "bidi_isolate.h"
#include "call_peer_key.h"
#include "call_title.h"
#include "halvick_schema.h"
#include "text_index.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char kWhere[] = "CHalvickDlg::Fix_Halvick_Table()";

std::vector<std::string> ColumnsOf(CQDBManager& db, const std::string& table)
{
    std::vector<std::string> columns;
    CppSQLite3Query q;
    if (!db.ExecSelect(q, "SELECT name FROM pragma_table_info(?)", {table}))
        return columns;
    for (; !q.eof(); q.nextRow())
        columns.push_back(q.getStringField(0));
    return columns;
}

bool TableExists(CQDBManager& db, const std::string& table)
{
    int count = 0;
    return db.GetCount_ByQuery("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name=?", {table}, &count) ==
               DBRET_OK &&
           count > 0;
}

// Copies every row of SmsLog2 into the current SmsLog, column by column by
// name; what the old layout lacks takes the value the first message layouts
// implied (short message, no reserved group, reserved at the message time).
// Rows already present in SmsLog are kept as they are.
int CopyMessagesByName(CQDBManager& db)
{
    const std::vector<std::string> old = ColumnsOf(db, "SmsLog2");
    auto has = [&](const std::string& c) { return std::find(old.begin(), old.end(), c) != old.end(); };
    if (!has("szUserID") || !has("nSmsLogNo"))
        return DBRET_FAILED;

    // Column names come from the fixed list of the current layout, never
    // from the file.
    std::string names, values;
    for (const std::string& c : HalvickSchema::SmsLogColumns()) {
        std::string value;
        if (c == "dtSmsTime")
            value = has(c) ? "COALESCE(DATETIME(dtSmsTime), dtSmsTime, DATETIME('NOW', 'LOCALTIME'))"
                           : "DATETIME('NOW', 'LOCALTIME')";
        else if (c == "dtReserveTime")
            value = has(c) ? "COALESCE(dtReserveTime, DATETIME(dtSmsTime), dtSmsTime, DATETIME('NOW', 'LOCALTIME'))"
                           : "COALESCE(DATETIME(dtSmsTime), dtSmsTime, DATETIME('NOW', 'LOCALTIME'))";
        else if (c == "nSmsType")
            value = has(c) ? "COALESCE(nSmsType, 1)" : "1";
        else if (c.rfind("sz", 0) == 0)
            value = has(c) ? "COALESCE(" + c + ", '')" : "''";
        else
            value = has(c) ? "COALESCE(" + c + ", 0)" : "0";
        names += (names.empty() ? "" : ", ") + c;
        values += (values.empty() ? "" : ", ") + value;
    }
    return db.ExecQuery_Ret("INSERT OR IGNORE INTO SmsLog(" + names + ") SELECT " + values + " FROM SmsLog2");
}

// A step whose commit fails leaves the file as it was; the next start tries
// it again.
bool Committed(CQDBManager& db, CDbTransaction& tx)
{
    if (tx.Commit())
        return true;
    db.WriteLog("CHalvickDlg::Fix_Halvick_Table() ERROR. 변경 커밋 실패. 다음 시작 때 다시 시도함.");
    return false;
}

// Runs a guard query and logs its answer the way each step reports it.
bool Guard(CQDBManager& db, const char* logText, const char* query, int* count)
{
    const int ret = db.GetCount_ByQuery(query, count);
    db.WriteLog(logText, ret, *count, query);
    return ret == DBRET_OK;
}

void MigrateEarliestMessageLayout(CQDBManager& db)
{
    // Rename, create, copy and drop stand together: a failure anywhere leaves
    // the old table as it was, and the next start tries again.
    CDbTransaction tx(db, kWhere);
    static const char kRename[] = "ALTER TABLE SmsLog RENAME TO SmsLog2";
    int ret = db.ExecQuery_Ret(kRename);
    if (ret != DBRET_OK) {
        db.WriteLog("CHalvickDlg::Fix_Halvick_Table() ERROR. a -> c : SmsLog -> SmsLog2 테이블명변경 실패. nRet=%d, "
                    "strQuery=%s", ret, kRename);
        return;
    }
    ret = db.ExecQuery_Ret(HalvickSchema::kSmsLogCreate);
    if (ret != DBRET_OK) {
        db.WriteLog("CHalvickDlg::Fix_Halvick_Table() ERROR. a -> c : SmsLog 테이블생성 실패. nRet=%d, strQuery=%s", ret,
                    HalvickSchema::kSmsLogCreate);
        return;
    }
    ret = db.SmsLog_TableData_Migration_A_to_C();
    if (ret != DBRET_OK) {
        db.WriteLog("CHalvickDlg::Fix_Halvick_Table() ERROR. a -> c : SmsLog2 -> SmsLog 테이블로 데이터마이그레이션 "
                    "실패. nRet=%d, strQuery=%s", ret, "SELECT * FROM SmsLog2");
        return;
    }
    ret = db.ExecQuery_Ret("DROP TABLE SmsLog2");
    if (ret != DBRET_OK) {
        db.WriteLog("CHalvickDlg::Fix_Halvick_Table() ERROR. a -> c : SmsLog2 테이블삭제 실패. nRet=%d", ret);
        return;
    }
    if (!Committed(db, tx))
        return;
    db.WriteLog("CHalvickDlg::Fix_Halvick_Table() a -> c : SmsLog 테이블 LMS 적용 완료.");
}

void MigrateIntermediateMessageLayout(CQDBManager& db)
{
    CDbTransaction tx(db, kWhere);
    static const char kRename[] = "ALTER TABLE SmsLog RENAME TO SmsLog2";
    int ret = db.ExecQuery_Ret(kRename);
    if (ret != DBRET_OK) {
        db.WriteLog("CHalvickDlg::Fix_Halvick_Table() ERROR. b -> c : SmsLog -> SmsLog2 테이블명변경 실패. nRet=%d, "
                    "strQuery=%s", ret, kRename);
        return;
    }
    db.WriteLog("CHalvickDlg::Fix_Halvick_Table() ERROR. b -> c : SmsLog -> SmsLog2 테이블명변경 성공. strQuery=%s",
                kRename);
    if ((ret = db.ExecQuery_Ret(HalvickSchema::kSmsLogCreate)) != DBRET_OK ||
        (ret = CopyMessagesByName(db)) != DBRET_OK || (ret = db.ExecQuery_Ret("DROP TABLE SmsLog2")) != DBRET_OK) {
        db.WriteLog("CHalvickDlg::Fix_Halvick_Table() ERROR. b -> c : SmsLog 마이그레이션 실패. nRet=%d", ret);
        return;
    }
    if (!Committed(db, tx))
        return;
    db.WriteLog("CHalvickDlg::Fix_Halvick_Table() b -> c : SmsLog 테이블 마이그레이션 완료.");
}

// A table SmsLog2 beside a current SmsLog is what an interrupted copy of an
// earlier version leaves behind: its rows are brought over, not dropped.
void RecoverLeftoverMessages(CQDBManager& db)
{
    CDbTransaction tx(db, kWhere);
    const int ret = CopyMessagesByName(db);
    if (ret != DBRET_OK || db.ExecQuery_Ret("DROP TABLE SmsLog2") != DBRET_OK) {
        db.WriteLog("CHalvickDlg::Fix_Halvick_Table() ERROR. SmsLog2 -> SmsLog 복구 실패. nRet=%d", ret);
        return;
    }
    if (!Committed(db, tx))
        return;
    db.WriteLog("CHalvickDlg::Fix_Halvick_Table() SmsLog2 -> SmsLog 복구 완료.");
}

void UpgradeMessageTable(CQDBManager& db)
{
    if (!TableExists(db, "SmsLog")) {
        CDbTransaction tx(db, kWhere);
        const int ret = db.ExecQuery_Ret(HalvickSchema::kSmsLogCreate);
        if (ret != DBRET_OK) {
            db.WriteLog("CHalvickDlg::Fix_Halvick_Table() ERROR. SmsLog 테이블생성 실패. nRet=%d, strQuery=%s", ret,
                        HalvickSchema::kSmsLogCreate);
            return;
        }
        db.WriteLog("CHalvickDlg::Fix_Halvick_Table() SmsLog 테이블 없음: 현재 형식으로 생성.");
        if (TableExists(db, "SmsLog2") && CopyMessagesByName(db) == DBRET_OK)
            db.ExecQuery_Ret("DROP TABLE SmsLog2");
        Committed(db, tx);
        return;
    }

    int count = 0;
    if (Guard(db, "CHalvickDlg::Fix_Halvick_Table() a -> c : m_QDBManager.GetCount_ByQuery() nRet=%d, nFieldCount=%d, "
                  "strQuery=%s",
              "SELECT COUNT(sql) FROM sqlite_master WHERE type='table' AND name='SmsLog' AND sql LIKE '%nSmsType%';",
              &count) &&
        count == 0) {
        MigrateEarliestMessageLayout(db);
        return;
    }
    if (Guard(db, "CHalvickDlg::Fix_Halvick_Table() b -> c : m_QDBManager.GetCount_ByQuery() nRet=%d, nFieldCount=%d, "
                  "strQuery=%s",
              "SELECT COUNT(sql) FROM sqlite_master WHERE type='table' AND name='SmsLog' AND sql LIKE '%[szMessage] "
              "VARCHAR(2000)%';",
              &count) &&
        count == 1) {
        MigrateIntermediateMessageLayout(db);
        return;
    }
    if (TableExists(db, "SmsLog2"))
        RecoverLeftoverMessages(db);
}

// Adds whichever of the columns are missing, in their order, in one
// transaction. Each column is tested on its own, so a file on which only
// some were added before is completed.
void AddCallLogColumns(CQDBManager& db, const char* logText, const std::vector<std::pair<std::string, std::string>>& columns)
{
    const std::vector<std::string> present = ColumnsOf(db, "CallLog");
    int missing = 0;
    for (const auto& [name, statement] : columns)
        missing += std::find(present.begin(), present.end(), name) == present.end();
    db.WriteLog(logText, DBRET_OK, static_cast<int>(columns.size()) - missing, "PRAGMA table_info(CallLog)");
    if (missing == 0 || present.empty())
        return;

    CDbTransaction tx(db, kWhere);
    for (const auto& [name, statement] : columns) {
        if (std::find(present.begin(), present.end(), name) != present.end())
            continue;
        const int ret = db.ExecQuery_Ret(statement);
        if (ret != DBRET_OK) {
            db.WriteLog("CHalvickDlg::Fix_Halvick_Table() DB ERROR. nRet=%d (-91 PK중복, -100 SQL에러)", ret);
            return;
        }
    }
    Committed(db, tx);
}

void AddTable(CQDBManager& db, const char* logText, const char* guard, const char* statement)
{
    int count = 0;
    if (!Guard(db, logText, guard, &count) || count != 0)
        return;
    CDbTransaction tx(db, kWhere);
    const int ret = db.ExecQuery_Ret(statement);
    if (ret != DBRET_OK) {
        db.WriteLog("CHalvickDlg::Fix_Halvick_Table() DB ERROR. nRet=%d (-91 PK중복, -100 SQL에러)", ret);
        return;
    }
    Committed(db, tx);
}

// The declared type of a table's column; none when the table or the column
// is missing or could not be read.
std::optional<std::string> DeclaredType(CQDBManager& db, const std::string& table, const std::string& column)
{
    CppSQLite3Query q;
    if (!db.ExecSelect(q, "SELECT type FROM pragma_table_info(?) WHERE name = ?", {table, column}) || q.eof())
        return std::nullopt;
    return q.getStringField(0);
}

// SQLite's rule: a declared type holding "INT" gives integer affinity,
// else one holding "CHAR", "CLOB" or "TEXT" gives text affinity.
bool DeclaredAsText(std::string declared)
{
    std::transform(declared.begin(), declared.end(), declared.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (declared.find("INT") != std::string::npos)
        return false;
    return declared.find("CHAR") != std::string::npos || declared.find("CLOB") != std::string::npos ||
           declared.find("TEXT") != std::string::npos;
}

// RecordLog as earlier versions made it declared its user column
// "data_type", which has numeric affinity: "007" was stored as 7, so the
// users "007" and "7" could not both keep a recording of the same call and
// each read the other's. The table is rebuilt with a text column, all in one
// transaction. A user stored as text is copied as it is. A user stored as a
// number goes to the one user whose call history holds the call and whose
// identifier the old column turns into that number (the comparison applies
// the same conversion); when no single user does, the row keeps the
// number's text ("7"), the identifier it was unless it was written
// otherwise ("007", "7.0").
void RecordLogUserAsText(CQDBManager& db)
{
    const std::optional<std::string> declared = DeclaredType(db, "RecordLog", "szUserID");
    if (!declared || DeclaredAsText(*declared))
        return;

    CDbTransaction tx(db, kWhere);
    int numeric = 0;
    int ret = db.GetCount_ByQuery("SELECT COUNT(*) FROM RecordLog WHERE typeof(szUserID) != 'text'", &numeric);
    if (ret == DBRET_OK)
        ret = db.ExecQuery_Ret("ALTER TABLE RecordLog RENAME TO RecordLog_NumericUser");
    if (ret == DBRET_OK)
        ret = db.ExecQuery_Ret(HalvickSchema::kRecordLogCreate);
    if (ret == DBRET_OK)
        ret = db.ExecQuery_Ret(
            "INSERT INTO RecordLog(szUserID, nCallLogNo, nRecordingId, dtBeginTime, dtEndTime, nSource) "
            "SELECT CASE WHEN typeof(o.szUserID) = 'text' THEN o.szUserID "
            "ELSE COALESCE((SELECT MIN(c.szUserID) FROM CallLog c WHERE c.nCallLogNo = o.nCallLogNo "
            "AND c.szUserID = o.szUserID HAVING COUNT(*) = 1), CAST(o.szUserID AS TEXT)) END, "
            "o.nCallLogNo, o.nRecordingId, o.dtBeginTime, o.dtEndTime, o.nSource FROM RecordLog_NumericUser o");
    if (ret == DBRET_OK)
        ret = db.ExecQuery_Ret("DROP TABLE RecordLog_NumericUser");
    if (ret != DBRET_OK) {
        db.WriteLog("CHalvickDlg::Fix_Halvick_Table() ERROR. RecordLog 사용자 열 텍스트 변경 실패. nRet=%d", ret);
        return;
    }
    if (!Committed(db, tx))
        return;
    db.WriteLog("CHalvickDlg::Fix_Halvick_Table() RecordLog 사용자 열 텍스트 변경 완료. 숫자로 저장된 행=%d", numeric);
}

// The previous version wrapped the name of a call-memo title ("name\r\n
// (number)", and the memo import's "name(number)") in FSI ... PDI before
// storing it, when the name held right-to-left text or direction marks.
// Titles keep the name as typed now and the windows isolate it where they
// draw it; the stored rows lose that pair: a title whose name begins with
// FSI and is wholly that one isolate. Marks inside the name stay. Once
// unwrapped, a name the user typed inside an isolate of its own looks like a
// wrapped one, so the step runs once: while the file's data version (PRAGMA
// user_version, 0 in every earlier file) is below its own, which it writes
// in the same transaction.
std::optional<std::string> CallTitleWithoutAddedIsolate(std::string_view title)
{
    const CallTitleSplit parts = SplitCallTitle(title);
    const bool bStoredForm = parts.tail.substr(0, 3) == "\r\n(" || parts.tail.substr(0, 1) == "(";
    if (!bStoredForm || parts.name.substr(0, kFirstStrongIsolate.size()) != kFirstStrongIsolate ||
        !IsOneIsolate(parts.name))
        return std::nullopt;
    return StripDirectionIsolate(parts.name) + std::string(parts.tail);
}

void UnwrapStoredCallTitles(CQDBManager& db)
{
    constexpr int kVersion = 1;
    int version = 0;
    if (db.GetCount_ByQuery("PRAGMA user_version", &version) != DBRET_OK || version >= kVersion)
        return;

    struct Stored {
        std::string strUserID;
        int64_t llCallMemoNo;
        std::string strPlain;
    };
    std::vector<Stored> rows;
    CDbTransaction tx(db, kWhere);
    {
        CppSQLite3Query q;
        if (!db.ExecSelect(
                q, "SELECT szUserID, nCallMemoNo, szCallTitle FROM CallMemo WHERE substr(szCallTitle, 1, 1) = ?",
                {std::string(kFirstStrongIsolate)})) {
            db.WriteLog("CHalvickDlg::Fix_Halvick_Table() ERROR. 통화메모 제목 조회 실패.");
            return;
        }
        for (; !q.eof(); q.nextRow())
            if (std::optional<std::string> plain = CallTitleWithoutAddedIsolate(q.getStringField(2)))
                rows.push_back({q.getStringField(0), q.getInt64Field(1), std::move(*plain)});
    }
    for (const Stored& row : rows) {
        const int ret = db.ExecQuery_Ret("UPDATE CallMemo SET szCallTitle = ? WHERE szUserID = ? AND nCallMemoNo = ?",
                                         {row.strPlain, row.strUserID, row.llCallMemoNo});
        if (ret != DBRET_OK) {
            db.WriteLog("CHalvickDlg::Fix_Halvick_Table() ERROR. 통화메모 제목 변경 실패. nRet=%d, llCallMemoNo=%lld",
                        ret, static_cast<long long>(row.llCallMemoNo));
            return;
        }
    }
    const int ret = db.ExecQuery_Ret("PRAGMA user_version = " + std::to_string(kVersion));
    if (ret != DBRET_OK) {
        db.WriteLog("CHalvickDlg::Fix_Halvick_Table() ERROR. 데이터 버전 기록 실패. nRet=%d", ret);
        return;
    }
    if (Committed(db, tx))
        db.WriteLog("CHalvickDlg::Fix_Halvick_Table() 통화메모 제목에 덧붙인 방향 표시 제거 완료. 행=%zu", rows.size());
}

}  // namespace

void Fix_Halvick_Table(CQDBManager& db)
{
    static const char kIndex[] = "CREATE INDEX IF NOT EXISTS user_index_Address_1 ON Address (szUserID, nAgType, nAgNo)";
    int ret = db.ExecQuery_Ret(kIndex);
    if (ret != DBRET_OK)
        db.WriteLog("CHalvickDlg::Fix_Halvick_Table() ERROR. user_index_Address_1 생성검사 실패. nRet=%d, strQuery=%s",
                    ret, kIndex);

    UpgradeMessageTable(db);

    AddCallLogColumns(db,
                      "CHalvickDlg::Fix_Halvick_Table() CallLog Add Record Columns m_QDBManager.GetCount_ByQuery() "
                      "nRet=%d, nFieldCount=%d, strQuery=%s",
                      {{"szCallIdForRecord", "alter table CallLog Add Column szCallIdForRecord VARCHAR(20) DEFAULT NULL;"},
                       {"nRecordFlag", "alter table CallLog Add Column nRecordFlag INT DEFAULT NULL;"},
                       {"nRecordUsed", "alter table CallLog Add Column nRecordUsed INT DEFAULT NULL;"},
                       {"bIsRecordFile", "alter table CallLog Add Column bIsRecordFile BOOL DEFAULT false;"}});

    AddTable(db, "CHalvickDlg::Fix_Halvick_Table() Add RecordLog m_QDBManager.GetCount_ByQuery() nRet=%d, nFieldCount=%d, strQuery=%s",
             "SELECT count(sql) FROM sqlite_master WHERE name='RecordLog';", HalvickSchema::kRecordLogCreate);
    RecordLogUserAsText(db);
    AddTable(db, "CHalvickDlg::Fix_Halvick_Table() Add ReserveSmsLog m_QDBManager.GetCount_ByQuery() nRet=%d, nFieldCount=%d, strQuery=%s",
             "SELECT count(sql) FROM sqlite_master WHERE name='ReserveSmsLog';", HalvickSchema::kReserveSmsLogCreate);

    AddCallLogColumns(db,
                      "CHalvickDlg::Fix_Halvick_Table() CallLog Add Ai Columns m_QDBManager.GetCount_ByQuery() "
                      "nRet=%d, nFieldCount=%d, strQuery=%s",
                      {{"nAiRecord", "alter table CallLog Add Column [nAiRecord] INT DEFAULT NULL;"},
                       {"nAiMemo", "alter table CallLog Add Column [nAiMemo] INT DEFAULT NULL;"}});

    AddTable(db, "CHalvickDlg::Fix_Halvick_Table() Add AiSummary m_QDBManager.GetCount_ByQuery() nRet=%d, nFieldCount=%d, strQuery=%s",
             "SELECT count(sql) FROM sqlite_master WHERE name='AiSummary';", HalvickSchema::kAiSummaryCreate);
    AddTable(db, "CHalvickDlg::Fix_Halvick_Table() Add AiScriptMod m_QDBManager.GetCount_ByQuery() nRet=%d, nFieldCount=%d, strQuery=%s",
             "SELECT count(sql) FROM sqlite_master WHERE name='AiScriptMod';", HalvickSchema::kAiScriptModCreate);
    AddTable(db, "CHalvickDlg::Fix_Halvick_Table() Add CallClass m_QDBManager.GetCount_ByQuery() nRet=%d, nFieldCount=%d, strQuery=%s",
             "SELECT count(sql) FROM sqlite_master WHERE name='CallClass';", HalvickSchema::kCallClassCreate);
    AddTable(db, "CHalvickDlg::Fix_Halvick_Table() Add CallMemoProgress m_QDBManager.GetCount_ByQuery() nRet=%d, nFieldCount=%d, strQuery=%s",
             "SELECT count(sql) FROM sqlite_master WHERE name='CallMemoProgress';", HalvickSchema::kCallMemoProgressCreate);
    AddTable(db, "CHalvickDlg::Fix_Halvick_Table() Add CallMemoData m_QDBManager.GetCount_ByQuery() nRet=%d, nFieldCount=%d, strQuery=%s",
             "SELECT count(sql) FROM sqlite_master WHERE name='CallMemoData';", HalvickSchema::kCallMemoDataCreate);
    AddTable(db, "CHalvickDlg::Fix_Halvick_Table() Add CallMemoOwnSide m_QDBManager.GetCount_ByQuery() nRet=%d, nFieldCount=%d, strQuery=%s",
             "SELECT count(sql) FROM sqlite_master WHERE name='CallMemoOwnSide';", HalvickSchema::kCallMemoOwnSideCreate);
    UnwrapStoredCallTitles(db);
}

void Create_LookupIndexes(CQDBManager& db)
{
    // The history pages read one page of a user's calls or messages newest
    // first; these let the engine walk the rows in order instead of sorting
    // every row of the user.
    static const char* const kIndexes[] = {
        "CREATE INDEX IF NOT EXISTS user_index_AddressGroup_1 ON AddressGroup (szUserID, nAgType, nAgParentNo)",
        // A group's entries are read in name order, and so are a whole
        // book's for its tree, group by group: a company book of 50,000
        // entries would otherwise be sorted whole before its first row.
        "CREATE INDEX IF NOT EXISTS user_index_Address_3 ON Address (szUserID, nAgType, nAgNo, szArName, nArNo)",
        "CREATE INDEX IF NOT EXISTS user_index_CallLog_1 ON CallLog (szUserID, dtCallTime, nCallLogNo, nCallKind, "
        "bIsRecordFile, nAiMemo)",
        "CREATE INDEX IF NOT EXISTS user_index_CallLog_2 ON CallLog (szUserID, nCallKind, dtCallTime, nCallLogNo)",
        "CREATE INDEX IF NOT EXISTS user_index_CallMemo_1 ON CallMemo (szUserID, szPeerPhone, dtInsTime)",
        "CREATE INDEX IF NOT EXISTS user_index_CallMemo_2 ON CallMemo (szUserID, nCallLogNo)",
        // Memos of one time (an import, a restore) are listed by number:
        // the number is part of the order's index.
        "DROP INDEX IF EXISTS user_index_CallMemo_3",
        "CREATE INDEX IF NOT EXISTS user_index_CallMemo_4 ON CallMemo (szUserID, dtInsTime, nCallMemoNo)",
        "CREATE INDEX IF NOT EXISTS user_index_SmsLog_2 ON SmsLog (szUserID, nSmsKind, dtReserveTime)",
        "CREATE INDEX IF NOT EXISTS user_index_SmsLog_3 ON SmsLog (szUserID, dtReserveTime)",
        "CREATE INDEX IF NOT EXISTS user_index_TodoMemo_1 ON TodoMemo (szUserID, dtInsTime)",
        "CREATE INDEX IF NOT EXISTS user_index_ReserveSmsLog_1 ON ReserveSmsLog (nReserveGroupNo)",
        "CREATE INDEX IF NOT EXISTS user_index_SmsBlockedLog_1 ON SmsBlockedLog (szUserID, dtReserveTime)",
    };
    // The caller popups and the click-to-call announcement name a number
    // from the newest call whose other party's number ends with it: this
    // index makes that ending a range, so a number never seen costs no
    // walk through the history.
    std::vector<std::string> statements(std::begin(kIndexes), std::end(kIndexes));
    statements.push_back(CallPeerKey::CreateIndexStatement());
    for (const std::string& statement : statements) {
        const int ret = db.ExecQuery_Ret(statement);
        if (ret != DBRET_OK)
            db.WriteLog("CHalvickDlg::Fix_Halvick_Table() ERROR. 인덱스 생성 실패. nRet=%d, strQuery=%s", ret,
                        statement.c_str());
    }
}

void Create_MessageSideTables(CQDBManager& db)
{
    db.ExecQuery(HalvickSchema::kReserveSmsLogCreate);
    db.ExecQuery(HalvickSchema::kSmsBlockedLogCreate);
}

void PrepareDatabaseBeforeTextIndexes(CQDBManager& db)
{
    Fix_Halvick_Table(db);
    Create_MessageSideTables(db);
    Create_LookupIndexes(db);
}

void PrepareDatabaseAtStart(CQDBManager& db)
{
    PrepareDatabaseBeforeTextIndexes(db);
    Create_TextIndexes(db);
}

/*
 * Holds the SQL text that creates the program's tables; nothing here runs it. The two table lists
 * are executed in vector order, inside one transaction, by CreateDatabaseFile, while the separate
 * constants are single statements for code that works on a database already there. The message
 * table appears in two layouts, 13 columns as delivered and 16 as current, and the blocked-message
 * table repeats the current one with a column added. No table declares a foreign key, so deleting
 * a call or message row leaves the rows that carry its number in other tables.
 */
#include "halvick_schema.h"

namespace HalvickSchema {

// The list is built on the first call and shared by later ones, so the returned reference stays
// valid while the program runs. Its statements have no IF NOT EXISTS and fail where a table
// already exists; CreateDatabaseFile runs them on a fresh temporary file, and one failing
// statement keeps that file from being moved into place.
const std::vector<std::string>& DeliveredTables()
{
    // SQLite takes from a declared type an affinity, not a limit: a 30-character number fits a
    // VARCHAR(20) column whole. A DATETIME column has numeric affinity, yet "2024-01-02 03:04:05"
    // stays text because it does not read as a number. A DEFAULT fills in for a column the insert
    // leaves out; an explicit NULL is still stored where NOT NULL is absent.
    static const std::vector<std::string> tables = {
        "CREATE TABLE AddressGroup (szUserID VARCHAR(50) NOT NULL, nAgType INT NOT NULL, nAgNo INT NOT NULL, "
        "nAgParentNo INT NOT NULL DEFAULT 0, szAgName VARCHAR(100) NOT NULL DEFAULT '', nExpandFlag INT DEFAULT 0, "
        "dtInsTime DATETIME DEFAULT NULL, dtModTime DATETIME DEFAULT NULL, "
        "PRIMARY KEY (szUserID, nAgType, nAgNo))",

        "CREATE TABLE Address (szUserID VARCHAR(50) NOT NULL, nAgType INT NOT NULL, nAgNo INT NOT NULL DEFAULT 0, "
        "nArNo INT NOT NULL, szArName VARCHAR(100) DEFAULT '', szMobilePhone VARCHAR(20) DEFAULT '', "
        "szOfficePhone VARCHAR(20) DEFAULT '', szHomePhone VARCHAR(20) DEFAULT '', szFaxPhone VARCHAR(20) DEFAULT '', "
        "szCompany VARCHAR(100) DEFAULT '', szTeam VARCHAR(100) DEFAULT '', szTitle VARCHAR(50) DEFAULT '', "
        "szBusiness VARCHAR(100) DEFAULT '', szZipCode VARCHAR(10) DEFAULT '', szAddress VARCHAR(200) DEFAULT '', "
        "szEMail VARCHAR(100) DEFAULT '', szMemo VARCHAR(256) DEFAULT '', szBirthday VARCHAR(10) DEFAULT '', "
        "nBirthdayType INT DEFAULT 0, szRelatedName VARCHAR(50) DEFAULT '', szHowKnow VARCHAR(256) DEFAULT '', "
        "szRecommender VARCHAR(100) DEFAULT '', szFavority VARCHAR(256) DEFAULT '', nPhonePriority INT DEFAULT 0, "
        "dtInsTime DATETIME DEFAULT NULL, dtModTime DATETIME DEFAULT NULL, "
        "PRIMARY KEY (szUserID, nAgType, nArNo))",

        "CREATE TABLE AddressGroup_Backup_LocalOption (szUserID VARCHAR(50) NOT NULL, nAgType INT NOT NULL, "
        "nAgNo INT NOT NULL, nExpandFlag INT DEFAULT 0, PRIMARY KEY (szUserID, nAgType, nAgNo))",

        "CREATE TABLE Address_Backup_LocalOption (szUserID VARCHAR(50) NOT NULL, nAgType INT NOT NULL, "
        "nArNo INT NOT NULL, nPhonePriority INT DEFAULT 0, PRIMARY KEY (szUserID, nAgType, nArNo))",

        "CREATE TABLE CallLog (szUserID VARCHAR(50) NOT NULL, nCallLogNo INT NOT NULL, nCallDirect INT DEFAULT 0, "
        "dtCallTime DATETIME DEFAULT NULL, szCallerPhone VARCHAR(20) DEFAULT '', "
        "szCalleePhone VARCHAR(20) DEFAULT '', nCallResult INT DEFAULT 0, nCallKind INT DEFAULT 0, "
        "nAgType INT DEFAULT 0, nArNo INT DEFAULT 0, szPeerName VARCHAR(100) DEFAULT '', "
        "nCallMemoNo INT DEFAULT 0, PRIMARY KEY (szUserID, nCallLogNo))",

        "CREATE TABLE CallMemo (szUserID VARCHAR(50) NOT NULL, nCallMemoNo INT NOT NULL, nMemoType INT DEFAULT 0, "
        "szCallTitle VARCHAR(100) DEFAULT '', szPeerPhone VARCHAR(20) DEFAULT '', "
        "szMemoTitle VARCHAR(100) DEFAULT '', szMemoGroup VARCHAR(100) DEFAULT '', "
        "szProgStatus VARCHAR(50) DEFAULT '', szMemo VARCHAR(4000) DEFAULT '', nCallLogNo INT DEFAULT 0, "
        "dtInsTime DATETIME DEFAULT NULL, dtModTime DATETIME DEFAULT NULL, PRIMARY KEY (szUserID, nCallMemoNo))",

        "CREATE TABLE SysConfig (szUserID VARCHAR(50) NOT NULL DEFAULT '', szGroup VARCHAR(100) NOT NULL, "
        "szName VARCHAR(100) NOT NULL, szValue VARCHAR(4000) DEFAULT '', PRIMARY KEY (szUserID, szGroup, szName))",

        "CREATE TABLE TodoMemo (szUserID VARCHAR(50) NOT NULL, nTodoMemoNo INT NOT NULL, "
        "szTodoMemo VARCHAR(4000) DEFAULT '', szPeerPhone VARCHAR(20) DEFAULT '', szCallTitle VARCHAR(100) DEFAULT '', "
        "nIsPopup INT DEFAULT 0, nBgColorIdx INT DEFAULT 0, nPosX INT DEFAULT 0, nPosY INT DEFAULT 0, "
        "nWidth INT DEFAULT 0, nHeight INT DEFAULT 0, dtInsTime DATETIME DEFAULT NULL, "
        "dtModTime DATETIME DEFAULT NULL, PRIMARY KEY (szUserID, nTodoMemoNo))",

        // The earliest message layout: 13 columns, no message type.
        "CREATE TABLE SmsLog (szUserID VARCHAR(50) NOT NULL, nSmsLogNo INT NOT NULL, nSmsDirect INT NOT NULL, "
        "dtSmsTime DATETIME NOT NULL, szCallerPhone VARCHAR(13) NOT NULL, szCalleePhone VARCHAR(13) NOT NULL, "
        "szReplyPhone VARCHAR(13) NOT NULL, szMessage VARCHAR(2000) NOT NULL, nSmsResult INT NOT NULL, "
        "nSmsKind INT NOT NULL, nAgType INT NOT NULL, nArNo INT NOT NULL, szPeerName VARCHAR(30) NOT NULL, "
        "PRIMARY KEY (szUserID, nSmsLogNo))",
    };
    return tables;
}

// Without IF NOT EXISTS this fails while a SmsLog table exists, so an older one has to be renamed
// or dropped first. Adding columns to the 13-column table would not give this layout: ALTER TABLE
// appends at the end, but nSmsType stands eighth, which moves szMessage from index 7 to 8. All
// columns are NOT NULL without a default, so an insert must supply the 16 values, dtReserveTime
// included, even for a message that is not scheduled.
const char kSmsLogCreate[] =
    "CREATE TABLE SmsLog (szUserID VARCHAR(50) NOT NULL, nSmsLogNo INT NOT NULL, nSmsDirect INT NOT NULL, dtSmsTime "
    "DATETIME NOT NULL, szCallerPhone VARCHAR(13) NOT NULL, szCalleePhone VARCHAR(13) NOT NULL, szReplyPhone "
    "VARCHAR(13) NOT NULL, nSmsType INT NOT NULL, szMessage VARCHAR(4000) NOT NULL, nSmsResult INT NOT NULL, nSmsKind "
    "INT NOT NULL, nAgType INT NOT NULL, nArNo INT NOT NULL, szPeerName VARCHAR(30) NOT NULL, nReserveGroupNo INT NOT "
    "NULL, dtReserveTime DATETIME NOT NULL, CONSTRAINT sqlite_autoindex_SmsLog_2 PRIMARY KEY (szUserID, nSmsLogNo))";

// Must list the same names in the same order as kSmsLogCreate, since nothing checks one against
// the other. Index 7 is nSmsType and index 15 dtReserveTime in both; a column added to one belongs
// at the same place in the other.
const std::vector<std::string>& SmsLogColumns()
{
    static const std::vector<std::string> columns = {
        "szUserID",   "nSmsLogNo", "nSmsDirect", "dtSmsTime", "szCallerPhone", "szCalleePhone",
        "szReplyPhone", "nSmsType", "szMessage", "nSmsResult", "nSmsKind",    "nAgType",
        "nArNo",      "szPeerName", "nReserveGroupNo", "dtReserveTime"};
    return columns;
}

// The user column is text: declared "data_type" it took numeric affinity, so
// the identifier "007" was stored as the number 7 and users "007" and "7"
// shared their recordings. The two number columns keep their declaration.
const char kRecordLogCreate[] =
    "CREATE TABLE IF NOT EXISTS RecordLog (\t\t\tszUserID TEXT NOT NULL,\t\t\tnCallLogNo data_type NOT "
    "NULL,\t\t\tnRecordingId data_type NOT NULL,\t\t\tdtBeginTime DATETIME DEFAULT NULL,\t\t\tdtEndTime DATETIME "
    "DEFAULT NULL,\t\t\tnSource INT DEFAULT NULL,\t\t\tCONSTRAINT sqlite_autoindex_RecordLog_1 PRIMARY KEY (szUserID, "
    "nCallLogNo, nRecordingId)\t\t\t)";

// IF NOT EXISTS leaves an existing table as it is, whatever its columns, so a change to this text
// reaches new tables and not files that already have one. The key is the message number without
// the user, while many messages may share one nReserveGroupNo.
const char kReserveSmsLogCreate[] =
    "Create Table If Not exists [ReserveSmsLog] (\n[nSmsLogNo] INT NOT NULL,\n[nReserveLogNo] INT NOT "
    "NULL,\n[nReserveGroupNo] INT NOT NULL,\nCONSTRAINT [sqlite_autoindex_ReserveSmsLog_1] PRIMARY KEY ([nSmsLogNo]));";

// One summary per call number: a second plain insert for the same call fails on the key. The title
// is required, but szSummary may be NULL, so readers must allow for a title alone.
const char kAiSummaryCreate[] =
    "Create Table If Not exists [AiSummary] (\n[nCallLogNo] INT NOT NULL,\n[szTitle] VARCHAR(40) NOT "
    "NULL,\n[szSummary] VARCHAR(1024) NULL,\nCONSTRAINT [sqlite_autoindex_AiSummary_1] PRIMARY KEY ([nCallLogNo]));";

// The key has three parts, so one call can hold changed lines of several recordings: (5, 1, 3) and
// (5, 1, 4) are two rows, while a second (5, 1, 3) is a duplicate. szScript may be NULL,
// dtModifyTime may not.
const char kAiScriptModCreate[] =
    "Create Table If Not exists [AiScriptMod] (\n[nCallLogNo] INT NOT NULL,\n[nRecordingId] INT NOT "
    "NULL,\n[nScriptNo] INT NOT NULL,\n[szScript] VARCHAR(256),\n[dtModifyTime] DATETIME NOT NULL,CONSTRAINT "
    "[sqlite_autoindex_AiScriptMod_1] PRIMARY KEY ([nCallLogNo], [nRecordingId], [nScriptNo]));";

// The key is declared INT, not INTEGER, so it is no alias of SQLite's rowid and is not numbered
// automatically. NOT NULL is needed beside PRIMARY KEY, because SQLite would otherwise accept NULL
// in such a key.
const char kCallClassCreate[] =
    "Create Table If Not exists [CallClass] (\n[nCallLogNo] INT NOT NULL,\n[nClass] INT NOT NULL,\nCONSTRAINT "
    "[sqlite_autoindex_CallClass_1] PRIMARY KEY ([nCallLogNo]));";

// Kept apart from CallClass, so a call may have a progress and no class, or the reverse. An inner
// join of the two would lose such calls.
const char kCallMemoProgressCreate[] =
    "Create Table If Not exists [CallMemoProgress] (\n[nCallLogNo] INT NOT NULL,\n[nProgress] INT NOT "
    "NULL,\nCONSTRAINT [sqlite_autoindex_CallMemoProgress_1] PRIMARY KEY ([nCallLogNo]));";

// Neither text has a default: storing an editor without an age takes an explicit ''.
const char kCallMemoDataCreate[] =
    "Create Table If Not exists [CallMemoData] (\n[nCallLogNo] INT NOT NULL,\n[szEditor] VARCHAR(30) NOT "
    "NULL,\n[szAge] VARCHAR(3) NOT NULL,\nCONSTRAINT [sqlite_autoindex_CallMemoData_1] PRIMARY KEY ([nCallLogNo]));";

// Class, progress, editor and age of a memo that belongs to no call: the
// per-call tables cannot tell such memos apart.
const char kCallMemoOwnSideCreate[] =
    "Create Table If Not exists [CallMemoOwnSide] (\n[szUserID] VARCHAR(50) NOT NULL,\n[nCallMemoNo] INT NOT "
    "NULL,\n[nClass] INT NOT NULL DEFAULT 0,\n[nProgress] INT NOT NULL DEFAULT 0,\n[szEditor] VARCHAR(30) NOT NULL "
    "DEFAULT '',\n[szAge] VARCHAR(3) NOT NULL DEFAULT '',\nCONSTRAINT [sqlite_autoindex_CallMemoOwnSide_1] PRIMARY "
    "KEY ([szUserID], [nCallMemoNo]));";

// The first 16 columns repeat kSmsLogCreate in name and order, and nBlock follows at index 16, so
// a reader by position finds the shared fields at the same indexes in both tables. A column added
// to the message table would break that unless it is added here too, before nBlock.
const char kSmsBlockedLogCreate[] =
    "Create Table If Not exists [SmsBlockedLog] (\n[szUserID] VARCHAR(50) NOT NULL,\n[nSmsLogNo] INT NOT "
    "NULL,\n[nSmsDirect] INT NOT NULL,\n[dtSmsTime] DATETIME NOT NULL,\n[szCallerPhone] VARCHAR(13) NOT "
    "NULL,\n[szCalleePhone] VARCHAR(13) NOT NULL,\n[szReplyPhone] VARCHAR(13) NOT NULL,\n[nSmsType] INT NOT "
    "NULL,\n[szMessage] VARCHAR(4000) NOT NULL,\n[nSmsResult] INT NOT NULL,\n[nSmsKind] INT NOT NULL,\n[nAgType] INT "
    "NOT NULL,\n[nArNo] INT NOT NULL,\n[szPeerName] VARCHAR(30) NOT NULL,\n[nReserveGroupNo] INT NOT NULL, "
    "\n[dtReserveTime] DATETIME NOT NULL,\n[nBlock] INT NOT NULL,\nCONSTRAINT[sqlite_autoindex_SmsBlockedLog_1] "
    "PRIMARY KEY([szUserID], [nSmsLogNo]));";

// These tables resemble the delivered ones but are not interchangeable by position. AddressGroup
// agrees for its first 6 columns and Address for its first 23; after that come work flags instead
// of nPhonePriority and the times. nBirthdayType also defaults to 1 here and to 0 in the delivered
// table, so copy it by value.
const std::vector<std::string>& ImportWorkTables()
{
    // The index must stay after AddressGroupPath, which it refers to, because the statements run
    // in order. That table has no key, so it accepts the same path twice; the index speeds up
    // finding a user's path but does not make it unique.
    static const std::vector<std::string> tables = {
        "CREATE TABLE AddressGroup (szUserID TEXT NOT NULL, nAgType INTEGER NOT NULL, nAgNo INTEGER NOT NULL, "
        "nAgParentNo INTEGER NOT NULL DEFAULT 0, szAgName TEXT NOT NULL DEFAULT '', nExpandFlag INTEGER DEFAULT 0, "
        "nNewAgFlag INTEGER DEFAULT 0, nAddFlag INTEGER DEFAULT 0, PRIMARY KEY (szUserID, nAgType, nAgNo))",

        "CREATE TABLE AddressGroupPath (szUserID TEXT NOT NULL, nAgType INTEGER NOT NULL, nAgNo INTEGER NOT NULL, "
        "szAgPath TEXT NOT NULL DEFAULT '')",

        "CREATE TABLE Address (szUserID TEXT NOT NULL, nAgType INTEGER NOT NULL, nAgNo INTEGER NOT NULL DEFAULT 0, "
        "nArNo INTEGER NOT NULL, szArName TEXT DEFAULT '', szMobilePhone TEXT DEFAULT '', "
        "szOfficePhone TEXT DEFAULT '', szHomePhone TEXT DEFAULT '', szFaxPhone TEXT DEFAULT '', "
        "szCompany TEXT DEFAULT '', szTeam TEXT DEFAULT '', szTitle TEXT DEFAULT '', szBusiness TEXT DEFAULT '', "
        "szZipCode TEXT DEFAULT '', szAddress TEXT DEFAULT '', szEMail TEXT DEFAULT '', szMemo TEXT DEFAULT '', "
        "szBirthday TEXT DEFAULT '', nBirthdayType INTEGER DEFAULT 1, szRelatedName TEXT DEFAULT '', "
        "szHowKnow TEXT DEFAULT '', szRecommender TEXT DEFAULT '', szFavority TEXT DEFAULT '', "
        "nOpFlag INTEGER DEFAULT 1, nDupFlag INTEGER DEFAULT 0, nOvrArNo INTEGER DEFAULT 0, "
        "nDisplaySeq INTEGER DEFAULT 0, PRIMARY KEY (szUserID, nAgType, nArNo))",

        "CREATE INDEX IF NOT EXISTS user_index_AddressGroupPath_1 ON AddressGroupPath (szUserID, szAgPath)",
    };
    return tables;
}

}  // namespace HalvickSchema

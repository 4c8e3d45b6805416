/*
 * Checks that a delivered or older database file is brought to the current layout without losing
 * rows. The fixture opens a delivered file in m_db; a test then puts a table into an earlier or
 * half-upgraded state, runs Fix_Halvick_Table or the full PrepareDatabaseAtStart, and reads layout
 * and rows back over the same connection. The old state has to be in place before the upgrade
 * call, since that call acts on what it finds. Running the upgrade again matters too: a finished
 * upgrade must change nothing, and one that failed must succeed once the obstacle is gone.
 */
#include "db_fixture.h"

#include "halvick_schema.h"
#include "schema_upgrade.h"

#include <cctype>

namespace {

using ColumnList = std::vector<std::string>;

// The first 12 are the delivered columns, the last 6 those the upgrade adds. Order counts: the
// comparison is by position, and a test reading SELECT * relies on these indexes, such as 12 for
// szCallIdForRecord.
const ColumnList kCallLogColumns = {"szUserID",      "nCallLogNo",  "nCallDirect",   "dtCallTime",       "szCallerPhone",
                                 "szCalleePhone", "nCallResult", "nCallKind",     "nAgType",          "nArNo",
                                 "szPeerName",    "nCallMemoNo", "szCallIdForRecord", "nRecordFlag", "nRecordUsed",
                                 "bIsRecordFile", "nAiRecord",   "nAiMemo"};

class SchemaUpgradeTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenDelivered(m_db);
    }

    // Replaces SmsLog with the given layout and a few rows in it.
    void PutMessageTable(const std::string& create, const std::vector<std::string>& inserts)
    {
        ASSERT_TRUE(m_db.ExecQuery("DROP TABLE SmsLog"));
        ASSERT_TRUE(m_db.ExecQuery(create));
        for (const auto& insert : inserts)
            ASSERT_TRUE(m_db.ExecQuery(insert)) << insert;
    }

    struct Message {
        std::string user, time, message, reserveTime;
        int64_t no;
        int type;
        int64_t reserveGroup;
    };
    // Sorting by user and number lets tests address rows by index. The query names the type and
    // reserve columns, so it works only after SmsLog has the current layout.
    std::vector<Message> Messages()
    {
        std::vector<Message> rows;
        CppSQLite3Query q;
        EXPECT_TRUE(m_db.ExecSelect(q, "SELECT szUserID, dtSmsTime, szMessage, dtReserveTime, nSmsLogNo, nSmsType, "
                                       "nReserveGroupNo FROM SmsLog ORDER BY szUserID, nSmsLogNo"));
        for (; !q.eof(); q.nextRow())
            rows.push_back({q.getStringField(0), q.getStringField(1), q.getStringField(2), q.getStringField(3),
                            q.getInt64Field(4), q.getIntField(5), q.getInt64Field(6)});
        return rows;
    }

    CQDBManager m_db;
};

TEST_F(SchemaUpgradeTest, DeliveredFileReachesTheCurrentLayoutAndStaysThere)
{
    EXPECT_EQ(Columns(m_db, "CallLog").size(), 12u);
    PrepareDatabaseAtStart(m_db);

    EXPECT_EQ(Columns(m_db, "CallLog"), kCallLogColumns);
    EXPECT_EQ(Columns(m_db, "SmsLog"), HalvickSchema::SmsLogColumns());
    for (const char* table : {"AddressGroup", "Address", "AddressGroup_Backup_LocalOption",
                              "Address_Backup_LocalOption", "CallMemo", "SysConfig", "TodoMemo", "RecordLog",
                              "ReserveSmsLog", "AiSummary", "AiScriptMod", "CallClass", "CallMemoProgress",
                              "CallMemoData", "SmsBlockedLog"})
        EXPECT_TRUE(m_db.Connection().tableExists(table)) << table;
    // SmsLog2 is the name the old message table has while its rows are copied; finding it
    // afterwards would mean an unfinished migration.
    EXPECT_FALSE(m_db.Connection().tableExists("SmsLog2"));
    EXPECT_EQ(Columns(m_db, "SmsBlockedLog").size(), 17u);
    EXPECT_EQ(Columns(m_db, "RecordLog"),
              (ColumnList{"szUserID", "nCallLogNo", "nRecordingId", "dtBeginTime", "dtEndTime", "nSource"}));
    int index = 0;
    m_db.GetCount_ByQuery("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND name='user_index_Address_1'",
                          &index);
    EXPECT_EQ(index, 1);

    m_db.GetCount_ByQuery("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND name='user_index_CallLog_2'",
                          &index);
    EXPECT_EQ(index, 1);

    // The dump taken after the first start is the reference: a second start on the same file must
    // leave the schema identical.
    const std::string upgraded = SchemaDump(m_db);
    PrepareDatabaseAtStart(m_db);
    EXPECT_EQ(SchemaDump(m_db), upgraded);
}

TEST_F(SchemaUpgradeTest, OldCallRowsReadEmptyInTheAddedColumns)
{
    // This insert gives 12 values by position, which fits only the delivered layout, so it must
    // run before the upgrade. The call number is beyond 32 bits.
    ASSERT_TRUE(m_db.ExecQuery("INSERT INTO CallLog VALUES('u', 5000000001, 2, '2024-01-01 10:00:00', '0212345678', "
                               "'01012345678', 200, 3, 0, 0, '', 0)"));
    Fix_Halvick_Table(m_db);
    CppSQLite3Query q;
    ASSERT_TRUE(m_db.ExecSelect(q, "SELECT * FROM CallLog"));
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.getInt64Field(1), 5000000001LL);
    EXPECT_EQ(q.getStringField(12), "");
    EXPECT_EQ(q.getIntField(13), 0);
    EXPECT_EQ(q.getIntField(15), 0);  // bIsRecordFile false
    EXPECT_EQ(q.getIntField(17), 0);
}

TEST_F(SchemaUpgradeTest, PartlyAddedColumnsAreCompleted)
{
    // SQLite appends an added column at the end. Adding these two by hand puts nAiRecord in 14th
    // place, ahead of nRecordFlag, where a full upgrade puts it 17th. The upgrade has to check
    // each column by itself and add only the four still missing.
    ASSERT_TRUE(m_db.ExecQuery("alter table CallLog Add Column szCallIdForRecord VARCHAR(20) DEFAULT NULL;"));
    ASSERT_TRUE(m_db.ExecQuery("alter table CallLog Add Column [nAiRecord] INT DEFAULT NULL;"));
    Fix_Halvick_Table(m_db);
    // The order of a partly upgraded file can only follow what it had.
    const ColumnList expected = {"szUserID",      "nCallLogNo",  "nCallDirect", "dtCallTime",  "szCallerPhone",
                              "szCalleePhone", "nCallResult", "nCallKind",   "nAgType",     "nArNo",
                              "szPeerName",    "nCallMemoNo", "szCallIdForRecord", "nAiRecord", "nRecordFlag",
                              "nRecordUsed",   "bIsRecordFile", "nAiMemo"};
    EXPECT_EQ(Columns(m_db, "CallLog"), expected);
}

TEST_F(SchemaUpgradeTest, EarliestMessageLayoutIsMigratedWithEveryRow)
{
    // The last entry of DeliveredTables() is the SmsLog statement, with 13 columns and neither a
    // message type nor reserve columns. The rows carry what a copy could damage: doubled quotes,
    // Korean text, % and _, a number beyond 32 bits and a time that is no time.
    PutMessageTable(
        HalvickSchema::DeliveredTables().back(),
        {"INSERT INTO SmsLog VALUES('a''b', 1, 2, '2020-05-01 09:00:00', '0211112222', '01033334444', '0211112222', "
         "'안녕하세요 ''quoted''', 1200, 3, 1, 7, '홍길동')",
         "INSERT INTO SmsLog VALUES('a''b', 9000000000, 1, '2020-05-02 10:30:00', '01033334444', '0211112222', '', "
         "'100% off_', 2200, 2, 0, 0, '')",
         "INSERT INTO SmsLog VALUES('other', 3, 2, 'not a time', '1', '2', '', 'x', 1200, 3, 0, 0, '')"});
    Fix_Halvick_Table(m_db);

    EXPECT_EQ(Columns(m_db, "SmsLog"), HalvickSchema::SmsLogColumns());
    EXPECT_FALSE(m_db.Connection().tableExists("SmsLog2"));
    const auto rows = Messages();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].user, "a'b");
    EXPECT_EQ(rows[0].message, "안녕하세요 'quoted'");
    // The old layout has no type, so the migration fills in 1; the reserve group becomes 0 and the
    // reserve time takes the message's own time.
    EXPECT_EQ(rows[0].type, 1);
    EXPECT_EQ(rows[0].reserveGroup, 0);
    EXPECT_EQ(rows[0].reserveTime, "2020-05-01 09:00:00");
    EXPECT_EQ(rows[1].no, 9000000000LL);
    EXPECT_EQ(rows[1].message, "100% off_");
    EXPECT_EQ(rows[1].reserveTime, rows[1].time);
    EXPECT_EQ(rows[2].user, "other");
    EXPECT_EQ(rows[2].time, "not a time");  // kept, not lost
}

TEST_F(SchemaUpgradeTest, IntermediateMessageLayoutIsMigratedNotLeftRenamed)
{
    // This layout already has nSmsType but lacks the two reserve columns. A look at the type
    // column alone would take it for current, so the upgrade has to tell it apart too.
    PutMessageTable(
        "Create Table SmsLog (\n[szUserID] VARCHAR(50) NOT NULL,\n[nSmsLogNo] INT NOT NULL,\n[nSmsDirect] INT NOT "
        "NULL,\n[dtSmsTime] DATETIME NOT NULL,\n[szCallerPhone] VARCHAR(13) NOT NULL,\n[szCalleePhone] VARCHAR(13) "
        "NOT NULL,\n[szReplyPhone] VARCHAR(13) NOT NULL,\n[nSmsType] INT NOT NULL,\n[szMessage] VARCHAR(2000) NOT "
        "NULL,\n[nSmsResult] INT NOT NULL,\n[nSmsKind] INT NOT NULL,\n[nAgType] INT NOT NULL,\n[nArNo] INT NOT "
        "NULL,\n[szPeerName] VARCHAR(30) NOT NULL,\nPRIMARY KEY ([szUserID], [nSmsLogNo]));",
        {"INSERT INTO SmsLog VALUES('u', 11, 1, '2021-01-01 08:00:00', '0', '1', '', 2, 'long message', 2200, 2, 0, "
         "0, '')",
         "INSERT INTO SmsLog VALUES('u', 12, 2, '2021-01-02 08:00:00', '1', '0', '', 1, 'short', 1200, 3, 0, 0, '')"});
    Fix_Halvick_Table(m_db);

    EXPECT_EQ(Columns(m_db, "SmsLog"), HalvickSchema::SmsLogColumns());
    EXPECT_FALSE(m_db.Connection().tableExists("SmsLog2"));
    const auto rows = Messages();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].type, 2);
    EXPECT_EQ(rows[0].reserveTime, "2021-01-01 08:00:00");
    EXPECT_EQ(rows[1].type, 1);
}

TEST_F(SchemaUpgradeTest, MissingMessageTableIsCreatedInTheCurrentLayout)
{
    // With no old table there is nothing to copy; the upgrade has to create SmsLog instead of
    // failing on the missing one.
    ASSERT_TRUE(m_db.ExecQuery("DROP TABLE SmsLog"));
    Fix_Halvick_Table(m_db);
    EXPECT_EQ(Columns(m_db, "SmsLog"), HalvickSchema::SmsLogColumns());
}

TEST_F(SchemaUpgradeTest, RowsLeftInSmsLog2ByAnInterruptedCopyAreRecovered)
{
    // Rebuilds the state of a copy that stopped half-way: SmsLog already has the current layout
    // and message 1, while SmsLog2 still holds messages 1 and 2.
    PutMessageTable(HalvickSchema::kSmsLogCreate,
                    {"INSERT INTO SmsLog VALUES('u', 1, 2, '2022-01-01 00:00:00', '1', '2', '', 1, 'copied', 1200, 3, "
                     "0, 0, '', 0, '2022-01-01 00:00:00')"});
    ASSERT_TRUE(m_db.ExecQuery("CREATE TABLE SmsLog2 (szUserID VARCHAR(50), nSmsLogNo INT, nSmsDirect INT, dtSmsTime "
                               "DATETIME, szCallerPhone VARCHAR(13), szCalleePhone VARCHAR(13), szReplyPhone "
                               "VARCHAR(13), szMessage VARCHAR(2000), nSmsResult INT, nSmsKind INT, nAgType INT, "
                               "nArNo INT, szPeerName VARCHAR(30))"));
    ASSERT_TRUE(m_db.ExecQuery("INSERT INTO SmsLog2 VALUES('u', 1, 2, '2022-01-01 00:00:00', '1', '2', '', "
                               "'copied', 1200, 3, 0, 0, '')"));
    ASSERT_TRUE(m_db.ExecQuery("INSERT INTO SmsLog2 VALUES('u', 2, 2, '2022-01-02 00:00:00', '1', '2', '', "
                               "'not yet copied', 1200, 3, 0, 0, '')"));
    Fix_Halvick_Table(m_db);
    EXPECT_FALSE(m_db.Connection().tableExists("SmsLog2"));
    const auto rows = Messages();
    // Message 1 is in both tables and must neither appear twice nor stop the copy; message 2
    // exists only in SmsLog2. Three stored rows thus become two.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].message, "not yet copied");
}

TEST_F(SchemaUpgradeTest, AFailedMigrationLosesNothingAndIsRetriedLater)
{
    PutMessageTable(HalvickSchema::DeliveredTables().back(),
                    {"INSERT INTO SmsLog VALUES('u', 1, 2, '2020-05-01 09:00:00', '1', '2', '', 'keep me', 1200, 3, "
                     "0, 0, '')"});
    // A table in the way of the rename makes the migration fail half-way.
    ASSERT_TRUE(m_db.ExecQuery("CREATE VIEW SmsLog2 AS SELECT 1"));
    // Tables and views share one set of names in SQLite, so the view keeps the old table from
    // being renamed to SmsLog2.
    Fix_Halvick_Table(m_db);
    // Still 13 columns and one row under the name SmsLog: the failed attempt left the old table in
    // place.
    EXPECT_EQ(Columns(m_db, "SmsLog").size(), 13u);
    EXPECT_EQ(RowCount(m_db, "SmsLog"), 1);

    ASSERT_TRUE(m_db.ExecQuery("DROP VIEW SmsLog2"));
    Fix_Halvick_Table(m_db);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].message, "keep me");
}

// RecordLog as earlier versions created it: its user column had numeric
// affinity.
const char kNumericUserRecordLog[] =
    "CREATE TABLE IF NOT EXISTS RecordLog (\t\t\tszUserID data_type NOT NULL,\t\t\tnCallLogNo data_type NOT "
    "NULL,\t\t\tnRecordingId data_type NOT NULL,\t\t\tdtBeginTime DATETIME DEFAULT NULL,\t\t\tdtEndTime DATETIME "
    "DEFAULT NULL,\t\t\tnSource INT DEFAULT NULL,\t\t\tCONSTRAINT sqlite_autoindex_RecordLog_1 PRIMARY KEY (szUserID, "
    "nCallLogNo, nRecordingId)\t\t\t)";

TEST_F(SchemaUpgradeTest, RecordLogWithANumericUserIsRebuiltAndKeepsItsRows)
{
    // The type data_type contains none of the words SQLite looks for, so it gets numeric affinity
    // and "007" is stored as 7. The lost spelling cannot be recovered from this table alone.
    ASSERT_TRUE(m_db.ExecQuery(kNumericUserRecordLog));
    struct Old {
        const char* user;  // as written; the old column keeps "007" as 7
        int64_t call;
        int recording;
    };
    // The rebuild has to find the original spelling in the call history. A stored 7 for call 2
    // becomes "007", the only matching user there. For call 3 no history helps, and for call 4
    // both "007" and "7" match, so those stay "7". In call 6 the user "u" does not read as 7 and
    // so leaves "007" as the single match.
    const Old old[] = {
        {"a'b", 1, 1},       // a text identifier
        {"007", 2, 1},       // the call is in the history of "007" only
        {"7", 3, 1},         // the call is in nobody's history
        {"007", 4, 1},       // the call is in the histories of "007" and "7"
        {"123", 5, 1},       // the call is in the history of "123"
        {"007", 6, 2},       // in the history of "007", beside a text row of another user
        {"u", 6, 2},
        {"8000000000", 7, 1},
    };
    for (const auto& o : old)
        ASSERT_TRUE(m_db.ExecQuery("INSERT INTO RecordLog VALUES (?, ?, ?, '2024-01-01 10:00:00', "
                                   "'2024-01-01 10:05:00', ?)",
                                   {std::string(o.user), o.call, o.recording, static_cast<int>(o.call)}));
    // Call 3 is missing here, so its recording has no history to go by. These rows must exist
    // before the upgrade, because they are the evidence the rebuild reads.
    const std::pair<const char*, int64_t> calls[] = {
        {"a'b", 1}, {"007", 2}, {"007", 4}, {"7", 4}, {"123", 5}, {"007", 6}, {"u", 6}, {"8000000000", 7}};
    for (const auto& [user, call] : calls)
        ASSERT_TRUE(m_db.ExecQuery("INSERT INTO CallLog (szUserID, nCallLogNo, nCallDirect) VALUES (?, ?, 2)",
                                   {std::string(user), call}));

    PrepareDatabaseAtStart(m_db);

    CppSQLite3Query q;
    ASSERT_TRUE(m_db.ExecSelect(q, "SELECT type FROM pragma_table_info('RecordLog') WHERE name = 'szUserID'"));
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.getStringField(0), "TEXT");
    EXPECT_EQ(Columns(m_db, "RecordLog"),
              (ColumnList{"szUserID", "nCallLogNo", "nRecordingId", "dtBeginTime", "dtEndTime", "nSource"}));
    EXPECT_FALSE(m_db.Connection().tableExists("RecordLog_NumericUser"));

    struct Row {
        std::string user;
        int64_t call;
        int recording;
        std::string begin, end;
        int source;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows;
    ASSERT_TRUE(m_db.ExecSelect(q, "SELECT szUserID, typeof(szUserID), nCallLogNo, nRecordingId, dtBeginTime, "
                                   "dtEndTime, nSource FROM RecordLog ORDER BY nCallLogNo, szUserID"));
    for (; !q.eof(); q.nextRow()) {
        // Reading a stored number as a string would give "7" as well, so typeof is what proves the
        // value is kept as text.
        EXPECT_EQ(q.getStringField(1), "text");
        rows.push_back({q.getStringField(0), q.getInt64Field(2), q.getIntField(3), q.getStringField(4),
                        q.getStringField(5), q.getIntField(6)});
    }
    auto row = [](std::string user, int64_t call, int recording) {
        return Row{std::move(user), call, recording, "2024-01-01 10:00:00", "2024-01-01 10:05:00",
                   static_cast<int>(call)};
    };
    const std::vector<Row> expected = {row("a'b", 1, 1), row("007", 2, 1), row("7", 3, 1),   row("7", 4, 1),
                                       row("123", 5, 1), row("007", 6, 2), row("u", 6, 2),   row("8000000000", 7, 1)};
    EXPECT_EQ(rows, expected);

    // Once rebuilt, the users keep apart, and the next start changes nothing.
    m_db.SetUserID("7");
    CRecordLogTbDataList ofSeven;
    ASSERT_EQ(m_db.RecordLog_GetList(2, ofSeven), DBRET_OK);
    EXPECT_TRUE(ofSeven.IsEmpty());
    const std::string upgraded = SchemaDump(m_db);
    PrepareDatabaseAtStart(m_db);
    EXPECT_EQ(SchemaDump(m_db), upgraded);
    EXPECT_EQ(RowCount(m_db, "RecordLog"), 8);
}

TEST_F(SchemaUpgradeTest, EveryTextColumnKeepsItsText)
{
    // Identifiers, numbers and names are texts: a column with another
    // affinity turns "007" into 7. SQLite's rule decides the affinity.
    auto textAffinity = [](std::string type) {
        for (char& c : type)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // INT is tested first because SQLite gives it precedence. VARCHAR(20) has CHAR and no INT
        // and passes; data_type has none of the words and fails; a type with both INT and CHAR
        // would fail as well.
        return type.find("INT") == std::string::npos &&
               (type.find("CHAR") != std::string::npos || type.find("CLOB") != std::string::npos ||
                type.find("TEXT") != std::string::npos);
    };
    auto check = [&](CQDBManager& db, const std::string& file, int atLeast) {
        std::vector<std::string> tables;
        CppSQLite3Query q;
        ASSERT_TRUE(db.ExecSelect(q, "SELECT name FROM sqlite_master WHERE type = 'table' AND sql NOT LIKE "
                                     "'CREATE VIRTUAL TABLE%' AND name NOT LIKE 'sqlite_%'"));
        // The names are collected before the columns are queried, because the loop below uses the
        // same q again.
        for (; !q.eof(); q.nextRow())
            tables.push_back(q.getStringField(0));
        int textColumns = 0;
        for (const std::string& table : tables) {
            ASSERT_TRUE(db.ExecSelect(q, "SELECT name, type FROM pragma_table_info(?)", {table}));
            for (; !q.eof(); q.nextRow()) {
                const std::string name = q.getStringField(0);
                // "szUserID", "szCallerPhone", ...; not the text indexes' "sz".
                if (name.size() < 3 || name.rfind("sz", 0) != 0 || !std::isupper(static_cast<unsigned char>(name[2])))
                    continue;
                ++textColumns;
                EXPECT_TRUE(textAffinity(q.getStringField(1)))
                    << file << ": " << table << "." << name << " is declared " << q.getStringField(1);
            }
        }
        // Without a lower limit the check would pass when the filters matched no column at all.
        EXPECT_GE(textColumns, atLeast) << file;
    };
    // The numeric RecordLog is put in first so that the check covers a rebuilt table as well as
    // newly created ones.
    ASSERT_TRUE(m_db.ExecQuery(kNumericUserRecordLog));
    PrepareDatabaseAtStart(m_db);
    check(m_db, "Halvick.dat", 50);

    CQDBManager import;
    std::string error;
    ASSERT_TRUE(import.OpenDB(m_folder, "AddressbookImport.dat", error)) << error;
    check(import, "AddressbookImport.dat", 20);
}

// Call-memo titles an earlier version stored with the name wrapped in FSI
// ... PDI: the upgrade takes off only that outer pair, from every user's
// rows, once. Marks the user typed inside the name stay, and so does a title
// the earlier version did not wrap.
TEST_F(SchemaUpgradeTest, StoredCallTitlesLoseOnlyThePairAnEarlierVersionAdded)
{
    // FSI and RLI both open an isolate that the matching PDI closes, while RLO is an override and
    // opens none. The name contains a lone RLO, which must therefore not be counted when looking
    // for the end of the outer pair.
    const std::string FSI = "\xE2\x81\xA8", PDI = "\xE2\x81\xA9", RLO = "\xE2\x80\xAE", RLI = "\xE2\x81\xA7";
    const std::string name = "사진" + RLO + "gpj.exe";
    const std::string number = "\r\n(010-7777-2360)";
    // The file as the earlier version left it: the current layout with its
    // text indexes, and no data version yet.
    PrepareDatabaseAtStart(m_db);
    // The start above has set the version, so it is put back to 0; otherwise the next start would
    // treat the titles as already done.
    ASSERT_TRUE(m_db.ExecQuery("PRAGMA user_version = 0"));
    struct Row {
        const char* user;
        int64_t no;
        std::string stored, upgraded;
    };
    // Which pair counts is a matter of nesting. In row 803 the depth runs 1, 2, 1, 0 and reaches 0
    // right before the number, so the outer pair goes. In row 804 it is back at 0 before "b", so
    // nothing is removed. Two users share memo number 801, so a title is identified by user and
    // number together.
    const Row rows[] = {
        {"u1", 801, FSI + name + PDI + number, name + number},
        {"u2", 801, FSI + name + PDI + number, name + number},
        {"u1", 500001, FSI + name + PDI + "(010-7777-2360)", name + "(010-7777-2360)"}, // the memo import's form
        // The user's own isolate around the whole name keeps the user's pair.
        {"u1", 802, FSI + FSI + "홍길동" + PDI + PDI + number, FSI + "홍길동" + PDI + number},
        // The user's isolates inside the name, opened and closed by the name.
        {"u1", 803, FSI + RLI + "a" + PDI + "b" + PDI + number, RLI + "a" + PDI + "b" + number},
        // Not wrapped whole: the first isolate ends inside the name.
        {"u1", 804, FSI + "a" + PDI + "b" + number, FSI + "a" + PDI + "b" + number},
        {"u1", 805, "홍길동" + number, "홍길동" + number},
        {"u1", 806, name + number, name + number},
        {"u1", 807, "010-7777-2360", "010-7777-2360"},
        {"u1", 808, FSI + name + PDI, FSI + name + PDI}, // no number: no title the program made
        {"u1", 809, FSI + name + PDI + " (010)", FSI + name + PDI + " (010)"}, // nor with a blank
    };
    for (const Row& r : rows)
        ASSERT_EQ(m_db.ExecQuery_Ret("INSERT INTO CallMemo(szUserID, nCallMemoNo, nMemoType, szCallTitle, "
                                     "szPeerPhone, szMemo, nCallLogNo) VALUES(?, ?, 2, ?, '01077772360', '메모', 0)",
                                     {std::string(r.user), r.no, r.stored}),
                  DBRET_OK);
    const auto titles = [&] {
        std::vector<std::string> out;
        for (const Row& r : rows) {
            std::string title;
            m_db.GetText_ByQuery("SELECT szCallTitle FROM CallMemo WHERE szUserID = ? AND nCallMemoNo = ?",
                                 {std::string(r.user), r.no}, title);
            out.push_back(title);
        }
        return out;
    };
    const std::vector<std::string> before = titles();

    // A refused change leaves every row and the version as they were.
    ASSERT_TRUE(m_db.ExecQuery("CREATE TRIGGER refuse_title BEFORE UPDATE OF szCallTitle ON CallMemo WHEN "
                               "OLD.nCallMemoNo = 500001 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The trigger refuses one memo out of eleven. As every title is expected unchanged, the update
    // must be all or nothing, and the version may move only together with it; otherwise a failed
    // run would not be retried.
    PrepareDatabaseAtStart(m_db);
    EXPECT_EQ(titles(), before);
    // -1 is neither version, so a query that writes nothing cannot pass for 0.
    int version = -1;
    m_db.GetCount_ByQuery("PRAGMA user_version", &version);
    EXPECT_EQ(version, 0);

    ASSERT_TRUE(m_db.ExecQuery("DROP TRIGGER refuse_title"));
    // The second run must not strip again. After the first, row 802 still has the user's own pair
    // around the whole name, which is just the form of a wrapped title; only the stored version 1
    // keeps that pair from being taken off.
    for (int run = 0; run < 2; ++run) {
        PrepareDatabaseAtStart(m_db);
        const std::vector<std::string> after = titles();
        for (size_t i = 0; i < std::size(rows); ++i)
            EXPECT_EQ(after[i], rows[i].upgraded) << "run " << run << ", row " << i;
        m_db.GetCount_ByQuery("PRAGMA user_version", &version);
        EXPECT_EQ(version, 1);
    }
    // The text index follows the rows: the name and the number found
    // together, with no mark between them any more.
    m_db.SetUserID("u2");
    CCallMemoTbDataList found;
    // The search text runs across the end of the name into the number. In the old title a PDI
    // stood between them, so a hit shows that the index was updated with the row.
    ASSERT_EQ(m_db.CallMemo_SearchList(0, "gpj.exe\r\n(010", 0, 0, found), DBRET_OK);
    ASSERT_EQ(found.GetCount(), 1);
    EXPECT_EQ(found.m_listData.front()->m_strCallTitle, name + number);
}

}  // namespace

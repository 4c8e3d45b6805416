// The table operations against raw sqlite3 doing the same reads and writes,
// on a generated database of three users, each with 100,000 calls, 100,000
// messages and 20,000 address-book entries. Targets: a page of calls within
// 1.5x, the three address-book trees within 2x, 1,000 entries added in one
// transaction within 1.5x. The ratios are printed at the end.
#include "CQDBManager.h"
#include "address_records.h"
#include "call_records.h"
#include "delivered_files.h"
#include "schema_upgrade.h"

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The row counts are per user, so the run starts from 660,900 generated rows: 220,300 for each of
// the three users, counting 300 groups.
constexpr int kCallsPerUser = 100000;
constexpr int kMessagesPerUser = 100000;
constexpr int kEntriesPerUser = 20000;
constexpr int kGroupsPerBook = 100;
const char* const kUsers[] = {"bench_a", "bench_b", "bench_c"};
// Must be one of kUsers, or the reads find no rows. The raw cleanup of the added entries spells
// this user out in its SQL text, so a change here has to be made there too.
const char kUser[] = "bench_b";

// Drops the result code and the message, and takes no parameters, so it suits begin, commit and
// fixed SQL text.
void Exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// One generated database for the whole run.
class Fixture {
public:
    // The order matters. Generate only inserts and creates no table, so the database must exist
    // and have been through PrepareDatabaseAtStart before it runs.
    Fixture()
    {
        // The process id in the name keeps two runs at the same time out of each other's folder. A
        // folder left behind under the same id is removed first.
        m_dir = fs::temp_directory_path() / ("hv_tables_bench_" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        std::string error;
        CreateDeliveredDatabases(Folder(), true, error);
        {
            // The inner block ends the manager's life before Generate opens its own connection to
            // the same file.
            CQDBManager db;
            db.OpenDB(Folder(), "Halvick.dat", error);
            PrepareDatabaseAtStart(db);
        }
        Generate();
    }
    // The fixture is a function-local static, so this runs at program exit, after main has
    // returned and the benchmarks have dropped their connections.
    ~Fixture() { fs::remove_all(m_dir); }
    std::string Folder() const { return m_dir.string() + "/"; }
    std::string File() const { return (m_dir / "Halvick.dat").string(); }

private:
    // Prepares four inserts once, then binds, steps and resets them for every row. All rows go
    // into one transaction; without it sqlite would commit each insert on its own, which is far
    // slower.
    void Generate()
    {
        sqlite3* db = nullptr;
        sqlite3_open(File().c_str(), &db);
        Exec(db, "begin transaction;");
        sqlite3_stmt *call = nullptr, *sms = nullptr, *group = nullptr, *entry = nullptr;
        // No column names are given, so the 18 values must follow the table's column order, the
        // same order in which the raw page query lists them. A column added to CallLog makes this
        // prepare fail until a value is added here.
        sqlite3_prepare_v2(db,
                           "INSERT INTO CallLog VALUES(?, ?, ?, DATETIME('2026-01-01', ?), ?, ?, 200, ?, 0, 0, ?, 0, "
                           "NULL, 0, 0, ?, 0, 0)",
                           -1, &call, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO SmsLog VALUES(?, ?, 2, DATETIME('2026-01-01', ?), '0212345678', ?, '', 1, "
                           "'안녕하세요 문자 본문입니다', 1200, 3, 0, 0, '', 0, DATETIME('2026-01-01', ?))",
                           -1, &sms, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO AddressGroup VALUES(?, ?, ?, ?, ?, 0, NULL, NULL)", -1, &group, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO Address (szUserID, nAgType, nAgNo, nArNo, szArName, szMobilePhone, "
                           "szOfficePhone, szCompany, nPhonePriority) VALUES(?, ?, ?, ?, ?, ?, ?, '(주)할빅', 1)",
                           -1, &entry, nullptr);
        // Repeats every eight calls. Kind 3, which the raw page query asks for, fills three of the
        // eight places, so each user has 37,500 such calls and the page of 100 is cut from a long
        // history.
        static const int kKinds[] = {2, 3, 4, 5, 3, 3, 2, 7};
        for (const char* user : kUsers) {
            for (int i = 0; i < kCallsPerUser; ++i) {
                // Calls are 97 seconds apart, so no two of a user's calls share a time and a
                // higher number is a later call. Call 1 falls at 2026-01-01 00:01:37, call 99,999
                // at 2026-04-23 06:25:03.
                const std::string offset = "+" + std::to_string(i * 97) + " seconds";
                // Eleven digits, from 01010000000 up. Messages start at 01020000000 and address
                // entries at 01030000000, so the three ranges do not meet and no call's peer
                // number is also an entry's mobile number.
                const std::string peer = "010" + std::to_string(10000000 + i);
                const int kind = kKinds[i % 8];
                // SQLITE_TRANSIENT makes sqlite copy the text while binding. The statement keeps
                // its bindings after a reset, while offset and peer are destroyed at the end of
                // each pass.
                sqlite3_bind_text(call, 1, user, -1, SQLITE_TRANSIENT);
                // The numbers start above what 32 bits hold, hence the LL constant and the 64-bit
                // bind. They repeat for each user, so only szUserID tells the three users' rows
                // apart.
                sqlite3_bind_int64(call, 2, 5000000000LL + i);
                // Kinds 2 and 5 get direction 1 and the others 2, so the direction follows from
                // the kind.
                sqlite3_bind_int(call, 3, (kind == 2 || kind == 5) ? 1 : 2);
                sqlite3_bind_text(call, 4, offset.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(call, 5, peer.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(call, 6, "0212345678", -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(call, 7, kind);
                // Calls 0, 5, 10 and so on get a peer name; the other four in five get empty text,
                // not NULL.
                sqlite3_bind_text(call, 8, (i % 5) ? "" : "홍길동", -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(call, 9, i % 3 == 0);
                sqlite3_step(call);
                // A statement must be reset before it can be bound again; without this the binds
                // of the next row would be refused.
                sqlite3_reset(call);
            }
            for (int i = 0; i < kMessagesPerUser; ++i) {
                const std::string offset = "+" + std::to_string(i * 89) + " seconds";
                const std::string peer = "010" + std::to_string(20000000 + i);
                sqlite3_bind_text(sms, 1, user, -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(sms, 2, 7000000000LL + i);
                sqlite3_bind_text(sms, 3, offset.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(sms, 4, peer.c_str(), -1, SQLITE_TRANSIENT);
                // The same offset is bound twice because the row has two time columns, which thus
                // hold equal times.
                sqlite3_bind_text(sms, 5, offset.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_step(sms);
                sqlite3_reset(sms);
            }
            // Every user gets the same 100 group numbers, 1001 to 1100, in each of the three
            // books, so a group is identified by user, book and number together.
            for (int book = 1; book <= 3; ++book) {
                for (int g = 1; g <= kGroupsPerBook; ++g) {
                    const std::string name = "그룹 " + std::to_string(g);
                    sqlite3_bind_text(group, 1, user, -1, SQLITE_TRANSIENT);
                    sqlite3_bind_int(group, 2, book);
                    sqlite3_bind_int64(group, 3, 1000 + g);
                    // Groups 1001 to 1010 are at the top with parent 0. The rest hang below them
                    // by last digit: g = 11 gives parent 1002, g = 19 gives 1010 and g = 20 gives
                    // 1001, so each top group has nine children.
                    sqlite3_bind_int64(group, 4, g <= 10 ? 0 : 1000 + (g % 10) + 1);  // two levels
                    sqlite3_bind_text(group, 5, name.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_step(group);
                    sqlite3_reset(group);
                }
            }
            for (int i = 0; i < kEntriesPerUser; ++i) {
                // Entries go round the books in turn: books 1 and 2 get 6,667 each and book 3 gets
                // 6,666.
                const int book = 1 + i % 3;
                const std::string name = "이름" + std::to_string(i);
                const std::string mobile = "010" + std::to_string(30000000 + i);
                sqlite3_bind_text(entry, 1, user, -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(entry, 2, book);
                // Every seventh entry has group number 0, which no group row carries; the others
                // spread over groups 1001 to 1100. Entry 10 lands in book 2, group 1011, while
                // entry 14 gets 0.
                sqlite3_bind_int64(entry, 3, (i % 7 == 0) ? 0 : 1001 + i % kGroupsPerBook);
                sqlite3_bind_int64(entry, 4, 1001 + i);
                sqlite3_bind_text(entry, 5, name.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(entry, 6, mobile.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(entry, 7, "0212345678", -1, SQLITE_TRANSIENT);
                sqlite3_step(entry);
                sqlite3_reset(entry);
            }
        }
        // Statements have to be finalized before the close, since sqlite3_close refuses to close a
        // connection that still has prepared ones.
        for (sqlite3_stmt* st : {call, sms, group, entry})
            sqlite3_finalize(st);
        Exec(db, "commit transaction;");
        sqlite3_close(db);
    }

    fs::path m_dir;
};

Fixture& Data()
{
    static Fixture fixture;  // generated once, on first use
    return fixture;
}

// Gives each data-layer benchmark a connection of its own, opened outside the timed loop. The user
// is set here because the page and tree calls do not name one.
std::unique_ptr<CQDBManager> OpenLayer()
{
    auto db = std::make_unique<CQDBManager>();
    std::string error;
    db->OpenDB(Data().Folder(), "Halvick.dat", error);
    db->SetUserID(kUser);
    return db;
}

// The raw counterpart of OpenLayer, on the same file. The caller closes the connection, after
// finalizing its statements.
sqlite3* OpenRaw()
{
    sqlite3* db = nullptr;
    sqlite3_open(Data().File().c_str(), &db);
    return db;
}

// A NULL column becomes an empty string. The text is fetched before its length, so
// sqlite3_column_bytes counts the bytes of the UTF-8 form just returned.
std::string Text(sqlite3_stmt* st, int i)
{
    const auto* p = sqlite3_column_text(st, i);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(st, i))) : "";
}

// ---- one page of incoming calls, newest first ----------------------------

void BM_CallPage_DataLayer(benchmark::State& state)
{
    auto db = OpenLayer();
    CQDBManager::CallLogListFilter filter;
    // The raw query binds nCallKind 3. This filter value and that number have to select the same
    // calls, or the ratio compares different work.
    filter.nLogKind = 2;
    for (auto _ : state) {
        // A new list for each pass, so creating and freeing the records is timed here as it is in
        // the raw loop.
        CCallLogTbDataList list;
        // Start 0 and count 100 match the OFFSET and LIMIT bound on the raw side; change them
        // together.
        db->CallLog_GetPage_ByLogKind(filter, 0, 100, list);
        benchmark::DoNotOptimize(list.m_listData.size());
    }
}

void BM_CallPage_Raw(benchmark::State& state)
{
    sqlite3* db = OpenRaw();
    sqlite3_stmt* st = nullptr;
    // Prepared once, outside the timing. The call number in the ORDER BY settles the order of
    // calls with equal times. The subquery gives NULL for a call without a CallClass row, which
    // sqlite3_column_int turns into 0; the generator writes no such rows.
    sqlite3_prepare_v2(db,
                       "SELECT CallLog.szUserID, CallLog.nCallLogNo, CallLog.nCallDirect, CallLog.dtCallTime, "
                       "CallLog.szCallerPhone, CallLog.szCalleePhone, CallLog.nCallResult, CallLog.nCallKind, "
                       "CallLog.nAgType, CallLog.nArNo, CallLog.szPeerName, CallLog.nCallMemoNo, "
                       "CallLog.szCallIdForRecord, CallLog.nRecordFlag, CallLog.nRecordUsed, CallLog.bIsRecordFile, "
                       "CallLog.nAiRecord, CallLog.nAiMemo, (SELECT CallClass.nClass FROM CallClass WHERE "
                       "CallClass.nCallLogNo = CallLog.nCallLogNo) FROM CallLog WHERE CallLog.szUserID = ? AND "
                       "CallLog.nCallKind = ? ORDER BY CallLog.dtCallTime DESC, CallLog.nCallLogNo DESC LIMIT ? "
                       "OFFSET ?",
                       -1, &st, nullptr);
    for (auto _ : state) {
        // The binds are inside the loop, so every pass pays for its parameters as well as for the
        // rows.
        sqlite3_bind_text(st, 1, kUser, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, 3);
        sqlite3_bind_int(st, 3, 100);
        sqlite3_bind_int(st, 4, 0);
        CCallLogTbDataList list;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Fills the layer's own record type, with an allocation per row, so that the
            // comparison covers building the result and not just stepping through it. The column
            // indexes follow the SELECT list from 0.
            auto rec = std::make_unique<CCallLogTbData>();
            rec->m_strUserID = kUser;
            rec->m_llCallLogNo = sqlite3_column_int64(st, 1);
            rec->m_nCallDirect = sqlite3_column_int(st, 2);
            rec->m_strCallTime = Text(st, 3);
            rec->m_strCallerPhone = Text(st, 4);
            rec->m_strCalleePhone = Text(st, 5);
            rec->m_nCallResult = sqlite3_column_int(st, 6);
            rec->m_nCallKind = sqlite3_column_int(st, 7);
            rec->m_nAgType = sqlite3_column_int(st, 8);
            rec->m_llArNo = sqlite3_column_int64(st, 9);
            rec->m_strPeerName = Text(st, 10);
            rec->m_llCallMemoNo = sqlite3_column_int64(st, 11);
            rec->m_strCallIdForRecord = Text(st, 12);
            rec->m_nRecordFlag = sqlite3_column_int(st, 13);
            rec->m_nRecordUsed = sqlite3_column_int(st, 14);
            rec->m_bIsRecordFile = sqlite3_column_int(st, 15);
            rec->m_nAiRecord = sqlite3_column_int(st, 16);
            rec->m_nAiMemo = sqlite3_column_int(st, 17);
            rec->m_nClass = sqlite3_column_int(st, 18);
            list.m_listData.push_back(std::move(rec));
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(list.m_listData.size());
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// ---- the three address-book trees ----------------------------------------

void BM_AddressTrees_DataLayer(benchmark::State& state)
{
    auto db = OpenLayer();
    for (auto _ : state) {
        // One timed pass covers all three books, so the reported time is for the three trees
        // together, as in the raw version.
        for (int book = 1; book <= 3; ++book) {
            CAddressbookTreeInfo root;
            db->Addressbook_GetRoot(book, "root", &root, false);
            benchmark::DoNotOptimize(root.GetAddressCount());
        }
    }
}

// Reads each book's groups and entries into two flat lists. It does not link entries to groups, so
// this is the cost of the reads and records alone, against which the tree call is measured.
void BM_AddressTrees_Raw(benchmark::State& state)
{
    sqlite3* db = OpenRaw();
    sqlite3_stmt *groups = nullptr, *entries = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT nAgNo, nAgParentNo, szAgName, nExpandFlag, dtInsTime, dtModTime FROM AddressGroup "
                       "WHERE szUserID = ? AND nAgType = ? ORDER BY szAgName ASC, nAgNo ASC",
                       -1, &groups, nullptr);
    sqlite3_prepare_v2(db,
                       "SELECT szUserID, nAgType, nAgNo, nArNo, szArName, szMobilePhone, szOfficePhone, szHomePhone, "
                       "szFaxPhone, szCompany, szTeam, szTitle, szBusiness, szZipCode, szAddress, szEMail, szMemo, "
                       "szBirthday, nBirthdayType, szRelatedName, szHowKnow, szRecommender, szFavority, "
                       "nPhonePriority, dtInsTime, dtModTime FROM Address WHERE szUserID = ? AND nAgType = ? "
                       "ORDER BY szArName ASC, nArNo ASC",
                       -1, &entries, nullptr);
    for (auto _ : state) {
        for (int book = 1; book <= 3; ++book) {
            CAddressGroupTbDataList groupList;
            sqlite3_bind_text(groups, 1, kUser, -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(groups, 2, book);
            while (sqlite3_step(groups) == SQLITE_ROW) {
                auto g = std::make_unique<CAddressGroupTbData>();
                g->m_strUserID = kUser;
                g->m_nAgType = book;
                g->m_llAgNo = sqlite3_column_int64(groups, 0);
                g->m_llAgParentNo = sqlite3_column_int64(groups, 1);
                g->m_strAgName = Text(groups, 2);
                g->m_nExpandFlag = sqlite3_column_int(groups, 3);
                g->m_strInsTime = Text(groups, 4);
                g->m_strModTime = Text(groups, 5);
                groupList.m_listData.push_back(std::move(g));
            }
            sqlite3_reset(groups);
            CAddressTbDataList entryList;
            sqlite3_bind_text(entries, 1, kUser, -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(entries, 2, book);
            while (sqlite3_step(entries) == SQLITE_ROW) {
                auto e = std::make_unique<CAddressTbData>();
                e->m_strUserID = kUser;
                e->m_nAgType = sqlite3_column_int(entries, 1);
                e->m_llAgNo = sqlite3_column_int64(entries, 2);
                e->m_llArNo = sqlite3_column_int64(entries, 3);
                // The order must be that of the SELECT list, because the loop below reads column 4
                // + i into place i: szArName is column 4 and szBirthday, the last of the 14,
                // column 17. A swap here would still compile and put texts in the wrong fields.
                std::string* texts[] = {&e->m_strArName,  &e->m_strMobilePhone, &e->m_strOfficePhone,
                                        &e->m_strHomePhone, &e->m_strFaxPhone, &e->m_strCompany,
                                        &e->m_strTeam,    &e->m_strTitle,      &e->m_strBusiness,
                                        &e->m_strZipCode, &e->m_strAddress,    &e->m_strEMail,
                                        &e->m_strMemo,    &e->m_strBirthday};
                for (int i = 0; i < 14; ++i)
                    *texts[i] = Text(entries, 4 + i);
                e->m_nBirthdayType = sqlite3_column_int(entries, 18);
                e->m_strRelatedName = Text(entries, 19);
                e->m_strHowKnow = Text(entries, 20);
                e->m_strRecommender = Text(entries, 21);
                e->m_strFavority = Text(entries, 22);
                e->m_nPhonePriority = sqlite3_column_int(entries, 23);
                e->m_strInsTime = Text(entries, 24);
                e->m_strModTime = Text(entries, 25);
                entryList.m_listData.push_back(std::move(e));
            }
            // Both statements are reset before the next book binds its number to them.
            sqlite3_reset(entries);
            benchmark::DoNotOptimize(entryList.m_listData.size() + groupList.m_listData.size());
        }
    }
    sqlite3_finalize(groups);
    sqlite3_finalize(entries);
    sqlite3_close(db);
}

// ---- 1,000 entries added in one transaction -------------------------------

constexpr int kBatchEntries = 1000;
// The batch takes 900000 to 900999, well above the generated entries, which end at 21000. The
// cleanup deletes everything from this number up, so generated entries must stay below it.
constexpr int64_t kBatchFirstNo = 900000;

// Puts each entry in book 1, group 1001, with a distinct number, name and mobile number: entry 5
// is 900005 with 01091000005. The user is not set here; the raw insert binds kUser itself.
CAddressTbData BatchEntry(int i)
{
    CAddressTbData e;
    e.m_nAgType = 1;
    e.m_llAgNo = 1001;
    e.m_llArNo = kBatchFirstNo + i;
    e.m_strArName = "새 이름 " + std::to_string(i);
    e.m_strMobilePhone = "0109" + std::to_string(1000000 + i);
    e.m_strCompany = "(주)할빅";
    e.m_nPhonePriority = 1;
    e.m_strInsTime = "2026-12-12 10:00:00";
    e.m_strModTime = "2026-12-12 10:00:00";
    return e;
}

void BM_AddEntries_DataLayer(benchmark::State& state)
{
    auto db = OpenLayer();
    std::vector<CAddressTbData> batch;
    // Built before the loop, so making the strings is not part of the time.
    for (int i = 0; i < kBatchEntries; ++i)
        batch.push_back(BatchEntry(i));
    for (auto _ : state) {
        {
            // The block ends the transaction object before the timer stops, so its whole life is
            // timed and it is gone before the cleanup delete runs.
            CDbTransaction tx(*db, "bench");
            for (const auto& e : batch)
                db->Address_Add(e);
            if (!tx.Commit())
                state.SkipWithError("commit failed");
        }
        state.PauseTiming();
        // Takes the batch out again, untimed, so that each pass adds to a table of the same size
        // and finds none of its numbers already there.
        db->ExecQuery("DELETE FROM Address WHERE szUserID = ? AND nArNo >= ?", {kUser, kBatchFirstNo});
        state.ResumeTiming();
    }
}

void BM_AddEntries_Raw(benchmark::State& state)
{
    sqlite3* db = OpenRaw();
    std::vector<CAddressTbData> batch;
    for (int i = 0; i < kBatchEntries; ++i)
        batch.push_back(BatchEntry(i));
    sqlite3_stmt *lookup = nullptr, *insert = nullptr;
    // The same work as the layer's add: read the key, then insert.
    sqlite3_prepare_v2(db, "SELECT nArNo FROM Address WHERE szUserID = ? AND nAgType = ? AND nArNo = ?", -1, &lookup,
                       nullptr);
    // Gives all 26 columns by position. Parameters count from 1 and the tree query's columns from
    // 0, so its column 4 is parameter 5 here. The last two go through DATETIME, which leaves times
    // in the form BatchEntry writes unchanged.
    sqlite3_prepare_v2(db,
                       "INSERT INTO Address VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, DATETIME(?), DATETIME(?))",
                       -1, &insert, nullptr);
    for (auto _ : state) {
        Exec(db, "begin transaction;");
        for (const auto& e : batch) {
            sqlite3_bind_text(lookup, 1, kUser, -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(lookup, 2, e.m_nAgType);
            sqlite3_bind_int64(lookup, 3, e.m_llArNo);
            // The answer is kept before the reset, which ends the read and readies the lookup for
            // the next key. With the cleanup done after each pass, no key is found and all 1,000
            // entries are inserted.
            const bool exists = sqlite3_step(lookup) == SQLITE_ROW;
            sqlite3_reset(lookup);
            if (exists)
                continue;
            const std::string* texts[] = {&e.m_strArName,     &e.m_strMobilePhone, &e.m_strOfficePhone,
                                          &e.m_strHomePhone,  &e.m_strFaxPhone,    &e.m_strCompany,
                                          &e.m_strTeam,       &e.m_strTitle,       &e.m_strBusiness,
                                          &e.m_strZipCode,    &e.m_strAddress,     &e.m_strEMail,
                                          &e.m_strMemo,       &e.m_strBirthday};
            sqlite3_bind_text(insert, 1, kUser, -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 2, e.m_nAgType);
            sqlite3_bind_int64(insert, 3, e.m_llAgNo);
            sqlite3_bind_int64(insert, 4, e.m_llArNo);
            // Places 0 to 13 go to parameters 5 to 18, and nBirthdayType follows as 19. Fields
            // that are empty strings are stored as empty text, not NULL.
            for (int i = 0; i < 14; ++i)
                sqlite3_bind_text(insert, 5 + i, texts[i]->c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 19, e.m_nBirthdayType);
            sqlite3_bind_text(insert, 20, e.m_strRelatedName.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 21, e.m_strHowKnow.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 22, e.m_strRecommender.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 23, e.m_strFavority.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 24, e.m_nPhonePriority);
            sqlite3_bind_text(insert, 25, e.m_strInsTime.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 26, e.m_strModTime.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        // The commit is inside the timing, as it is in the data-layer version, since writing the
        // batch out is part of the cost compared.
        Exec(db, "commit transaction;");
        state.PauseTiming();
        // The user and the first number are written out here and must agree with kUser and
        // kBatchFirstNo. If the delete missed the batch, the next pass would find every key, skip
        // every insert and look far too fast.
        Exec(db, "DELETE FROM Address WHERE szUserID = 'bench_b' AND nArNo >= 900000");
        state.ResumeTiming();
    }
    sqlite3_finalize(lookup);
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

// Both benchmarks of a pair are registered with the same unit, so their printed times can be read
// side by side.
BENCHMARK(BM_CallPage_DataLayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CallPage_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddressTrees_DataLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddressTrees_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddEntries_DataLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddEntries_Raw)->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv)
{
    InitializeForRatios(argc, argv);
    Data();  // generate before timing anything
    RatioReporter reporter;
    // The two names must be spelled exactly as the registered functions, which the compiler cannot
    // check, so renaming a benchmark means changing its string here. The last argument is the
    // target ratio.
    reporter.AddRatio("page of 100 calls", "BM_CallPage_DataLayer", "BM_CallPage_Raw", 1.5);
    reporter.AddRatio("three address-book trees", "BM_AddressTrees_DataLayer", "BM_AddressTrees_Raw", 2.0);
    reporter.AddRatio("1,000 entries in one transaction", "BM_AddEntries_DataLayer", "BM_AddEntries_Raw", 1.5);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratios need the times of both sides, so they are printed after the run. They do not
    // affect the value main returns.
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}

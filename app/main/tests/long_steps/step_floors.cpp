/*
 * Sets up what the floor measurements run on and hands it over as plain data. A history floor
 * first adds and logs in a second simulator account and seeds its history, then builds a data file
 * with the same number of stored rows, and last passes both in one HistoryFloorWork to the
 * function of the same name in long_step_floors. Every setup check goes through Require. The call
 * and message floors rebuild the same folder under the world's folder, so the file of one does not
 * outlast the preparation of the other.
 */
#include "step_floors.h"

#include "long_step.h"

#include "CHalvickDlg.h"
#include "CQDBManager.h"
#include "CppSQLite3.h"
#include "DemoSeed.h"
#include "ResultCodes.h"
#include "SimTestServer.h"
#include "delivered_files.h"
#include "history_floors.h"
#include "local_rows.h"
#include "schema_upgrade.h"

#include <filesystem>
#include <functional>
#include <string>

namespace long_steps {

namespace {

// The account whose history the floor downloads: the demo account's own
// login stays with the program.
constexpr const char kFloorUser[] = "floor01";
constexpr const char kFloorPassword[] = "floor1234!";
constexpr const char kFloorClient[] = "0f1002a3b4c5d6e7f8091a2b3c4d5e6f";

// The floor's account, holding the same history as the step's.
void LogFloorAccountIn(IStepWorld &world, int nCalls, int nMessages)
{
    // Adds the account before the seeding below names it.
    LogInFloorAccount(world, kFloorUser, kFloorPassword, kFloorClient);
    hvsim_test::SimClient admin{world.Main().StartValues().tellaneSim.port, hvsim_test::kClientB};
    Json::Value seed(Json::objectValue);
    seed["user"] = kFloorUser;
    seed["calls"] = nCalls;
    seed["messages"] = nMessages;
    seed["long"] = true;
    Require(admin.Admin("seed-history", seed).status == 200, "the floor's history was not seeded");
}

// A data file of the program's layout (its tables as its start brings them
// up to date, its text indexes made), in the journal mode the program
// keeps, holding the stored rows the refresh replaces.
std::string FloorFile(IStepWorld &world, const std::function<void(CLocalRows &)> &seedStored)
{
    // Emptied first so that no rows or write-ahead log of an earlier floor mix with the new file.
    const std::filesystem::path folder = world.Folder() / "floor";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The slash matters: the file name is appended to this text directly at the return.
    const std::string folderText = folder.string() + "/";
    std::string error;
    Require(CreateDeliveredDatabases(folderText, false, error), "no floor file: " + error);
    {
        CLocalRows rows(folderText, hvsim::kDemoUser);
        // Tables are brought up to date before rows go in, and the text indexes are made only
        // after the rows.
        PrepareDatabaseBeforeTextIndexes(rows.Db());
        seedStored(rows);
        Create_TextIndexes(rows.Db());
        CppSQLite3Query q;
        Require(rows.Db().ExecSelect(q, "PRAGMA journal_mode = WAL") && !q.eof(), "the write-ahead log");
    }
    return folderText + "Halvick.dat";
}

long_step_floors::HistoryFloorWork HistoryWork(IStepWorld &world, int nCount, TextIndexTable table,
                                               const std::function<void(CLocalRows &)> &seedStored)
{
    long_step_floors::HistoryFloorWork work;
    work.baseUrl = "http://127.0.0.1:" + std::to_string(world.Main().StartValues().tellaneSim.port);
    work.clientId = kFloorClient;
    work.nCount = nCount;
    // Not the account that downloads: the requests go out under kFloorClient, while FloorFile
    // stores its rows under the demo user, whose rows are the ones to replace.
    work.user = hvsim::kDemoUser;
    work.preparedFile = FloorFile(world, seedStored);
    work.scratchFolder = (world.Folder() / "floor_store").string();
    work.index = IndexPlanOf(table);
    return work;
}

} // namespace

std::string FreshDataFile(const std::filesystem::path &folder)
{
    // Deletes everything in folder, so a caller must pass one that holds nothing else it needs.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string strFolder = folder.string() + "/";
    std::string error;
    Require(CreateDeliveredDatabases(strFolder, true, error), "the delivered files: " + error);
    CQDBManager db;
    Require(db.OpenDB(strFolder, "Halvick.dat", error), "the fresh data file: " + error);
    db.SetUserID(hvsim::kDemoUser);
    // The tables come before the text indexes built on them.
    Fix_Halvick_Table(db);
    Create_MessageSideTables(db);
    Create_TextIndexes(db);
    CppSQLite3Query q;
    Require(db.ExecSelect(q, "PRAGMA journal_mode = WAL") && !q.eof(), "the write-ahead log");
    return strFolder + "Halvick.dat";
}

// The account is added through an admin client but logged in under clientId, so the floor's later
// requests must carry that same id.
void LogInFloorAccount(IStepWorld &world, const std::string &user, const std::string &password,
                       const std::string &clientId)
{
    const int port = world.Main().StartValues().tellaneSim.port;
    hvsim_test::SimClient admin{port, hvsim_test::kClientB};
    Json::Value account(Json::objectValue);
    account["user"] = user;
    account["password"] = password;
    Require(admin.Admin("add-account", account).status == 200, "the floor's account was not added");
    hvsim_test::SimClient client{port, clientId};
    Require(client.Login(user, password) == hvsim::kResultOk, "the floor's account did not log in");
}

// Table, index and columns all come from the one layout that TextIndexOf gives, so the plan
// follows a change of layout without an edit here.
long_step_floors::TextIndexPlan IndexPlanOf(TextIndexTable table)
{
    const TextIndexLayout &layout = TextIndexOf(table);
    return long_step_floors::TextIndexFill(layout.strTable, layout.strIndex, layout.columns,
                                           TextIndexEntryValues(layout, ""));
}

long_step_floors::FloorParts SmsRefreshFloor(IStepWorld &world, int nMessages)
{
    // One count serves both sides: 1000 gives 0 calls and 1000 messages at the service, and 1000
    // stored messages in the file.
    LogFloorAccountIn(world, 0, nMessages);
    return long_step_floors::SmsRefreshFloor(HistoryWork(
        world, nMessages, TextIndexTable::SmsLog, [&](CLocalRows &rows) { SeedStoredMessages(rows, nMessages); }));
}

// The mirror of SmsRefreshFloor, with the messages at 0. The seeding lambda captures nCalls by
// reference, which holds because HistoryWork runs it before returning.
long_step_floors::FloorParts CallRefreshFloor(IStepWorld &world, int nCalls)
{
    LogFloorAccountIn(world, nCalls, 0);
    return long_step_floors::CallRefreshFloor(HistoryWork(
        world, nCalls, TextIndexTable::CallLog, [&](CLocalRows &rows) { SeedStoredCalls(rows, nCalls); }));
}

} // namespace long_steps

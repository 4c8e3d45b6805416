#include "step_floors.h"

#include "long_step.h"

#include "CHalvickDlg.h"
#include "CppSQLite3.h"
#include "DemoSeed.h"
#include "ResultCodes.h"
#include "SimTestServer.h"
#include "local_rows.h"
#include "schema_upgrade.h"
#include "delivered_files.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace long_steps {

namespace {

using Clock = std::chrono::steady_clock;

// The account whose history the floor downloads: the demo account's own
// login stays with the program.
constexpr const char kFloorUser[] = "floor01";
constexpr const char kFloorPassword[] = "floor1234!";
constexpr const char kFloorClient[] = "0f1002a3b4c5d6e7f8091a2b3c4d5e6f";

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A client of the simulator logged in as an account of its own that holds
// the same history as the step's.
class CFloorService {
public:
    CFloorService(IStepWorld &world, int nCalls, int nMessages)
        : m_client(world.Main().StartValues().tellaneSim.port, kFloorClient)
    {
        hvsim_test::SimClient admin{world.Main().StartValues().tellaneSim.port, hvsim_test::kClientB};
        Json::Value account(Json::objectValue);
        account["user"] = kFloorUser;
        account["password"] = kFloorPassword;
        Require(admin.Admin("add-account", account).status == 200, "the floor's account was not added");
        Json::Value seed(Json::objectValue);
        seed["user"] = kFloorUser;
        seed["calls"] = nCalls;
        seed["messages"] = nMessages;
        seed["long"] = true;
        Require(admin.Admin("seed-history", seed).status == 200, "the floor's history was not seeded");
        Require(m_client.Login(kFloorUser, kFloorPassword) == hvsim::kResultOk, "the floor's account did not log in");
    }
    // The list the refresh asks for (kind 1: all), read as JSON.
    Json::Value List(const char *method, int nCount)
    {
        const hvsim_test::Answer answer = m_client.Call(method, hvsim_test::Args({1, 0, nCount}));
        Require(answer.status == 200 && answer.Result().isArray(), std::string(method) + " was not answered");
        return answer.Result();
    }

private:
    hvsim_test::SimClient m_client;
};

// A data file of the program's layout (its tables as its start brings them
// up to date, without its text indexes), in the journal mode the program
// keeps, holding the stored rows the refresh replaces.
std::string FloorFile(IStepWorld &world, const std::function<void(CLocalRows &)> &seedStored)
{
    const std::filesystem::path folder = world.Folder() / "floor";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string folderText = folder.string() + "/";
    std::string error;
    Require(CreateDeliveredDatabases(folderText, false, error), "no floor file: " + error);
    {
        CLocalRows rows(folderText, hvsim::kDemoUser);
        // The tables as the program brings them up to date at its start,
        // its text indexes left out.
        PrepareDatabaseBeforeTextIndexes(rows.Db());
        seedStored(rows);
    }
    CppSQLite3DB db;
    db.open(folderText + "Halvick.dat");
    db.execQuery("PRAGMA journal_mode = WAL");
    return folderText + "Halvick.dat";
}

std::string Text(const Json::Value &props, const char *name) { return props[name].asString(); }

// One transaction: the deletion, then each row's insert through one
// prepared statement.
template <class BindRow>
void StoreRows(const std::string &file, const std::string &deletion, const std::string &insertion,
               const Json::Value &list, BindRow bindRow)
{
    CppSQLite3DB db;
    db.open(file);
    db.execDML("BEGIN IMMEDIATE");
    {
        CppSQLite3Statement del = db.compileStatement(deletion);
        del.bind(1, std::string(hvsim::kDemoUser));
        del.execDML();
    }
    CppSQLite3Statement insert = db.compileStatement(insertion);
    for (const Json::Value &element : list) {
        insert.reset();
        insert.bind(1, std::string(hvsim::kDemoUser));
        bindRow(insert, element["props"]);
        insert.execDML();
    }
    db.execDML("COMMIT");
}

} // namespace

double SmsRefreshFloor(IStepWorld &world, int nMessages)
{
    CFloorService service(world, 0, nMessages);
    const std::string file = FloorFile(world, [&](CLocalRows &rows) { SeedStoredMessages(rows, nMessages); });
    const Clock::time_point begun = Clock::now();
    const Json::Value list = service.List("GetSmsList", nMessages);
    StoreRows(file, "DELETE FROM SmsLog WHERE szUserID = ?",
              "INSERT INTO SmsLog(szUserID, nSmsLogNo, nSmsDirect, dtSmsTime, szCallerPhone, szCalleePhone, "
              "szReplyPhone, nSmsType, szMessage, nSmsResult, nSmsKind, nAgType, nArNo, szPeerName, nReserveGroupNo, "
              "dtReserveTime) VALUES(?, ?, ?, DATETIME(?), ?, ?, '', ?, ?, ?, ?, 0, 0, '', ?, DATETIME(?))",
              list, [](CppSQLite3Statement &st, const Json::Value &p) {
                  const int kind = p["Kind"].asInt();
                  st.bind(2, static_cast<int64_t>(std::stoll(Text(p, "DBID"))));
                  st.bind(3, kind == 2 || kind == 5 || kind == 6 ? 1 : 2);
                  st.bind(4, Text(p, "Date"));
                  st.bind(5, Text(p, "Caller"));
                  st.bind(6, Text(p, "Callee"));
                  st.bind(7, p["Type"].asInt());
                  st.bind(8, Text(p, "Message"));
                  st.bind(9, p["Status"].asInt());
                  st.bind(10, kind);
                  st.bind(11, static_cast<int64_t>(std::stoll(Text(p, "Group"))));
                  st.bind(12, Text(p, "Reserve").empty() ? Text(p, "Date") : Text(p, "Reserve"));
              });
    return Seconds(Clock::now() - begun);
}

double CallRefreshFloor(IStepWorld &world, int nCalls)
{
    CFloorService service(world, nCalls, 0);
    const std::string file = FloorFile(world, [&](CLocalRows &rows) { SeedStoredCalls(rows, nCalls); });
    const Clock::time_point begun = Clock::now();
    const Json::Value list = service.List("GetCallList", nCalls);
    // The recorded calls stay, as the refresh keeps them.
    StoreRows(file,
              "DELETE FROM CallLog WHERE szUserID = ? AND (bIsRecordFile != 1 AND LENGTH(szCallIdForRecord) < 1)",
              "INSERT INTO CallLog(szUserID, nCallLogNo, nCallDirect, dtCallTime, szCallerPhone, szCalleePhone, "
              "nCallResult, nCallKind, nAgType, nArNo, szPeerName, nCallMemoNo, nRecordUsed, nRecordFlag, "
              "szCallIdForRecord, bIsRecordFile, nAiRecord, nAiMemo) "
              "VALUES(?, ?, ?, DATETIME(?), ?, ?, ?, ?, 0, 0, ?, 0, 0, ?, '', 0, ?, ?)",
              list, [](CppSQLite3Statement &st, const Json::Value &p) {
                  const int kind = p["Kind"].asInt();
                  st.bind(2, static_cast<int64_t>(std::stoll(Text(p, "DBID"))));
                  st.bind(3, kind == 2 || kind == 5 ? 1 : 2);
                  st.bind(4, Text(p, "Date"));
                  st.bind(5, Text(p, "Caller"));
                  st.bind(6, Text(p, "Callee"));
                  st.bind(7, std::stoi(Text(p, "Result")));
                  st.bind(8, kind);
                  st.bind(9, Text(p, "CallerInfoName"));
                  st.bind(10, p["Record"].asInt());
                  st.bind(11, p["AiRecord"].asInt());
                  st.bind(12, p["AiMemo"].asInt());
              });
    return Seconds(Clock::now() - begun);
}

} // namespace long_steps

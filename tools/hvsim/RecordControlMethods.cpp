#include "RecordControlMethods.h"

#include "HttpAnswer.h"
#include "Lines.h"
#include "MethodTable.h"
#include "ResultCodes.h"
#include "SimContext.h"
#include "SimError.h"
#include "WireJson.h"

namespace hvsim {

namespace {

// The recording storage holds no more recordings: a start is refused, and
// so is a stop, whose partial recording could not be kept.
constexpr int kRecordStorageFull = 4004;

// Only a line of the account with the recording service records, and only a
// call the service knows by its recording identifier; the simulator keeps no
// live calls, so any identifier stands for one.
CallResult RecordControl(SimContext &ctx, const CallRequest &req)
{
    const auto account = ctx.SessionAccount(req.clientId);
    if (!account)
        return {Json::Value(kNotLoggedIn), kNotLoggedIn};
    const std::string number = req.Text(0);
    const std::string recordId = req.Text(1);
    bool bRecordingLine = false;
    for (const LineRecord &line : ctx.lines.ForAccount(*account)) {
        if (!number.empty() && (line.strHVPhone == number || line.strUserPhone == number))
            bRecordingLine = line.nRecordSvcType >= 1;
    }
    if (!bRecordingLine || recordId.empty())
        return {Json::Value(kNoSuchLine), kResultOk};
    if (RecordStorageStore(ctx.storage.Db()).IsFull(*account))
        return {Json::Value(kRecordStorageFull), kRecordStorageFull};
    return {Json::Value(kResultOk), kResultOk};
}

HttpAnswer RecordStorageFull(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequiredText(body, "user");
    if (!ctx.accounts.Find(user))
        throw NotFound("no account \"" + user + "\"");
    bool full = true;
    OptionalBool(body, "full", full);
    RecordStorageStore(ctx.storage.Db()).SetFull(user, full);
    Json::Value out(Json::objectValue);
    out["ok"] = true;
    return {200, out};
}

} // namespace

void RegisterRecordControlMethods(MethodTable &table)
{
    table.Add({"RecordStart", 108, {ArgKind::Text, ArgKind::Text, ArgKind::Long}, RecordControl});
    table.Add({"RecordStop", 109, {ArgKind::Text, ArgKind::Text, ArgKind::Long}, RecordControl});
}

void RecordStorageStore::CreateTables()
{
    m_db.execDML("CREATE TABLE IF NOT EXISTS sim_record_storage_full ("
                 " account TEXT PRIMARY KEY REFERENCES accounts(identifier) ON DELETE CASCADE)");
}

void RecordStorageStore::SetFull(const std::string &account, bool full)
{
    CppSQLite3Statement st =
        m_db.compileStatement(full ? "INSERT OR IGNORE INTO sim_record_storage_full (account) VALUES (?)"
                                   : "DELETE FROM sim_record_storage_full WHERE account = ?");
    st.bind(1, account);
    st.execDML();
}

bool RecordStorageStore::IsFull(const std::string &account)
{
    CppSQLite3Statement st = m_db.compileStatement("SELECT 1 FROM sim_record_storage_full WHERE account = ?");
    st.bind(1, account);
    return !st.execQuery().eof();
}

std::vector<AdminCommand> RecordControlAdminCommands()
{
    return {
        {"record-storage-full",
         {{"user", ParamKind::Text, true, "account identifier"},
          {"full", ParamKind::Bool, false, "false frees it again (default true)"}},
         "the account's recording storage is full: RecordStart and RecordStop answer 4004",
         RecordStorageFull},
    };
}

} // namespace hvsim

/*
 * Sends the stored recordings of one line again, as one SyncRecord event for each row, before the
 * call itself returns. The number may be either of the line's two phone numbers. An unknown line,
 * or one without the recording service, gets kNoSuchLine as its result while the last result stays
 * kResultOk.
 */
#include "RecordSyncMethod.h"

#include "Lines.h"
#include "MethodTable.h"
#include "ResultCodes.h"
#include "SimContext.h"

namespace hvsim {

namespace {

constexpr const char *kEventSyncRecord = "SyncRecord";
constexpr int kDispidSyncRecord = 21;

CallResult SyncRecordData(SimContext &ctx, const CallRequest &req)
{
    const auto account = ctx.SessionAccount(req.clientId);
    if (!account)
        return {Json::Value(kNotLoggedIn), kNotLoggedIn};
    const std::string number = req.Text(0);
    const LineRecord *found = nullptr;
    // This copy must outlive the loop, since found points into it.
    const std::vector<LineRecord> lines = ctx.lines.ForAccount(*account);
    for (const LineRecord &line : lines) {
        // An empty number must match nothing, or it would pick a line whose own phone field is
        // empty.
        if (!number.empty() && (line.strHVPhone == number || line.strUserPhone == number))
            found = &line;
    }
    // Only a line with the recording service has records to send.
    if (!found || found->nRecordSvcType < 1)
        return {Json::Value(kNoSuchLine), kResultOk};
    // Either of the line's numbers may stand on either side of the call, hence the two numbers
    // bound twice.
    CppSQLite3Statement st = ctx.storage.Db().compileStatement(
        "SELECT call_no, recording_id, begin_time, end_time, source FROM sim_recordings"
        " WHERE account = ? AND (caller IN (?, ?) OR callee IN (?, ?)) ORDER BY call_no, recording_id");
    st.bind(1, *account);
    st.bind(2, found->strUserPhone);
    st.bind(3, found->strHVPhone);
    st.bind(4, found->strUserPhone);
    st.bind(5, found->strHVPhone);
    for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow()) {
        Json::Value args(Json::arrayValue);
        args.append(0);
        args.append(std::to_string(q.getInt64Field(0)));
        args.append(q.getIntField(1));
        args.append(q.getStringField(2));
        args.append(q.getStringField(3));
        args.append(q.getIntField(4));
        args.append("");
        ctx.events.Push(req.clientId, kEventSyncRecord, kDispidSyncRecord, std::move(args));
    }
    return {Json::Value(200), kResultOk};
}

} // namespace

void RegisterRecordSyncMethod(MethodTable &table)
{
    table.Add({"SyncRecordData", 131, {ArgKind::Text}, SyncRecordData});
}

} // namespace hvsim

#include "RecordControlMethods.h"

#include "Lines.h"
#include "MethodTable.h"
#include "ResultCodes.h"
#include "SimContext.h"

namespace hvsim {

namespace {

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
    return {Json::Value(kResultOk), kResultOk};
}

} // namespace

void RegisterRecordControlMethods(MethodTable &table)
{
    table.Add({"RecordStart", 108, {ArgKind::Text, ArgKind::Text, ArgKind::Long}, RecordControl});
    table.Add({"RecordStop", 109, {ArgKind::Text, ArgKind::Text, ArgKind::Long}, RecordControl});
}

} // namespace hvsim

#include "CTellaneInvoker.h"

#include <limits>

TellaneReply CTellaneInvoker::Call(const TellaneMethod &method, const std::vector<TellaneArg> &args)
{
    if (!ArgsMatchKinds(args, method.argKinds)) {
        TellaneWarn(m_log, std::string(method.name) + ": arguments do not match the kinds \"" +
                               std::string(method.argKinds) + "\"; not sent");
        SetLastResult(kTellaneErrBadArguments);
        return TellaneReply{false, {}, kTellaneErrBadArguments};
    }
    TellaneReply reply = Invoke(method, args);
    SetLastResult(reply.lastResult);
    return reply;
}

void CTellaneInvoker::SetLastResult(int32_t value)
{
    const std::lock_guard lock(m_lastResultMutex);
    m_lastResult[std::this_thread::get_id()] = value;
}

int32_t CTellaneInvoker::GetLastResult()
{
    const std::lock_guard lock(m_lastResultMutex);
    const auto it = m_lastResult.find(std::this_thread::get_id());
    return it == m_lastResult.end() ? kTellaneNoResult : it->second;
}

void CTellaneInvoker::WarnBadReply(const TellaneMethod &method, const char *problem)
{
    TellaneWarn(m_log, std::string(method.name) + ": " + problem);
    SetLastResult(kTellaneErrBadReply);
}

int32_t CTellaneInvoker::CallLong(const TellaneMethod &method, const std::vector<TellaneArg> &args)
{
    const TellaneReply reply = Call(method, args);
    if (!reply.delivered)
        return method.failedResult.value_or(reply.lastResult);
    const int64_t *n = reply.result.AsNumber();
    if (n && *n >= std::numeric_limits<int32_t>::min() && *n <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(*n);
    WarnBadReply(method, "the answer is not a 32-bit number");
    return method.failedResult.value_or(kTellaneErrBadReply);
}

std::string CTellaneInvoker::CallText(const TellaneMethod &method, const std::vector<TellaneArg> &args)
{
    const TellaneReply reply = Call(method, args);
    if (!reply.delivered || reply.result.IsNull())
        return {};
    if (const std::string *text = reply.result.AsText())
        return *text;
    WarnBadReply(method, "the answer is not a text");
    return {};
}

HVDList CTellaneInvoker::CallList(const TellaneMethod &method, const std::vector<TellaneArg> &args)
{
    const TellaneReply reply = Call(method, args);
    if (!reply.delivered || reply.result.IsNull())
        return std::nullopt;
    if (const std::vector<HVDObject> *list = reply.result.AsList())
        return *list;
    WarnBadReply(method, "the answer is not a list");
    return std::nullopt;
}

std::optional<HVDObject> CTellaneInvoker::CallObject(const TellaneMethod &method, const std::vector<TellaneArg> &args)
{
    const TellaneReply reply = Call(method, args);
    if (!reply.delivered || reply.result.IsNull())
        return std::nullopt;
    if (const HVDObject *object = reply.result.AsObject())
        return *object;
    WarnBadReply(method, "the answer is not a result object");
    return std::nullopt;
}

void CTellaneInvoker::CallNone(const TellaneMethod &method, const std::vector<TellaneArg> &args)
{
    Call(method, args);
}

int32_t CTellaneInvoker::Login(int32_t nServerType, const std::string &strAuthKey, const std::string &strUserID,
                               const std::string &strUserPassword)
{
    return CallLong(tellane_method::Login, {nServerType, strAuthKey, strUserID, strUserPassword});
}

int32_t CTellaneInvoker::LoginKickOut()
{
    return CallLong(tellane_method::LoginKickOut, {});
}

void CTellaneInvoker::Logout()
{
    CallNone(tellane_method::Logout, {});
}

HVDList CTellaneInvoker::GetUserPhoneList()
{
    return CallList(tellane_method::GetUserPhoneList, {});
}

HVDList CTellaneInvoker::GetAbsenceCallList()
{
    return CallList(tellane_method::GetAbsenceCallList, {});
}

HVDList CTellaneInvoker::GetAbsenceSmsList()
{
    return CallList(tellane_method::GetAbsenceSmsList, {});
}

std::string CTellaneInvoker::GetModulePath()
{
    return CallText(tellane_method::GetModulePath, {});
}

std::string CTellaneInvoker::NewCallMemo(int16_t nMemoType, const std::string &strCallLogNo,
                                         const std::string &strTitle, const std::string &strGroup,
                                         const std::string &strProgress, const std::string &strMemo)
{
    return CallText(tellane_method::NewCallMemo, {nMemoType, strCallLogNo, strTitle, strGroup, strProgress, strMemo});
}

int32_t CTellaneInvoker::EditCallMemo(int16_t nMemoType, const std::string &strCallMemoNo, const std::string &strTitle,
                                      const std::string &strGroup, const std::string &strProgress,
                                      const std::string &strMemo)
{
    return CallLong(tellane_method::EditCallMemo, {nMemoType, strCallMemoNo, strTitle, strGroup, strProgress, strMemo});
}

int32_t CTellaneInvoker::DelCallMemo(int16_t nMemoType, const std::string &strCallMemoNo)
{
    return CallLong(tellane_method::DelCallMemo, {nMemoType, strCallMemoNo});
}

HVDList CTellaneInvoker::GetCallList(int16_t nCallKind, int32_t nStartIdx, int32_t nCount)
{
    return CallList(tellane_method::GetCallList, {nCallKind, nStartIdx, nCount});
}

int32_t CTellaneInvoker::GetCallCount(int16_t nCallKind)
{
    return CallLong(tellane_method::GetCallCount, {nCallKind});
}

int32_t CTellaneInvoker::GetSmsCount(int16_t nSmsKind)
{
    return CallLong(tellane_method::GetSmsCount, {nSmsKind});
}

std::optional<HVDObject> CTellaneInvoker::GetCall(const std::string &strCallLogNo)
{
    return CallObject(tellane_method::GetCall, {strCallLogNo});
}

HVDList CTellaneInvoker::GetCallMemoList(int16_t nMemoType, int32_t nStartIdx, int32_t nCount)
{
    return CallList(tellane_method::GetCallMemoList, {nMemoType, nStartIdx, nCount});
}

int32_t CTellaneInvoker::GetCallMemoCount(int16_t nMemoType)
{
    return CallLong(tellane_method::GetCallMemoCount, {nMemoType});
}

std::optional<HVDObject> CTellaneInvoker::GetCallMemo(int16_t nMemoType, const std::string &strCallMemoNo)
{
    return CallObject(tellane_method::GetCallMemo, {nMemoType, strCallMemoNo});
}

int32_t CTellaneInvoker::DelSms(const std::string &strSmsLogNo)
{
    return CallLong(tellane_method::DelSms, {strSmsLogNo});
}

int32_t CTellaneInvoker::DelCall(const std::string &strCallLogNo)
{
    return CallLong(tellane_method::DelCall, {strCallLogNo});
}

int32_t CTellaneInvoker::LineJoin(const std::string &strAuthKey)
{
    return CallLong(tellane_method::LineJoin, {strAuthKey});
}

void CTellaneInvoker::FindPasswdEx(int32_t nType)
{
    CallNone(tellane_method::FindPasswdEx, {nType});
}

void CTellaneInvoker::UserJoinEx(int32_t nType)
{
    CallNone(tellane_method::UserJoinEx, {nType});
}

int32_t CTellaneInvoker::SetLineState(const std::string &strPhone, int16_t nState, const std::string &strForwardPhone)
{
    return CallLong(tellane_method::SetLineState, {strPhone, nState, strForwardPhone});
}

std::string CTellaneInvoker::GetEnv(const std::string &strSection, const std::string &strKey)
{
    return CallText(tellane_method::GetEnv, {strSection, strKey});
}

int32_t CTellaneInvoker::GetAddressbookAuth()
{
    return CallLong(tellane_method::GetAddressbookAuth, {});
}

int32_t CTellaneInvoker::ChangePasswdRequest(const std::string &strOldPasswd, const std::string &strNewPasswd)
{
    return CallLong(tellane_method::ChangePasswdRequest, {strOldPasswd, strNewPasswd});
}

int32_t CTellaneInvoker::ChangePasswdLater()
{
    return CallLong(tellane_method::ChangePasswdLater, {});
}

int32_t CTellaneInvoker::DelRecord(const std::string &strCallLogNo)
{
    return CallLong(tellane_method::DelRecord, {strCallLogNo});
}

HVDList CTellaneInvoker::GetSmsThankList()
{
    return CallList(tellane_method::GetSmsThankList, {});
}

HVDList CTellaneInvoker::GetCallTerminateMent(const std::string &strSvcNum)
{
    return CallList(tellane_method::GetCallTerminateMent, {strSvcNum});
}

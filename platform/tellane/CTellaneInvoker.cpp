/*
 * Implements the typed Tellane methods on top of one abstract exchange, Invoke. A typed method
 * packs its parameters into an ordered argument list and hands it to CallLong, CallText, CallList,
 * CallObject or CallNone, chosen by the kind of answer it returns. These go through Send, which
 * checks the arguments, lets one exchange run at a time and stores the last result for the calling
 * thread. The helper then unpacks the reply, and an answer of the wrong kind is logged and
 * replaces that last result with kTellaneErrBadReply.
 */
#include "CTellaneInvoker.h"

#include "HVDTypes.h"

#include <algorithm>
#include <limits>

// Runs the full exchange and then swaps a list answer for the number of its elements whose type
// name equals strType. Any other answer, including null or a failed one, passes through unchanged
// for the caller to judge. A list of five elements with three of the wanted type becomes
// Number(3).
TellaneReply CTellaneInvoker::InvokeCounting(const TellaneMethod &method, const std::vector<TellaneArg> &args,
                                             const std::string &strType)
{
    TellaneReply reply = Invoke(method, args);
    if (const std::vector<HVDObject> *list = reply.result.AsList()) {
        // The count is finished before reply.result is assigned, because that assignment destroys
        // the list the pointer refers to.
        const auto count = std::count_if(list->begin(), list->end(),
                                         [&](const HVDObject &element) { return element.TypeName() == strType; });
        reply.result = TellaneValue::Number(count);
    }
    return reply;
}

TellaneReply CTellaneInvoker::CallCounting(const TellaneMethod &method, const std::vector<TellaneArg> &args,
                                           const std::string &strType)
{
    // Passing the address is enough: Send finishes before it returns and does not keep the
    // pointer.
    return Send(method, args, &strType);
}

TellaneReply CTellaneInvoker::Call(const TellaneMethod &method, const std::vector<TellaneArg> &args)
{
    return Send(method, args, nullptr);
}

// The one path to Invoke for both plain and counting calls; a null countType means a plain call.
// Every way out sets the calling thread's last result first, so GetLastResult() matches the reply
// just returned.
TellaneReply CTellaneInvoker::Send(const TellaneMethod &method, const std::vector<TellaneArg> &args,
                                   const std::string *countType)
{
    // Checked before the lock, so a malformed call does not wait for another thread's exchange and
    // never reaches Invoke.
    if (!ArgsMatchKinds(args, method.argKinds)) {
        // The message names the method and the expected kinds but not the argument values, which
        // can be passwords, as in Login.
        TellaneWarn(m_log, std::string(method.name) + ": arguments do not match the kinds \"" +
                               std::string(method.argKinds) + "\"; not sent");
        SetLastResult(kTellaneErrBadArguments);
        return TellaneReply{false, {}, kTellaneErrBadArguments};
    }
    TellaneReply reply;
    {
        // One exchange at a time, as the control serves its callers: the
        // recording download thread waits while the main thread calls, and
        // the other way round.
        const std::lock_guard lock(m_callMutex);
        reply = countType ? InvokeCounting(method, args, *countType) : Invoke(method, args);
    }
    // Done after m_callMutex is released, so the two mutexes are not held together here.
    SetLastResult(reply.lastResult);
    return reply;
}

// Keyed by thread, so a call on the download thread does not overwrite the result the main thread
// is about to read.
void CTellaneInvoker::SetLastResult(int32_t value)
{
    const std::lock_guard lock(m_lastResultMutex);
    m_lastResult[std::this_thread::get_id()] = value;
}

// Gives the result of the calling thread's own latest call, or kTellaneNoResult if that thread has
// made none. Read it on the thread that made the call and before its next call.
int32_t CTellaneInvoker::GetLastResult()
{
    const std::lock_guard lock(m_lastResultMutex);
    const auto it = m_lastResult.find(std::this_thread::get_id());
    return it == m_lastResult.end() ? kTellaneNoResult : it->second;
}

// Must run after Send, whose last result it overwrites. An answer can arrive with a success code
// and still be unusable, and this way GetLastResult() reports kTellaneErrBadReply instead of that
// success.
void CTellaneInvoker::WarnBadReply(const TellaneMethod &method, const char *problem)
{
    TellaneWarn(m_log, std::string(method.name) + ": " + problem);
    SetLastResult(kTellaneErrBadReply);
}

// Returns the number in the answer. On failure the method's own failedResult wins if it has one;
// otherwise the caller gets the error code itself, so for such methods a return value may be
// either an answer or an error.
int32_t CTellaneInvoker::CallLong(const TellaneMethod &method, const std::vector<TellaneArg> &args)
{
    const TellaneReply reply = Call(method, args);
    if (!reply.delivered)
        return method.failedResult.value_or(reply.lastResult);
    const int64_t *n = reply.result.AsNumber();
    // The answer is 64-bit, so the range is tested before narrowing. 301 is returned as 301, while
    // 3000000000 exceeds 2147483647 and is treated as a bad reply rather than wrapping to a
    // negative number.
    if (n && *n >= std::numeric_limits<int32_t>::min() && *n <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(*n);
    WarnBadReply(method, "the answer is not a 32-bit number");
    return method.failedResult.value_or(kTellaneErrBadReply);
}

// An empty string can mean a failed call, a null answer, an answer of another kind or a text that
// really is empty. Callers that must tell these apart need GetLastResult().
std::string CTellaneInvoker::CallText(const TellaneMethod &method, const std::vector<TellaneArg> &args)
{
    TellaneReply reply = Call(method, args);
    // A null answer counts as no data, not as a bad reply, so it gives no warning and leaves the
    // last result as Send stored it. CallList and CallObject follow the same rule.
    if (!reply.delivered || reply.result.IsNull())
        return {};
    if (std::string *text = reply.result.AsText())
        return std::move(*text);
    WarnBadReply(method, "the answer is not a text");
    return {};
}

// nullopt means that no list came back; an empty list is a valid answer and is returned as such,
// so callers should test the optional before the size.
HVDList CTellaneInvoker::CallList(const TellaneMethod &method, const std::vector<TellaneArg> &args)
{
    TellaneReply reply = Call(method, args);
    if (!reply.delivered || reply.result.IsNull())
        return std::nullopt;
    // The reply is a local that is not used again, so the elements are moved out instead of
    // copied, which matters for long lists.
    if (std::vector<HVDObject> *list = reply.result.AsList())
        return std::move(*list);
    WarnBadReply(method, "the answer is not a list");
    return std::nullopt;
}

std::optional<HVDObject> CTellaneInvoker::CallObject(const TellaneMethod &method, const std::vector<TellaneArg> &args)
{
    TellaneReply reply = Call(method, args);
    if (!reply.delivered || reply.result.IsNull())
        return std::nullopt;
    if (HVDObject *object = reply.result.AsObject())
        return std::move(*object);
    WarnBadReply(method, "the answer is not a result object");
    return std::nullopt;
}

// Drops the reply, so for these methods GetLastResult() is the only way to learn of a failure.
void CTellaneInvoker::CallNone(const TellaneMethod &method, const std::vector<TellaneArg> &args)
{
    Call(method, args);
}

int32_t CTellaneInvoker::Login(int32_t nServerType, const std::string &strAuthKey, const std::string &strUserID,
                               const std::string &strUserPassword)
{
    // The braces build the argument list by position, and that order is what Send checks against
    // method.argKinds. The kinds cannot catch two swapped strings, such as user ID and password,
    // so keep the order when editing any of these methods.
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

HVDList CTellaneInvoker::GetAddressGroupList(int16_t nAgType, const std::string &sAgParentNo)
{
    return CallList(tellane_method::GetAddressGroupList, {nAgType, sAgParentNo});
}

HVDList CTellaneInvoker::GetAddressDataList(int16_t nAgType, const std::string &sAgNo)
{
    return CallList(tellane_method::GetAddressDataList, {nAgType, sAgNo});
}

// Sends the same method as GetAddressDataList but receives a number, so a caller that needs only
// the size is not handed the entries. Elements of other types in the list are not counted.
std::optional<std::size_t> CTellaneInvoker::CountAddressDataList(int16_t nAgType, const std::string &sAgNo)
{
    const TellaneReply reply =
        CallCounting(tellane_method::GetAddressDataList, {nAgType, sAgNo}, std::string(HVDAddressData::kTypeName));
    if (!reply.delivered || reply.result.IsNull())
        return std::nullopt;
    // A negative number is refused before the cast, since -1 as std::size_t would become a huge
    // count.
    if (const int64_t *n = reply.result.AsNumber(); n && *n >= 0)
        return static_cast<std::size_t>(*n);
    // A list would already have been turned into a number by InvokeCounting, so anything else that
    // arrives here was not a list.
    WarnBadReply(tellane_method::GetAddressDataList, "the answer is not a list");
    return std::nullopt;
}

namespace {
// The entry fields in the control's order, after the leading arguments.
std::vector<TellaneArg> WithAddressFields(std::vector<TellaneArg> args, const TellaneAddressFields &f)
{
    for (const std::string *text :
         {&f.szArName, &f.szMobilePhone, &f.szOfficePhone, &f.szHomePhone, &f.szFaxPhone, &f.szCompany, &f.szTeam,
          &f.szTitle, &f.szBusiness, &f.szZipCode, &f.szAddress, &f.szEMail, &f.szMemo, &f.szBirthday})
        args.emplace_back(*text);
    // The only number among the fields. It must stay between the birthday and the related name, or
    // the arguments no longer line up with the method's kinds.
    args.emplace_back(f.nBirthdayType);
    for (const std::string *text : {&f.szRelatedName, &f.szHowKnow, &f.szRecommender, &f.szFavority})
        args.emplace_back(*text);
    return args;
}
} // namespace

std::string CTellaneInvoker::NewAddressData(int16_t nAgType, const std::string &sAgNo, const TellaneAddressFields &f)
{
    // Answers with a text, where EditAddressData and DelAddressData answer with a number; failure
    // here shows as an empty string, not as a code.
    return CallText(tellane_method::NewAddressData, WithAddressFields({nAgType, sAgNo}, f));
}

int32_t CTellaneInvoker::EditAddressData(int16_t nAgType, const std::string &sAgNo, const std::string &sArNo,
                                         const TellaneAddressFields &f)
{
    return CallLong(tellane_method::EditAddressData, WithAddressFields({nAgType, sAgNo, sArNo}, f));
}

int32_t CTellaneInvoker::DelAddressData(int16_t nAgType, const std::string &sAgNo, const std::string &sArNo)
{
    return CallLong(tellane_method::DelAddressData, {nAgType, sAgNo, sArNo});
}

std::string CTellaneInvoker::NewAddressGroup(int16_t nAgType, const std::string &sAgName,
                                             const std::string &sAgParentNo)
{
    return CallText(tellane_method::NewAddressGroup, {nAgType, sAgName, sAgParentNo});
}

int32_t CTellaneInvoker::EditAddressGroup(int16_t nAgType, const std::string &sAgName, const std::string &sAgParentNo,
                                          const std::string &sAgNo)
{
    // The group's own number comes last, after name and parent, unlike DelAddressGroup, where it
    // directly follows the type.
    return CallLong(tellane_method::EditAddressGroup, {nAgType, sAgName, sAgParentNo, sAgNo});
}

int32_t CTellaneInvoker::DelAddressGroup(int16_t nAgType, const std::string &sAgNo)
{
    return CallLong(tellane_method::DelAddressGroup, {nAgType, sAgNo});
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
    // Takes the memo's number in the place where NewCallMemo takes the call log's number. Both are
    // strings, so a mix-up passes the kind check.
    return CallLong(tellane_method::EditCallMemo, {nMemoType, strCallMemoNo, strTitle, strGroup, strProgress, strMemo});
}

int32_t CTellaneInvoker::DelCallMemo(int16_t nMemoType, const std::string &strCallMemoNo)
{
    return CallLong(tellane_method::DelCallMemo, {nMemoType, strCallMemoNo});
}

HVDList CTellaneInvoker::GetCallList(int16_t nCallKind, int32_t nStartIdx, int32_t nCount)
{
    // Start index and count are passed on unchecked; nothing here limits the page to what
    // GetCallCount reports.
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
    // Returns nothing, like UserJoinEx, so a caller that cares about success has to ask
    // GetLastResult() on the same thread.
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

int32_t CTellaneInvoker::ShowMyInfo(int32_t nPage, int32_t nReserved)
{
    return CallLong(tellane_method::ShowMyInfo, {nPage, nReserved});
}

int32_t CTellaneInvoker::SetMainNum(const std::string &strPhone)
{
    return CallLong(tellane_method::SetMainNum, {strPhone});
}

int32_t CTellaneInvoker::SetSmsThankList(const TellaneThankTemplates &templates)
{
    // Flattens the templates into subject, body, subject, body and so on, so three templates would
    // give six arguments. The pairs must stay adjacent and in order, because position is all that
    // ties a body to its subject.
    std::vector<TellaneArg> args;
    for (const TellaneThankTemplate &t : templates) {
        args.emplace_back(t.subject);
        args.emplace_back(t.body);
    }
    return CallLong(tellane_method::SetSmsThankList, args);
}

int32_t CTellaneInvoker::SetForwardPhone(const std::string &strPhone, const std::string &strForwardPhone)
{
    return CallLong(tellane_method::SetForwardPhone, {strPhone, strForwardPhone});
}

int32_t CTellaneInvoker::ReSyncAddress(int16_t nAgType)
{
    return CallLong(tellane_method::ReSyncAddress, {nAgType});
}

int32_t CTellaneInvoker::ChangePasswdRequest(const std::string &strOldPasswd, const std::string &strNewPasswd)
{
    // Old password first, then the new one; swapped, they would still match the kinds.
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

int32_t CTellaneInvoker::CallExtend(const std::string &strCallLogNo, const std::string &strCallId, int16_t nCallType,
                                    int16_t nSeconds)
{
    // The seconds travel as a 16-bit number, so a caller holding a wider value must keep it at or
    // below 32767.
    return CallLong(tellane_method::CallExtend, {strCallLogNo, strCallId, nCallType, nSeconds});
}

int32_t CTellaneInvoker::CallTerminateCancel(const std::string &strCallLogNo, const std::string &strCallId,
                                             int16_t nCallType)
{
    return CallLong(tellane_method::CallTerminateCancel, {strCallLogNo, strCallId, nCallType});
}

int32_t CTellaneInvoker::CallForceEnd(const std::string &strCallLogNo, const std::string &strCallId, int16_t nCallType,
                                      const std::string &strMentId)
{
    return CallLong(tellane_method::CallForceEnd, {strCallLogNo, strCallId, nCallType, strMentId});
}

int32_t CTellaneInvoker::SyncRecordData(const std::string &strSvcNumber)
{
    return CallLong(tellane_method::SyncRecordData, {strSvcNumber});
}

int32_t CTellaneInvoker::RecordStart(const std::string &strSvcNumber, const std::string &strRecordId, int32_t nSource)
{
    return CallLong(tellane_method::RecordStart, {strSvcNumber, strRecordId, nSource});
}

int32_t CTellaneInvoker::RecordStop(const std::string &strSvcNumber, const std::string &strRecordId, int32_t nSource)
{
    return CallLong(tellane_method::RecordStop, {strSvcNumber, strRecordId, nSource});
}

int32_t CTellaneInvoker::AddressRemoteBackup(int16_t nAgType)
{
    return CallLong(tellane_method::AddressRemoteBackup, {nAgType});
}

int32_t CTellaneInvoker::AddressRemoteRecover(int16_t nAgType, const HVDObject &backupInfo)
{
    // Passes a whole object as an argument, of the same type that AddressRemoteBackupInfo returns.
    return CallLong(tellane_method::AddressRemoteRecover, {nAgType, backupInfo});
}

std::optional<HVDObject> CTellaneInvoker::AddressRemoteBackupInfo(int16_t nAgType)
{
    return CallObject(tellane_method::AddressRemoteBackupInfo, {nAgType});
}

int32_t CTellaneInvoker::AddressXmlImport(int16_t nAgType, std::string sXml)
{
    // Built by hand because a braced list would copy its elements, and the XML can be large.
    // Taking sXml by value and moving it lets a caller that moves its string in avoid copying the
    // text at this step.
    std::vector<TellaneArg> args;
    args.reserve(2);
    args.emplace_back(nAgType);
    args.emplace_back(std::move(sXml));
    return CallLong(tellane_method::AddressXmlImport, args);
}

HVDList CTellaneInvoker::GetRecvPhone()
{
    return CallList(tellane_method::GetRecvPhone, {});
}

int32_t CTellaneInvoker::CancelReserveSMS(const std::string &strCallerPhone, const std::string &strGroupNo)
{
    // Reserved SMS are addressed by group number, here and in EditReserveExSMS, whereas the LMS
    // counterparts take the SMS log number.
    return CallLong(tellane_method::CancelReserveSMS, {strCallerPhone, strGroupNo});
}

HVDList CTellaneInvoker::GetSmsList(int16_t nSmsKind, int32_t nStartIdx, int32_t nCount)
{
    return CallList(tellane_method::GetSmsList, {nSmsKind, nStartIdx, nCount});
}

std::optional<HVDObject> CTellaneInvoker::GetSms(const std::string &strSmsLogNo)
{
    return CallObject(tellane_method::GetSms, {strSmsLogNo});
}

HVDList CTellaneInvoker::GetMmsData(const std::string &strSmsLogNo)
{
    return CallList(tellane_method::GetMmsData, {strSmsLogNo});
}

HVDList CTellaneInvoker::GetReserveSMS(const std::string &strSmsLogNo)
{
    return CallList(tellane_method::GetReserveSMS, {strSmsLogNo});
}

HVDList CTellaneInvoker::GetRecord(const std::string &strCallLogNo)
{
    return CallList(tellane_method::GetRecord, {strCallLogNo});
}

std::string CTellaneInvoker::GetRecordFile(const std::string &strCallLogNo, int32_t nRecordingId)
{
    // An empty path means no file was obtained; GetLastResult() holds the reason if the call
    // failed.
    return CallText(tellane_method::GetRecordFile, {strCallLogNo, nRecordingId});
}

int32_t CTellaneInvoker::EditReserveLMS(const std::string &strCallerPhone, const std::string &strSmsLogNo,
                                        const std::string &strMessage, const std::string &strReserveDateTime)
{
    return CallLong(tellane_method::EditReserveLMS, {strCallerPhone, strSmsLogNo, strMessage, strReserveDateTime});
}

int32_t CTellaneInvoker::CancelReserveLMS(const std::string &strCallerPhone, const std::string &strSmsLogNo)
{
    return CallLong(tellane_method::CancelReserveLMS, {strCallerPhone, strSmsLogNo});
}

HVDList CTellaneInvoker::GetReserveLMS(const std::string &strSmsLogNo)
{
    return CallList(tellane_method::GetReserveLMS, {strSmsLogNo});
}

int32_t CTellaneInvoker::EditReserveExSMS(const std::string &strCallerPhone, const std::string &strGroupNo,
                                          const std::string &strMessage, const std::string &strReserveDateTime)
{
    return CallLong(tellane_method::EditReserveExSMS, {strCallerPhone, strGroupNo, strMessage, strReserveDateTime});
}

int32_t CTellaneInvoker::SetBlockList(int16_t nKind, int16_t nMode, const std::string &strUserPhone,
                                      const std::string &strBlockPhone)
{
    // Kind and mode are both 16-bit numbers and the two phones both strings, so neither pair is
    // protected against swapping. The user's own phone precedes the blocked one.
    return CallLong(tellane_method::SetBlockList, {nKind, nMode, strUserPhone, strBlockPhone});
}

int32_t CTellaneInvoker::DelBlockList(int16_t nKind, int16_t nMode, const std::string &strUserPhone,
                                      const std::string &strBlockPhone)
{
    return CallLong(tellane_method::DelBlockList, {nKind, nMode, strUserPhone, strBlockPhone});
}

HVDList CTellaneInvoker::GetBlockList(int16_t nKind, int16_t nMode, const std::string &strUserPhone)
{
    return CallList(tellane_method::GetBlockList, {nKind, nMode, strUserPhone});
}

HVDList CTellaneInvoker::GetRecordText(const std::string &strCallLogNo, int32_t nRecordingId)
{
    return CallList(tellane_method::GetRecordText, {strCallLogNo, nRecordingId});
}

HVDList CTellaneInvoker::FindRecordText(const std::string &strDateStart, const std::string &strDateEnd,
                                        const std::string &strCaller, const std::string &strSvcNumber,
                                        const std::string &strKeyword)
{
    // The start date comes before the end date. Neither the dates nor the keyword are checked
    // here, so empty values are sent as they are.
    return CallList(tellane_method::FindRecordText, {strDateStart, strDateEnd, strCaller, strSvcNumber, strKeyword});
}

HVDList CTellaneInvoker::GetRecordSummary(const std::string &strCallLogNo)
{
    return CallList(tellane_method::GetRecordSummary, {strCallLogNo});
}

int32_t CTellaneInvoker::GetRecordSummaryRequest(const std::string &strCallLogNo)
{
    // Returns only a number; the summary list itself is read with GetRecordSummary.
    return CallLong(tellane_method::GetRecordSummaryRequest, {strCallLogNo});
}

int32_t CTellaneInvoker::SendCTC(const std::string &strCallerPhone, const std::string &strCalleePhone)
{
    return CallLong(tellane_method::SendCTC, {strCallerPhone, strCalleePhone});
}

int32_t CTellaneInvoker::SetRecvPhone(const std::string &strPhone)
{
    return CallLong(tellane_method::SetRecvPhone, {strPhone});
}

int32_t CTellaneInvoker::RemoveAllRecvPhone()
{
    return CallLong(tellane_method::RemoveAllRecvPhone, {});
}

int32_t CTellaneInvoker::SendSMS(const std::string &strCallerPhone, const std::string &strReplyPhone,
                                 const std::string &strMessage)
{
    // Carries the caller, the reply number and the message but no recipient; receiving phones are
    // passed in separate SetRecvPhone calls.
    return CallLong(tellane_method::SendSMS, {strCallerPhone, strReplyPhone, strMessage});
}

std::string CTellaneInvoker::SendReserveSMS(const std::string &strCallerPhone, const std::string &strReplyPhone,
                                            const std::string &strMessage, const std::string &strReserveDateTime)
{
    // Answers with a text, while SendReserveLMS takes the same four arguments and answers with a
    // number, so the two need different failure checks.
    return CallText(tellane_method::SendReserveSMS, {strCallerPhone, strReplyPhone, strMessage, strReserveDateTime});
}

int32_t CTellaneInvoker::SetMmsFile(const std::string &strFilePath)
{
    return CallLong(tellane_method::SetMmsFile, {strFilePath});
}

int32_t CTellaneInvoker::RemoveAllMmsFile()
{
    return CallLong(tellane_method::RemoveAllMmsFile, {});
}

int32_t CTellaneInvoker::SendMMS(const std::string &strCallerPhone, const std::string &strReplyPhone,
                                 const std::string &strMessage)
{
    // Has no file argument either; file paths go through SetMmsFile, one per call, and
    // RemoveAllMmsFile takes none.
    return CallLong(tellane_method::SendMMS, {strCallerPhone, strReplyPhone, strMessage});
}

int32_t CTellaneInvoker::SendReserveLMS(const std::string &strCallerPhone, const std::string &strReplyPhone,
                                        const std::string &strMessage, const std::string &strReserveDateTime)
{
    // The reservation time is sent as the caller formatted it, without parsing or checking.
    return CallLong(tellane_method::SendReserveLMS, {strCallerPhone, strReplyPhone, strMessage, strReserveDateTime});
}

/*
 * Gathers the method descriptors into one constant table and answers two questions from it: what
 * all the methods are, and which one has a given name. Both functions give access to the same
 * table, which nothing changes after compilation, so threads can read it without a lock. A
 * descriptor left out of the table still compiles and can be used directly, but neither function
 * will find it.
 */
#include "TellaneMethods.h"

#include <array>

namespace {

// The array's length is deduced from the list, so adding a line needs no count to be updated. The
// entries are copies: a pointer got from this table differs from the address of the descriptor in
// tellane_method, so compare names or DISPIDs instead of addresses. The order follows no number
// and the search does not depend on it.
constexpr std::array kAllMethods = {
    tellane_method::Login,
    tellane_method::LoginKickOut,
    tellane_method::Logout,
    tellane_method::SendCTC,
    tellane_method::GetUserPhoneList,
    tellane_method::GetAbsenceCallList,
    tellane_method::GetAbsenceSmsList,
    tellane_method::SetRecvPhone,
    tellane_method::GetRecvPhone,
    tellane_method::RemoveAllRecvPhone,
    tellane_method::SendSMS,
    tellane_method::GetModulePath,
    tellane_method::NewCallMemo,
    tellane_method::EditCallMemo,
    tellane_method::DelCallMemo,
    tellane_method::SendReserveSMS,
    tellane_method::CancelReserveSMS,
    tellane_method::GetAddressGroupList,
    tellane_method::GetAddressDataList,
    tellane_method::NewAddressData,
    tellane_method::EditAddressData,
    tellane_method::DelAddressData,
    tellane_method::NewAddressGroup,
    tellane_method::EditAddressGroup,
    tellane_method::DelAddressGroup,
    tellane_method::GetCallList,
    tellane_method::GetSmsList,
    tellane_method::GetCallCount,
    tellane_method::GetSmsCount,
    tellane_method::GetCall,
    tellane_method::GetSms,
    tellane_method::GetCallMemoList,
    tellane_method::GetCallMemoCount,
    tellane_method::GetCallMemo,
    tellane_method::DelSms,
    tellane_method::DelCall,
    tellane_method::LineJoin,
    tellane_method::FindPasswdEx,
    tellane_method::UserJoinEx,
    tellane_method::SetLineState,
    tellane_method::GetEnv,
    tellane_method::GetAddressbookAuth,
    tellane_method::GetMmsData,
    tellane_method::SetMmsFile,
    tellane_method::RemoveAllMmsFile,
    tellane_method::SendMMS,
    tellane_method::GetReserveSMS,
    tellane_method::ShowMyInfo,
    tellane_method::ReSyncAddress,
    tellane_method::ChangePasswdRequest,
    tellane_method::ChangePasswdLater,
    tellane_method::GetRecord,
    tellane_method::GetRecordFile,
    tellane_method::DelRecord,
    tellane_method::SendReserveLMS,
    tellane_method::RecordStart,
    tellane_method::RecordStop,
    tellane_method::EditReserveLMS,
    tellane_method::CancelReserveLMS,
    tellane_method::GetReserveLMS,
    tellane_method::EditReserveExSMS,
    tellane_method::SetBlockList,
    tellane_method::DelBlockList,
    tellane_method::GetBlockList,
    tellane_method::GetSmsThankList,
    tellane_method::GetRecordText,
    tellane_method::FindRecordText,
    tellane_method::GetRecordSummary,
    tellane_method::GetRecordSummaryRequest,
    tellane_method::GetCallTerminateMent,
    tellane_method::CallExtend,
    tellane_method::CallTerminateCancel,
    tellane_method::CallForceEnd,
    tellane_method::SyncRecordData,
    tellane_method::AddressRemoteBackup,
    tellane_method::AddressRemoteRecover,
    tellane_method::AddressRemoteBackupInfo,
    tellane_method::AddressXmlImport,
    tellane_method::SetMainNum,
    tellane_method::SetSmsThankList,
    tellane_method::SetForwardPhone,
};

} // namespace

std::span<const TellaneMethod> AllTellaneMethods()
{
    // The span refers to static storage, so callers may keep it.
    return kAllMethods;
}

const TellaneMethod *FindTellaneMethod(std::string_view name)
{
    // Iterating by reference matters, because the address returned must be that of the table's
    // entry and not of a loop copy that ends with the function. Names match exactly, including
    // case: "Login" is found, "login" gives null.
    for (const TellaneMethod &m : kAllMethods) {
        if (m.name == name)
            return &m;
    }
    return nullptr;
}

#include "TellaneMethods.h"

#include <array>

namespace {

constexpr std::array kAllMethods = {
    tellane_method::Login,
    tellane_method::LoginKickOut,
    tellane_method::Logout,
    tellane_method::GetUserPhoneList,
    tellane_method::GetAbsenceCallList,
    tellane_method::GetAbsenceSmsList,
    tellane_method::GetModulePath,
    tellane_method::NewCallMemo,
    tellane_method::EditCallMemo,
    tellane_method::DelCallMemo,
    tellane_method::GetCallList,
    tellane_method::GetCallCount,
    tellane_method::GetSmsCount,
    tellane_method::GetCall,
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
    tellane_method::ChangePasswdRequest,
    tellane_method::ChangePasswdLater,
    tellane_method::DelRecord,
    tellane_method::GetSmsThankList,
    tellane_method::GetCallTerminateMent,
};

} // namespace

std::span<const TellaneMethod> AllTellaneMethods()
{
    return kAllMethods;
}

const TellaneMethod *FindTellaneMethod(std::string_view name)
{
    for (const TellaneMethod &m : kAllMethods) {
        if (m.name == name)
            return &m;
    }
    return nullptr;
}

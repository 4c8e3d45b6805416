// The control's methods that the program calls: name (what travels on the
// wire), DISPID, argument kinds (see TellaneArgKind: 's' short, 'l' long,
// 't' text; 64-bit record numbers are 't') and result kind.
//
// A method is added here by the issue that first calls it: one descriptor in
// tellane_method, one line in AllTellaneMethods(), a pure virtual in ITellane
// and a one-line wrapper in CTellaneInvoker (which both implementations share).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

enum class TellaneResultKind { None, Long, Text, List, Object };

struct TellaneMethod {
    std::string_view name;
    int dispid;
    std::string_view argKinds;
    TellaneResultKind result;
    // What a long-returning method gives when the call itself failed (no
    // answer, or an answer that cannot be used). Nullopt: the failure's detail
    // code, which is negative. Methods whose long is not a status (bits, an id)
    // name a value that their callers read as "nothing".
    std::optional<int32_t> failedResult = std::nullopt;
};

namespace tellane_method {

inline constexpr TellaneMethod Login{"Login", 1, "lttt", TellaneResultKind::Long};
inline constexpr TellaneMethod LoginKickOut{"LoginKickOut", 2, "", TellaneResultKind::Long};
inline constexpr TellaneMethod Logout{"Logout", 3, "", TellaneResultKind::None};
inline constexpr TellaneMethod GetUserPhoneList{"GetUserPhoneList", 6, "", TellaneResultKind::List};
inline constexpr TellaneMethod GetAbsenceCallList{"GetAbsenceCallList", 7, "", TellaneResultKind::List};
inline constexpr TellaneMethod GetAbsenceSmsList{"GetAbsenceSmsList", 8, "", TellaneResultKind::List};
inline constexpr TellaneMethod GetModulePath{"GetModulePath", 17, "", TellaneResultKind::Text};
inline constexpr TellaneMethod NewCallMemo{"NewCallMemo", 18, "sttttt", TellaneResultKind::Text};
inline constexpr TellaneMethod EditCallMemo{"EditCallMemo", 19, "sttttt", TellaneResultKind::Long};
inline constexpr TellaneMethod DelCallMemo{"DelCallMemo", 20, "st", TellaneResultKind::Long};
inline constexpr TellaneMethod GetCallList{"GetCallList", 34, "sll", TellaneResultKind::List};
// Counts: a failed call counts nothing, so no caller mistakes its detail code
// for a number of rows.
inline constexpr TellaneMethod GetCallCount{"GetCallCount", 36, "s", TellaneResultKind::Long, 0};
inline constexpr TellaneMethod GetSmsCount{"GetSmsCount", 37, "s", TellaneResultKind::Long, 0};
inline constexpr TellaneMethod GetCall{"GetCall", 38, "t", TellaneResultKind::Object};
inline constexpr TellaneMethod GetCallMemoList{"GetCallMemoList", 40, "sll", TellaneResultKind::List};
inline constexpr TellaneMethod GetCallMemoCount{"GetCallMemoCount", 41, "s", TellaneResultKind::Long, 0};
inline constexpr TellaneMethod GetCallMemo{"GetCallMemo", 42, "st", TellaneResultKind::Object};
inline constexpr TellaneMethod DelSms{"DelSms", 46, "t", TellaneResultKind::Long};
inline constexpr TellaneMethod DelCall{"DelCall", 47, "t", TellaneResultKind::Long};
inline constexpr TellaneMethod LineJoin{"LineJoin", 48, "t", TellaneResultKind::Long};
inline constexpr TellaneMethod FindPasswdEx{"FindPasswdEx", 71, "l", TellaneResultKind::None};
inline constexpr TellaneMethod UserJoinEx{"UserJoinEx", 72, "l", TellaneResultKind::None};
inline constexpr TellaneMethod SetLineState{"SetLineState", 78, "tst", TellaneResultKind::Long};
inline constexpr TellaneMethod GetEnv{"GetEnv", 83, "tt", TellaneResultKind::Text};
// Feature bits: a failed call must not grant any book.
inline constexpr TellaneMethod GetAddressbookAuth{"GetAddressbookAuth", 87, "", TellaneResultKind::Long, 0};
inline constexpr TellaneMethod ChangePasswdRequest{"ChangePasswdRequest", 103, "tt", TellaneResultKind::Long};
inline constexpr TellaneMethod ChangePasswdLater{"ChangePasswdLater", 104, "", TellaneResultKind::Long};
inline constexpr TellaneMethod DelRecord{"DelRecord", 107, "t", TellaneResultKind::Long};
inline constexpr TellaneMethod GetSmsThankList{"GetSmsThankList", 120, "", TellaneResultKind::List};
inline constexpr TellaneMethod GetCallTerminateMent{"GetCallTerminateMent", 127, "t", TellaneResultKind::List};

} // namespace tellane_method

// GetLastResult (DISPID 121) is answered by the client itself from the last
// reply, so it has no descriptor.
inline constexpr int kTellaneGetLastResultDispid = 121;

std::span<const TellaneMethod> AllTellaneMethods();
// Null for a name the program does not call.
const TellaneMethod *FindTellaneMethod(std::string_view name);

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

// Object: one result object, or nothing.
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
    // Bulk: the call carries a whole book, a history or a recording, or has
    // the service go over one; its answer may take the service seconds to
    // prepare and be far longer than any other (TellaneWire.h).
    bool bBulk = false;
};

// A descriptor of a bulk method.
constexpr TellaneMethod Bulk(TellaneMethod method)
{
    method.bBulk = true;
    return method;
}

namespace tellane_method {

inline constexpr TellaneMethod Login{"Login", 1, "lttt", TellaneResultKind::Long};
inline constexpr TellaneMethod LoginKickOut{"LoginKickOut", 2, "", TellaneResultKind::Long};
inline constexpr TellaneMethod Logout{"Logout", 3, "", TellaneResultKind::None};
inline constexpr TellaneMethod SendCTC{"SendCTC", 5, "tt", TellaneResultKind::Long};
inline constexpr TellaneMethod GetUserPhoneList{"GetUserPhoneList", 6, "", TellaneResultKind::List};
inline constexpr TellaneMethod GetAbsenceCallList = Bulk({"GetAbsenceCallList", 7, "", TellaneResultKind::List});
inline constexpr TellaneMethod GetAbsenceSmsList = Bulk({"GetAbsenceSmsList", 8, "", TellaneResultKind::List});
inline constexpr TellaneMethod SetRecvPhone{"SetRecvPhone", 12, "t", TellaneResultKind::Long};
inline constexpr TellaneMethod GetRecvPhone{"GetRecvPhone", 13, "", TellaneResultKind::List};
inline constexpr TellaneMethod RemoveAllRecvPhone{"RemoveAllRecvPhone", 15, "", TellaneResultKind::Long};
inline constexpr TellaneMethod SendSMS{"SendSMS", 16, "ttt", TellaneResultKind::Long};
inline constexpr TellaneMethod GetModulePath{"GetModulePath", 17, "", TellaneResultKind::Text};
inline constexpr TellaneMethod NewCallMemo{"NewCallMemo", 18, "sttttt", TellaneResultKind::Text};
inline constexpr TellaneMethod EditCallMemo{"EditCallMemo", 19, "sttttt", TellaneResultKind::Long};
inline constexpr TellaneMethod DelCallMemo{"DelCallMemo", 20, "st", TellaneResultKind::Long};
inline constexpr TellaneMethod SendReserveSMS{"SendReserveSMS", 21, "tttt", TellaneResultKind::Text};
inline constexpr TellaneMethod CancelReserveSMS{"CancelReserveSMS", 23, "tt", TellaneResultKind::Long};
inline constexpr TellaneMethod GetAddressGroupList = Bulk({"GetAddressGroupList", 24, "st", TellaneResultKind::List});
inline constexpr TellaneMethod GetAddressDataList = Bulk({"GetAddressDataList", 25, "st", TellaneResultKind::List});
inline constexpr TellaneMethod NewAddressData{"NewAddressData", 26, "stttttttttttttttstttt", TellaneResultKind::Text};
inline constexpr TellaneMethod EditAddressData{"EditAddressData", 27, "sttttttttttttttttstttt",
                                               TellaneResultKind::Long};
inline constexpr TellaneMethod DelAddressData{"DelAddressData", 28, "stt", TellaneResultKind::Long};
inline constexpr TellaneMethod NewAddressGroup{"NewAddressGroup", 30, "stt", TellaneResultKind::Text};
inline constexpr TellaneMethod EditAddressGroup{"EditAddressGroup", 31, "sttt", TellaneResultKind::Long};
inline constexpr TellaneMethod DelAddressGroup{"DelAddressGroup", 32, "st", TellaneResultKind::Long};
inline constexpr TellaneMethod GetCallList = Bulk({"GetCallList", 34, "sll", TellaneResultKind::List});
inline constexpr TellaneMethod GetSmsList = Bulk({"GetSmsList", 35, "sll", TellaneResultKind::List});
// Counts: a failed call counts nothing, so no caller mistakes its detail code
// for a number of rows.
inline constexpr TellaneMethod GetCallCount{"GetCallCount", 36, "s", TellaneResultKind::Long, 0};
inline constexpr TellaneMethod GetSmsCount{"GetSmsCount", 37, "s", TellaneResultKind::Long, 0};
inline constexpr TellaneMethod GetCall{"GetCall", 38, "t", TellaneResultKind::Object};
inline constexpr TellaneMethod GetSms{"GetSms", 39, "t", TellaneResultKind::Object};
inline constexpr TellaneMethod GetCallMemoList = Bulk({"GetCallMemoList", 40, "sll", TellaneResultKind::List});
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
inline constexpr TellaneMethod GetMmsData{"GetMmsData", 88, "t", TellaneResultKind::List};
inline constexpr TellaneMethod SetMmsFile{"SetMmsFile", 89, "t", TellaneResultKind::Long};
inline constexpr TellaneMethod RemoveAllMmsFile{"RemoveAllMmsFile", 91, "", TellaneResultKind::Long};
inline constexpr TellaneMethod SendMMS{"SendMMS", 92, "ttt", TellaneResultKind::Long};
inline constexpr TellaneMethod GetReserveSMS{"GetReserveSMS", 97, "t", TellaneResultKind::List};
// Flags of what the user changed (TellaneMyInfo.h): a control that could not
// open its window changed nothing.
inline constexpr TellaneMethod ShowMyInfo{"ShowMyInfo", 100, "ll", TellaneResultKind::Long, 0};
inline constexpr TellaneMethod ReSyncAddress = Bulk({"ReSyncAddress", 101, "s", TellaneResultKind::Long});
inline constexpr TellaneMethod ChangePasswdRequest{"ChangePasswdRequest", 103, "tt", TellaneResultKind::Long};
inline constexpr TellaneMethod ChangePasswdLater{"ChangePasswdLater", 104, "", TellaneResultKind::Long};
inline constexpr TellaneMethod GetRecord{"GetRecord", 105, "t", TellaneResultKind::List};
inline constexpr TellaneMethod GetRecordFile = Bulk({"GetRecordFile", 106, "tl", TellaneResultKind::Text});
inline constexpr TellaneMethod DelRecord{"DelRecord", 107, "t", TellaneResultKind::Long};
inline constexpr TellaneMethod SendReserveLMS{"SendReserveLMS", 110, "tttt", TellaneResultKind::Long};
inline constexpr TellaneMethod RecordStart{"RecordStart", 108, "ttl", TellaneResultKind::Long};
inline constexpr TellaneMethod RecordStop{"RecordStop", 109, "ttl", TellaneResultKind::Long};
inline constexpr TellaneMethod EditReserveLMS{"EditReserveLMS", 111, "tttt", TellaneResultKind::Long};
inline constexpr TellaneMethod CancelReserveLMS{"CancelReserveLMS", 112, "tt", TellaneResultKind::Long};
inline constexpr TellaneMethod GetReserveLMS{"GetReserveLMS", 113, "t", TellaneResultKind::List};
inline constexpr TellaneMethod EditReserveExSMS{"EditReserveExSMS", 114, "tttt", TellaneResultKind::Long};
inline constexpr TellaneMethod SetBlockList{"SetBlockList", 115, "sstt", TellaneResultKind::Long};
inline constexpr TellaneMethod DelBlockList{"DelBlockList", 116, "sstt", TellaneResultKind::Long};
inline constexpr TellaneMethod GetBlockList{"GetBlockList", 117, "sst", TellaneResultKind::List};
inline constexpr TellaneMethod GetSmsThankList{"GetSmsThankList", 120, "", TellaneResultKind::List};
inline constexpr TellaneMethod GetRecordText{"GetRecordText", 122, "tl", TellaneResultKind::List};
inline constexpr TellaneMethod FindRecordText = Bulk({"FindRecordText", 123, "ttttt", TellaneResultKind::List});
inline constexpr TellaneMethod GetRecordSummary{"GetRecordSummary", 124, "t", TellaneResultKind::List};
inline constexpr TellaneMethod GetRecordSummaryRequest{"GetRecordSummaryRequest", 125, "t", TellaneResultKind::Long};
inline constexpr TellaneMethod GetCallTerminateMent{"GetCallTerminateMent", 127, "t", TellaneResultKind::List};
inline constexpr TellaneMethod CallExtend{"CallExtend", 128, "ttss", TellaneResultKind::Long};
inline constexpr TellaneMethod CallTerminateCancel{"CallTerminateCancel", 129, "tts", TellaneResultKind::Long};
inline constexpr TellaneMethod CallForceEnd{"CallForceEnd", 130, "ttst", TellaneResultKind::Long};
inline constexpr TellaneMethod SyncRecordData{"SyncRecordData", 131, "t", TellaneResultKind::Long};
inline constexpr TellaneMethod AddressRemoteBackup = Bulk({"AddressRemoteBackup", 132, "s", TellaneResultKind::Long});
inline constexpr TellaneMethod AddressRemoteRecover =
    Bulk({"AddressRemoteRecover", 133, "sd", TellaneResultKind::Long});
inline constexpr TellaneMethod AddressRemoteBackupInfo{"AddressRemoteBackupInfo", 134, "s", TellaneResultKind::Object};
inline constexpr TellaneMethod AddressXmlImport = Bulk({"AddressXmlImport", 135, "st", TellaneResultKind::Long});
// The control's own my-information window stores what the user changed
// through these; the program never calls them itself.
inline constexpr TellaneMethod SetMainNum{"SetMainNum", 140, "t", TellaneResultKind::Long};
inline constexpr TellaneMethod SetSmsThankList{"SetSmsThankList", 141, "tttttt", TellaneResultKind::Long};
inline constexpr TellaneMethod SetForwardPhone{"SetForwardPhone", 142, "tt", TellaneResultKind::Long};

} // namespace tellane_method

// GetLastResult (DISPID 121) is answered by the client itself from the last
// reply, so it has no descriptor.
inline constexpr int kTellaneGetLastResultDispid = 121;

std::span<const TellaneMethod> AllTellaneMethods();
// Null for a name the program does not call.
const TellaneMethod *FindTellaneMethod(std::string_view name);

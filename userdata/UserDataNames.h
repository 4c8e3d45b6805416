// Names the data server knows the user's files by, and how its replies say
// that an upload was taken.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::string_view kKindPriAddress = "PriAddress";
inline constexpr std::string_view kKindPriCallMemo = "PriCallMemo";
inline constexpr std::string_view kKindTodoMemo = "TodoMemo";
inline constexpr std::string_view kKindCallSetting = "CallSetting";

inline constexpr std::string_view kUserDataUploadPath = "/skylineweb/UserDataServer/fileUpload.jsp";
inline constexpr std::string_view kUserDataDownloadPath = "/skylineweb/UserDataServer/fileDownload.jsp";
inline constexpr std::string_view kUserMyInfoGetPath = "/skylineweb/UserDataServer/getUserMyInfo.jsp";
inline constexpr std::string_view kUserMyInfoSetPath = "/skylineweb/UserDataServer/setUserMyInfo.jsp";

// "<member number>_<identifier>_<kind>.dat"
std::string UserDataServerFileName(int64_t llMiSeqNo, const std::string &strUserId, std::string_view kind);

// The value of the reply's RESULT line, when one line (trimmed) reads
// "RESULT=<value>"; the first such line counts.
bool FindReplyResult(std::string_view reply, std::string &value);

// The server took an upload only when its reply has the line "RESULT=0":
// "RESULT=01" or "XRESULT=0" inside a longer text is no success.
bool IsUploadAccepted(std::string_view reply);

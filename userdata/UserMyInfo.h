// The my-info exchange with the data server: the write request's query and
// the reading of the server's reply.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CProgramUserOptData;

// The longest my-info reply read; longer ones are refused whole.
inline constexpr size_t kUserMyInfoMaxReplyBytes = 64 * 1024;

// "miSeqNo=..&userId=..&cidAutoClose=..&...&checkUserDataFlag=.."
std::string UserMyInfoSetQuery(int64_t llMiSeqNo, const std::string &strUserId, const CProgramUserOptData &opt,
                               int nCheckUserDataFlag);
// "miSeqNo=..&userId=.."
std::string UserMyInfoGetQuery(int64_t llMiSeqNo, const std::string &strUserId);

struct UserMyInfoReply {
    std::vector<std::string> lines;  // trimmed, not empty
    bool bRefused = false;           // a RESULT line whose value is not "0"
    std::string strResult;           // that value
    // Option settings to store (name of the setting, value), in reply order.
    std::vector<std::pair<std::string, int>> options;
    // The notice list of the last notice line, when there is one.
    std::optional<std::string> noticeList;
};

// A refused reply carries nothing to apply: neither its options (also those
// before its RESULT line) nor its notices.
UserMyInfoReply ParseUserMyInfoReply(const std::string &reply);

// Leading sign and digits as a decimal int; 0 without digits; clamped to
// the int range.
int ParseLeadingInt(const std::string &text);

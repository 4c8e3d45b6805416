// The version server's reply to the login log: JSON with "notiCnt" and, for n
// from 1 to notiCnt, an object "noti_<n>" with "id", "caption", "resetSeq",
// "url", "width" and "height". No wx here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Replies larger than this are refused whole (a notice list is a few hundred
// bytes; a larger reply is not one).
inline constexpr size_t kMaxLoginLogReplyBytes = 256 * 1024;
// More notices than this in one reply are refused whole: each becomes a
// window side by side.
inline constexpr int kMaxLoginNotices = 64;

struct LoginNotice {
    std::string strNotiId;
    std::string strCaption; // only logged
    int nResetSeq = 0;
    std::string strUrl;
    int nWidth = 0;
    int nHeight = 0;
    bool operator==(const LoginNotice &) const = default;
};

struct LoginLogReply {
    std::vector<LoginNotice> notices;
};

// The whole reply or nothing: nullopt (with the reason in *error) for a reply
// that is too large, not UTF-8, not one JSON object, whose "notiCnt" is not an
// integer or exceeds kMaxLoginNotices, or that lacks an announced "noti_<n>"
// object. "notiCnt" absent, 0 or negative: no notices. Members that are
// absent or of another kind read as "" or 0.
std::optional<LoginLogReply> ParseLoginLogReply(std::string_view text, std::string *error = nullptr);

// The notice-list text of the notices, as the launcher's "[Popups=]" token
// carries it: "<{NotiId=%s}{Seq=%d}{Url=%s}{Width=%d}{Height=%d}>" each.
// A notice whose identifier or address holds "<", ">", "{" or "}" cannot be
// carried in that form and is left out.
std::string MakeNoticeListText(const std::vector<LoginNotice> &notices);

// The message editor of the conversation window: the byte count (CP949,
// a line break counting one), the kind it makes ("SMS" up to 80 bytes,
// "LMS" above, "MMS" with pictures), the counter text, and the limit of
// 2000 bytes that never splits a character.
#pragma once

#include <string>

inline constexpr int kChatShortMaxBytes = 80;
inline constexpr int kChatLongMaxBytes = 2000;

struct ChatCount {
    int nBytes = 0;
    std::string strKind;    // "SMS", "LMS" or "MMS"
    std::string strCounter; // "%d/80" or "%d/2000"
    bool bToLongNotice = false; // "SMS" became "LMS": the toast shows
};
ChatCount CountChatText(const std::string &text, int nPictures, const std::string &strPreviousKind);

struct ChatLimited {
    std::string text; // without 0x1E, cut to the limit when it was over it
    bool bCut = false;
};
ChatLimited LimitChatText(const std::string &text);

// The toasts of the editor.
std::string ChatToLongNoticeText();
std::string ChatLimitNoticeText();
std::string ChatToMmsNoticeText();

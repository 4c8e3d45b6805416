/*
 * Measures and limits the editor's text by its CP949 length after LfLineBreaks, so the counter and
 * the limit agree on what a byte is. CountChatText derives kind, counter and notice from that
 * length, LimitChatText filters and cuts, and the other functions supply the toast texts.
 */
#include "chat_editor_rules.h"

#include "cp949.h"
#include "text_util.h"

#include <cstdio>

ChatCount CountChatText(const std::string &text, int nPictures, const std::string &strPreviousKind)
{
    ChatCount count;
    count.nBytes = static_cast<int>(Cp949ByteLength(LfLineBreaks(text)));
    // Pictures outrank length: one byte with one picture is "MMS" and counts as "1/2000".
    count.strKind = nPictures > 0 ? "MMS" : count.nBytes > kChatShortMaxBytes ? "LMS" : "SMS";
    char buf[32];
    if (count.strKind == "SMS")
        std::snprintf(buf, sizeof buf, "%d/%d", count.nBytes, kChatShortMaxBytes);
    else
        std::snprintf(buf, sizeof buf, "%d/%d", count.nBytes, kChatLongMaxBytes);
    count.strCounter = buf;
    count.bToLongNotice = strPreviousKind == "SMS" && count.strKind == "LMS";
    return count;
}

ChatLimited LimitChatText(const std::string &text)
{
    ChatLimited limited;
    for (char c : text)
        if (c != '\x1e')
            limited.text += c;
    const std::string lf = LfLineBreaks(limited.text);
    if (Cp949ByteLength(lf) > static_cast<size_t>(kChatLongMaxBytes)) {
        // Only a cut text comes back with converted line breaks; a text within the limit keeps
        // them as typed.
        limited.text = Cp949Cut(lf, kChatLongMaxBytes);
        limited.bCut = true;
    }
    return limited;
}

std::string ChatToLongNoticeText()
{
    return "\n               LMS로 전환되었습니다.\n";
}

std::string ChatLimitNoticeText()
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "최대 %d byte 까지만 입력이 가능합니다.", kChatLongMaxBytes);
    return buf;
}

std::string ChatToMmsNoticeText()
{
    return "MMS로 전환되었습니다.\n\n규격에 맞지 않는 파일은\n자동으로 조정되어 첨부됩니다.\n최대 해상도: 1500x1440미만\n"
           "최대 크기: 300KB 미만\n\n또한 예약문자 발송이 불가하며\n문자내용에 [WEB발신]이 추가됩니다.";
}

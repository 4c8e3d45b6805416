/*
 * Decides whether the window may send and prepares what goes out. CheckChatSend tests the text,
 * then the peer number, then the sender lines, and returns at the first refusal, so the fields of
 * the send are filled only when all have passed.
 */
#include "chat_send_check.h"

#include "chat_editor_rules.h"
#include "cp949.h"
#include "text_util.h"

#include <cstdio>

namespace {

std::string TrimRight(const std::string &text)
{
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r' ||
                       text[end - 1] == '\n' || text[end - 1] == '\v' || text[end - 1] == '\f'))
        --end;
    return text.substr(0, end);
}

ChatSendCheck Refuse(std::string box, bool focusEditor = false)
{
    ChatSendCheck check;
    check.strBox = std::move(box);
    check.bFocusEditor = focusEditor;
    return check;
}

} // namespace

ChatSendCheck CheckChatSend(const std::string &editorText, int nPictures, const std::string &strPeerPhone,
                            const std::vector<ChatSenderLine> &lines)
{
    // The untrimmed text is tested first so that a blank but not empty text gets the longer box
    // below.
    if (nPictures == 0 && editorText.empty())
        return Refuse("보낼 문자내용을 입력하십시오.", true);
    const std::string text = LfLineBreaks(TrimRight(editorText));
    if (nPictures == 0 && text.empty())
        return Refuse("보낼 문자내용을 입력하십시오.\n\n문자내용이 공백으로만 이루어진 경우 발송되지 않습니다.", true);
    const std::string digits = GetDigitsOnly(strPeerPhone);
    // Tested before the length: "0012" is refused for its start, not for being short.
    if (digits.rfind("00", 0) == 0)
        return Refuse("'" + strPeerPhone + "'번은 \"00\"으로 시작하여 문자발송을 할 수 없습니다.");
    if (digits.size() < 8)
        return Refuse("'" + strPeerPhone + "'번은 유효하지 않은 전화번호(전화번호 8자 미만)입니다.");
    // The first line with permission supplies both numbers; later lines are not looked at.
    for (const ChatSenderLine &line : lines) {
        if (!line.bPermitSmsSend)
            continue;
        ChatSendCheck check;
        check.bValid = true;
        check.strLmsMsg = text;
        check.listCallee = {digits};
        check.strCallerPhone = line.strHVPhone;
        check.strReplyPhone = line.strUserPhone;
        return check;
    }
    return Refuse("문자발송에 실패했습니다.\n문자 발송 권한이 없습니다.\n관리자에게 문의하시기 바랍니다.");
}

bool IsChatLongText(const std::string &strLmsMsg)
{
    // The same measure and limit as CountChatText, but pictures play no part here.
    return Cp949ByteLength(LfLineBreaks(strLmsMsg)) > static_cast<size_t>(kChatShortMaxBytes);
}

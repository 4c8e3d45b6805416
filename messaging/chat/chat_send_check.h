// The checks before the conversation window sends: a text (or a picture),
// a peer number that may receive messages, and a line of the user that may
// send them. The first refusal gives the box to show.
#pragma once

#include <string>
#include <vector>

struct ChatSenderLine {
    std::string strHVPhone;   // the operator's number: the caller of the send
    std::string strUserPhone; // the user's number: the reply number
    bool bPermitSmsSend = false;
};

struct ChatSendCheck {
    bool bValid = false;
    std::string strBox;       // the refusal's box; empty when valid
    bool bFocusEditor = false;
    std::string strLmsMsg;    // trailing white space removed, line breaks as "\n"
    std::vector<std::string> listCallee;
    std::string strCallerPhone;
    std::string strReplyPhone;
};

ChatSendCheck CheckChatSend(const std::string &editorText, int nPictures, const std::string &strPeerPhone,
                            const std::vector<ChatSenderLine> &lines);

// Whether the checked text goes as a long message (over 80 bytes).
bool IsChatLongText(const std::string &strLmsMsg);

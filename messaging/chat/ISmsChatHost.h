// What the conversation window needs of the main window: the database, the
// sending road, the service's message reads, the user's lines, toasts and
// the message-history list. The main window implements it; tests fake it.
// Main thread only.
#pragma once

#include "chat_send_check.h"
#include "sms_records.h"

#include <cstdint>
#include <string>
#include <vector>

class CDailyLog;
class CQDBManager;
class IMyLmsMsgStore;

class ISmsChatHost {
public:
    virtual ~ISmsChatHost() = default;

    virtual CQDBManager &ChatDB() = 0;
    virtual CDailyLog &ChatLog() = 0;
    // The user's lines in the service's order.
    virtual std::vector<ChatSenderLine> ChatSenderLines() = 0;
    // The sending road's codes: 0 sent, else the sender showed its box.
    virtual int ChatSmsSend(const std::string &strCallerPhone, const std::string &strMsg,
                            const std::vector<std::string> &listCallee, const std::string &strReplyPhone,
                            int &nSentCount) = 0;
    virtual int ChatLmsSend(const std::string &strCallerPhone, const std::string &strMsg,
                            const std::vector<std::string> &listCallee, const std::string &strReplyPhone,
                            int &nSentCount) = 0;
    virtual int ChatMmsSend(const std::string &strCallerPhone, const std::string &strMsg,
                            const std::vector<std::string> &listCallee, const std::vector<std::string> &listFile,
                            const std::string &strReplyPhone, int &nSentCount) = 0;
    // The service's newest messages of a kind (2 sent), newest first.
    virtual int ChatGetSmsList(int nSmsKind, int nStartIdx, int nCount, CSmsLogTbDataList &list) = 0;
    // The pictures of a multimedia message.
    virtual void ChatGetMmsData(int64_t llSmsLogNo, std::vector<_MMS_DATA> &list) = 0;
    // Fetches the sent messages and reloads the message-history list.
    virtual void ChatDownloadSent(int nCount) = 0;
    // The message-history list's line filter; empty for every line.
    virtual std::string ChatHistoryLineFilter() = 0;
    virtual void ChatShowUserMsg(const std::string &text, int width, int height, int milliseconds) = 0;
    // A box titled with the product's name over the conversation window
    // (information icon, or exclamation), on top; returns when answered.
    virtual void ChatMessageBox(const std::string &text, bool bExclamation) = 0;
    // The user's application-data folder of the program ("…/HV Halvick").
    virtual std::string ChatUserDataFolder() = 0;
    // The window closed by its button: the main window forgets it.
    virtual void ChatClosed() = 0;
    // The signed-in user's id (the recent search words are kept per user).
    virtual std::string ChatUserID() { return {}; }
    // The emoticon page's address; empty when the servers gave none.
    virtual std::string ChatEmoticonUrl() { return {}; }
    // "host:port" of the servers the emoticon page may talk to.
    virtual std::string ChatServerAuthority() { return {}; }
    // The saved message texts, fetched from the data server first; null when
    // there is no store.
    virtual IMyLmsMsgStore *ChatMyLmsMsgStore() { return nullptr; }
};

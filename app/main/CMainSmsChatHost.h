// The main window's side of the conversation window: the database, the
// facade's sending road and message reads, toasts and boxes.
#pragma once

#include "ISmsChatHost.h"
#include "my_lms_msg.h"

#include <memory>

// A forward declaration is enough here because the header holds the dialog only by reference; code
// that calls into it has to include its full header.
class CHalvickDlg;

// The reference member rules out assignment and the unique_ptr rules out copying, so the
// conversation window has to work with one host object through the ISmsChatHost interface.
class CMainSmsChatHost final : public ISmsChatHost {
public:
    explicit CMainSmsChatHost(CHalvickDlg &dlg) : m_dlg(dlg) {}

    CQDBManager &ChatDB() override;
    CDailyLog &ChatLog() override;
    std::vector<ChatSenderLine> ChatSenderLines() override;
    // The result comes back in two parts: the int return value and nSentCount, which is a plain
    // reference, so the caller must supply a variable for it.
    int ChatSmsSend(const std::string &strCallerPhone, const std::string &strMsg,
                    const std::vector<std::string> &listCallee, const std::string &strReplyPhone,
                    int &nSentCount) override;
    int ChatLmsSend(const std::string &strCallerPhone, const std::string &strMsg,
                    const std::vector<std::string> &listCallee, const std::string &strReplyPhone,
                    int &nSentCount) override;
    int ChatMmsSend(const std::string &strCallerPhone, const std::string &strMsg,
                    const std::vector<std::string> &listCallee, const std::vector<std::string> &listFile,
                    const std::string &strReplyPhone, int &nSentCount) override;
    int ChatGetSmsList(int nSmsKind, int nStartIdx, int nCount, CSmsLogTbDataList &list) override;
    void ChatGetMmsData(int64_t llSmsLogNo, std::vector<_MMS_DATA> &list) override;
    void ChatDownloadSent(int nCount) override;
    std::string ChatHistoryLineFilter() override;
    void ChatShowUserMsg(const std::string &text, int width, int height, int milliseconds) override;
    void ChatMessageBox(const std::string &text, bool bExclamation) override;
    std::string ChatUserDataFolder() override;
    void ChatClosed() override;
    std::string ChatUserID() override;
    std::string ChatEmoticonUrl() override;
    std::string ChatServerAuthority() override;
    IMyLmsMsgStore *ChatMyLmsMsgStore() override;

private:
    // Not owned: the dialog must outlive this object.
    CHalvickDlg &m_dlg;
    // Starts empty and is destroyed with this host, so a pointer to the store it holds must not be
    // kept beyond the host's life.
    std::unique_ptr<IMyLmsMsgStore> m_myLmsMsgs;
};

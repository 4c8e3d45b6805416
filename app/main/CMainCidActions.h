// The main window's roads as the caller popups reach them (ICidPopupActions):
// the address entry, click-to-call, the compose panel, the history and memo
// pages searched for the party, the memo editor, the transcript window, the
// line's state, recording, the conversation window and the toast. One
// object serves every popup of both classes.
#pragma once

#include "ICidPopupActions.h"

class CHalvickDlg;

class CMainCidActions final : public ICidPopupActions {
public:
    // dlg outlives this object.
    explicit CMainCidActions(CHalvickDlg &dlg) : m_dlg(dlg) {}

    void RestoreMainWindow() override;
    void OpenAddressEntry(int nAgType, int64_t llArNo, const std::string &strPeerPhone) override;
    void ClickToCall(const std::string &strPeerPhone) override;
    void ComposeTo(const std::string &strLabel, const std::string &strPeerPhone) override;
    void SearchCallMemos(const std::string &strKeyword) override;
    void SearchMessages(const std::string &strKeyword) override;
    void SearchCallHistory(int nLogKind, const std::string &strKeyword) override;
    void EditCallMemo(int64_t llCallMemoNo, int64_t llCallLogNo, const std::string &strCallTitle,
                      const std::string &strCallTime) override;
    void ShowTranscript(int64_t llCallLogNo) override;
    bool SetLineNormal(const std::string &strLinePhone) override;
    int RecordStart(const std::string &strLinePhone, const std::string &strCallId, int nSource) override;
    int RecordStop(const std::string &strLinePhone, const std::string &strCallId, int nSource) override;
    void SetListRecordState(int64_t llCallLogNo, int nState) override;
    void OpenConversation(int64_t llSmsLogNo) override;
    void ShowToast(const std::string &text, int nWidth, int nHeight, int nMilliseconds) override;

private:
    // The main area on the page of the tab code, pressed only when it shows
    // another one.
    void ShowTab(int nTabCode);

    CHalvickDlg &m_dlg;
};

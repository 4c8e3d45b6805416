// What the caller popups ask of the program around them: the main window's
// roads that their buttons and page elements lead to. Both popup classes use
// the same roads; the main window implements them once and tests give their
// own. Numbers are digit strings as the popups keep them.
#pragma once

#include <cstdint>
#include <string>

class ICidPopupActions {
public:
    virtual ~ICidPopupActions() = default;

    // The main window shown restored and in front.
    virtual void RestoreMainWindow() = 0;
    // The party's address-book entry (nAgType, llArNo), or with llArNo 0 a
    // new shared entry proposed with the number.
    virtual void OpenAddressEntry(int nAgType, int64_t llArNo, const std::string &strPeerPhone) = 0;
    // Click-to-call from the dial pad's caller number (empty without the
    // pad) to the number.
    virtual void ClickToCall(const std::string &strPeerPhone) = 0;
    // The compose panel with the number as its one recipient, shown under
    // the label.
    virtual void ComposeTo(const std::string &strLabel, const std::string &strPeerPhone) = 0;
    // The call-memo page (tab 51) with the keyword in its search box and
    // searched.
    virtual void SearchCallMemos(const std::string &strKeyword) = 0;
    // The message-history page (tab 31), searched the same way.
    virtual void SearchMessages(const std::string &strKeyword) = 0;
    // The call-history page (tab 21) on a log kind (5 recordings, 6 AI
    // memos), searched for the keyword.
    virtual void SearchCallHistory(int nLogKind, const std::string &strKeyword) = 0;
    // The call-memo editor on a memo (0: a new memo of the call).
    virtual void EditCallMemo(int64_t llCallMemoNo, int64_t llCallLogNo, const std::string &strCallTitle,
                              const std::string &strCallTime) = 0;
    // The transcript window on the call's first recording, as an AI memo.
    virtual void ShowTranscript(int64_t llCallLogNo) = 0;
    // The user's line of that number back to normal call; true when the
    // line's state changed.
    virtual bool SetLineNormal(const std::string &strLinePhone) = 0;
    // The recording of a live call; the service's result (200 done).
    virtual int RecordStart(const std::string &strLinePhone, const std::string &strCallId, int nSource) = 0;
    virtual int RecordStop(const std::string &strLinePhone, const std::string &strCallId, int nSource) = 0;
    // The call-history list's record button of the call: 0 start, 1 stop,
    // 2 none left.
    virtual void SetListRecordState(int64_t llCallLogNo, int nState) = 0;
    // The conversation window on a stored message.
    virtual void OpenConversation(int64_t llSmsLogNo) = 0;
    // A short notice that closes by itself.
    virtual void ShowToast(const std::string &text, int nWidth, int nHeight, int nMilliseconds) = 0;
};

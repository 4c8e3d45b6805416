// The program around the caller popups as the calls tests give it: every
// road a popup asks for is written down as one line, and the answers of the
// requests are the test's.
#pragma once

#include "ICidPopupActions.h"

#include <string>
#include <vector>

class FakeCidActions : public ICidPopupActions {
public:
    void RestoreMainWindow() override { asked.push_back("restore"); }
    void OpenAddressEntry(int nAgType, int64_t llArNo, const std::string &peer) override
    {
        asked.push_back("address " + std::to_string(nAgType) + " " + std::to_string(llArNo) + " " + peer);
    }
    void ClickToCall(const std::string &peer) override { asked.push_back("call " + peer); }
    void ComposeTo(const std::string &label, const std::string &peer) override
    {
        asked.push_back("compose " + label + " " + peer);
    }
    void SearchCallMemos(const std::string &keyword) override { asked.push_back("memos " + keyword); }
    void SearchMessages(const std::string &keyword) override { asked.push_back("messages " + keyword); }
    void SearchCallHistory(int nLogKind, const std::string &keyword) override
    {
        asked.push_back("history " + std::to_string(nLogKind) + " " + keyword);
    }
    void EditCallMemo(int64_t llCallMemoNo, int64_t llCallLogNo, const std::string &title,
                      const std::string &time) override
    {
        // A title may itself contain spaces, so compare the whole line rather than splitting it
        // back into fields.
        asked.push_back("memo " + std::to_string(llCallMemoNo) + " " + std::to_string(llCallLogNo) + " " + title +
                        " " + time);
    }
    void ShowTranscript(int64_t llCallLogNo) override { asked.push_back("transcript " + std::to_string(llCallLogNo)); }
    bool SetLineNormal(const std::string &line) override
    {
        // The request is written down before the answer is given, so it appears in the list even
        // when the test makes it fail.
        asked.push_back("normal " + line);
        return lineNormalResult;
    }
    int RecordStart(const std::string &line, const std::string &callId, int nSource) override
    {
        asked.push_back("record start " + line + " " + callId + " " + std::to_string(nSource));
        return recordResult;
    }
    // Start and stop share one result. A test that needs them to answer differently has to change
    // recordResult between the two calls.
    int RecordStop(const std::string &line, const std::string &callId, int nSource) override
    {
        asked.push_back("record stop " + line + " " + callId + " " + std::to_string(nSource));
        return recordResult;
    }
    void SetListRecordState(int64_t llCallLogNo, int nState) override
    {
        asked.push_back("list " + std::to_string(llCallLogNo) + " " + std::to_string(nState));
    }
    void OpenConversation(int64_t llSmsLogNo) override { asked.push_back("chat " + std::to_string(llSmsLogNo)); }
    void ShowToast(const std::string &text, int w, int h, int ms) override
    {
        // The size is joined by an x, so a 200 by 80 toast for 3000 ms ends in "200x80 3000".
        asked.push_back("toast " + text + " " + std::to_string(w) + "x" + std::to_string(h) + " " +
                        std::to_string(ms));
    }

    // The list grows for the life of the object. Clear it between steps to check one step alone.
    std::vector<std::string> asked;
    bool lineNormalResult = true;
    int recordResult = 200;
};

// The main window's side of the record operations (IRecordUi): the caller
// popup of a transcript memo and the transcript window CAIScriptDlg. Both
// windows come with the caller popups and the web windows; until then each
// request is written to the log and the transcript window counts as closed.
#pragma once

#include "IRecordUi.h"

class CDailyLog;

class CRecordWindows final : public IRecordUi {
public:
    explicit CRecordWindows(CDailyLog &log) : m_log(log) {}

    void ShowAiMemoPopup(const CCallLogTbData &call, const std::string &strEventData) override;

    // CAIScriptDlg (dialog 126): the AI transcript of one recording, reused
    // for every opening until the user closes it.
    bool AIScript_Exists() override { return false; }
    bool AIScript_Shows(int64_t, int) override { return false; }
    bool AIScript_IsSaving() override { return false; }
    void AIScript_BringToFront() override {}
    void AIScript_Open(const AIScriptWindowFields &fields) override;

private:
    CDailyLog &m_log;
};

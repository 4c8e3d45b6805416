// The main window's side of the record operations (IRecordUi): the caller
// popup of a transcript memo, shown by the popup manager, and the transcript
// window CAIScriptDlg, which comes with the web windows; until then its
// requests are written to the log and it counts as closed.
#pragma once

#include "ICidPopups.h"
#include "IRecordUi.h"

class CDailyLog;

class CRecordWindows final : public IRecordUi {
public:
    // popups outlives the windows.
    CRecordWindows(CDailyLog &log, ICidPopups &popups) : m_log(log), m_popups(popups) {}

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
    ICidPopups &m_popups;
};

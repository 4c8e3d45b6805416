// What the recording, transcript and message operations need of windows
// beyond IServiceUi: the caller popup of a transcript memo and the transcript
// window. The main window implements it; tests fake it. Main thread only.
#pragma once

#include "call_records.h"

#include <cstdint>
#include <string>

// What the transcript opener hands the transcript window (CAIScriptDlg).
struct AIScriptWindowFields {
    int64_t llCallLogNo = 0;
    int nIndex = 0;     // the recording shown, 0-based
    int nLastIndex = 0; // the last recording of the call
    CRecordLogTbData record;
    int bAiMemo = 0;
    std::string strPeerPhone; // display form
    std::string strUserPhone; // display form
    int nRecordPermission = 0;
    std::string strTitle;
    int nCallKind = 0;
    std::string strCallTime;
};

class IRecordUi {
public:
    virtual ~IRecordUi() = default;

    // The caller popup of kind 41 (a transcript memo just made) for the call.
    virtual void ShowAiMemoPopup(const CCallLogTbData &call, const std::string &strEventData) = 0;

    // ---- the transcript window (one, reused) ----
    virtual bool AIScript_Exists() = 0;
    // It shows this recording of this call.
    virtual bool AIScript_Shows(int64_t llCallLogNo, int nIndex) = 0;
    // It is saving a transcript to a file.
    virtual bool AIScript_IsSaving() = 0;
    // Centred over the main window moved 180 px to the right, on top, size kept.
    virtual void AIScript_BringToFront() = 0;
    // Creates the window or rebuilds its page, hides it, sets the fields,
    // shows the title, loads the transcript and places it (440 x 600, centred
    // as a 440 x 543 rectangle over the main window moved 180 px right), still
    // hidden: its page shows it once ready.
    virtual void AIScript_Open(const AIScriptWindowFields &fields) = 0;
};

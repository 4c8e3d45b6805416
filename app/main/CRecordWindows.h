// The main window's side of the record operations (IRecordUi): the caller
// popup of a transcript memo, shown by the popup manager, and the one
// transcript window CAIScriptDlg, made on first use and destroyed when the
// user closes it.
#pragma once

#include "ICidPopups.h"
#include "IRecordUi.h"

#include <wx/gdicmn.h>

#include <functional>
#include <memory>
#include <string>

class CAIScriptDlg;
class CDailyLog;
class CQDBManager;
class CTellaneService;
class IAIScriptSource;
class wxWindow;

class CRecordWindows final : public IRecordUi {
public:
    // popups outlives the windows.
    CRecordWindows(CDailyLog &log, ICidPopups &popups);
    ~CRecordWindows() override;

    // The main window that owns the transcript window, and what the window
    // reads; until given, the transcript window is not opened.
    // userId gives the logged-in user, whose settings keep the save folder.
    void SetTranscriptHost(wxWindow *mainWindow, CTellaneService &service, CQDBManager &db,
                           std::function<std::string()> userId = {});

    void ShowAiMemoPopup(const CCallLogTbData &call, const std::string &strEventData) override;

    // CAIScriptDlg (dialog 126): the AI transcript of one recording, reused
    // for every opening until the user closes it.
    bool AIScript_Exists() override { return m_pAIScriptDlg != nullptr; }
    bool AIScript_Shows(int64_t llCallLogNo, int nIndex) override;
    bool AIScript_IsSaving() override;
    void AIScript_BringToFront() override;
    void AIScript_Open(const AIScriptWindowFields &fields) override;

private:
    void PlaceAIScript();
    // Where a transcript window of that size goes over the main window.
    wxPoint TranscriptCorner(const wxSize &centred) const;
    void DeleteAIScript();

    CDailyLog &m_log;
    ICidPopups &m_popups;
    wxWindow *m_pMainWnd = nullptr;
    std::unique_ptr<IAIScriptSource> m_pAIScriptSource;
    CAIScriptDlg *m_pAIScriptDlg = nullptr;
};

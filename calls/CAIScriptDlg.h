// The transcript window (dialog 126): the transcript of one recording of a
// call with its sound in a player, paging through the call's recordings and
// the neighbouring transcribed calls, and the user's corrections. Its logic
// is CAIScriptCore; this window loads the page the core chooses, runs its
// page functions and answers the page's HTML_ methods. Hidden until its
// page asks to be shown.
#pragma once

#include "WindowEventsYield.h"
#include "ai_script_core.h"
#include "page_data.h"

#include <wx/frame.h>

#include <functional>
#include <string>
#include <vector>

class CDailyLog;
class CWebWindow;
class wxStaticText;
struct BridgeRequest;

class CAIScriptDlg final : public wxFrame {
public:
    // Shows a message of the window (text, wx icon flag).
    using InformFn = std::function<void(const std::string &text, long icon)>;
    // Asked to close: the owner destroys the window (UM_DELETE_AISCRIPT_DLG).
    using CloseFn = std::function<void()>;
    // The save-file dialog (start folder, proposed name): the chosen path,
    // "" when cancelled.
    using ChooseFileFn = std::function<std::string(const std::string &folder, const std::string &name)>;
    // The save window of the shown recording (proposed name): the chosen
    // path, "" when cancelled.
    using ChooseRecordFn = std::function<std::string(const std::string &name)>;
    // A Yes/No question; true for Yes.
    using AskFn = std::function<bool(const std::string &text)>;
    // Shows the saved file in the file manager.
    using RevealFn = std::function<void(const std::string &path)>;

    CAIScriptDlg(wxWindow *parent, IAIScriptSource &source, CDailyLog &log, CloseFn onClose);
    ~CAIScriptDlg() override;

    // The opener's fields: reads the transcript and loads the page (the
    // window stays hidden until the page has filled itself).
    void Open(const AIScriptWindowFields &fields);
    bool Shows(int64_t llCallLogNo, int nIndex) const;
    bool IsSaving() const { return m_bSaving; }

    void SetInformer(InformFn inform) { m_inform = std::move(inform); }
    void SetSaveHooks(ChooseFileFn choose, AskFn ask, RevealFn reveal)
    {
        m_chooseFile = std::move(choose);
        m_ask = std::move(ask);
        m_reveal = std::move(reveal);
    }
    void SetRecordChooser(ChooseRecordFn choose) { m_chooseRecord = std::move(choose); }
    // The text-download button: asks for a file and writes the transcript.
    void SaveScript();
    // The recording-download button: the web view has no save window of its
    // own for a download link, so the page names the recording it plays by
    // its index and the window saves that recording.
    void SaveRecord(int nIndex);
    CWebWindow &Web() const { return *m_web; }
    const CAIScriptCore &Core() const { return m_core; }

private:
    void ShowChosenPage();
    void OnDocumentComplete(const std::string &url);
    void SetRecordFile();
    // Then what the page asked meanwhile.
    void SetRecordFileThenHeld();
    void OnPageRequest(const BridgeRequest &request);
    void Move(bool next);
    void RequestClose();
    void Inform(const std::string &text, long icon);
    int UserLinePermission();

    CAIScriptCore m_core;
    CDailyLog &m_log;
    CloseFn m_onClose;
    InformFn m_inform;
    ChooseFileFn m_chooseFile;
    ChooseRecordFn m_chooseRecord;
    AskFn m_ask;
    RevealFn m_reveal;
    CWebWindow *m_web = nullptr;
    wxStaticText *m_title = nullptr;
    std::string m_strPageUrl;
    bool m_bSaving = false;
    // The recording waits for the page's transcript to be on the screen;
    // what the page asks meanwhile waits for the recording.
    bool m_bAwaitingTranscript = false;
    bool m_bHoldingRequests = false;
    std::vector<BridgeRequest> m_heldRequests;
    // The sound of the shown recording, offered to the page until it has
    // fetched it.
    CPageDataOffer m_recordFile;
    // Keeps the windows painted while a recording is fetched or saved: only
    // painting goes on meanwhile, as while the window's thread did the work.
    CPaintPace m_paintPace;
};

// The recording window of one call: its page (the playlist, or the playlist
// with transcripts and the AI summary) gets every recording as Base64 and
// calls back five methods; saving all recordings goes through the download
// window, saving all transcripts writes the files directly.
#pragma once

#include "IRecordingService.h"
#include "CRecordDownloadDlg.h"
#include "WindowEventsYield.h"
#include "page_data.h"

#include <wx/frame.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CWebWindow;
struct BridgeRequest;

// What the window needs of its owner and the program.
struct RecordListHooks {
    // UM_RECORDLIST_CLOSE: the owner destroys the window.
    std::function<void(class CRecordListDlg *)> close;
    // The call-history list shows its current page again.
    std::function<void()> reloadCallLog;
    // The transcript window of recording nIndex of the call.
    std::function<void(int64_t llCallLogNo, int nIndex)> showAIScript;
    // A folder picked by the user, starting at the given one; "" for cancel.
    std::function<std::string(wxWindow *parent, const std::string &strStart)> chooseFolder;
    // The save dialog of one recording (proposed file name): the chosen
    // path, "" for cancel.
    std::function<std::string(wxWindow *parent, const std::string &strName)> chooseFile;
    // The boxes of the window (text, wx style) -> the button.
    std::function<int(wxWindow *parent, const std::string &text, long style)> ask;
    // Runs a filled download window (modal); tests replace it.
    std::function<void(CRecordDownloadDlg &)> runDownload;
    // The folder opens in the desktop's file manager.
    std::function<void(const std::string &folder)> openFolder;
};

// The hooks' defaults: the toolkit's folder picker and save dialog, the
// program's message box, DoModal and xdg-open.
RecordListHooks DefaultRecordListHooks(RecordListHooks hooks);

// Where a folder picker starts when no stored folder exists: the
// documents folder, the desktop, the home folder.
std::vector<std::string> DefaultSaveFolders();

// The folder the user picks for a save, starting at the one stored under
// the setting (or a default); ends with "/"; "" for cancel.
std::string PickSaveFolder(const RecordListHooks &hooks, wxWindow *parent, IRecordingService &svc,
                           const std::string &strSetting);

class CRecordListDlg : public wxFrame {
public:
    CRecordListDlg(wxWindow *parent, IRecordingService &svc, RecordListHooks hooks, int64_t llCallLogNo,
                   const std::string &strUserPhone, const std::string &strPeerPhone, const std::string &strPeerInfo,
                   int nCallKind, int bAiPage);
    ~CRecordListDlg() override;

    int64_t CallLogNo() const { return m_llCallLogNo; }
    bool IsBusy() const { return m_bBusy; }
    CWebWindow &Web() { return *m_web; }
    CRecordDownloadDlg *DownloadWindow() { return m_pRecordDownloadDlg; }

    void SetSummary(const CRecordSummaryData &summary);

    // The page's methods, as the page calls them.
    void HTML_OnClickClose();
    void HTML_OnClickOpenAIScript(int nIndex);
    void HTML_OnClickGetSummary();
    void HTML_OnClickSaveRecordAll();
    void HTML_OnClickSaveAIScriptAll();
    // A row's download button: the web view has no save dialog of its own
    // for the page's link, so the page names the row and the window saves
    // that recording.
    void HTML_OnClickSaveRecord(int nIndex);

private:
    void OnDocumentComplete(const std::string &url);
    void OnGetRecordFile();
    // The rest of the load, once the page shows its download notice; then
    // what the page asked meanwhile.
    void LoadRecordFiles();
    void LoadRecordFilesThenHeld();
    void OnPageRequest(const BridgeRequest &request);
    int Ask(const std::string &text, long style);
    // The line of the window's call allows downloads; says so when not.
    bool CheckPermission();
    bool FetchCall(CCallLogTbData &call);
    void DestroyDownloadWindow();
    // A recording's Base64 text, fetched while the windows keep painting.
    std::string FetchRecordFile(int nRecordingId);

    IRecordingService &m_svc;
    RecordListHooks m_hooks;
    CRecordLogTbDataList m_listRecordLog;
    int64_t m_llCallLogNo;
    std::string m_strUserPhone;
    std::string m_strPeerPhone;
    std::string m_strPeerInfo;
    int m_nCallKind;
    int m_bAiPage;
    CRecordDownloadDlg *m_pRecordDownloadDlg = nullptr;
    bool m_bBusy = false;
    bool m_bLoaded = false;
    // The load waits for the page's download notice to be on the screen;
    // what the page asks meanwhile waits for the load.
    bool m_bAwaitingNotice = false;
    bool m_bHoldingRequests = false;
    std::vector<BridgeRequest> m_heldRequests;
    std::string m_strPageUrl;
    CWebWindow *m_web = nullptr;
    // The recordings of the last load, offered to the page until it has
    // fetched them.
    std::vector<CPageDataOffer> m_recordFiles;
    // Keeps the windows painted while a recording is fetched or saved: only
    // painting goes on meanwhile, as while the window's thread did the work.
    CPaintPace m_paintPace;
};

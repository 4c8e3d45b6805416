/*
 * Shows the recordings of one call in a web page and carries out what the page asks for. Once the
 * page has loaded, the window is sized and shown, the call's details are sent, and the recordings
 * follow when the page reports its download notice; requests made in between are held and replayed
 * in order. One flag, m_bBusy, covers the load and the saves, and while it is set closing and
 * further saves are ignored. Pickers, boxes and the owner's part go through the hooks, so the
 * saving code runs the same with replaced dialogs.
 */
#include "CRecordListDlg.h"

#include "CMessageBox.h"
#include "CWebWindow.h"
#include "FileDialogs.h"
#include "OwnWindowKeys.h"
#include "app_titles.h"
#include "desktop_open.h"
#include "documents_folder.h"
#include "record_file_names.h"
#include "record_file_save.h"
#include "record_label.h"
#include "record_page_json.h"
#include "record_save_plans.h"
#include "text_util.h"
#include "web_addresses.h"
#include "ScreenPlacement.h"

#include <wx/dirdlg.h>
#include <wx/utils.h>

#include <utility>

namespace {

// The width in pixels of both the frame and the web view. It stays fixed while the height changes:
// 364 at first, then whatever RecordPageHeight gives.
constexpr int kWidth = 360;

// The requests the page may send. The constructor also takes the policy's method names from here,
// so a new request needs an entry in this table and a branch in OnPageRequest.
const std::vector<BridgeEventRule> &RecordPageEvents()
{
    static const std::vector<BridgeEventRule> kEvents = {
        {"HTML_OnClickClose", false, {}},
        {"HTML_OnClickOpenAIScript", false, {{"index", BridgeValueKind::Index, 16, 0, 9999}}},
        {"HTML_OnClickGetSummary", false, {}},
        {"HTML_OnClickSaveRecordAll", false, {}},
        {"HTML_OnClickSaveAIScriptAll", false, {}},
        {"HTML_OnClickSaveRecord", false, {{"index", BridgeValueKind::Index, 16, 0, 9999}}},
        {"HTML_OnDownloadingShown", false, {}},
    };
    return kEvents;
}

// A save keeps the page's close button from acting until it ends, on every
// way out.
class BusyScope {
public:
    // The former value is not kept, so a scope may begin only while the flag is clear. The save
    // handlers therefore return early on m_bBusy before they create one.
    explicit BusyScope(bool &bBusy) : m_bBusy(bBusy) { m_bBusy = true; }
    ~BusyScope() { m_bBusy = false; }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    bool &m_bBusy;
};

// Joins sub to HOME, so /home/a and Desktop give /home/a/Desktop. An unset HOME gives an empty
// string, not a path that starts at the root.
std::string HomeFolder(const char *sub)
{
    const char *home = std::getenv("HOME");
    return home ? std::string(home) + "/" + sub : std::string();
}

} // namespace

// These are candidates in order of preference, not folders known to exist: the entries made from
// HOME are empty when it is unset.
std::vector<std::string> DefaultSaveFolders()
{
    return {UserDocumentsFolder(), HomeFolder("Desktop"), HomeFolder("")};
}

// The setting is only read here. The callers write the folder back themselves after their later
// checks, so a cancelled pick leaves the stored one as it was.
std::string PickSaveFolder(const RecordListHooks &hooks, wxWindow *parent, IRecordingService &svc,
                           const std::string &strSetting)
{
    std::string folder = hooks.chooseFolder(parent, SaveStartFolder(svc.GetSetting(strSetting), DefaultSaveFolders()));
    // The download window expects a target that ends in a slash: /a/b becomes /a/b/, and a path
    // that already ends in one stays as it is. A cancelled pick stays empty, which the callers
    // test.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// Fills only the hooks left empty, so a caller can replace one and keep the rest. close,
// reloadCallLog and showAIScript get no default and have to be tested before they are called; the
// other five can be called directly.
RecordListHooks DefaultRecordListHooks(RecordListHooks hooks)
{
    if (!hooks.chooseFolder)
        hooks.chooseFolder = [](wxWindow *parent, const std::string &start) {
            wxDirDialog dlg(parent, wxString::FromUTF8("폴더 선택"), wxString::FromUTF8(start),
                            wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
            return dlg.ShowModal() == wxID_OK ? dlg.GetPath().utf8_string() : std::string();
        };
    if (!hooks.chooseFile)
        hooks.chooseFile = ChooseRecordFile;
    if (!hooks.ask)
        hooks.ask = [](wxWindow *parent, const std::string &text, long style) {
            // Callers compare the answer with wxID_YES, so a replacement for this hook has to
            // return window ids and not style flags such as wxYES.
            return CMessageBox(parent, text, kProductTitle, style).ShowModal();
        };
    if (!hooks.runDownload)
        hooks.runDownload = [](CRecordDownloadDlg &dlg) { dlg.DoModal(); };
    if (!hooks.openFolder)
        hooks.openFolder = [](const std::string &folder) { OpenWithDesktop(folder); };
    return hooks;
}

// The frame is built hidden, as wxWidgets creates frames. OnDocumentComplete shows it once the
// page has loaded and its height is known.
CRecordListDlg::CRecordListDlg(wxWindow *parent, IRecordingService &svc, RecordListHooks hooks, int64_t llCallLogNo,
                               const std::string &strUserPhone, const std::string &strPeerPhone,
                               const std::string &strPeerInfo, int nCallKind, int bAiPage)
    : wxFrame(parent, wxID_ANY, wxString::FromUTF8("가람톡"), wxDefaultPosition, wxSize(kWidth, 364),
              wxBORDER_NONE | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR),
      m_svc(svc), m_hooks(DefaultRecordListHooks(std::move(hooks))), m_llCallLogNo(llCallLogNo),
      m_strUserPhone(strUserPhone), m_strPeerPhone(strPeerPhone), m_strPeerInfo(strPeerInfo),
      m_nCallKind(nCallKind), m_bAiPage(bAiPage)
{
    SetBackgroundColour(wxColour(0x5c, 0x5b, 0xd7));
    // Nothing of the window reaches the window under it.
    StopEventsAtEdge(*this);
    CWebWindow::Policy policy;
    policy.events = RecordPageEvents();
    for (const BridgeEventRule &rule : policy.events)
        policy.methods.push_back(rule.id);
    m_web = new CWebWindow(this, policy);
    m_web->SetSize(0, 0, kWidth, 364);
    // Keeps the view as large as the frame when OnDocumentComplete or SetSummary changes the
    // height. Skip lets the frame's own size handling run as well.
    Bind(wxEVT_SIZE, [this](wxSizeEvent &e) {
        m_web->SetSize(GetClientSize());
        e.Skip();
    });
    // Both handlers are set before LoadUrl, so that no report of the first load can come before
    // there is someone to take it.
    m_web->SetOnLoaded([this](const std::string &url) { OnDocumentComplete(url); });
    m_web->SetOnRequest([this](const BridgeRequest &r) { OnPageRequest(r); });
    // OnDocumentComplete looks for the same two page names in the loaded address, so a renamed
    // page has to be changed in both places.
    m_strPageUrl = OwnPageUrl(std::string("record/") + (m_bAiPage ? "793" : "108") + ".html");
    m_web->LoadUrl(m_strPageUrl);
}

CRecordListDlg::~CRecordListDlg()
{
    // The view is a child and outlives this destructor's body, being destroyed by the base class.
    // Its handlers capture this window, so they are removed while the members still exist.
    m_web->SetOnLoaded(nullptr);
    m_web->SetOnRequest(nullptr);
    DestroyDownloadWindow();
}

// The download window is created without a parent, so nothing else destroys it along with this
// one. Clearing the pointer makes a second call do nothing.
void CRecordListDlg::DestroyDownloadWindow()
{
    if (m_pRecordDownloadDlg)
        m_pRecordDownloadDlg->Destroy();
    m_pRecordDownloadDlg = nullptr;
}

int CRecordListDlg::Ask(const std::string &text, long style) { return m_hooks.ask(this, text, style); }

void CRecordListDlg::OnPageRequest(const BridgeRequest &r)
{
    // Handled ahead of the hold below, because this notice is what starts the load that ends the
    // hold. If it were queued with the others, both would wait for each other.
    if (r.id == "HTML_OnDownloadingShown") {
        if (m_bAwaitingNotice) {
            m_bAwaitingNotice = false;
            // Queued to run after this handler has returned, so the long load does not run inside
            // the page's own call. The flag is cleared first, so a repeated notice starts no
            // second load.
            CallAfter([this] { LoadRecordFilesThenHeld(); });
        }
        return;
    }
    // Until the load has run, the page's clicks wait for it, as they waited
    // while the load held the window's thread.
    if (m_bHoldingRequests) {
        m_heldRequests.push_back(r);
        return;
    }
    // The handlers apply their own busy checks. at() and stoi throw on a missing or non-numeric
    // index, so this dispatch relies on the rules in RecordPageEvents for requests that carry one.
    if (r.id == "HTML_OnClickClose")
        HTML_OnClickClose();
    else if (r.id == "HTML_OnClickOpenAIScript")
        HTML_OnClickOpenAIScript(std::stoi(r.values.at("index")));
    else if (r.id == "HTML_OnClickGetSummary")
        HTML_OnClickGetSummary();
    else if (r.id == "HTML_OnClickSaveRecordAll")
        HTML_OnClickSaveRecordAll();
    else if (r.id == "HTML_OnClickSaveAIScriptAll")
        HTML_OnClickSaveAIScriptAll();
    else if (r.id == "HTML_OnClickSaveRecord")
        HTML_OnClickSaveRecord(std::stoi(r.values.at("index")));
}

void CRecordListDlg::LoadRecordFilesThenHeld()
{
    LoadRecordFiles();
    // What the page asked meanwhile, in its order, now that the window has
    // its recordings.
    m_bHoldingRequests = false;
    // The exchange empties the member before the loop begins, so the loop walks a list of its own
    // and a request held during the replay cannot disturb it.
    for (const BridgeRequest &held : std::exchange(m_heldRequests, {}))
        OnPageRequest(held);
}

void CRecordListDlg::OnDocumentComplete(const std::string &url)
{
    // Only the page it was sent to; any later load is not a new start.
    if (m_bLoaded || url.find(m_bAiPage ? "record/793" : "record/108") == std::string::npos)
        return;
    m_bLoaded = true;
    // Queued and not called directly, so that the sizing and Show below come before the recordings
    // are asked for.
    CallAfter([this] { OnGetRecordFile(); });
    bool bSummary = false;
    if (m_bAiPage) {
        CRecordSummaryData summary;
        summary.m_llCallLogNo = m_llCallLogNo;
        int nDetail = 0;
        // A summary that cannot be had is not reported here: the page opens at the lower height,
        // and the user can still ask for it through HTML_OnClickGetSummary.
        if (m_svc.GetRecordSummary(summary, &nDetail) == 0) {
            SetSummary(summary);
            bSummary = true;
        }
    }
    const int height = RecordPageHeight(m_bAiPage != 0, bSummary);
    if (wxWindow *main = GetParent()) {
        // The left 170 pixels of the parent are left out of the area: a parent at x 100 and 1000
        // wide gives an area from x 270 that is 830 wide.
        wxRect area = main->GetScreenRect();
        area.x += 170;
        area.width -= 170;
        SetSize(kWidth, height);
        CentreOverOnScreen(*this, area);
    } else {
        SetSize(kWidth, height);
    }
    Show();
    Raise();
}

// Begins the load and leaves m_bBusy set; LoadRecordFiles clears it on each of its three ways out.
// A line the service does not know counts as having record permission 0.
void CRecordListDlg::OnGetRecordFile()
{
    m_svc.WriteLog("CRecordListDlg::OnGetRecordFile() START llCallLogNo=" + std::to_string(m_llCallLogNo));
    m_bBusy = true;
    const auto line = m_svc.LineOf(GetDigitsOnly(m_strUserPhone));
    m_web->CallPageFunction("WI_SetRecordFileInfo",
                            {RecordFileInfoJson(m_strUserPhone, m_strPeerPhone, m_strPeerInfo, m_nCallKind,
                                                line ? line->nRecordPermission : 0)});
    // The recordings are fetched once the page shows that it downloads them:
    // the windows only repaint while a recording is fetched, and the page
    // draws nothing new then. The page may say so before its call is back. A
    // page that cannot say so is not waited for.
    m_bHoldingRequests = true;
    m_bAwaitingNotice = true;
    // The flag is tested again after the call because the notice may have arrived during it. In
    // that case the load is already queued, and starting it here too would run it twice.
    if (m_web->CallPageFunction("ChangeTitleDownloading", {std::string()}) != 0 && m_bAwaitingNotice) {
        m_bAwaitingNotice = false;
        LoadRecordFilesThenHeld();
    }
}

void CRecordListDlg::LoadRecordFiles()
{
    // The records and the offered files are cleared together, since a row index from the page is
    // looked up in this list and has to match the files added below.
    m_listRecordLog.RemoveAll();
    m_recordFiles.clear();
    const int nResult = m_svc.GetRecord(std::to_string(m_llCallLogNo), m_listRecordLog);
    // The list decides and not the result code: entries are shown even with a nonzero result,
    // while an empty list ends the load even with 0.
    if (m_listRecordLog.IsEmpty()) {
        m_svc.WriteLog("CRecordListDlg::OnGetRecordFile() 레코딩 없음 nResult=" + std::to_string(nResult));
        Ask("레코딩 정보를 불러올 수 없습니다.(" + std::to_string(nResult) + ")", wxOK | wxICON_INFORMATION);
        // Only the service's own "no recording" clears the marks; a request
        // that got no answer leaves them for the next try.
        if (nResult == 0) {
            m_svc.ClearRecordMarks(m_llCallLogNo);
            if (m_hooks.reloadCallLog)
                m_hooks.reloadCallLog();
        }
        m_bBusy = false;
        if (m_hooks.close)
            m_hooks.close(this);
        return;
    }
    CDayOfWeekText days;
    // Counts from 1 for the message, so a failure of the first recording is told as number 1.
    int n = 0;
    for (const auto &rec : m_listRecordLog.m_listData) {
        ++n;
        const std::string label = RecordLabel(days, *rec);
        std::string b64 = FetchRecordFile(rec->m_nRecordingId);
        // One recording that cannot be fetched ends the load and asks the owner to close the
        // window, even when earlier ones have already reached the page.
        if (b64.empty()) {
            Ask(std::to_string(n) + "번 레코딩 파일을 불러올 수 없습니다. (0)", wxOK | wxICON_INFORMATION);
            m_bBusy = false;
            if (m_hooks.close)
                m_hooks.close(this);
            return;
        }
        // The page receives an address and a piece count, not the data, so the offer has to stay
        // in m_recordFiles. The reference is used only within this pass, as a later emplace_back
        // may move the elements.
        const CPageDataOffer &offer = m_recordFiles.emplace_back(std::move(b64));
        m_web->CallPageFunction("WI_AddRecordFile",
                                {RecordFileJson(label, offer.Address(), offer.Pieces(), "audio/mpeg")});
    }
    m_web->CallPageFunction("WI_AddRecordFileComplete");
    m_web->CallPageFunction("ChangeTitle", {std::string()});
    m_bBusy = false;
    m_svc.WriteLog("CRecordListDlg::OnGetRecordFile() END");
}

std::string CRecordListDlg::FetchRecordFile(int nRecordingId)
{
    // Made into text before the work starts, so the task carries its own copies and reads only the
    // service through this window.
    const std::string strCallLogNo = std::to_string(m_llCallLogNo);
    return RunWhilePainting(m_paintPace, [this, strCallLogNo, nRecordingId] {
        return m_svc.GetRecordFile(strCallLogNo, nRecordingId);
    });
}

// CRecordSearchDlg also calls this when a summary arrives later. The height is therefore set here
// too, as OnDocumentComplete sizes the window only once.
void CRecordListDlg::SetSummary(const CRecordSummaryData &summary)
{
    m_web->CallPageFunction("WI_SetSummary", {RecordSummaryJson(summary)});
    SetSize(kWidth, RecordPageHeight(true, true));
}

// A click during a save is dropped. One made during the load is held by OnPageRequest and gets
// here after m_bBusy has been cleared.
void CRecordListDlg::HTML_OnClickClose()
{
    if (!m_bBusy && m_hooks.close)
        m_hooks.close(this);
}

void CRecordListDlg::HTML_OnClickOpenAIScript(int nIndex)
{
    m_svc.WriteLog("CRecordListDlg::HTML_OnClickOpenAIScript() nIndex=" + std::to_string(nIndex));
    if (m_hooks.showAIScript)
        m_hooks.showAIScript(m_llCallLogNo, nIndex);
}

void CRecordListDlg::HTML_OnClickGetSummary()
{
    CRecordSummaryData summary;
    summary.m_llCallLogNo = m_llCallLogNo;
    int nDetail = 0;
    const int nResult = m_svc.GetRecordSummary(summary, &nDetail);
    std::string message;
    if (nResult == 0) {
        SetSummary(summary);
        return;
    }
    // Result -300 is not yet a failure: it leads to a request for the summary, and if that is
    // accepted with 0 the method returns silently.
    if (nResult == -200) {
        message = "AI 요약에 실패하였습니다.\n녹음된 내용이 없습니다.";
    } else if (nResult == -300) {
        const int nRequest = m_svc.GetRecordSummaryRequest(m_llCallLogNo, &nDetail);
        if (nRequest == 0)
            return;
        // Reads the detail after the request call: -100 with 301 gives the permission text, while
        // -100 with 500 puts 500 in brackets after the general one.
        if (nRequest == -100 && nDetail == 301)
            message = "AI 요약에 실패하였습니다.\n권한이 없습니다.";
        else if (nRequest == -100)
            message = "AI 요약에 실패하였습니다.\n요약 요청을 실패했습니다.(" + std::to_string(nDetail) + ")";
        else
            message = "AI 요약에 실패하였습니다.\n레코딩 STT를 불러오지 못했습니다.";
    } else {
        message = "AI 요약에 실패하였습니다.(" + std::to_string(nDetail) + ")";
    }
    Ask(message, wxOK | wxICON_STOP);
    // Reached only after an error message, so that the user can try again. A shown summary and an
    // accepted request return earlier and leave the button alone.
    m_web->CallPageFunction("WI_ShowSummarizeBtn", {std::string()});
}

bool CRecordListDlg::CheckPermission()
{
    if (MayDownloadRecords(m_svc, m_strUserPhone))
        return true;
    Ask("레코딩 다운로드 권한이 없습니다.\n관리자에게 문의하시기 바랍니다.", wxOK | wxICON_INFORMATION);
    return false;
}


bool CRecordListDlg::FetchCall(CCallLogTbData &call)
{
    const int nResult = m_svc.GetCall(m_llCallLogNo, call);
    if (nResult == 0)
        return true;
    // The failure is logged and told here, so callers only have to return on false.
    m_svc.WriteLog("CRecordListDlg Tellane_GetCall 실패 nResult=" + std::to_string(nResult));
    Ask("통화 정보를 불러올 수 없습니다.(" + std::to_string(nResult) + ")", wxOK | wxICON_INFORMATION);
    return false;
}

void CRecordListDlg::HTML_OnClickSaveRecordAll()
{
    if (m_bBusy)
        return;
    const BusyScope busy(m_bBusy);
    if (!CheckPermission())
        return;
    DestroyDownloadWindow();
    // Made before the folder is chosen. The early returns below leave it in place, and
    // DestroyDownloadWindow removes it at the next save or when this window ends.
    m_pRecordDownloadDlg = new CRecordDownloadDlg(nullptr, m_svc);
    const std::string folder = PickSaveFolder(m_hooks, this, m_svc, kRecordSavePathKey);
    if (folder.empty())
        return;
    CCallLogTbData call;
    if (!FetchCall(call))
        return;
    // For kind 2 the caller is the user's side and the callee the peer; for other kinds it is the
    // reverse. With caller 100 and callee 200, kind 2 passes 100 then 200, other kinds 200 then
    // 100.
    const bool bOut = call.m_nCallKind == 2;
    const CallSoundSource source{m_llCallLogNo, bOut ? call.m_strCallerPhone : call.m_strCalleePhone,
                                 bOut ? call.m_strCalleePhone : call.m_strCallerPhone, call.m_strCallTime};
    std::vector<RecordDownloadItem> items;
    CDayOfWeekText days;
    if (!AddCallSoundItems(m_svc, days, source, items)) {
        Ask("레코딩 정보를 불러올 수 없습니다.(-1)", wxOK | wxICON_INFORMATION);
        return;
    }
    for (const RecordDownloadItem &item : items)
        m_pRecordDownloadDlg->AddDownloadItem(item.strFileName, item.strPeerPhone, item.strTitle, item.strCallLogNo,
                                              item.nRecordingId);
    m_pRecordDownloadDlg->m_strTargetFolder = folder;
    // Remembered only when the call and its items could be read, so a save that stops earlier does
    // not change where the next picker starts.
    m_svc.SetSetting(kRecordSavePathKey, folder);
    // The default hook runs the window modally, so the busy scope lasts until the download window
    // has closed.
    m_hooks.runDownload(*m_pRecordDownloadDlg);
    m_svc.WriteLog("CRecordListDlg::HTML_OnClickSaveRecordAll() END");
}

void CRecordListDlg::HTML_OnClickSaveAIScriptAll()
{
    if (m_bBusy)
        return;
    const BusyScope busy(m_bBusy);
    if (!CheckPermission())
        return;
    const std::string folder = PickSaveFolder(m_hooks, this, m_svc, kScriptSavePathKey);
    if (folder.empty())
        return;
    CCallLogTbData call;
    if (!FetchCall(call))
        return;
    // Works on the records of the last load, with no download window in between. The folder is
    // remembered afterwards even if no file was saved.
    const TranscriptSaveResult result = SavePageTranscripts(
        m_svc, PageTranscriptCallOf(call, m_nCallKind, m_strPeerInfo), m_listRecordLog, m_llCallLogNo, folder);
    m_svc.SetSetting(kScriptSavePathKey, folder);
    const std::string text = PageTranscriptDoneText(result);
    if (result.nSaved > 0) {
        if (Ask(text, wxYES_NO | wxNO_DEFAULT) == wxID_YES)
            m_hooks.openFolder(folder);
    } else {
        Ask(text, wxOK | wxICON_INFORMATION);
    }
}

void CRecordListDlg::HTML_OnClickSaveRecord(int nIndex)
{
    m_svc.WriteLog("CRecordListDlg::HTML_OnClickSaveRecord() nIndex=" + std::to_string(nIndex));
    // The page's rows are the recordings of the last load, in its order; an
    // index beyond them names nothing of this window.
    if (m_bBusy || nIndex < 0 || nIndex >= m_listRecordLog.GetCount())
        return;
    // rec refers into m_listRecordLog and is used until the save ends, so the list must not be
    // refilled meanwhile.
    const CRecordLogTbData &rec = **std::next(m_listRecordLog.m_listData.begin(), nIndex);
    const BusyScope busy(m_bBusy);
    if (!CheckPermission())
        return;
    CDayOfWeekText days;
    const std::string path =
        m_hooks.chooseFile(this, RecordRowFileName(m_strUserPhone, m_strPeerPhone, RecordLabel(days, rec), nIndex));
    if (path.empty())
        return;
    // Fetched, decoded and written off the window's thread, which keeps the
    // windows painted meanwhile.
    const wxBusyCursor busyCursor;
    // The path and the record are captured by reference, which holds because the outcome is
    // returned here only after the work has finished.
    const RecordItemOutcome out = RunWhilePainting(m_paintPace, [this, &rec, &path] {
        return SaveRecordItemAs(
            std::to_string(m_llCallLogNo), rec.m_nRecordingId, path,
            [this](const std::string &callNo, int nRecordingId) { return m_svc.GetRecordFile(callNo, nRecordingId); });
    });
    // The log gets the exact reason and the user a text chosen by the kind of failure. A save that
    // succeeds says nothing.
    if (out.failure != RecordFailure::None) {
        m_svc.WriteLog("CRecordListDlg::HTML_OnClickSaveRecord() 실패: " + out.strReason);
        Ask(RecordRetryMessage(out.failure), wxOK | wxICON_INFORMATION);
    }
}

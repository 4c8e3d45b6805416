/*
 * Opens the recording window of a call and the recording search, and passes arriving summaries on
 * to them. Both windows are held by weak references, which turn null when a window is destroyed,
 * so each use checks first. They read recordings through m_svc and reach the rest of the program
 * through the functions built in Hooks.
 */
#include "MainRecordingWindows.h"

#include "CCallLogViewDlg.h"
#include "CHalvickDlg.h"
#include "CRecordSearchDlg.h"
#include "CTellaneService.h"
#include "CWebWindow.h"
#include "MainCallLogPage.h"
#include "text_util.h"

// The user id is handed over as a function, so it is read when needed and not fixed at
// construction.
CMainRecordingWindows::CMainRecordingWindows(CHalvickDlg &dlg)
    : m_dlg(dlg), m_svc(dlg.GetService(), dlg.GetDB(), dlg.GetLog(), [&dlg] { return dlg.LoginDlg_GetUserID(); }),
      m_historyHost(dlg)
{
}

CMainRecordingWindows::~CMainRecordingWindows()
{
    // Deleted directly, so that the windows are gone before m_svc and m_historyHost, which are
    // destroyed after this body. Deleting a null pointer does nothing.
    delete m_pRecordListDlg.get();
    delete m_pRecordSearchDlg.get();
}

RecordListHooks CMainRecordingWindows::Hooks()
{
    RecordListHooks hooks;
    hooks.reloadCallLog = [] {
        if (CCallLogMngDlg *page = FindCallLogPage())
            page->View().ReloadData(true);
    };
    // Captures this object, so the hooks must not be called after it is destroyed.
    hooks.showAIScript = [this](int64_t llCallLogNo, int nIndex) { m_dlg.GetService().TranscriptOpener().ShowAIScript(llCallLogNo, nIndex, 0); };
    return hooks;
}

void CMainRecordingWindows::CloseRecordList()
{
    CRecordListDlg *dlg = m_pRecordListDlg.get();
    // Cleared before the window is gone, since its destruction waits until no script runs in its
    // web view. A close request from it in the meantime no longer matches and is ignored.
    m_pRecordListDlg = nullptr;
    if (dlg)
        dlg->Web().CallWhenNoScriptRuns([dlg] { dlg->Destroy(); });
}

void CMainRecordingWindows::OpenRecordList(const CCallLogTbData &call, const std::string &strPeerText, bool bAi)
{
    CloseRecordList();
    RecordListHooks hooks = Hooks();
    hooks.close = [this](CRecordListDlg *dlg) {
        // Queued instead of done at once, so the window is not taken down from inside its own
        // callback.
        if (dlg == m_pRecordListDlg.get())
            m_dlg.CallAfter([this] { CloseRecordList(); });
    };
    // Decides which number goes first. With kind 2, a call from A to B is passed as A, B; with any
    // other kind it is passed as B, A.
    const bool bOut = call.m_nCallKind == 2;
    const std::string peer = ReplaceCrLf(strPeerText, " ");
    m_pRecordListDlg = new CRecordListDlg(&m_dlg, m_svc, hooks, call.m_llCallLogNo,
                                          FormatPhoneNumber(bOut ? call.m_strCallerPhone : call.m_strCalleePhone),
                                          FormatPhoneNumber(bOut ? call.m_strCalleePhone : call.m_strCallerPhone),
                                          peer, call.m_nCallKind, bAi ? 1 : 0);
}

CRecordSearchDlg *CMainRecordingWindows::RecordSearchWindow()
{
    // The cast holds because OpenRecordSearch is the one place that sets this reference, and it
    // stores a CRecordSearchDlg.
    return static_cast<CRecordSearchDlg *>(m_pRecordSearchDlg.get());
}

void CMainRecordingWindows::OpenRecordSearch()
{
    delete m_pRecordSearchDlg.get();
    auto *search = new CRecordSearchDlg(&m_dlg, m_svc, m_historyHost, Hooks());
    // Without a line to search, the new window is dropped before it was shown or stored, so
    // RecordSearchWindow stays null.
    if (search->UserPhoneList_Init() == 0) {
        search->Destroy();
        RecordListHooks hooks = DefaultRecordListHooks({});
        hooks.ask(&m_dlg, "레코딩 서비스에 가입된 회선이 없습니다.", wxOK | wxICON_EXCLAMATION | wxSTAY_ON_TOP);
        return;
    }
    m_pRecordSearchDlg = search;
    const wxSize size = search->GetClientSize();
    search->Move(m_dlg.GetMainAreaPos(size.x, size.y));
    search->Show();
    search->Raise();
}

void CMainRecordingWindows::SetSummary(const CRecordSummaryData &summary)
{
    // A summary can arrive after the user has moved on to another call; it is then dropped here.
    if (m_pRecordListDlg && m_pRecordListDlg->CallLogNo() == summary.m_llCallLogNo)
        m_pRecordListDlg->SetSummary(summary);
}

void CMainRecordingWindows::SearchUpdateSummary(const CRecordSummaryData &summary)
{
    if (CRecordSearchDlg *search = RecordSearchWindow())
        search->UpdateRecordSummary(summary);
}

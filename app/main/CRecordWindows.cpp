/*
 * Shows what goes with a call's recording: memo popups, handed to the popup manager, and one
 * transcript window kept for reuse. SetTranscriptHost has to come before AIScript_Open, which
 * makes the window if there is none, places it and gives it the fields. The window gets a callback
 * to DeleteAIScript, which lets go of it, and the next opening makes a new one.
 */
#include "CRecordWindows.h"

#include "CAIScriptDlg.h"
#include "CWebWindow.h"
#include "ScreenPlacement.h"
#include "WindowHelpers.h"
#include "ai_script_service_source.h"
#include "daily_log.h"

namespace {
constexpr int kAIScriptWidth = 440;
constexpr int kAIScriptHeight = 600;
// 57 pixels less than the real height, which puts the centred top edge about 28 pixels lower.
constexpr int kAIScriptCentredHeight = 543;
} // namespace

void CRecordWindows::ShowAiMemoPopup(const CCallLogTbData &call, const std::string &strEventData)
{
    m_popups.RecvCid_Call({CIDKIND_AIMEMO_SYNC, call.m_strCallerPhone, call.m_strCalleePhone, call.m_llCallLogNo,
                           call.m_strCallTime, call.m_nCallResult, 0, "", "", "", 0, strEventData, false});
}

CRecordWindows::CRecordWindows(CDailyLog &log, ICidPopups &popups) : m_log(log), m_popups(popups) {}

// The transcript window is a child of the main window, which destroys it.
CRecordWindows::~CRecordWindows() = default;

void CRecordWindows::SetTranscriptHost(wxWindow *mainWindow, CTellaneService &service, CQDBManager &db,
                                       std::function<std::string()> userId)
{
    m_pMainWnd = mainWindow;
    m_pAIScriptSource = std::make_unique<CAIScriptServiceSource>(service, db, std::move(userId));
}

bool CRecordWindows::AIScript_Shows(int64_t llCallLogNo, int nIndex)
{
    return m_pAIScriptDlg && m_pAIScriptDlg->Shows(llCallLogNo, nIndex);
}

bool CRecordWindows::AIScript_IsSaving()
{
    return m_pAIScriptDlg && m_pAIScriptDlg->IsSaving();
}

void CRecordWindows::AIScript_BringToFront()
{
    if (!m_pAIScriptDlg)
        return;
    // Back over the main window as it stands now, at the size it has.
    MoveOnScreen(*m_pAIScriptDlg, TranscriptCorner(m_pAIScriptDlg->GetSize()));
    m_pAIScriptDlg->Raise();
}

wxPoint CRecordWindows::TranscriptCorner(const wxSize &centred) const
{
    // Needs the main window. Callers reach this only with a transcript window made, and
    // AIScript_Open makes one only after testing m_pMainWnd.
    const wxRect main = m_pMainWnd->GetScreenRect();
    const LayoutPoint at =
        TranscriptWindowPos({main.x, main.y, main.width, main.height}, centred.x, centred.y, GetMonitorRects());
    return {at.x, at.y};
}

void CRecordWindows::PlaceAIScript()
{
    // Centred as if shorter than it is, so that it opens a little lower over
    // the main window; the work area still takes it whole.
    m_pAIScriptDlg->SetSize(kAIScriptWidth, kAIScriptHeight);
    MoveOnScreen(*m_pAIScriptDlg, TranscriptCorner({kAIScriptWidth, kAIScriptCentredHeight}));
}

void CRecordWindows::DeleteAIScript()
{
    CAIScriptDlg *dlg = m_pAIScriptDlg;
    // Forgotten before it is destroyed: AIScript_Exists is false from here on, and an opening in
    // the meantime makes a new window. A second call finds null and does nothing.
    m_pAIScriptDlg = nullptr;
    // Destruction waits until no script runs in the web view. The callback holds its own copy of
    // the pointer, as the member is null by then.
    if (dlg)
        dlg->Web().CallWhenNoScriptRuns([dlg] { dlg->Destroy(); });
}

void CRecordWindows::AIScript_Open(const AIScriptWindowFields &fields)
{
    if (!m_pMainWnd || !m_pAIScriptSource) {
        m_log.WriteF("CAIScriptDlg 창 없음. llCallLogNo=%lld, nIndex=%d", static_cast<long long>(fields.llCallLogNo),
                     fields.nIndex);
        return;
    }
    if (!m_pAIScriptDlg)
        m_pAIScriptDlg = new CAIScriptDlg(m_pMainWnd, *m_pAIScriptSource, m_log, [this] { DeleteAIScript(); });
    // Done at each opening, so a reused window also returns to its standard size and place.
    PlaceAIScript();
    m_pAIScriptDlg->Open(fields);
}
